# Calls at the limits, too long for make test (which runs one whole call,
# whole_calls_test, and the memory-limit sweep of one module per family and
# form):
#   make test-limits         both of the below
#   make test-whole-calls    whole module calls at 2^31 - 1 values and nearby,
#                            every family and form, through the emulated host
#                            and Octave's .mex and .oct modules, each large
#                            array backed by a few megabytes (tests/limits/
#                            repeated_memory.c; Linux, 64-bit); each call
#                            prints family, binding, module, count, outcome
#                            and seconds
#   make test-memory-limits  the memory-limit sweep (tests/octave/
#                            memory_limit.sh) over the forms with several
#                            arrays too, whose outputs the host copies
#                            together, through both Octave interfaces
PRELOAD_REPEATED := $(CURDIR)/$(NATIVE)/tests/limits/librepeated_memory.so
MEMORY_LIMIT_MODULES := gridlin211 gridlin211d gridlinr211 orthoeval211_T orthocoef21 \
  gridlin321 gridlin321d gridlin441d gridlin532d gridlinr321 gridlinr441 gridlinr532 \
  orthoeval332_T orthocoef32

.PHONY: test-limits test-whole-calls test-memory-limits

test-limits: test-whole-calls test-memory-limits

test-whole-calls: native
	@failed=0; \
	WHOLE_CALLS=all LD_PRELOAD=$(PRELOAD_REPEATED) $(NATIVE)/tests/limits/whole_calls_test || failed=1; \
	sh tests/limits/whole_calls.sh octave-cli $(PRELOAD_REPEATED) \
	  $(CURDIR)/$(NATIVE)/octave $(CURDIR)/$(NATIVE)/oct || failed=1; \
	exit $$failed

test-memory-limits: native
	@failed=0; \
	for b in mex:octave oct:oct; do \
	  sh tests/octave/memory_limit.sh octave-cli $(CURDIR)/$(NATIVE)/$${b#*:} $${b%%:*} \
	    $(MEMORY_LIMIT_MODULES) || failed=1; \
	done; \
	exit $$failed
