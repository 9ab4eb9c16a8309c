# The demo as `make demo` runs it, with the Octave modules of a tree: it
# runs in a fresh octave-cli and writes its figures to build/demo/:
#   cmake -DOCTAVE=<octave-cli> -DMODULES=<dir> -DSOURCE_DIR=<repository> -P cmake/check_demo.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/script_arguments.cmake)
gridmex_script_arguments(OCTAVE MODULES SOURCE_DIR)
set(figures)
foreach(name growth_policy interpolation_surface chebyshev_error)
  list(APPEND figures ${SOURCE_DIR}/build/demo/${name}.png)
endforeach()
file(REMOVE ${figures})
# The module folder as an absolute path: run() works in the folder of the
# script, where a relative entry of the path no longer exists.
execute_process(
  COMMAND ${OCTAVE} -q --no-init-file --no-history --no-window-system
          --eval "addpath('${MODULES}'); run('${SOURCE_DIR}/examples/demo.m')"
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the demo failed (${failed})")
endif()
foreach(f ${figures})
  if(NOT EXISTS ${f} OR IS_DIRECTORY ${f})
    message(FATAL_ERROR "the demo did not write ${f}")
  endif()
  file(SIZE ${f} size)
  if(size EQUAL 0)
    message(FATAL_ERROR "the demo wrote ${f} empty")
  endif()
endforeach()
list(LENGTH figures count)
message(STATUS "demo: ${count} figures written")
