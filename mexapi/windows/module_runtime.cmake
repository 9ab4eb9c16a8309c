# What a Windows module carries of the compiler's runtime: only what it calls.
# The modules start no threads, take no locks and throw nothing, so they are
# built without exceptions, RTTI and guarded statics; what they still need of
# libgcc is linked in, so that a module imports only the host's libraries and
# Windows' own C runtime. Unused functions and data are dropped at link time,
# and symbols and debugging data stripped.
#
# The 32-bit build keeps no unwind tables: Windows unwinds 32-bit frames
# through the frame chain, without them. The 64-bit build keeps its SEH unwind
# data: when the host raises an error it unwinds the module's frames by it.
#   gridmex_windows_runtime(TARGET...)  compile options, for every target whose
#                                       code goes into a module
#   gridmex_windows_module(TARGET)      all of it for one module
set(GRIDMEX_WINDOWS_MODULE_COMPILE_OPTIONS
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -ffunction-sections -fdata-sections)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  list(APPEND GRIDMEX_WINDOWS_MODULE_COMPILE_OPTIONS -fno-asynchronous-unwind-tables -fno-unwind-tables)
endif()
set(GRIDMEX_WINDOWS_MODULE_LINK_OPTIONS
  -static-libgcc -s -Wl,--gc-sections -Wl,--no-undefined -Wl,--exclude-all-symbols)

function(gridmex_windows_runtime)
  foreach(t ${ARGN})
    target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${GRIDMEX_WINDOWS_MODULE_COMPILE_OPTIONS}>)
  endforeach()
endfunction()

# The allocation operators on malloc and free (operator_new.cpp), in every
# module, in place of the C++ runtime library's.
add_library(gridmex_windows_operator_new OBJECT ${CMAKE_CURRENT_LIST_DIR}/operator_new.cpp)
gridmex_windows_runtime(gridmex_windows_operator_new)

# Compile and link options and the allocation operators of one module.
function(gridmex_windows_module t)
  gridmex_windows_runtime(${t})
  target_sources(${t} PRIVATE $<TARGET_OBJECTS:gridmex_windows_operator_new>)
  target_link_options(${t} PRIVATE ${GRIDMEX_WINDOWS_MODULE_LINK_OPTIONS})
endfunction()
