# Generates the small timetable and solves it for a second through the command-line tool.
execute_process(COMMAND ${GENERATE} small ${MODEL} RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "the generator failed")
endif()
execute_process(COMMAND ${SOLVE} ${MODEL} --time-limit 1 --workers 2 --quiet
                OUTPUT_VARIABLE solved RESULT_VARIABLE result)
message("${solved}")
if(NOT result EQUAL 0 OR NOT solved MATCHES "status: (OPTIMAL|FEASIBLE)")
  message(FATAL_ERROR "the small timetable was not solved")
endif()
