cmake_minimum_required(VERSION 3.25)
# Runs `tavolin --print-script` on SKIN and compares stdout with EXPECTED (where @SKIN@
# stands for the skin's full path), or, without EXPECTED, checks that it fails naming the
# skin file and LINE (default 2) before the reason.
execute_process(COMMAND ${TAVOLIN} --print-script ${SKIN}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} expected)
  string(REPLACE "@SKIN@" "${SKIN}" expected "${expected}")
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "status ${status}\n--- got:\n${out}\n--- expected:\n${expected}\n--- stderr:\n${err}")
  endif()
else()
  if(NOT DEFINED LINE)
    set(LINE 2)
  endif()
  if(NOT status EQUAL 1 OR NOT err MATCHES "${SKIN}:${LINE}: ")
    message(FATAL_ERROR "status ${status}, stderr: ${err}")
  endif()
endif()
