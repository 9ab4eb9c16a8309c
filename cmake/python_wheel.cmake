# The wheel of the Python package as CMake built it, offline: python3 -m
# build in a copy of PACKAGE_DIR (its setup.py packs the built package as it
# is), the wheel into PACKAGE_DIR/dist, its log into STAGE.log:
#   cmake -DPYTHON=<python3> -DPACKAGE_DIR=<dir> -DSTAGE=<dir> -P cmake/python_wheel.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/script_arguments.cmake)
gridmex_script_arguments(PYTHON PACKAGE_DIR STAGE)
file(REMOVE_RECURSE ${STAGE} ${PACKAGE_DIR}/dist)
file(COPY ${PACKAGE_DIR}/ DESTINATION ${STAGE})
execute_process(COMMAND ${PYTHON} -m build --no-isolation --wheel --outdir ${PACKAGE_DIR}/dist .
                WORKING_DIRECTORY ${STAGE} OUTPUT_FILE ${STAGE}.log ERROR_FILE ${STAGE}.log
                RESULT_VARIABLE failed)
file(REMOVE_RECURSE ${STAGE})
if(failed)
  file(READ ${STAGE}.log log)
  message(FATAL_ERROR "${log}\nthe wheel did not build (${failed})")
endif()
file(GLOB wheel ${PACKAGE_DIR}/dist/*.whl)
message(STATUS "wheel: ${wheel}")
