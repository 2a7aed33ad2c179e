# Runs PROGRAM with ARGS (through EMULATOR when the build is for another
# system) and fails unless it exits with exactly EXPECTED and its error
# output matches MESSAGE: scripts rely on the exit values.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
                RESULT_VARIABLE Rc OUTPUT_QUIET ERROR_VARIABLE Err)
if(NOT Rc STREQUAL EXPECTED)
  message(FATAL_ERROR "exit ${Rc}, expected ${EXPECTED}; error output:\n${Err}")
endif()
if(NOT Err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "error output does not match \"${MESSAGE}\":\n${Err}")
endif()
