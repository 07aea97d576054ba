cmake_minimum_required(VERSION 3.25)
# Runs `tavolin --print-script` on SKIN and compares stdout with EXPECTED (where @SKIN@
# stands for the skin's full path), or, without EXPECTED, checks that it fails with a reason.
execute_process(COMMAND ${TAVOLIN} --print-script ${SKIN}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} expected)
  string(REPLACE "@SKIN@" "${SKIN}" expected "${expected}")
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "status ${status}\n--- got:\n${out}\n--- expected:\n${expected}\n--- stderr:\n${err}")
  endif()
else()
  if(NOT status EQUAL 1 OR NOT err MATCHES "${SKIN}:2: ")
    message(FATAL_ERROR "status ${status}, stderr: ${err}")
  endif()
endif()
