# The source archive for every host with a `mex` command (MATLAB on Linux or
# macOS, Octave, any other platform):
#   cmake -DSOURCE_DIR=<repo> -DSOURCES=<file.cpp;...> -DBINARY_DIR=<tree>
#         -DGENERATED=<file.cpp;...> -DMODULE_SOURCES=<dir> -DHELP=<dir>
#         -DVERSION=<x.y.z> -DOUT=<dir> -P packaging/source_archive.cmake
# writes OUT/gridmex-VERSION-source.zip: one folder of that name holding
# build_gridmex.m (packaging/source/build_gridmex.m.in, its lists of modules
# and sources filled in from the generated module sources and SOURCES), the
# sources in src/ as the Octave package has them (packaging/source_tree.cmake)
# with the binding to the host's own mex.h instead of the bindings of the
# product build, the help files, Contents.m and the families' functions of
# HELP, its README and the LICENSE.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/script_arguments.cmake)
gridmex_script_arguments(SOURCE_DIR SOURCES BINARY_DIR GENERATED MODULE_SOURCES HELP VERSION OUT)
include(${SOURCE_DIR}/packaging/source_tree.cmake)
include(${SOURCE_DIR}/packaging/zip_folder.cmake)
set(here ${SOURCE_DIR}/packaging/source)
set(name gridmex-${VERSION}-source)
set(stage ${OUT}/stage-source)
set(root ${stage}/${name})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${root}/src/generated)

# The product build's bindings stay out: the archive's binding is the host's.
list(FILTER SOURCES EXCLUDE REGEX "_binding[.]cpp$")
gridmex_copy_sources(${root})
file(COPY ${here}/mex_binding.cpp ${SOURCE_DIR}/cmake/exports-octave.map DESTINATION ${root}/src)
file(GLOB module_sources ${MODULE_SOURCES}/*.cpp)
file(COPY ${module_sources} DESTINATION ${root}/src/generated)
file(GLOB help_files ${HELP}/*.m)
file(COPY ${help_files} ${SOURCE_DIR}/LICENSE DESTINATION ${root})  # the functions among them

# The lists of build_gridmex.m, in the table's order of modules.
file(STRINGS ${SOURCE_DIR}/config/modules.table lines REGEX "^[A-Za-z]")
set(MODULES "")
set(COUNT 0)
foreach(line ${lines})
  string(REGEX MATCH "^[^ \t]+" module "${line}")
  if(EXISTS ${root}/src/generated/${module}.cpp)
    string(APPEND MODULES " ...\n              '${module}'")
    math(EXPR COUNT "${COUNT} + 1")
  endif()
endforeach()
set(SHARED "")
foreach(s ${SOURCES} ${GENERATED})
  string(APPEND SHARED " ...\n             '${s}'")
endforeach()
string(APPEND SHARED " ...\n             'mex_binding.cpp'")
configure_file(${here}/build_gridmex.m.in ${root}/build_gridmex.m @ONLY)
configure_file(${here}/README.md.in ${root}/README.md @ONLY)

gridmex_zip_folder(${stage} ${name} ${OUT}/${name}.zip)
message(STATUS "${OUT}/${name}.zip: ${COUNT} modules from source")
