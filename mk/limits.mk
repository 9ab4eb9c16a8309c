# Whole module calls at the largest sizes (2^31 - 1 values and nearby), every
# family and form, through the emulated host and through Octave's .mex and
# .oct modules, each large array backed by a few megabytes (tests/limits/
# repeated_memory.c): Linux, 64-bit. A few minutes of CPU, so not in make
# test, which runs one such call (whole_calls_test).
#   make test-limits   build the native tree, then run them all; each call
#                      prints family, binding, module, count, outcome, seconds
.PHONY: test-limits

test-limits: native
	WHOLE_CALLS=all LD_PRELOAD=$(CURDIR)/$(NATIVE)/tests/limits/librepeated_memory.so \
	  $(NATIVE)/tests/limits/whole_calls_test
	sh tests/limits/whole_calls.sh octave-cli $(CURDIR)/$(NATIVE)/tests/limits/librepeated_memory.so \
	  $(CURDIR)/$(NATIVE)/octave $(CURDIR)/$(NATIVE)/oct
