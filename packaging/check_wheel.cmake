# The wheel of the Python package installed into a fresh venv (with the
# system's numpy, offline) and called from outside the tree:
#   cmake -DPYTHON=<python3> -DDIST=<folder of the wheel> -DWORK=<dir> -P packaging/check_wheel.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/script_arguments.cmake)
gridmex_script_arguments(PYTHON DIST WORK)
file(GLOB wheel ${DIST}/gridmex-*.whl)
list(LENGTH wheel count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${DIST}: not one wheel of gridmex (${wheel})")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(venv ${WORK}/venv)
set(call "import gridmex, numpy as np
r = gridmex.gridlin211(np.arange(3.0), np.arange(4.0), 0.5, np.array([1.5]), np.ones((3, 4)))
assert r.tolist() == [1.0], r
print('wheel: gridmex installed in a venv and called from', gridmex.__file__)")
set(failed)
foreach(step "${PYTHON};-m;venv;--system-site-packages;${venv}"
             "${venv}/bin/pip;install;-q;--no-index;--no-deps;${wheel}"
             "${venv}/bin/python;-c;${call}")
  execute_process(COMMAND ${step} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
  if(failed)
    list(GET step 0 program)
    break()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failed)
  message(FATAL_ERROR "${program} failed (${failed})")
endif()
