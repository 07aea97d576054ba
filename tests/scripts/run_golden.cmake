# Runs one golden script and compares what it did with the files next to it:
#   NAME.out     stdout, exactly (required)
#   NAME.err     stderr, exactly (absent: stderr must be empty)
#   NAME.status  exit status (absent: 0)
#   NAME.in      fed to stdin (absent: empty input)
#   NAME.args    command-line arguments for the script, one per line
#   NAME.options options of the runner itself (before the script), one word per line
# Usage: cmake -DSCRIVEL=<runner> -DSCRIPT=<file.scv> [-DEXTRA_ARGS=<list>] -P run_golden.cmake
# EXTRA_ARGS follow the .args ones (what a harness that starts servers hands on).
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(stem ${SCRIPT} NAME_WLE)
set(base ${dir}/${stem})

set(input /dev/null)
if(EXISTS ${base}.in)
  set(input ${base}.in)
endif()
set(args)
if(EXISTS ${base}.args)
  file(STRINGS ${base}.args args ENCODING UTF-8)
endif()
list(APPEND args ${EXTRA_ARGS})

set(options)
if(EXISTS ${base}.options)
  file(STRINGS ${base}.options options ENCODING UTF-8)
endif()

execute_process(COMMAND ${SCRIVEL} ${options} ${SCRIPT} ${args}
  WORKING_DIRECTORY ${dir}
  INPUT_FILE ${input}
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE actual_status
  TIMEOUT 50)

file(READ ${base}.out expected_out)
set(expected_err "")
if(EXISTS ${base}.err)
  file(READ ${base}.err expected_err)
endif()
set(expected_status 0)
if(EXISTS ${base}.status)
  file(STRINGS ${base}.status expected_status LIMIT_COUNT 1)
endif()

set(failures "")
if(NOT actual_out STREQUAL expected_out)
  string(APPEND failures "stdout differs\n--- expected (${stem}.out)\n${expected_out}\n--- actual\n${actual_out}\n")
endif()
if(NOT actual_err STREQUAL expected_err)
  string(APPEND failures "stderr differs\n--- expected (${stem}.err)\n${expected_err}\n--- actual\n${actual_err}\n")
endif()
if(NOT actual_status STREQUAL expected_status)
  string(APPEND failures "exit status: expected ${expected_status}, got ${actual_status}\n")
endif()
if(failures)
  message(FATAL_ERROR "${SCRIPT}\n${failures}")
endif()
