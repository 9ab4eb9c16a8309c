# Install rules and the Octave package (after cmake/help.cmake).
#
# cmake --install puts the modules of this build and their help into one
# folder, the install prefix itself, for addpath. Beside each NAME.mex goes
# NAME.oct where this build makes it: Octave loads the .oct of a folder before
# its .mex (the cheaper call), MATLAB ignores .oct files.
if(GRIDMEX_HELP_DIR)
  if(WIN32)
    set(install_binding matlab)
  else()
    set(install_binding octave)
  endif()
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /usr/local/share/gridmex CACHE PATH "The folder the modules go to" FORCE)
  endif()
  foreach(name ${GRIDMEX_BUILT_MODULES})
    install(TARGETS ${name}_${install_binding} LIBRARY DESTINATION .)
    if(NOT WIN32 AND TARGET ${name}_oct)
      install(TARGETS ${name}_oct LIBRARY DESTINATION .)
    endif()
  endforeach()
  install(FILES ${GRIDMEX_HELP_FILES} ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()

# The Octave package: `pkg install` builds it from source with mkoctfile
# (packaging/src/Makefile, which cannot need CMake). What that build takes
# from this one it reads from src/sources.mk, written here: the sources of
# the host layer and of every family's kernels, target by target, with each
# kernel target's own compile options (the sources the build generates, such
# as gridlin's one file per configuration, included; the options every
# source takes are the project's: PROJECT_FLAGS), and the modules of the
# table. Its module sources are the generated ones, its help and INDEX those
# of every module of the table. Each module is built twice, as NAME.mex and
# NAME.oct; the exports of the .oct modules with their help text are those
# the oct targets of this build generate.
set(GRIDMEX_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)  # copied to build/package by cmake/layout.cmake
set(package_bindings mexapi/octave_binding.cpp mexapi/oct_binding.cpp)
set(package_sources ${package_bindings})
set(package_generated)  # relative to the build tree
set(package_include_dirs)  # generated headers' folders in the build tree
set(package_oct_sources)
set(package_oct_targets)
foreach(name ${GRIDMEX_MODULES_ALL})
  if(TARGET ${name}_oct)
    list(APPEND package_oct_sources ${CMAKE_BINARY_DIR}/generated/${name}_oct.cpp)
    list(APPEND package_oct_targets ${name}_oct)
  endif()
endforeach()
# Every target's options begin with the project's (warnings aside, the
# package's PROJECT_FLAGS); what a target adds is its own, but for
# generator expressions (only those of the cross builds, and numeric's
# restating the project's).
get_directory_property(project_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
set(project_flags ${project_options})
list(FILTER project_flags EXCLUDE REGEX "^-W|[$]<")
string(JOIN " " project_flags ${project_flags})
string(REPLACE ";" " " oct_modules "${package_oct_targets}")
string(REPLACE "_oct" "" oct_modules "${oct_modules}")
string(REPLACE ";" " " all_modules "${GRIDMEX_MODULES_ALL}")
set(package_mk "# Generated with the package from the product build's targets (cmake/install.cmake).
PROJECT_FLAGS := ${project_flags}
MEX_BINDING_SOURCE := mexapi/octave_binding.cpp
OCT_BINDING_SOURCE := mexapi/oct_binding.cpp
MODULES := ${all_modules}
OCT_MODULES := ${oct_modules}
")
set(package_targets mexapi_pipeline numeric ${GRIDMEX_FAMILY_KERNELS})
set(kernel_targets)
foreach(t ${package_targets})
  if(NOT TARGET ${t})
    continue()
  endif()
  get_target_property(t_sources ${t} SOURCES)
  get_target_property(t_dir ${t} SOURCE_DIR)
  # Headers the build generates into include folders of its own (gridlinr's
  # configurations): the package holds them under the same names.
  get_target_property(t_includes ${t} INCLUDE_DIRECTORIES)
  foreach(i ${t_includes})
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${i} NORMALIZE in_build)
    if(in_build)
      list(APPEND package_include_dirs ${i})
    endif()
  endforeach()
  set(in_src)  # the target's sources as src/ has them
  foreach(s ${t_sources})
    if(NOT IS_ABSOLUTE ${s})
      set(s ${t_dir}/${s})
    endif()
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${s} NORMALIZE in_build)
    if(in_build)
      file(RELATIVE_PATH s ${CMAKE_BINARY_DIR} ${s})
      list(APPEND package_generated ${s})
    else()
      file(RELATIVE_PATH s ${PROJECT_SOURCE_DIR} ${s})
      list(APPEND package_sources ${s})
    endif()
    list(APPEND in_src ${s})
  endforeach()
  get_target_property(t_options ${t} COMPILE_OPTIONS)
  if(NOT t_options)
    set(t_options)
  endif()
  list(FILTER t_options EXCLUDE REGEX "[$]<|>$")
  list(REMOVE_ITEM t_options ${project_options})
  string(JOIN " " t_options ${t_options})
  string(JOIN " " in_src ${in_src})
  string(APPEND package_mk "${t}_SOURCES := ${in_src}\n${t}_FLAGS := ${t_options}\n")
  if(NOT t STREQUAL "mexapi_pipeline")
    list(APPEND kernel_targets ${t})
  endif()
endforeach()
string(JOIN " " kernel_targets ${kernel_targets})
string(APPEND package_mk "PIPELINE := mexapi_pipeline\nKERNEL_LIBRARIES := ${kernel_targets}\n")
set(package_mk_file ${CMAKE_BINARY_DIR}/package_sources.mk)
gridmex_write(${package_mk_file} "${package_mk}")
set(package_help ${CMAKE_BINARY_DIR}/package_help)
add_custom_target(octave_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_help}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_help}
  COMMAND ${GRIDMEX_HELP_COMMAND} ${package_help} ${GRIDMEX_HELP_ARGUMENTS}
          --index ${package_help}/INDEX
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} "-DSOURCES=${package_sources}"
          -DBINARY_DIR=${CMAKE_BINARY_DIR} "-DGENERATED=${package_generated}"
          "-DINCLUDE_DIRS=${package_include_dirs}"
          -DMODULE_SOURCES=${GRIDMEX_MODULE_SOURCES} "-DOCT_SOURCES=${package_oct_sources}"
          -DSOURCES_MK=${package_mk_file} -DHELP=${package_help}
          -DOUT=${GRIDMEX_PACKAGE_DIR} -P ${PROJECT_SOURCE_DIR}/packaging/package.cmake
  DEPENDS ${GRIDMEX_HELP_DEPENDS}
  COMMENT "Octave package in ${GRIDMEX_PACKAGE_DIR}"
  VERBATIM)
