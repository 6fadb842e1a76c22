# Makes the shipped database unless one is already there.
if(NOT EXISTS "${DB}")
  execute_process(COMMAND "${TOOL}" "${DB}" RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "makedb failed for ${DB}")
  endif()
endif()
