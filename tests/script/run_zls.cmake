# Runs zls and checks what it did. Variables: ZLS (the program), ARGS (its
# arguments, separated by "|"), EXIT (the expected exit code), OUT (a file
# for its stdout), EXPECT_OUT (a file stdout must equal, optional),
# EXPECT_ERR (a regular expression stderr must match, optional).
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${ZLS}" ${args}
                OUTPUT_FILE "${OUT}" ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "zls ${ARGS}: exit code ${rc}, expected ${EXIT}; stderr: ${err}")
endif()
if(EXPECT_OUT)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${EXPECT_OUT}"
                  RESULT_VARIABLE differs)
  if(differs)
    file(READ "${OUT}" got)
    message(FATAL_ERROR "zls ${ARGS}: stdout differs from ${EXPECT_OUT}:\n${got}")
  endif()
endif()
if(DEFINED EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "zls ${ARGS}: stderr does not match '${EXPECT_ERR}': ${err}")
endif()
