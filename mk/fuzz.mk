# libFuzzer targets, one per family folder (cmake/families.cmake), each seed
# naming its module (tests/fuzz/fuzz_harness.cpp): the
# preset fuzz (build/cmake/fuzz), clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, any finding fatal. The seed corpus is tests/fuzz/corpus/GROUP (read only);
# what a run adds goes to build/cmake/fuzz/corpus/GROUP, the input of a fault
# to build/cmake/fuzz/fuzz_GROUP-crash-*, the log to build/cmake/fuzz/fuzz_GROUP.log.
#   make fuzz         every target for FUZZ_SECONDS (default 300) each
#   make test-fuzz    every target for FUZZ_TEST_SECONDS (default 30) each (part of make test)
FUZZ              := build/cmake/fuzz
FUZZ_GROUPS       := $(patsubst %/family.cmake,%,$(wildcard */family.cmake))
FUZZ_SECONDS      ?= 300
FUZZ_TEST_SECONDS ?= 30
FUZZ_OPTIONS      := -print_final_stats=1 -timeout=20 -rss_limit_mb=2560 -max_len=4096

TEST_STEPS += test-fuzz

.PHONY: fuzz-build fuzz test-fuzz

fuzz-build: deps-native deps-test
	@command -v clang++ >/dev/null || { echo "clang++ is missing: scripts/install-deps installs it"; exit 1; }
	$(call preset,fuzz)

# $(1): seconds per target.
define run-fuzzers
	@set -e; for g in $(FUZZ_GROUPS); do \
	  mkdir -p $(FUZZ)/corpus/$$g; \
	  echo "fuzz_$$g: $(1) s"; \
	  $(FUZZ)/tests/fuzz/fuzz_$$g $(FUZZ_OPTIONS) -max_total_time=$(1) \
	    -artifact_prefix=$(FUZZ)/fuzz_$$g- \
	    $(FUZZ)/corpus/$$g $$(test -d tests/fuzz/corpus/$$g && echo tests/fuzz/corpus/$$g) \
	    > $(FUZZ)/fuzz_$$g.log 2>&1 \
	    || { tail -n 60 $(FUZZ)/fuzz_$$g.log; exit 1; }; \
	  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|harness:' \
	    $(FUZZ)/fuzz_$$g.log; \
	done
endef

fuzz: fuzz-build
	$(call run-fuzzers,$(FUZZ_SECONDS))

test-fuzz: fuzz-build
	$(call run-fuzzers,$(FUZZ_TEST_SECONDS))
