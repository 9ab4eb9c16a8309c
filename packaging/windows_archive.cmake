# One release archive for Windows users:
#   cmake -DSOURCE_DIR=<repository> -DMODULE_DIR=<dir> -DBITS=32|64 -DVERSION=<x.y.z>
#         -DHELP=<dir> -DOUT=<dir> -P packaging/windows_archive.cmake
# writes OUT/gridmex-VERSION-winBITS.zip, one folder of that name holding every
# module of config/modules.table (NAME.mexwBITS from MODULE_DIR), the help file
# NAME.m beside each and Contents.m (from HELP, written for every module on both
# platforms: the archive carries every module whatever the table's builds
# column), chebyshev_tables.m, gridinterpn.m, README.md and LICENSE.
cmake_minimum_required(VERSION 3.20)
foreach(v SOURCE_DIR MODULE_DIR BITS VERSION HELP OUT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "windows_archive.cmake: ${v} is not set")
  endif()
endforeach()
set(folder gridmex-${VERSION}-win${BITS})
set(stage ${OUT}/stage-win${BITS})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${folder})

# The modules: the names of the table's rows.
file(STRINGS ${SOURCE_DIR}/config/modules.table lines REGEX "^[a-z]")
set(modules)
foreach(line ${lines})
  string(REGEX MATCH "^[^ \t]+" name "${line}")
  list(APPEND modules ${name})
endforeach()
foreach(name ${modules})
  set(m ${MODULE_DIR}/${name}.mexw${BITS})
  if(NOT EXISTS ${m})
    message(FATAL_ERROR "windows_archive.cmake: ${m} is missing (make win${BITS})")
  endif()
  file(COPY ${m} ${HELP}/${name}.m DESTINATION ${stage}/${folder})
endforeach()
file(COPY ${HELP}/Contents.m ${SOURCE_DIR}/examples/chebyshev_tables.m ${SOURCE_DIR}/gridpts/gridinterpn.m
     DESTINATION ${stage}/${folder})
file(COPY ${SOURCE_DIR}/README.md ${SOURCE_DIR}/LICENSE DESTINATION ${stage}/${folder})

# A sorted listing, with one fixed modification time.
file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/${folder}/*)
list(SORT files)
file(REMOVE ${OUT}/${folder}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${folder}.zip --format=zip
                        "--mtime=2000-01-01 00:00:00 UTC" ${files}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "windows_archive.cmake: could not write ${OUT}/${folder}.zip")
endif()
file(REMOVE_RECURSE ${stage})
list(LENGTH modules count)
message(STATUS "${OUT}/${folder}.zip: ${count} modules")
