# The families of modules. Each family's folder holds family.cmake, which
# declares it once with
#   gridmex_family(WORD                  the family word of config/modules.table
#     ENTRY ns::entry HEADER dir/entry.h entry template, instantiated as
#                                        ENTRY<D, K, 'Q'> for each module
#     SIGNATURE ns::signature            constexpr mexapi::Signature (int D, int K, char Q)
#     DESCRIPTION dir/signature.h        the header that declares it
#     KERNELS target                     the kernel library the modules link
#     HELP dir/help.m.in                 the help template of its modules
#                                        (config/help_template.h))
#
# To add a family: write its folder (CMakeLists.txt for its kernels,
# signature.h, entry.h, family.cmake, help.m.in) and name the folder in
# GRIDMEX_FAMILY_FOLDERS below, the one registration. Its modules are then
# rows of the table.
set(GRIDMEX_FAMILY_FOLDERS gridlin gridlinr orthoeval orthocoef cheb)

set(GRIDMEX_FAMILIES)
function(gridmex_family word)
  cmake_parse_arguments(F "" "ENTRY;HEADER;SIGNATURE;DESCRIPTION;KERNELS;HELP" "" ${ARGN})
  foreach(key ENTRY HEADER SIGNATURE DESCRIPTION KERNELS HELP)
    if(NOT F_${key})
      message(FATAL_ERROR "gridmex_family(${word}): ${key} is missing")
    endif()
    set(GRIDMEX_FAMILY_${word}_${key} "${F_${key}}" PARENT_SCOPE)
  endforeach()
  set(GRIDMEX_FAMILIES ${GRIDMEX_FAMILIES} ${word} PARENT_SCOPE)
endfunction()

foreach(folder ${GRIDMEX_FAMILY_FOLDERS})
  add_subdirectory(${PROJECT_SOURCE_DIR}/${folder})
  include(${PROJECT_SOURCE_DIR}/${folder}/family.cmake)
endforeach()
