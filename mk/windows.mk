# The Windows modules, cross-built with MinGW-w64 from config/modules.table:
# build/win32/NAME.mexw32 and build/win64/NAME.mexw64, each for the modules
# whose builds column lists that platform. Each tree also builds the emulated
# host (libmx.dll, libmex.dll) and mexrun.exe into build/cmake/winNN/host.
#   make win32 win64    the two Windows trees
#   make test-windows   under Wine (one prefix for the run, in a temporary
#                       folder): export and import tables, then the replay of
#                       the case corpus by both builds
#   make test-parity    the parity table: every deliverable in every build
#                       (Octave, Linux x86-64 and i386 testhost, Windows 32
#                       and 64-bit), cases equal bit for bit
WIN32_TREE := build/cmake/win32
WIN64_TREE := build/cmake/win64
PARITY_DIR ?= $(NATIVE)/parity

ALL_TARGETS += win32 win64
TEST_STEPS  += test-windows test-parity

.PHONY: win32 win64 test-windows test-parity parity-corpus

win32: deps
	cmake -S . -B $(WIN32_TREE) -DCMAKE_BUILD_TYPE=Release -DGRIDMEX_TESTS=OFF -DGRIDMEX_PORTABLE_CHECKS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
	cmake --build $(WIN32_TREE) -j$(JOBS)

win64: deps
	cmake -S . -B $(WIN64_TREE) -DCMAKE_BUILD_TYPE=Release -DGRIDMEX_TESTS=OFF -DGRIDMEX_PORTABLE_CHECKS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
	cmake --build $(WIN64_TREE) -j$(JOBS)

# The case corpus, from the native build's testhost modules (rewritten only
# when its content changes; the native tests write the same).
parity-corpus: native
	@mkdir -p $(PARITY_DIR)
	$(NATIVE)/tests/parity/make_corpus build/testhost .mexa64 $(PARITY_DIR)/corpus.bin

test-windows: win32 win64 parity-corpus
	tests/parity/test_windows.sh $(PARITY_DIR)/corpus.bin $(PARITY_DIR) \
	  32:build/win32:$(WIN32_TREE)/host:i686-w64-mingw32-objdump \
	  64:build/win64:$(WIN64_TREE)/host:x86_64-w64-mingw32-objdump

# After the native tests, which replay the corpus through the testhost and in
# Octave, and the other builds' replays.
test-parity: test-native test-linux32 test-windows
	tests/parity/parity_table.sh $(PARITY_DIR)
