# The Windows modules, cross-built with MinGW-w64 from config/modules.table
# by the presets win32 and win64: every module into win-all/winNN of the tree,
# copied to build/win-all/win32/NAME.mexw32 and build/win-all/win64/NAME.mexw64,
# and those whose builds column lists the platform into build/win32 and
# build/win64. Each tree also builds the emulated host (libmx.dll, libmex.dll,
# testhost.dll), mexrun.exe and the tests into build/cmake/winNN/host.
#   make win32 win64    the two Windows trees
#   make dist           build/dist/gridmex-VERSION-win32.zip and -win64.zip,
#                       every module of the platform with its help, and
#                       gridmex-VERSION-source.zip (make source-dist) beside them
#   make source-dist    build/dist/gridmex-VERSION-source.zip alone: the sources
#                       and build_gridmex.m, for every other host with a mex command
#   make test-windows   under Wine (one prefix for the run, in a temporary
#                       folder): each tree's ctest, the export and import
#                       tables, then the replay of the case corpus by the
#                       modules of build/winNN, of build/win-all/winNN and of
#                       the unpacked archives
#   make test-parity    the parity table: every deliverable in every build
#                       (Octave, Linux x86-64 and i386 testhost, Windows 32
#                       and 64-bit), cases equal bit for bit
WIN32_TREE := build/cmake/win32
WIN64_TREE := build/cmake/win64
PARITY_DIR ?= $(NATIVE)/parity

ALL_TARGETS += win32 win64 dist
TREE_GROUPS += win32:windows win64:windows dist:windows
TEST_STEPS  += test-windows test-parity

.PHONY: win32 win64 dist source-dist test-windows test-parity parity-corpus

win32: deps-windows deps-native
	$(call preset,win32)
	$(call layout,$(WIN32_TREE))

win64: deps-windows deps-native
	$(call preset,win64)
	$(call layout,$(WIN64_TREE))

# The case corpus, from the native build's testhost modules (rewritten only
# when its content changes; the native tests write the same).
parity-corpus: native
	@mkdir -p $(PARITY_DIR)
	$(NATIVE)/tests/parity/make_corpus $(NATIVE)/host .mexa64 $(PARITY_DIR)/corpus.bin

dist: win32 win64 source-dist
	cmake --build --preset win32 --target windows_archive
	cmake --build --preset win64 --target windows_archive
	$(call layout,$(WIN32_TREE))
	$(call layout,$(WIN64_TREE))

source-dist: native
	cmake --build --preset native --target source_archive
	mkdir -p build/dist && cp $(NATIVE)/source-dist/gridmex-$(VERSION)-source.zip build/dist/

# The archives' name carries the project version, as the trees have it. One
# Wine prefix serves both trees' tests and the replays.
test-windows: win32 win64 dist parity-corpus
	v=$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(WIN64_TREE)/CMakeCache.txt) && \
	cmake/toolchains/wine-session.sh sh -c 's=0; \
	ctest --preset win32 -j$(JOBS) || s=1; ctest --preset win64 -j$(JOBS) || s=1; \
	tests/parity/test_windows.sh "$$@" || s=1; exit $$s' test-windows $(PARITY_DIR)/corpus.bin $(PARITY_DIR) \
	  32:build/win32:$(WIN32_TREE)/host:i686-w64-mingw32-objdump:layout:win32 \
	  64:build/win64:$(WIN64_TREE)/host:x86_64-w64-mingw32-objdump:layout:win64 \
	  32:build/win-all/win32:$(WIN32_TREE)/host:i686-w64-mingw32-objdump:all:win32-all \
	  64:build/win-all/win64:$(WIN64_TREE)/host:x86_64-w64-mingw32-objdump:all:win64-all \
	  32:build/dist/gridmex-$$v-win32.zip:$(WIN32_TREE)/host:i686-w64-mingw32-objdump:all:win32-zip \
	  64:build/dist/gridmex-$$v-win64.zip:$(WIN64_TREE)/host:x86_64-w64-mingw32-objdump:all:win64-zip

# After the native tests, which replay the corpus through the testhost and in
# Octave, and the other builds' replays.
test-parity: test-native test-linux32 test-windows
	tests/parity/parity_table.sh $(PARITY_DIR)
