# The Octave package installed as a user installs it: `pkg install` builds it
# from source into a scratch folder WORK, where everything pkg writes stays
# (its package lists included: as root, pkg would otherwise install
# globally); then packaging/check_installed.m reads it back with pkg describe,
# pkg list and ver and calls one module of each family:
#   cmake -DOCTAVE=<octave-cli> -DPACKAGE=<gridmex-VERSION.tar.gz> -DVERSION=<x.y.z>
#         -DCHECK=<check_installed.m> -DWORK=<dir> -P packaging/check_package.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/script_arguments.cmake)
gridmex_script_arguments(OCTAVE PACKAGE VERSION CHECK WORK)
if(NOT EXISTS ${PACKAGE})
  message(FATAL_ERROR "${PACKAGE} is missing (the target octave_package writes it)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${OCTAVE} -q --no-init-file --no-history --no-window-system --eval
          "pkg('prefix', '${WORK}/pkgs', '${WORK}/pkgs'); pkg('local_list', '${WORK}/list');
           pkg('global_list', '${WORK}/global_list'); pkg('install', '-local', '${PACKAGE}');
           pkg('load', 'gridmex'); expected_version = '${VERSION}'; run('${CHECK}')"
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
file(REMOVE_RECURSE ${WORK})
if(failed)
  message(FATAL_ERROR "the installed package fails its checks (${failed})")
endif()
