# kernel_libraries(NAME SOURCE...): the kernel library NAME built from the
# sources, and NAME_baseline, the same kernels without the AVX2 path
# (LANE_BASELINE_ONLY, numeric/lane_paths.h), for the tests to check the
# narrower path on any processor.
#
# The lane loops (independent points or weights side by side) are written to
# be unrolled and vectorised; -O3 does both. No value changes: each lane is its
# own IEEE operation, and contraction stays off.
include_guard(GLOBAL)

function(kernel_libraries name)
  foreach(target ${name} ${name}_baseline)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC numeric)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
      # -Wno-psabi: the AVX2 lane vectors never cross a call (see lane_vector.h).
      target_compile_options(${target} PRIVATE -O3 -Wno-psabi)
    endif()
  endforeach()
  set_target_properties(${name}_baseline PROPERTIES EXCLUDE_FROM_ALL ON)
  target_compile_definitions(${name}_baseline PRIVATE LANE_BASELINE_ONLY)
endfunction()
