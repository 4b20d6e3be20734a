# cmake -DTOOL=corvale -DCOMMAND=info -DFILE=damaged.mnu -P expect_refusal.cmake
# Passes only when the tool refuses the file with exit status 1 and a message: not 0, not a
# crash, and (in sanitizer builds, whose reports also exit 1) no sanitizer report.
execute_process(COMMAND ${TOOL} ${COMMAND} ${FILE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result STREQUAL "1")
  message(FATAL_ERROR "corvale ${COMMAND} ${FILE}: expected exit status 1, got '${result}'\n${err}")
endif()
if(err MATCHES "Sanitizer|runtime error:")
  message(FATAL_ERROR "corvale ${COMMAND} ${FILE}: sanitizer report\n${err}")
endif()
if(NOT err MATCHES "^corvale: ")
  message(FATAL_ERROR "corvale ${COMMAND} ${FILE}: refused without a message\n${err}")
endif()
