# duomira-cli as processes in a pipeline (under EMULATOR, a list, where given): the
# HEX file EXAMPLE on standard input converted to S-records on standard output, which the
# next reads on its standard input; the facts it tells are those of the file itself.
execute_process(COMMAND ${EMULATOR} ${CLI} convert - - --to srec
                COMMAND ${EMULATOR} ${CLI} info -
  INPUT_FILE ${EXAMPLE}
  OUTPUT_VARIABLE piped
  ERROR_VARIABLE err
  RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
  message(FATAL_ERROR "exit statuses ${statuses}; stderr: ${err}")
endif()
execute_process(COMMAND ${EMULATOR} ${CLI} info ${EXAMPLE} OUTPUT_VARIABLE direct RESULT_VARIABLE status)
string(REGEX REPLACE "^文件: [^\n]*\n格式: [^\n]*\n" "" direct "${direct}")
if(NOT piped STREQUAL "文件: -\n格式: S-Record\n${direct}")
  message(FATAL_ERROR "the piped image differs:\n${piped}\nfrom the file's:\n${direct}")
endif()
