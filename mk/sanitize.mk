# The whole test suite built with AddressSanitizer (LeakSanitizer included)
# and UndefinedBehaviorSanitizer, any finding fatal: build/cmake/sanitize,
# gcc's sanitizers throughout (the test executables carry the runtime, the
# modules they load resolve it there), modules for the emulated host only.
#   make sanitize        configure and build that tree
#   make test-sanitize   build it and run its ctest (part of make test); there
#                        the fuzz_replay tests run 20000 random calls per group
SANITIZE        := build/cmake/sanitize
SANITIZE_FLAGS  := -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all \
                   -fno-omit-frame-pointer -g
SANITIZE_ENV    := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
                   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

TEST_STEPS += test-sanitize

.PHONY: sanitize test-sanitize

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
	  "-DCMAKE_C_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
	  -DGRIDMEX_OCTAVE=OFF -DGRIDMEX_BENCH=OFF -DGRIDMEX_FUZZ_RANDOM=20000 \
	  -DGRIDMEX_TESTHOST_DIR=$(CURDIR)/$(SANITIZE)/testhost \
	  -DGRIDMEX_OCTAVE_DIR=$(CURDIR)/$(SANITIZE)/octave
	cmake --build $(SANITIZE) -j$(JOBS)

test-sanitize: sanitize
	cd $(SANITIZE) && $(SANITIZE_ENV) ctest --output-on-failure -j$(JOBS)
