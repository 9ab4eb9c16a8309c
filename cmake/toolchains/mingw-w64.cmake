# Shared part of the Windows cross builds (MinGW-w64). Include it after
# setting GRIDMEX_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
#
# The win32 thread variant of the compilers: its runtime needs no threading
# DLL, so that with libgcc and libstdc++ linked statically a module imports
# only the host's libraries and Windows' own (KERNEL32.dll, msvcrt.dll).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${GRIDMEX_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${GRIDMEX_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${GRIDMEX_MINGW_TRIPLET}-windres)
set(GRIDMEX_DLLTOOL ${GRIDMEX_MINGW_TRIPLET}-dlltool CACHE FILEPATH
    "dlltool that makes the import libraries of the host's libraries")

# Nothing is searched for on the build machine's library paths.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests of the tree run under Wine (one command for 32 and 64 bits), in
# the prefix of WINEPREFIX: the tree's fixture wine_session makes one per
# test run (tests/wine).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
