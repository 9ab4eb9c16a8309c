# Help for the modules: one comment-only NAME.m beside each NAME.mex (the host
# shows it for `help NAME`) and Contents.m listing them by family, filled by
# describe_modules (config/describe_modules.cpp) from each family's template
# (HELP in its family.cmake) and config/help_common.m.in, with the module's
# signature. Sets GRIDMEX_HELP_COMMAND (the command that writes the help of
# every module of the table into a folder given after it) for the install
# rules and the package (cmake/install.cmake).
set(GRIDMEX_HELP_COMMON ${PROJECT_SOURCE_DIR}/config/help_common.m.in)
set(help_templates ${GRIDMEX_HELP_COMMON})
set(help_families)
foreach(f ${GRIDMEX_FAMILIES})
  list(APPEND help_families "${f}=${PROJECT_SOURCE_DIR}/${GRIDMEX_FAMILY_${f}_HELP}")
  list(APPEND help_templates ${PROJECT_SOURCE_DIR}/${GRIDMEX_FAMILY_${f}_HELP})
endforeach()
list(REMOVE_DUPLICATES help_templates)
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
gridmex_version(help_version help_iso_date help_date)  # the release date, dd-Mmm-yyyy

# In a cross build describe_modules is compiled for this machine, by its own
# compiler.
if(TARGET describe_modules)
  set(describe $<TARGET_FILE:describe_modules>)
  set(describe_depends describe_modules)
else()
  find_program(GRIDMEX_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  set(describe ${CMAKE_BINARY_DIR}/describe_modules-host)
  add_custom_command(OUTPUT ${describe}
    COMMAND ${GRIDMEX_HOST_CXX} -std=c++17 -O1 -I${PROJECT_SOURCE_DIR} -I${CMAKE_BINARY_DIR}/generated
            ${PROJECT_SOURCE_DIR}/config/describe_modules.cpp -o ${describe}
    DEPENDS ${PROJECT_SOURCE_DIR}/config/describe_modules.cpp ${PROJECT_SOURCE_DIR}/config/help_template.h
            ${CMAKE_BINARY_DIR}/generated/built_modules.h
    COMMENT "describe_modules for this machine"
    VERBATIM)
  # One target builds it, and every rule that runs it waits for that target:
  # otherwise each target using it would build it on its own, and a parallel
  # build runs it while another writes it.
  add_custom_target(describe_modules_host DEPENDS ${describe})
  set(describe_depends ${describe} describe_modules_host)
endif()
set(GRIDMEX_HELP_COMMAND ${describe} help)
# The families' functions (GRIDMEX_FUNCTIONS) are written beside the help
# files too, so that whatever ships a help folder ships them.
set(help_functions)
foreach(f ${GRIDMEX_FUNCTIONS})
  list(APPEND help_functions --function ${f})
endforeach()
set(GRIDMEX_HELP_ARGUMENTS ${GRIDMEX_HELP_COMMON} ${help_families} ${help_functions}
    --version ${help_version} ${help_date})
set(GRIDMEX_HELP_DEPENDS ${describe_depends} ${help_templates} ${GRIDMEX_FUNCTIONS}
    ${PROJECT_SOURCE_DIR}/CMakeLists.txt)

# The help beside the modules of this build (the host reads NAME.m from the
# folder of NAME.mex). Builds for our emulated host only (testhost) get none.
if(WIN32 AND GRIDMEX_WINDOWS_DIR)
  set(GRIDMEX_HELP_DIR ${GRIDMEX_WINDOWS_DIR})
elseif(GRIDMEX_HAVE_OCTAVE)
  set(GRIDMEX_HELP_DIR ${GRIDMEX_OCTAVE_DIR})
else()
  set(GRIDMEX_HELP_DIR "")
endif()
if(GRIDMEX_HELP_DIR)
  set(GRIDMEX_HELP_FILES ${GRIDMEX_HELP_DIR}/Contents.m)
  foreach(name ${GRIDMEX_BUILT_MODULES})
    list(APPEND GRIDMEX_HELP_FILES ${GRIDMEX_HELP_DIR}/${name}.m)
  endforeach()
  foreach(h ${GRIDMEX_FUNCTIONS})
    get_filename_component(h_name ${h} NAME)
    list(APPEND GRIDMEX_HELP_FILES ${GRIDMEX_HELP_DIR}/${h_name})
  endforeach()
  string(REPLACE ";" "," built "${GRIDMEX_BUILT_MODULES}")
  add_custom_command(OUTPUT ${GRIDMEX_HELP_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDMEX_HELP_DIR}
    COMMAND ${GRIDMEX_HELP_COMMAND} ${GRIDMEX_HELP_DIR} ${GRIDMEX_HELP_ARGUMENTS} --only ${built}
    DEPENDS ${GRIDMEX_HELP_DEPENDS}
    COMMENT "Help files for the modules in ${GRIDMEX_HELP_DIR}"
    VERBATIM)
  add_custom_target(gridmex_help ALL DEPENDS ${GRIDMEX_HELP_FILES})
endif()

# The README's table of modules, every module with the platforms of the
# Windows archives (which carry every module for both), from the templates'
# @row lines: the target readme writes it into README.md, the test
# readme_modules_table (tests/docs) fails while the README's differs.
set(GRIDMEX_README_TABLE ${CMAKE_BINARY_DIR}/readme/modules.md)
add_custom_command(OUTPUT ${GRIDMEX_README_TABLE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/readme/help
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/readme/help
  COMMAND ${GRIDMEX_HELP_COMMAND} ${CMAKE_BINARY_DIR}/readme/help ${GRIDMEX_HELP_ARGUMENTS}
          --builds 32,64 --table ${GRIDMEX_README_TABLE}
  DEPENDS ${GRIDMEX_HELP_DEPENDS}
  COMMENT "The README's table of modules"
  VERBATIM)
add_custom_target(readme_table ALL DEPENDS ${GRIDMEX_README_TABLE})
add_custom_target(readme
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DTABLE=${GRIDMEX_README_TABLE}
          -DMODE=write -P ${PROJECT_SOURCE_DIR}/packaging/readme_table.cmake
  DEPENDS readme_table
  VERBATIM)

include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)  # install rules, Octave package