# The exports' sources are written by the rules of the oct targets: the
# package waits for those targets rather than repeat the rules.
if(package_oct_targets)
  add_dependencies(octave_package ${package_oct_targets})
endif()

# The source archive for every other host (packaging/source_archive.cmake):
# the package's sources, every module of the table, its help and a build
# script in the host's language. `make dist` copies it beside the Windows zips.
set(GRIDMEX_SOURCE_ARCHIVE_DIR ${CMAKE_BINARY_DIR}/source-dist)
set(source_help ${CMAKE_BINARY_DIR}/source_help)
add_custom_target(source_archive
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${source_help}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${source_help}
  COMMAND ${GRIDMEX_HELP_COMMAND} ${source_help} ${GRIDMEX_HELP_ARGUMENTS}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} "-DSOURCES=${package_sources}"
          -DBINARY_DIR=${CMAKE_BINARY_DIR} "-DGENERATED=${package_generated}"
          "-DINCLUDE_DIRS=${package_include_dirs}"
          -DMODULE_SOURCES=${GRIDMEX_MODULE_SOURCES} -DHELP=${source_help}
          -DVERSION=${PROJECT_VERSION} -DOUT=${GRIDMEX_SOURCE_ARCHIVE_DIR}
          -P ${PROJECT_SOURCE_DIR}/packaging/source_archive.cmake
  DEPENDS ${GRIDMEX_HELP_DEPENDS}
  COMMENT "Source archive in ${GRIDMEX_SOURCE_ARCHIVE_DIR}"
  VERBATIM)
# The sources the kernels' targets generate must exist.
foreach(t ${package_targets})
  if(TARGET ${t})
    add_dependencies(source_archive ${t})
  endif()
endforeach()
