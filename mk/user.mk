# For the people who use the modules: install, the Octave package and its test.
#   make install PREFIX=DIR     the Octave modules, their help and Contents.m,
#                               all in DIR, for addpath(DIR)
#   make octave-package         build/package/gridmex-VERSION.tar.gz, which
#                               `pkg install` builds from source
#   make test-octave-package    installs that package into a temporary prefix,
#                               reads it back with pkg describe, pkg list and
#                               ver, and calls one module of each family (a test step)
#   make readme                 rewrites the README's table of modules from
#                               config/modules.table (a test fails while it differs)
#   make test-version           the version of CITATION.cff, NEWS.md and the
#                               README's package line is the project's (a test step)
#   make test-demo              runs examples/demo.m as `make demo` does and
#                               checks that it wrote its figures (a test step)
PREFIX          ?= /usr/local/share/gridmex
PACKAGE         := build/package/gridmex-$(VERSION).tar.gz

TEST_STEPS += test-version test-octave-package test-demo
DEMO_FIGURES := growth_policy interpolation_surface chebyshev_error

.PHONY: readme install octave-package test-octave-package test-demo test-version

readme: native
	cmake --build --preset native --target readme

install: native
	cmake --install $(NATIVE) --prefix "$(PREFIX)"

octave-package: native
	cmake --build --preset native --target octave_package
	$(call layout,$(NATIVE))

# Everything pkg writes, the package lists included, stays in the temporary
# folder (as root, pkg would otherwise install globally).
test-octave-package: octave-package
	@tmp=$$(mktemp -d) && trap 'rm -rf "$$tmp"' EXIT && cd "$$tmp" && \
	$(OCTAVE) --eval "pkg('prefix', '$$tmp/pkgs', '$$tmp/pkgs'); \
	  pkg('local_list', '$$tmp/list'); pkg('global_list', '$$tmp/global_list'); \
	  pkg('install', '-local', '$(CURDIR)/$(PACKAGE)'); pkg('load', 'gridmex'); \
	  expected_version = '$(VERSION)'; run('$(CURDIR)/packaging/check_installed.m')"

# The files that repeat the version by hand.
test-version:
	@grep -qx 'version: $(VERSION)' CITATION.cff || { echo "CITATION.cff: not version $(VERSION)"; exit 1; }
	@date=$$(sed -n 's/^set(GRIDMEX_RELEASE_DATE \([0-9-]*\)).*/\1/p' CMakeLists.txt); \
	  grep -qx "date-released: $$date" CITATION.cff || { echo "CITATION.cff: not released $$date"; exit 1; }
	@grep -q '^## $(VERSION) ' NEWS.md || { echo "NEWS.md: no section for $(VERSION)"; exit 1; }
	@grep -q 'gridmex-$(VERSION)\.tar\.gz' README.md || { echo "README.md: the package is not gridmex-$(VERSION)"; exit 1; }
	@echo "version $(VERSION) in CITATION.cff, NEWS.md and README.md"

# The module folder as an absolute path: run() works in the folder of the
# script, where a relative entry of the path no longer exists.
test-demo: native
	rm -f $(DEMO_FIGURES:%=build/demo/%.png)
	$(OCTAVE) --eval "addpath('$(CURDIR)/build/octave'); run('examples/demo.m')"
	@for f in $(DEMO_FIGURES:%=build/demo/%.png); do \
	  test -s $$f || { echo "the demo did not write $$f"; exit 1; }; \
	done; echo "demo: $(words $(DEMO_FIGURES)) figures written"
