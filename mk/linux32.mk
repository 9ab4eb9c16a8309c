# The Linux i386 build (-m32, SSE2 arithmetic), the preset linux32: its
# testhost modules, mexrun and the tests (GoogleTest built from its sources),
# and the replay of the case corpus that the native build writes.
#   make linux32        build/cmake/linux32 (modules in build/cmake/linux32/host)
#   make test-linux32   its ctest, then the replay of the corpus:
#                       build/cmake/native/parity/linux32-testhost.txt
LINUX32    := build/cmake/linux32
PARITY_DIR ?= $(NATIVE)/parity

ALL_TARGETS += linux32
TREE_GROUPS += linux32:linux32
TEST_STEPS  += test-linux32

.PHONY: linux32 test-linux32

linux32: deps-linux32 deps-native
	$(call preset,linux32)

test-linux32: linux32 parity-corpus
	ctest --preset linux32 -j$(JOBS)
	@echo "== Linux i386 testhost: $(LINUX32)/host"
	$(LINUX32)/testhost/mexrun $(PARITY_DIR)/corpus.bin $(LINUX32)/host .mexglx \
	  $(PARITY_DIR)/linux32-testhost.txt
