# The installer made from its target alone, after the programs it carries
# were removed: cmake -DREMOVE=<files> -DBUILD=<build folder> -P BuildDist.cmake
file(REMOVE ${REMOVE})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target windows_dist
  COMMAND_ERROR_IS_FATAL ANY)
