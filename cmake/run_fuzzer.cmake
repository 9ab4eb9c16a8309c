# Runs one libFuzzer target of the preset fuzz for a while, any finding fatal:
#   cmake -DFUZZER=<build/cmake/fuzz/tests/fuzz/fuzz_GROUP> -DSEEDS=<tests/fuzz/corpus/GROUP>
#         -DWORK=<tree> -DSECONDS=<s> -P cmake/run_fuzzer.cmake
# SECONDS gives way to the environment's GRIDMEX_FUZZ_SECONDS (the test
# presets fuzz, 30 s, and fuzz-long, 300 s, set it). GRIDMEX_FUZZ_SEED fixes
# libFuzzer's seed: the preset fuzz, which make test runs, sets one, so that
# every run of the suite tries the same inputs first and a finding there is
# found again by the next run; unset or 0 (fuzz-long), each run draws its own
# and explores further. The seed corpus SEEDS is
# read only; what a run adds goes to WORK/corpus/GROUP, the input of a fault
# to WORK/fuzz_GROUP-crash-*, the log to WORK/fuzz_GROUP.log, whose
# statistics are printed.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/script_arguments.cmake)
gridmex_script_arguments(FUZZER SEEDS WORK SECONDS)
if(DEFINED ENV{GRIDMEX_FUZZ_SECONDS})
  set(SECONDS $ENV{GRIDMEX_FUZZ_SECONDS})
endif()
set(seed 0)
if(DEFINED ENV{GRIDMEX_FUZZ_SEED})
  set(seed $ENV{GRIDMEX_FUZZ_SEED})
endif()
get_filename_component(name ${FUZZER} NAME)
string(REGEX REPLACE "^fuzz_" "" group ${name})
set(corpus ${WORK}/corpus/${group})
set(log ${WORK}/${name}.log)
file(MAKE_DIRECTORY ${corpus})
set(seeds)
if(IS_DIRECTORY ${SEEDS})
  set(seeds ${SEEDS})  # a folder may have no seeds yet
endif()
message(STATUS "${name}: ${SECONDS} s, seed ${seed}")
execute_process(
  COMMAND ${FUZZER} -print_final_stats=1 -timeout=20 -rss_limit_mb=2560 -max_len=4096
          -max_total_time=${SECONDS} -seed=${seed} -artifact_prefix=${WORK}/${name}- ${corpus} ${seeds}
  OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE failed)
if(failed)
  # The end of the log, read whole: libFuzzer's lines hold brackets, which a
  # CMake list would not split at.
  file(READ ${log} text)
  string(LENGTH "${text}" length)
  if(length GREATER 6000)
    math(EXPR from "${length} - 6000")
    string(SUBSTRING "${text}" ${from} -1 text)
  endif()
  message(FATAL_ERROR "${text}\n${name}: a finding, or the run failed (${failed}); see ${log}")
endif()
file(STRINGS ${log} stats REGEX "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|harness:")
string(JOIN "\n" stats ${stats})
message(STATUS "${stats}")
