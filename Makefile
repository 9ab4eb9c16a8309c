# The README's commands, each over a preset of CMakePresets.json
# (cmake --list-presets). Every tree is build/cmake/PRESET, and
#   cmake --workflow --preset P
# configures, builds and tests it (cmake --preset P, cmake --build --preset P,
# ctest --preset P); its user-facing folders are then copied to build/ by the
# install component `layout` (cmake/layout.cmake).
#   make              every tree whose tools this machine has (the native tree
#                     always): the modules of every binding, the Python wheel,
#                     the release archives; one line names the trees skipped
#   make test         every tool (as root: installed), then the workflow of
#                     each tree, then the parity table of all their replays
#   make demo         the native modules, then examples/demo.m in octave-cli
#   make install PREFIX=DIR, octave-package, python, dist, source-dist,
#   readme, bench, fuzz, test-limits, and one tree: native, linux32, win32,
#   win64, sanitize (the README says what each makes)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local/share/gridmex
# The builds and the tests of every preset and workflow.
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)
OCTAVE := octave-cli -q --no-init-file --no-history --no-window-system

# What `make` builds: the native tree, then the others, each with the group
# of scripts/install-deps its tools are in (and the native tree's).
BUILDS := native linux32:linux32 win32:windows win64:windows dist:windows
# The workflows of make test, in this order: the native tree writes the case
# corpus that the i386 and Windows trees replay.
WORKFLOWS := native linux32 win32 win64 sanitize fuzz
DEPS_GROUPS := native windows linux32 test all

# $(call build,P): configure and build the tree of preset P.
build = cmake --preset $(1) && cmake --build --preset $(1)
# $(call layout,P): copy the user-facing folders of P's tree to build/.
layout = cmake --install build/cmake/$(1) --component layout --prefix $(CURDIR)/build

.PHONY: all test demo clean deps native linux32 win32 win64 sanitize python dist source-dist \
        install octave-package readme bench fuzz test-limits $(DEPS_GROUPS:%=deps-%)

# The builds whose tools are missing are skipped, in one line that says how
# to get them; `make TREE` asks for the tools of TREE (as root, installs them).
all:
	@built=; skipped=; groups=; \
	for b in $(BUILDS); do \
	  if [ "$$b" = "$${b%%:*}" ] || scripts/install-deps --check $${b#*:} > /dev/null; then built="$$built $${b%%:*}"; \
	  else skipped="$$skipped $${b%%:*}"; case " $$groups " in *" $${b#*:} "*) ;; *) groups="$$groups $${b#*:}";; esac; fi; \
	done; \
	$(MAKE) --no-print-directory $$built || exit 1; \
	if [ -n "$$skipped" ]; then \
	  echo "skipped, their tools are missing:$$skipped (to build them: sudo scripts/install-deps$$groups, then make)"; \
	fi

# deps-GROUP: the tools of GROUP are there; if not, as root they are
# installed, otherwise the command that installs them is printed.
$(DEPS_GROUPS:%=deps-%): deps-%:
	@if ! scripts/install-deps --check $*; then \
	  if [ "$$(id -u)" = 0 ]; then scripts/install-deps $*; \
	  else echo "install the missing packages with: sudo scripts/install-deps $*"; exit 1; fi; \
	fi

deps: deps-all

native: deps-native
	$(call build,native)
	$(call layout,native)

linux32: deps-linux32 deps-native
	$(call build,linux32)

win32 win64: %: deps-windows deps-native
	$(call build,$*)
	$(call layout,$*)

sanitize: deps-native
	$(call build,sanitize)

# Every tool first, so that no tree is skipped; every workflow runs, and the
# ones that failed are named at the end.
test: deps-all
	@failed=; \
	for w in $(WORKFLOWS); do cmake --workflow --preset $$w || failed="$$failed $$w"; done; \
	for t in native win32 win64; do $(call layout,$$t) > /dev/null || failed="$$failed layout-$$t"; done; \
	tests/parity/parity_table.sh build/cmake/native/parity || failed="$$failed parity"; \
	if [ -n "$$failed" ]; then echo "make test failed:$$failed"; exit 1; fi

# The build's progress goes to a log; on a failure its end is shown.
DEMO_BUILD_LOG := build/demo-build.log

demo: deps-native
	@mkdir -p build && echo "building the native modules (log: $(DEMO_BUILD_LOG))"
	@$(MAKE) --no-print-directory native > $(DEMO_BUILD_LOG) 2>&1 || \
	  { tail -n 40 $(DEMO_BUILD_LOG); echo "the build failed, see $(DEMO_BUILD_LOG)"; exit 1; }
	@$(OCTAVE) --eval "addpath('$(CURDIR)/build/octave'); run('$(CURDIR)/examples/demo.m')"

python: native
	@ls build/python/dist/*.whl

install: native
	cmake --install build/cmake/native --prefix "$(PREFIX)"

octave-package: native
	cmake --build --preset native --target octave_package
	$(call layout,native)

source-dist: native
	cmake --build --preset native --target source_archive
	$(call layout,native)

dist: win32 win64 source-dist

readme: deps-native
	cmake --preset native
	cmake --build --preset native --target readme

bench: deps-native deps-test
	cmake --workflow --preset bench

fuzz: deps-native deps-test
	cmake --workflow --preset fuzz-long

test-limits: deps-native
	cmake --workflow --preset limits

clean:
	rm -rf build
