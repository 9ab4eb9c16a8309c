# Assembles the Octave package gridmex-VERSION.tar.gz that `pkg install` builds
# from source on the user's machine:
#   cmake -DSOURCE_DIR=<repo> -DSOURCES=<file.cpp;...> -DOUT=<dir> -P packaging/package.cmake
# SOURCES are the product build's sources of the kernels and the host layer,
# relative to the repo. The package holds DESCRIPTION, COPYING, INDEX, the
# help files in inst/ and, in src/, those sources with their headers, the
# table and the Makefile that builds one module per table line.
cmake_minimum_required(VERSION 3.20)
foreach(v SOURCE_DIR SOURCES OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "package.cmake needs -D${v}=...")
  endif()
endforeach()
include(${SOURCE_DIR}/cmake/help.cmake)  # help_generate, help_read_table

set(here ${SOURCE_DIR}/packaging)
set(table ${SOURCE_DIR}/config/modules.table)
file(STRINGS ${here}/DESCRIPTION version REGEX "^Version:")
string(REGEX REPLACE "^Version:[ \t]*" "" version "${version}")
set(name gridmex-${version})
set(root ${OUT}/${name})
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/inst ${root}/src)

file(COPY ${here}/DESCRIPTION ${here}/COPYING DESTINATION ${root})

# INDEX: the functions by family, from the table.
help_read_table(${table})
set(index "gridmex >> Grid interpolation and Chebyshev series\n")
foreach(f gridlin gridlind orthoeval orthocoef)
  if(f STREQUAL "gridlin")
    string(APPEND index "Multilinear interpolation, copying form\n")
  elseif(f STREQUAL "gridlind")
    string(APPEND index "Multilinear interpolation, direct form\n")
  elseif(f STREQUAL "orthoeval")
    string(APPEND index "Chebyshev series evaluation\n")
  else()
    string(APPEND index "Chebyshev coefficients\n")
  endif()
  foreach(n ${GRIDMEX_HELP_MODULES})
    if(HELP_${n}_FAMILY STREQUAL f)
      string(APPEND index " ${n}\n")
    endif()
  endforeach()
endforeach()
string(APPEND index "Helper\n chebyshev_tables\n")
file(WRITE ${root}/INDEX "${index}")

help_generate(${table} ${root}/inst "")
file(COPY ${SOURCE_DIR}/examples/chebyshev_tables.m DESTINATION ${root}/inst)

file(COPY ${here}/src/Makefile ${here}/src/module.h ${here}/src/module.awk
          ${table} ${SOURCE_DIR}/cmake/exports-octave.map
     DESTINATION ${root}/src)
set(dirs)
foreach(s ${SOURCES})
  get_filename_component(d ${s} DIRECTORY)
  list(APPEND dirs ${d})
  file(COPY ${SOURCE_DIR}/${s} DESTINATION ${root}/src/${d})
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(d ${dirs})
  file(GLOB headers ${SOURCE_DIR}/${d}/*.h ${SOURCE_DIR}/${d}/*.inc)
  file(COPY ${headers} DESTINATION ${root}/src/${d})
endforeach()
string(REPLACE ";" " " source_line "${SOURCES}")
file(WRITE ${root}/src/sources.mk "# Generated with the package from the product build's source list.\nSOURCES := ${source_line}\n")

execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${name}.tar.gz ${name}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${OUT}/${name}.tar.gz")
endif()
file(REMOVE_RECURSE ${root})
message(STATUS "Octave package: ${OUT}/${name}.tar.gz")
