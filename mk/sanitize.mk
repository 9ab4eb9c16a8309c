# The whole test suite built with AddressSanitizer (LeakSanitizer included)
# and UndefinedBehaviorSanitizer, any finding fatal: the preset sanitize
# (build/cmake/sanitize), gcc's sanitizers throughout (the test executables
# carry the runtime, the modules they load resolve it there), modules for the
# emulated host only; its test preset sets the sanitizers' options.
#   make sanitize        configure and build that tree
#   make test-sanitize   build it and run its ctest (part of make test); there
#                        the fuzz_replay tests run 20000 random calls per group
SANITIZE        := build/cmake/sanitize
TEST_STEPS += test-sanitize

.PHONY: sanitize test-sanitize

sanitize: deps-native
	$(call preset,sanitize)

test-sanitize: sanitize
	ctest --preset sanitize -j$(JOBS)
