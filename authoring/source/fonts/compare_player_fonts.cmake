# Runs the generator under Wine and fails when its table differs from the one in the tree. Both of
# its outputs go to files: a Wine service started by this run must not hold CTest's pipe open.
execute_process(COMMAND bash ${WRAPPER} ${PROGRAM} OUTPUT_FILE ${OUTPUT} ERROR_FILE ${OUTPUT}.log
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(READ ${OUTPUT}.log log)
  message(FATAL_ERROR "measure_player_fonts failed (${rc}): ${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol ${OUTPUT} ${EXPECTED}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the player's fonts measure differently from ${EXPECTED}: regenerate it "
                      "from ${OUTPUT} (see its first lines)")
endif()
