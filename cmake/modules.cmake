# The modules, generated from the one configuration table: each module's source
# is a single generated file that instantiates its family's entry, compiled
# once per binding.
set(GRIDMEX_TABLE ${PROJECT_SOURCE_DIR}/config/modules.table)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRIDMEX_TABLE})
# Every output stays in this tree; cmake/layout.cmake copies the user-facing
# folders to build/ (make runs that install step).
set(GRIDMEX_OCTAVE_DIR ${CMAKE_BINARY_DIR}/octave)  # the Octave modules and their help
set(GRIDMEX_OCT_DIR ${CMAKE_BINARY_DIR}/oct)        # the modules for Octave's own interface

# Reads the table into GRIDMEX_MODULES_ALL and, per module NAME, the variables
# GRIDMEX_<NAME>_FAMILY/_D/_K/_Q/_BUILDS (D and K 0 where the table says '-').
function(gridmex_read_table)
  file(STRINGS ${GRIDMEX_TABLE} lines REGEX "^[a-z]")
  set(all)
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" f "${line}")
    list(GET f 0 name)
    list(GET f 1 family)
    list(GET f 2 d)
    list(GET f 3 k)
    list(GET f 4 q)
    list(GET f 5 builds)
    list(APPEND all ${name})
    # D and K written '-' are left to the inputs: 0 for C++.
    if(d STREQUAL "-")
      set(d 0)
    endif()
    if(k STREQUAL "-")
      set(k 0)
    endif()
    set(GRIDMEX_${name}_FAMILY ${family} PARENT_SCOPE)
    set(GRIDMEX_${name}_D ${d} PARENT_SCOPE)
    set(GRIDMEX_${name}_K ${k} PARENT_SCOPE)
    set(GRIDMEX_${name}_Q ${q} PARENT_SCOPE)
    set(GRIDMEX_${name}_BUILDS ${builds} PARENT_SCOPE)
  endforeach()
  set(GRIDMEX_MODULES_ALL ${all} PARENT_SCOPE)
endfunction()

# The entry header and the entry instantiation of one module, from its
# family's declaration (cmake/families.cmake).
function(gridmex_entry name out_header out_call)
  set(f ${GRIDMEX_${name}_FAMILY})
  if(NOT f IN_LIST GRIDMEX_FAMILIES)
    message(FATAL_ERROR "unknown family ${f} for ${name} (families: ${GRIDMEX_FAMILIES})")
  endif()
  set(${out_header} ${GRIDMEX_FAMILY_${f}_HEADER} PARENT_SCOPE)
  set(${out_call} "${GRIDMEX_FAMILY_${f}_ENTRY}<${GRIDMEX_${name}_D}, ${GRIDMEX_${name}_K}, '${GRIDMEX_${name}_Q}'>" PARENT_SCOPE)
endfunction()

# Writes FILE with CONTENT only when that changes it (keeps builds incremental).
function(gridmex_write file content)
  file(WRITE ${file}.in "${content}")
  configure_file(${file}.in ${file} COPYONLY)
endfunction()

