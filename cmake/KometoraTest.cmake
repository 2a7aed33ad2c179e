# kometora_add_gtest(<name> [GUI] SOURCES <files> LIBS <libraries>
#                    TIMEOUT <seconds> [ENVIRONMENT <vars>])
# builds the GoogleTest binary <name> and registers each of its tests with
# CTest. GUI tests are Qt targets (moc included), run on Qt's offscreen
# platform and carry the label "gui"; the others need no Qt, so the
# Windows build without Qt runs them too.
function(kometora_add_gtest NAME)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${T_LIBS})
  kometora_static_runtime(${NAME})
  if(T_GUI)
    set_target_properties(${NAME} PROPERTIES AUTOMOC ON)
    set(environment QT_QPA_PLATFORM=offscreen ${T_ENVIRONMENT})
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS gui TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${environment}")
  elseif(T_ENVIRONMENT)
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENVIRONMENT}")
  else()
    gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# kometora_add_screen_tests(<prefix> <gtest binary> <test> SCREENS <WxH>...)
# runs that one test on an X server of each screen size, at Qt's scale
# factors 1 and 1.5, as <prefix>_<WxH>_x<scale>. A test that did not run
# (a filter that finds nothing, a skip) fails.
function(kometora_add_screen_tests PREFIX TARGET TEST)
  cmake_parse_arguments(T "" "" "SCREENS" ${ARGN})
  foreach(screen ${T_SCREENS})
    foreach(scale 1 1.5)
      add_test(NAME ${PREFIX}_${screen}_x${scale}
        COMMAND ${KOMETORA_ONE_TEST_RAN} ${KOMETORA_WITH_XVFB} ${screen}
                $<TARGET_FILE:${TARGET}> --gtest_filter=${TEST})
      set_tests_properties(${PREFIX}_${screen}_x${scale} PROPERTIES
        LABELS gui TIMEOUT 300 SKIP_RETURN_CODE 77
        ENVIRONMENT QT_SCALE_FACTOR=${scale})
    endforeach()
  endforeach()
endfunction()
