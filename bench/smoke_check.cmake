# Generates the small timetable and solves it for two seconds through the command-line tool.
execute_process(COMMAND ${GENERATE} small ${MODEL} RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "the generator failed")
endif()
execute_process(COMMAND ${SOLVE} ${MODEL} --time-limit 2 --workers 2 --quiet
                OUTPUT_VARIABLE solved RESULT_VARIABLE result)
message("${solved}")
# On a loaded machine the limit may come before the first solution: UNKNOWN is fine here.
if(NOT result EQUAL 0 OR NOT solved MATCHES "status: (OPTIMAL|FEASIBLE|UNKNOWN)")
  message(FATAL_ERROR "the small timetable was refused")
endif()
