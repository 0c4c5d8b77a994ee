# Converts a HEX file with a Chinese name in a Chinese folder to BIN and back with
# duomira-cli as a real process (under EMULATOR, a list, where given), then compares the
# BIN with the HEX made from it: each name must reach the program from the command line
# and the file system whole.
set(folder ${WORK}/固件目录)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} "${folder}/固件 v1.hex")

function(run)
  execute_process(COMMAND ${EMULATOR} ${CLI} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "duomira-cli ${ARGN}: exit status ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(convert "固件目录/固件 v1.hex" "固件目录/映像.bin" --to bin --fill FF)
run(convert "固件目录/映像.bin" "固件目录/往返.hex" --to hex)
run(compare "固件目录/映像.bin" "固件目录/往返.hex")
if(NOT out STREQUAL "没有差异!\n")
  message(FATAL_ERROR "the round trip changed the image:\n${out}")
endif()
file(GLOB names RELATIVE ${folder} ${folder}/*)
list(SORT names)
if(NOT names STREQUAL "固件 v1.hex;往返.hex;映像.bin")
  message(FATAL_ERROR "the folder holds: ${names}")
endif()
file(REMOVE_RECURSE ${WORK})
