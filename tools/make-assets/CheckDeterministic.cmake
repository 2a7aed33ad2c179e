# Runs the generator twice into fresh folders: both runs must give the same
# bytes, and the same set of files as the committed Assets/ and icons.
file(REMOVE_RECURSE ${WORK})
foreach(Run a b)
  execute_process(COMMAND ${GENERATOR} ${WORK}/${Run} RESULT_VARIABLE Rc
                  TIMEOUT 240)
  if(NOT Rc EQUAL 0)
    message(FATAL_ERROR "make-assets failed: ${Rc}")
  endif()
endforeach()

# Compares the files under one generated folder with the committed one.
function(check_folder Generated Committed)
  file(GLOB_RECURSE Made RELATIVE ${WORK}/a/${Generated} ${WORK}/a/${Generated}/*)
  file(GLOB_RECURSE Kept RELATIVE ${Committed} ${Committed}/*)
  list(SORT Made)
  list(SORT Kept)
  if(NOT Made STREQUAL Kept)
    message(FATAL_ERROR "generated files differ from the committed set in ${Generated}")
  endif()
  foreach(F IN LISTS Made)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                    ${WORK}/a/${Generated}/${F} ${WORK}/b/${Generated}/${F}
                    RESULT_VARIABLE Diff)
    if(NOT Diff EQUAL 0)
      message(FATAL_ERROR "two runs differ in ${Generated}/${F}")
    endif()
  endforeach()
endfunction()

check_folder(Assets ${COMMITTED})
check_folder(install/icons ${COMMITTED_ICONS})
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                ${WORK}/a/docs/sprites.png ${WORK}/b/docs/sprites.png
                RESULT_VARIABLE Diff)
if(NOT Diff EQUAL 0)
  message(FATAL_ERROR "two runs differ in docs/sprites.png")
endif()
file(REMOVE_RECURSE ${WORK})
