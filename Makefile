# Thin front end over CMake.
#   make        build every module of every binding this machine can build
#   make test   build, then run every test
#   make demo   build, then run examples/demo.m in octave-cli
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
NATIVE := build/cmake/native
OCTAVE := octave-cli -q --no-init-file --no-history --no-window-system

.PHONY: all deps native test demo clean

all: native

deps:
	@if ! scripts/install-deps --check; then \
	  if [ "$$(id -u)" = 0 ]; then scripts/install-deps; \
	  else echo "install the missing packages with: sudo scripts/install-deps"; exit 1; fi; \
	fi

native: deps
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(NATIVE) -j$(JOBS)

test: all
	cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)

demo: all
	$(OCTAVE) --eval "addpath('build/octave'); run('examples/demo.m')"

clean:
	rm -rf build
