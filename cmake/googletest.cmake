# GoogleTest for the tests of this tree: the installed library on the native
# build; elsewhere (the i386 and Windows trees, for which Debian ships no
# library) built here from Debian's source package, so that every tree runs
# the same test sources. Defines GTest::gtest and GTest::gtest_main.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()
set(GRIDMEX_GTEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources (Debian package googletest), for the trees without its library")
if(NOT EXISTS ${GRIDMEX_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${GRIDMEX_GTEST_SOURCE}: "
                      "scripts/install-deps installs them (package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
  # The win32 thread variant of MinGW-w64 has neither pthreads nor
  # std::mutex: GoogleTest's locks are then Windows' own, and its one class
  # over std::mutex is ours (cmake/googletest/notification.h).
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_compile_definitions(GTEST_HAS_NOTIFICATION_=1)
  add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/googletest/notification.h")
endif()
add_subdirectory(${GRIDMEX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(WIN32)
  target_sources(gtest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/googletest/notification.cpp)
endif()
if(NOT TARGET GTest::gtest_main)  # older sources name them gtest, gtest_main only
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
message(STATUS "GoogleTest: built from ${GRIDMEX_GTEST_SOURCE}")
