# The Linux i386 build (-m32, SSE2 arithmetic): its testhost modules and
# mexrun, tested by replaying the case corpus that the native build writes
# (GoogleTest has no 32-bit library here, so the tree has no unit tests).
#   make linux32        build/cmake/linux32 (modules in build/cmake/linux32/host)
#   make test-linux32   replay the corpus: build/cmake/native/parity/linux32-testhost.txt
LINUX32    := build/cmake/linux32
PARITY_DIR ?= $(NATIVE)/parity

ALL_TARGETS += linux32
TEST_STEPS  += test-linux32

.PHONY: linux32 test-linux32

linux32: deps
	cmake -S . -B $(LINUX32) -DCMAKE_BUILD_TYPE=Release -DGRIDMEX_TESTS=OFF -DGRIDMEX_PORTABLE_CHECKS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-i386.cmake
	cmake --build $(LINUX32) -j$(JOBS)

test-linux32: linux32 parity-corpus
	@echo "== Linux i386 power function: the checks and the grid hash of every build"
	$(LINUX32)/tests/numeric/numeric_pow_check
	@echo "== Linux i386 sizes at the 32-bit limits"
	$(LINUX32)/tests/sizes32/sizes32_test $(LINUX32)/host .mexglx
	@echo "== Linux i386 testhost: $(LINUX32)/host"
	$(LINUX32)/testhost/mexrun $(PARITY_DIR)/corpus.bin $(LINUX32)/host .mexglx \
	  $(PARITY_DIR)/linux32-testhost.txt
