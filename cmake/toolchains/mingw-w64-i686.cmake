# Windows 32-bit x86 (.mexw32): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
# The project's CMakeLists adds -msse2 -mfpmath=sse to every 32-bit build, so
# that no x87 extended precision touches a result.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(GRIDMEX_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
