# The families of modules. Each family's folder holds family.cmake, which
# declares it once with
#   gridmex_family(WORD                  the family word of config/modules.table
#     ENTRY ns::entry HEADER dir/entry.h entry template, instantiated as
#                                        ENTRY<D, K, 'Q'> for each module
#     SIGNATURE ns::signature            constexpr mexapi::Signature (int D, int K, char Q)
#     DESCRIPTION dir/signature.h        the header that declares it
#     KERNELS target                     the kernel library the modules link
#     HELP dir/help.m.in                 the help template of its modules
#                                        (config/help_template.h)
#     TESTING ns::Type                   what the shared tests know of it, in
#                                        FOLDER/testing.h (tests/registry/family_testing.h)
#     [FUNCTIONS dir/name.m ...])        functions in the hosts' language shipped
#                                        beside its modules, with its help and in
#                                        every archive (GRIDMEX_FUNCTIONS); each
#                                        one's help begins "% NAME  what it does"
# A second family of a folder may say LIKE WORD (a family declared before it)
# and give only what differs from WORD's declaration.
# Its golden table is FOLDER/golden.txt, made by tests/golden/make_golden
# (the family words of one folder share it).
#
# To add a family: write its folder (CONTRIBUTING.md lists its files); its
# family.cmake is its registration, and its modules are then rows of the
# table. GRIDMEX_FAMILY_FOLDERS lists every folder of the top level that holds
# a family.cmake: those of GRIDMEX_FAMILY_ORDER in that order (it orders the
# golden tables in the case corpus and the families in the generated lists),
# then any other in name order. GRIDMEX_FAMILY_<WORD>_FOLDER records the
# folder of each family word.
set(GRIDMEX_FAMILY_ORDER gridlin gridlinr orthoeval orthocoef)
file(GLOB declared RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/family.cmake)
set(GRIDMEX_FAMILY_FOLDERS)
foreach(folder ${GRIDMEX_FAMILY_ORDER})
  if(${folder}/family.cmake IN_LIST declared)
    list(APPEND GRIDMEX_FAMILY_FOLDERS ${folder})
  endif()
endforeach()
list(SORT declared)
foreach(d ${declared})
  get_filename_component(folder ${d} DIRECTORY)
  if(NOT folder IN_LIST GRIDMEX_FAMILY_FOLDERS)
    list(APPEND GRIDMEX_FAMILY_FOLDERS ${folder})
  endif()
endforeach()

set(GRIDMEX_FAMILIES)
set(GRIDMEX_FUNCTIONS)
function(gridmex_family word)
  cmake_parse_arguments(F "" "LIKE;ENTRY;HEADER;SIGNATURE;DESCRIPTION;KERNELS;HELP;TESTING"
                        "FUNCTIONS" ${ARGN})
  set(functions ${GRIDMEX_FUNCTIONS})
  foreach(f ${F_FUNCTIONS})
    list(APPEND functions ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  list(REMOVE_DUPLICATES functions)
  set(GRIDMEX_FUNCTIONS ${functions} PARENT_SCOPE)
  foreach(key ENTRY HEADER SIGNATURE DESCRIPTION KERNELS HELP TESTING)
    if(NOT F_${key} AND F_LIKE)
      set(F_${key} "${GRIDMEX_FAMILY_${F_LIKE}_${key}}")
    endif()
    if(NOT F_${key})
      message(FATAL_ERROR "gridmex_family(${word}): ${key} is missing")
    endif()
    set(GRIDMEX_FAMILY_${word}_${key} "${F_${key}}" PARENT_SCOPE)
  endforeach()
  set(GRIDMEX_FAMILY_${word}_FOLDER ${GRIDMEX_FAMILY_FOLDER} PARENT_SCOPE)
  set(GRIDMEX_FAMILIES ${GRIDMEX_FAMILIES} ${word} PARENT_SCOPE)
endfunction()

foreach(GRIDMEX_FAMILY_FOLDER ${GRIDMEX_FAMILY_FOLDERS})
  add_subdirectory(${PROJECT_SOURCE_DIR}/${GRIDMEX_FAMILY_FOLDER})
  include(${PROJECT_SOURCE_DIR}/${GRIDMEX_FAMILY_FOLDER}/family.cmake)
endforeach()

# The kernel libraries of every family, each once.
set(GRIDMEX_FAMILY_KERNELS)
foreach(word ${GRIDMEX_FAMILIES})
  list(APPEND GRIDMEX_FAMILY_KERNELS ${GRIDMEX_FAMILY_${word}_KERNELS})
endforeach()
list(REMOVE_DUPLICATES GRIDMEX_FAMILY_KERNELS)
if(GRIDMEX_OPTIMIZATION)
  foreach(t ${GRIDMEX_FAMILY_KERNELS})
    target_compile_options(${t} PRIVATE ${GRIDMEX_OPTIMIZATION})  # after their own level: it wins
  endforeach()
endif()
