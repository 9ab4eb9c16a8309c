# Thin front end over the presets of CMakePresets.json (cmake --list-presets):
# each tree is build/cmake/PRESET, configured, built and tested by
#   cmake --preset P, cmake --build --preset P, ctest --preset P
# and its user-facing folders are then copied to build/ by the install
# component `layout` (cmake/layout.cmake).
#   make        build every module of every binding this machine can build
#               (the native tree always; the others where their tools are)
#   make test   install or ask for every tool, build, then run every test
#   make demo   build the native modules, then run examples/demo.m in octave-cli
# Each mk/*.mk adds its builds to ALL_TARGETS and its test steps to TEST_STEPS;
# a build other than native says in TREE_GROUPS (tree:group) which group of
# scripts/install-deps it needs.
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
NATIVE  := build/cmake/native
OCTAVE  := octave-cli -q --no-init-file --no-history --no-window-system
# The one version, that of the CMake project.
VERSION := $(shell sed -n 's/^project.gridmex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

ALL_TARGETS := native
TEST_STEPS  := test-native
TREE_GROUPS :=
DEPS_GROUPS := native windows linux32 test all

# $(call preset,P): configure and build the tree of preset P.
preset = cmake --preset $(1) && cmake --build --preset $(1) -j$(JOBS)
# $(call layout,TREE): copy the tree's user-facing folders to build/.
layout = cmake --install $(1) --component layout --prefix $(CURDIR)/build

.PHONY: all deps native test test-native demo clean $(DEPS_GROUPS:%=deps-%)

all:

include $(sort $(wildcard mk/*.mk))

# The trees whose tools are missing are skipped, in one line that says how to
# get them; `make TREE` asks for the tools of TREE (as root, installs them).
all:
	@built=; skipped=; groups=; \
	for t in $(ALL_TARGETS); do \
	  g=$$(for e in $(TREE_GROUPS); do [ "$${e%%:*}" = $$t ] && echo $${e#*:}; done); \
	  if [ -z "$$g" ] || scripts/install-deps --check $$g > /dev/null; then built="$$built $$t"; \
	  else skipped="$$skipped $$t"; case " $$groups " in *" $$g "*) ;; *) groups="$$groups $$g";; esac; fi; \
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
	$(call preset,native)
	$(call layout,$(NATIVE))

# Every tool first, so that no tree is skipped.
test: deps-all
	$(MAKE) --no-print-directory all
	$(MAKE) --no-print-directory $(TEST_STEPS)

test-native: native
	ctest --preset native -j$(JOBS)

# The build's progress goes to a log; on a failure its end is shown.
DEMO_BUILD_LOG := build/demo-build.log

demo: deps-native
	@mkdir -p build && echo "building the native modules (log: $(DEMO_BUILD_LOG))"
	@$(MAKE) --no-print-directory native > $(DEMO_BUILD_LOG) 2>&1 || \
	  { tail -n 40 $(DEMO_BUILD_LOG); echo "the build failed, see $(DEMO_BUILD_LOG)"; exit 1; }
	@$(OCTAVE) --eval "addpath('$(CURDIR)/build/octave'); run('$(CURDIR)/examples/demo.m')"

clean:
	rm -rf build
