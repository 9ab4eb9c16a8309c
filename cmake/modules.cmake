# The modules, generated from the one configuration table: each module's source
# is a single generated file that instantiates its family's entry, compiled
# once per binding.
set(GRIDMEX_TABLE ${PROJECT_SOURCE_DIR}/config/modules.table)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRIDMEX_TABLE})
set(GRIDMEX_OCTAVE_DIR ${PROJECT_SOURCE_DIR}/build/octave CACHE PATH "Where the Octave modules go")

# Reads the table into GRIDMEX_MODULES_ALL and, per module NAME, the variables
# GRIDMEX_<NAME>_FAMILY/_D/_K/_Q/_BUILDS.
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
    set(GRIDMEX_${name}_FAMILY ${family} PARENT_SCOPE)
    set(GRIDMEX_${name}_D ${d} PARENT_SCOPE)
    set(GRIDMEX_${name}_K ${k} PARENT_SCOPE)
    set(GRIDMEX_${name}_Q ${q} PARENT_SCOPE)
    set(GRIDMEX_${name}_BUILDS ${builds} PARENT_SCOPE)
  endforeach()
  set(GRIDMEX_MODULES_ALL ${all} PARENT_SCOPE)
endfunction()

# The entry header and the entry instantiation of one module.
function(gridmex_entry name out_header out_call)
  set(f ${GRIDMEX_${name}_FAMILY})
  set(d ${GRIDMEX_${name}_D})
  set(k ${GRIDMEX_${name}_K})
  set(q ${GRIDMEX_${name}_Q})
  if(f STREQUAL "gridlin")
    set(h gridlin/entry.h)
    set(c "gridlin::copying_entry<${d}, ${k}, ${q}>")
  elseif(f STREQUAL "gridlind")
    set(h gridlin/direct_entry.h)
    set(c "gridlin::direct_entry<${d}, ${k}, ${q}>")
  elseif(f STREQUAL "orthoeval" AND q STREQUAL "F")
    set(h orthoeval/entry.h)
    set(c "orthoeval::array_entry<${d}, ${k}>")
  elseif(f STREQUAL "orthoeval")
    set(h orthoeval/entry.h)
    set(c "orthoeval::grid_entry<${d}, ${k}, ${q}>")
  elseif(f STREQUAL "orthocoef")
    set(h orthocoef/entry.h)
    set(c "orthocoef::entry<${d}, ${k}>")
  else()
    message(FATAL_ERROR "unknown family ${f} for ${name}")
  endif()
  set(${out_header} ${h} PARENT_SCOPE)
  set(${out_call} ${c} PARENT_SCOPE)
endfunction()

function(gridmex_kernels name out)
  set(f ${GRIDMEX_${name}_FAMILY})
  if(f MATCHES "^gridlin")
    set(${out} gridlin_kernels PARENT_SCOPE)
  else()
    set(${out} ${f}_kernels PARENT_SCOPE)
  endif()
endfunction()

# Adds target NAME_<binding> for one module and one binding (octave or matlab).
function(gridmex_add_module name binding dir suffix)
  gridmex_entry(${name} header call)
  gridmex_kernels(${name} kernels)
  set(src ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  file(WRITE ${src}.in
"// ${name}: generated from config/modules.table; do not edit.
#include \"${header}\"

const char mexapi::module_name[] = \"${name}\";

bool mexapi::module_main(const mexapi::Call& call, mexapi::Refusal& refusal) {
    return ${call}(call, refusal);
}
")
  configure_file(${src}.in ${src} COPYONLY)
  set(t ${name}_${binding})
  add_library(${t} MODULE ${src} $<TARGET_OBJECTS:mexapi_pipeline> $<TARGET_OBJECTS:mexapi_${binding}>)
  target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${t} PRIVATE ${kernels})
  set_target_properties(${t} PROPERTIES
    OUTPUT_NAME ${name} PREFIX "" SUFFIX ${suffix}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    # The host's libraries through our own import libraries; libgcc and
    # libstdc++ linked in, so that a module imports only the host's libraries
    # and Windows' own. MEXFUNCTION is the one symbol marked for export.
    add_dependencies(${t} gridmex_import_libs)
    target_link_libraries(${t} PRIVATE ${GRIDMEX_IMPORT_LIBS})
    target_link_options(${t} PRIVATE -static-libgcc -static-libstdc++
      -Wl,--no-undefined -Wl,--exclude-all-symbols)
  elseif(binding STREQUAL "octave")
    target_link_directories(${t} PRIVATE ${GRIDMEX_OCTAVE_LIBDIR})
    target_link_libraries(${t} PRIVATE octinterp octave)
    target_link_options(${t} PRIVATE -Wl,-Bsymbolic
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports-octave.map)
  else()
    target_link_libraries(${t} PRIVATE testhost_mx testhost_mex)
    set_target_properties(${t} PROPERTIES BUILD_RPATH "\$ORIGIN")
    target_link_options(${t} PRIVATE -Wl,--no-undefined
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports-matlab.map)
  endif()
endfunction()

gridmex_read_table()
if(WIN32)
  # Windows: build/win32/NAME.mexw32 or build/win64/NAME.mexw64, for the
  # modules whose builds column lists this platform.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(GRIDMEX_WINDOWS_BITS 64)
  else()
    set(GRIDMEX_WINDOWS_BITS 32)
  endif()
  set(GRIDMEX_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/build/win${GRIDMEX_WINDOWS_BITS} CACHE PATH
      "Where the Windows modules go")
  include(${PROJECT_SOURCE_DIR}/mexapi/windows/import_libs.cmake)
endif()
set(GRIDMEX_BUILT_MODULES)
foreach(name ${GRIDMEX_MODULES_ALL})
  if(WIN32)
    string(REPLACE "," ";" builds "${GRIDMEX_${name}_BUILDS}")
    if(NOT GRIDMEX_WINDOWS_BITS IN_LIST builds)
      continue()  # not shipped for this platform
    endif()
    list(APPEND GRIDMEX_BUILT_MODULES ${name})
    gridmex_add_module(${name} matlab ${GRIDMEX_WINDOWS_DIR} .mexw${GRIDMEX_WINDOWS_BITS})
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
  endif()
endforeach()

# The modules built here, for tests: a header listing their configurations.
set(listing "// Generated from config/modules.table: the modules of this build.\n#pragma once\n")
string(APPEND listing "struct ModuleConfig { const char* name; const char* family; int d; int k; char q; };\n")
string(APPEND listing "inline constexpr ModuleConfig built_modules[] = {\n")
foreach(name ${GRIDMEX_BUILT_MODULES})
  set(q ${GRIDMEX_${name}_Q})
  if(q STREQUAL "-")
    set(q 0)
  endif()
  string(APPEND listing "    {\"${name}\", \"${GRIDMEX_${name}_FAMILY}\", ${GRIDMEX_${name}_D}, ${GRIDMEX_${name}_K}, '${q}'},\n")
endforeach()
string(APPEND listing "};\n")
file(WRITE ${CMAKE_BINARY_DIR}/generated/built_modules.h.in "${listing}")
configure_file(${CMAKE_BINARY_DIR}/generated/built_modules.h.in
               ${CMAKE_BINARY_DIR}/generated/built_modules.h COPYONLY)
include(${CMAKE_CURRENT_LIST_DIR}/help.cmake)  # help files, install rules, Octave package
