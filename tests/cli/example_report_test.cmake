# Runs duomira-cli as a real process (under EMULATOR, a list, where given) in the examples
# folder with ARGS (a list) and checks its exit status against STATUS and its standard
# output, byte for byte, against the file EXPECTED.
execute_process(COMMAND ${EMULATOR} ${CLI} ${ARGS}
  WORKING_DIRECTORY ${EXAMPLES}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, not ${STATUS}; stderr: ${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the report differs from ${EXPECTED}:\n${out}")
endif()
