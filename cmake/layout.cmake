# The user-facing folders of a tree, copied out of it by the install component
# `layout` (not part of a plain install). The Makefile installs it with the
# prefix build/ after each build:
#   cmake --install build/cmake/native --component layout --prefix build
# native: octave/, oct/, host/ (as testhost/), python-package/ (as python/),
# package/ and source-dist/ (as dist/; those this tree makes);
# Windows: win32/ or win64/, win-all/winNN/, dist/.
# Each folder is copied whole, as the build left it (the help beside the
# modules, the testhost libraries beside the modules that load them).
set(CMAKE_INSTALL_MESSAGE LAZY)

function(gridmex_layout_folder dir destination)
  install(DIRECTORY ${dir}/ DESTINATION ${destination}
          COMPONENT layout EXCLUDE_FROM_ALL USE_SOURCE_PERMISSIONS OPTIONAL)
endfunction()

if(NOT GRIDMEX_MODULES)
  return()
endif()
if(WIN32)
  gridmex_layout_folder(${GRIDMEX_WINDOWS_DIR} win${GRIDMEX_WINDOWS_BITS})
  gridmex_layout_folder(${GRIDMEX_WINDOWS_ALL_DIR} win-all/win${GRIDMEX_WINDOWS_BITS})
  gridmex_layout_folder(${GRIDMEX_DIST_DIR} dist)
elseif(NOT CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  gridmex_layout_folder(${GRIDMEX_TESTHOST_DIR} testhost)
  if(GRIDMEX_HAVE_OCTAVE)
    gridmex_layout_folder(${GRIDMEX_OCTAVE_DIR} octave)
    gridmex_layout_folder(${GRIDMEX_OCT_DIR} oct)
  endif()
  if(GRIDMEX_HAVE_PYTHON)
    gridmex_layout_folder(${GRIDMEX_PYTHON_DIR} python)
  endif()
  gridmex_layout_folder(${GRIDMEX_PACKAGE_DIR} package)
  gridmex_layout_folder(${GRIDMEX_SOURCE_ARCHIVE_DIR} dist)
endif()
