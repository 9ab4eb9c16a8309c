# One release archive for Windows users:
#   cmake -DSOURCE_DIR=<repository> -DMODULE_DIR=<dir> -DBITS=32|64 -DVERSION=<x.y.z>
#         -DHELP=<dir> -DOUT=<dir> -P packaging/windows_archive.cmake
# writes OUT/gridmex-VERSION-winBITS.zip, one folder of that name holding every
# module of config/modules.table (NAME.mexwBITS from MODULE_DIR), the help file
# NAME.m beside each and Contents.m (from HELP, written for every module on both
# platforms: the archive carries every module whatever the table's builds
# column), the families' functions (written into HELP beside the help files),
# the users' README.md (packaging/README-windows.md.in,
# its table of modules made from the modules in the folder and the rows of
# HELP/modules.md) and LICENSE. The developers' README stays out.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/script_arguments.cmake)
gridmex_script_arguments(SOURCE_DIR MODULE_DIR BITS VERSION HELP OUT)
include(${SOURCE_DIR}/packaging/zip_folder.cmake)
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
# Contents.m and the families' functions, which the help folder holds too.
file(GLOB others ${HELP}/*.m)
foreach(name ${modules})
  list(REMOVE_ITEM others ${HELP}/${name}.m)
endforeach()
file(COPY ${others} DESTINATION ${stage}/${folder})
file(COPY ${SOURCE_DIR}/LICENSE DESTINATION ${stage}/${folder})

# The users' README: its table has a row for each module file in the folder,
# taken from the README table's row of that module, the last column its file.
file(READ ${HELP}/modules.md rows)
string(REGEX MATCH "^[^\n]*\n[^\n]*\n" TABLE "${rows}")
string(REPLACE "| Windows |" "| file |" TABLE "${TABLE}")
file(GLOB shipped RELATIVE ${stage}/${folder} ${stage}/${folder}/*.mexw${BITS})
list(SORT shipped)
set(in_order)
foreach(name ${modules})
  if("${name}.mexw${BITS}" IN_LIST shipped)
    list(APPEND in_order ${name})
  endif()
endforeach()
foreach(name ${in_order})
  string(REGEX MATCH "\n[|] `${name}` [|][^\n]*" row "${rows}")
  if(NOT row)
    message(FATAL_ERROR "windows_archive.cmake: ${HELP}/modules.md has no row for ${name}")
  endif()
  string(REGEX REPLACE "^\n(.*[|]) [^|]* [|]$" "\\1 `${name}.mexw${BITS}` |" row "${row}")
  string(APPEND TABLE "${row}\n")
endforeach()
list(LENGTH in_order COUNT)
set(SUFFIX mexw${BITS})
set(FOLDER ${folder})
if(BITS EQUAL 64)
  set(PLATFORM 64-bit)
  set(ADVICE "They are for a 64-bit MATLAB, which every current MATLAB on Windows is; a 32-bit MATLAB takes the `-win32` archive.")
else()
  set(PLATFORM 32-bit)
  set(ADVICE "They are for a 32-bit MATLAB; a 64-bit MATLAB takes the `-win64` archive.")
endif()
configure_file(${SOURCE_DIR}/packaging/README-windows.md.in ${stage}/${folder}/README.md @ONLY)

gridmex_zip_folder(${stage} ${folder} ${OUT}/${folder}.zip)
list(LENGTH modules count)
message(STATUS "${OUT}/${folder}.zip: ${count} modules")
