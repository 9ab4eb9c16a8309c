# Thin front end over CMake.
#   make        build every module of every binding this machine can build
#   make test   build, then run every test
#   make demo   build, then run examples/demo.m in octave-cli
# Each mk/*.mk adds its builds to ALL_TARGETS and its test steps to TEST_STEPS.
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
NATIVE := build/cmake/native
OCTAVE := octave-cli -q --no-init-file --no-history --no-window-system

ALL_TARGETS := native
TEST_STEPS  := test-native

.PHONY: all deps native test test-native demo clean

all:

include $(sort $(wildcard mk/*.mk))

all: $(ALL_TARGETS)

deps:
	@if ! scripts/install-deps --check; then \
	  if [ "$$(id -u)" = 0 ]; then scripts/install-deps; \
	  else echo "install the missing packages with: sudo scripts/install-deps"; exit 1; fi; \
	fi

native: deps
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(NATIVE) -j$(JOBS)

test: all
	$(MAKE) --no-print-directory $(TEST_STEPS)

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)

demo: all
	$(OCTAVE) --eval "addpath('$(CURDIR)/build/octave'); run('$(CURDIR)/examples/demo.m')"

clean:
	rm -rf build
