# Linux i386 (.mexglx testhost modules): the native compilers with -m32
# (gcc-multilib). The project's CMakeLists adds -msse2 -mfpmath=sse to every
# 32-bit build. GoogleTest has no 32-bit library here: the tests build it
# from its sources (cmake/googletest.cmake). The preset linux32 uses this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