# Adds target NAME_module, the object of one module's source, which every
# binding of the module links (the source names no host).
function(gridmex_add_module_object name)
  set(t ${name}_module)
  add_library(${t} OBJECT ${GRIDMEX_MODULE_SOURCES}/${name}.cpp)
  target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${t} PRIVATE ${GRIDMEX_FAMILY_${GRIDMEX_${name}_FAMILY}_KERNELS})
  set_target_properties(${t} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    gridmex_windows_runtime(${t})
  endif()
endfunction()

# Adds target NAME_<binding> for one module and one binding (matlab, octave
# or oct), from NAME_module.
function(gridmex_add_module name binding dir suffix)
  set(kernels ${GRIDMEX_FAMILY_${GRIDMEX_${name}_FAMILY}_KERNELS})
  set(t ${name}_${binding})
  add_library(${t} MODULE $<TARGET_OBJECTS:${name}_module> $<TARGET_OBJECTS:mexapi_pipeline>
              $<TARGET_OBJECTS:mexapi_${binding}>)
  set_target_properties(${t} PROPERTIES LINKER_LANGUAGE CXX)
  if(binding STREQUAL "oct")
    # The export Octave looks for, named after the module, with the help text
    # of the module's help file (generated beside the MEX modules).
    set(oct_src ${CMAKE_BINARY_DIR}/generated/${name}_oct.cpp)
    add_custom_command(OUTPUT ${oct_src}
      COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DHELP=${GRIDMEX_OCTAVE_DIR}/${name}.m -DOUT=${oct_src}
              -P ${PROJECT_SOURCE_DIR}/mexapi/oct_docstring.cmake
      DEPENDS ${GRIDMEX_OCTAVE_DIR}/${name}.m ${PROJECT_SOURCE_DIR}/mexapi/oct_docstring.cmake
      VERBATIM)
    add_dependencies(${t} gridmex_help)
    target_sources(${t} PRIVATE ${oct_src})
    target_compile_options(${t} PRIVATE $<TARGET_PROPERTY:mexapi_oct,INTERFACE_COMPILE_OPTIONS>)
  endif()
  target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${t} PRIVATE ${kernels})
  # Only the kernels this module calls stay (gridlin/CMakeLists.txt gives each
  # function a section of its own).
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${t} PRIVATE -Wl,--gc-sections)
  endif()
  set_target_properties(${t} PROPERTIES
    OUTPUT_NAME ${name} PREFIX "" SUFFIX ${suffix}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    # The host's libraries through our own import libraries, and only the
    # runtime the module calls (mexapi/windows/module_runtime.cmake).
    # MEXFUNCTION is the one symbol marked for export.
    add_dependencies(${t} gridmex_import_libs)
    target_link_libraries(${t} PRIVATE ${GRIDMEX_IMPORT_LIBS})
    gridmex_windows_module(${t})
  elseif(binding STREQUAL "oct")
    # G<name>, the installer Octave looks for, is the one export: the rest
    # is local, so that --gc-sections drops what the module does not call.
    target_link_directories(${t} PRIVATE ${GRIDMEX_OCTAVE_LIBDIR})
    target_link_libraries(${t} PRIVATE octinterp octave)
    target_link_options(${t} PRIVATE -Wl,-Bsymbolic
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports-oct.map)
  elseif(binding STREQUAL "octave")
    target_link_directories(${t} PRIVATE ${GRIDMEX_OCTAVE_LIBDIR})
    target_link_libraries(${t} PRIVATE octinterp octave)
    target_link_options(${t} PRIVATE -Wl,-Bsymbolic
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports-octave.map)
  else()
    # Work memory comes from malloc and free; wrapped, the module's own calls
    # reach the emulated host, which counts them and can refuse them.
    target_link_libraries(${t} PRIVATE testhost_mx testhost_mex)
    set_target_properties(${t} PROPERTIES BUILD_RPATH "\$ORIGIN")
    target_link_options(${t} PRIVATE -Wl,--wrap=malloc -Wl,--wrap=free -Wl,--no-undefined
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports-matlab.map)
  endif()
endfunction()

gridmex_read_table()

# Each module's source: its family's entry header and one line. The Octave
# package compiles the same files.
set(GRIDMEX_MODULE_SOURCES ${CMAKE_BINARY_DIR}/generated/modules)
foreach(name ${GRIDMEX_MODULES_ALL})
  gridmex_entry(${name} header call)
  gridmex_write(${GRIDMEX_MODULE_SOURCES}/${name}.cpp
"// ${name}: generated from config/modules.table; do not edit.
#include \"mexapi/module.h\"
#include \"${header}\"
GRIDMEX_MODULE(${name}, ${call})
")
endforeach()

if(WIN32)
  # Windows: every module of the table into win-all/winNN of this tree (the
  # release archives take them from there), and a copy of each module whose
  # builds column lists this platform, with its help, in winNN.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(GRIDMEX_WINDOWS_BITS 64)
  else()
    set(GRIDMEX_WINDOWS_BITS 32)
  endif()
  set(GRIDMEX_WINDOWS_DIR ${CMAKE_BINARY_DIR}/win${GRIDMEX_WINDOWS_BITS})
  set(GRIDMEX_WINDOWS_ALL_DIR ${CMAKE_BINARY_DIR}/win-all/win${GRIDMEX_WINDOWS_BITS})
  include(${PROJECT_SOURCE_DIR}/mexapi/windows/import_libs.cmake)
  include(${PROJECT_SOURCE_DIR}/mexapi/windows/module_runtime.cmake)
  gridmex_windows_runtime(mexapi_pipeline mexapi_matlab ${GRIDMEX_FAMILY_KERNELS} numeric)
endif()
set(GRIDMEX_BUILT_MODULES)
foreach(name ${GRIDMEX_MODULES_ALL})
  gridmex_add_module_object(${name})
  if(WIN32)
    gridmex_add_module(${name} matlab ${GRIDMEX_WINDOWS_ALL_DIR} .mexw${GRIDMEX_WINDOWS_BITS})
    string(REPLACE "," ";" builds "${GRIDMEX_${name}_BUILDS}")
    if(GRIDMEX_WINDOWS_BITS IN_LIST builds)
      list(APPEND GRIDMEX_BUILT_MODULES ${name})
      add_custom_command(TARGET ${name}_matlab POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDMEX_WINDOWS_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}_matlab> ${GRIDMEX_WINDOWS_DIR}/
        VERBATIM)
    endif()
    continue()
  endif()
  list(APPEND GRIDMEX_BUILT_MODULES ${name})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(testhost_suffix .mexa64)
  else()
    set(testhost_suffix .mexglx)
  endif()
  gridmex_add_module(${name} matlab ${GRIDMEX_TESTHOST_DIR} ${testhost_suffix})
  if(GRIDMEX_HAVE_OCTAVE)
    gridmex_add_module(${name} octave ${GRIDMEX_OCTAVE_DIR} .mex)
    gridmex_add_module(${name} oct ${GRIDMEX_OCT_DIR} .oct)
  endif()
endforeach()

# The modules of the table (table_modules) and of this build (built_modules),
# each with its family's signature, for the tests and the describing tool.
set(listing "// Generated from config/modules.table: the modules and their signatures.\n#pragma once\n")
set(descriptions)
foreach(f ${GRIDMEX_FAMILIES})
  list(APPEND descriptions ${GRIDMEX_FAMILY_${f}_DESCRIPTION})
endforeach()
list(REMOVE_DUPLICATES descriptions)
foreach(h ${descriptions})
  string(APPEND listing "#include \"${h}\"\n")
endforeach()
string(APPEND listing "#include \"config/module_config.h\"\n\n")
foreach(array table_modules built_modules)
  if(array STREQUAL "table_modules")
    set(names ${GRIDMEX_MODULES_ALL})
  else()
    set(names ${GRIDMEX_BUILT_MODULES})
  endif()
  string(APPEND listing "inline constexpr ModuleConfig ${array}[] = {\n")
  foreach(name ${names})
    set(f ${GRIDMEX_${name}_FAMILY})
    set(d ${GRIDMEX_${name}_D})
    set(k ${GRIDMEX_${name}_K})
    set(q ${GRIDMEX_${name}_Q})
    set(shown ${q})
    if(q STREQUAL "-")
      set(shown 0)
    endif()
    string(APPEND listing "    {\"${name}\", \"${f}\", ${d}, ${k}, '${shown}', \"${GRIDMEX_${name}_BUILDS}\", ${GRIDMEX_FAMILY_${f}_SIGNATURE}(${d}, ${k}, '${q}')},\n")
  endforeach()
  string(APPEND listing "};\n")
endforeach()
gridmex_write(${CMAKE_BINARY_DIR}/generated/built_modules.h "${listing}")

# The families as the shared tests meet them (tests/families.h): each family
# word with its folder (which holds its golden table) and its TESTING type
# (tests/registry/family_testing.h).
set(registry "// Generated from cmake/families.cmake: every family word for the tests.\n#pragma once\n#include <string>\n\n")
set(testing_headers)
foreach(f ${GRIDMEX_FAMILIES})
  list(APPEND testing_headers ${GRIDMEX_FAMILY_${f}_FOLDER}/testing.h)
endforeach()
list(REMOVE_DUPLICATES testing_headers)
foreach(h ${testing_headers})
  string(APPEND registry "#include \"${h}\"\n")
endforeach()
string(APPEND registry "
namespace test_registry {

struct FamilyEntry {
    const char* word;    // the table's family word
    const char* folder;  // its folder: its fuzz harness and its golden table FOLDER/golden.txt
};

inline constexpr FamilyEntry families[] = {
")
foreach(f ${GRIDMEX_FAMILIES})
  string(APPEND registry "    {\"${f}\", \"${GRIDMEX_FAMILY_${f}_FOLDER}\"},\n")
endforeach()
string(APPEND registry "};

// Calls visit(T{}) with the TESTING type of family `word`; false for a word
// no family registers.
template <class Visit>
bool with_family(const std::string& word, Visit&& visit) {
")
foreach(f ${GRIDMEX_FAMILIES})
  string(APPEND registry "    if (word == \"${f}\") return visit(${GRIDMEX_FAMILY_${f}_TESTING}{}), true;\n")
endforeach()
string(APPEND registry "    return false;
}

}  // namespace test_registry
")
gridmex_write(${CMAKE_BINARY_DIR}/generated/test_registry.h "${registry}")
# modules.tsv: every module of the table with its signature, for the tests and
# tools in other languages (its columns: config/describe_modules.cpp).
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(describe_modules ${PROJECT_SOURCE_DIR}/config/describe_modules.cpp)
  target_include_directories(describe_modules PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  set(GRIDMEX_MODULES_TSV ${CMAKE_BINARY_DIR}/modules.tsv)
  add_custom_command(OUTPUT ${GRIDMEX_MODULES_TSV}
    COMMAND describe_modules tsv ${GRIDMEX_MODULES_TSV}
    DEPENDS describe_modules
    COMMENT "The modules and their signatures in ${GRIDMEX_MODULES_TSV}")
  add_custom_target(gridmex_modules_tsv ALL DEPENDS ${GRIDMEX_MODULES_TSV})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/help.cmake)  # help files, install rules, Octave package
if(WIN32)
  include(${PROJECT_SOURCE_DIR}/packaging/windows_dist.cmake)  # the release archive
endif()
