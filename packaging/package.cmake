# Assembles the Octave package gridmex-VERSION.tar.gz that `pkg install` builds
# from source on the user's machine:
#   cmake -DSOURCE_DIR=<repo> -DSOURCES=<file.cpp;...> -DBINARY_DIR=<tree>
#         -DGENERATED=<file.cpp;...> -DMODULE_SOURCES=<dir>
#         -DOCT_SOURCES=<NAME_oct.cpp;...> -DSOURCES_MK=<file> -DHELP=<dir> -DOUT=<dir>
#         -P packaging/package.cmake
# SOURCES are the product build's sources of the kernels and the host layer,
# relative to the repo, GENERATED those it generates, relative to its tree
# BINARY_DIR (they go to the same folders of src/, beside the sources they
# include); MODULE_SOURCES the folder of its generated module sources;
# OCT_SOURCES its generated exports of the modules for Octave's own
# interface, each with the module's help text; SOURCES_MK what the package's
# Makefile takes from the build (cmake/install.cmake); HELP the folder of the
# modules' help files and INDEX. The package holds DESCRIPTION, COPYING, NEWS,
# INDEX, the help files in inst/ and, in src/, those sources with their
# headers, the module sources in src/generated/, the exports in
# src/generated_oct/ and the Makefile that builds NAME.mex and NAME.oct from
# each module source.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/script_arguments.cmake)
gridmex_script_arguments(SOURCE_DIR SOURCES BINARY_DIR GENERATED MODULE_SOURCES OCT_SOURCES SOURCES_MK HELP OUT)
include(${SOURCE_DIR}/cmake/version.cmake)
include(${SOURCE_DIR}/packaging/source_tree.cmake)

set(here ${SOURCE_DIR}/packaging)
gridmex_version(VERSION DATE matlab_date)  # from the top CMakeLists.txt
set(name gridmex-${VERSION})
set(root ${OUT}/${name})
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/inst ${root}/src)

# DESCRIPTION with this version and its date; the licence is the project's
# (pkg installs COPYING with the package), the news are `news gridmex`.
configure_file(${here}/DESCRIPTION.in ${root}/DESCRIPTION @ONLY)
configure_file(${SOURCE_DIR}/LICENSE ${root}/COPYING COPYONLY)
configure_file(${SOURCE_DIR}/NEWS.md ${root}/NEWS COPYONLY)

file(COPY ${HELP}/INDEX DESTINATION ${root})
file(GLOB help_files ${HELP}/*.m)
file(COPY ${help_files} DESTINATION ${root}/inst)  # the families' functions among them

file(COPY ${here}/src/Makefile ${SOURCE_DIR}/cmake/exports-octave.map
          ${SOURCE_DIR}/cmake/exports-oct.map DESTINATION ${root}/src)
configure_file(${SOURCES_MK} ${root}/src/sources.mk COPYONLY)
file(GLOB module_sources ${MODULE_SOURCES}/*.cpp)
file(COPY ${module_sources} DESTINATION ${root}/src/generated)
if(OCT_SOURCES)
  file(COPY ${OCT_SOURCES} DESTINATION ${root}/src/generated_oct)
else()
  message(WARNING "the package holds the MEX modules alone: this build makes no .oct modules (no Octave)")
endif()
gridmex_copy_sources(${root})

execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${name}.tar.gz ${name}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${OUT}/${name}.tar.gz")
endif()
file(REMOVE_RECURSE ${root})
message(STATUS "Octave package: ${OUT}/${name}.tar.gz")
