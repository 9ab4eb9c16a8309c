# The target windows_archive of a Windows tree, part of its build:
# dist/gridmex-VERSION-winNN.zip in the tree, from every module of this tree
# (packaging/windows_archive.cmake), VERSION being the project's. `make dist`
# copies both trees' archives to build/dist.
set(GRIDMEX_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(GRIDMEX_WINDOWS_ARCHIVE ${GRIDMEX_DIST_DIR}/gridmex-${PROJECT_VERSION}-win${GRIDMEX_WINDOWS_BITS}.zip)
set(archive_modules)
foreach(name ${GRIDMEX_MODULES_ALL})
  list(APPEND archive_modules ${name}_matlab)
endforeach()
# The archive ships every module for its platform, so its help files say so.
set(archive_help ${CMAKE_BINARY_DIR}/archive_help)
add_custom_command(OUTPUT ${GRIDMEX_WINDOWS_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${archive_help}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDMEX_DIST_DIR} ${archive_help}
  COMMAND ${GRIDMEX_HELP_COMMAND} ${archive_help} ${GRIDMEX_HELP_ARGUMENTS} --builds 32,64
          --table ${archive_help}/modules.md
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DMODULE_DIR=${GRIDMEX_WINDOWS_ALL_DIR}
          -DBITS=${GRIDMEX_WINDOWS_BITS} -DVERSION=${PROJECT_VERSION} -DHELP=${archive_help}
          -DOUT=${GRIDMEX_DIST_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/windows_archive.cmake
  DEPENDS ${archive_modules} ${GRIDMEX_HELP_DEPENDS} ${CMAKE_CURRENT_LIST_DIR}/windows_archive.cmake
          ${PROJECT_SOURCE_DIR}/packaging/README-windows.md.in ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Release archive gridmex-${PROJECT_VERSION}-win${GRIDMEX_WINDOWS_BITS}.zip"
  VERBATIM)
add_custom_target(windows_archive ALL DEPENDS ${GRIDMEX_WINDOWS_ARCHIVE})

# The users' README of the archive lists exactly the modules the archive holds.
if(GRIDMEX_TESTS)
  add_test(NAME windows_archive_readme
    COMMAND ${CMAKE_COMMAND} -DZIP=${GRIDMEX_WINDOWS_ARCHIVE} -DWORK=${CMAKE_BINARY_DIR}/archive_check
            -P ${CMAKE_CURRENT_LIST_DIR}/check_archive_readme.cmake)
endif()
