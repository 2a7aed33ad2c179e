# libFuzzer targets. They link the same library targets as the program,
# built by clang for coverage in a build of their own: the "fuzzing" preset
# (KOMETORA_FUZZ). Every other build with tests and clang makes that build
# in <build>/fuzz and runs each fuzzer as a CTest test for a bounded time
# with a fixed seed, so a CI run is repeatable.
find_program(KOMETORA_CLANG NAMES clang clang-14)
find_program(KOMETORA_CLANGXX NAMES clang++ clang++-14)

if(KOMETORA_FUZZ)
  add_custom_target(kometora_fuzzers)
endif()

# The fuzzing build inside this one, configured by the "fuzzing" preset with
# this build's generator, compilers found above and compiler launcher.
function(kometora_add_fuzz_build)
  if(TARGET kometora_fuzz_build)
    return()
  endif()
  include(ExternalProject)
  set(options -G ${CMAKE_GENERATOR}
      -DCMAKE_C_COMPILER=${KOMETORA_CLANG} -DCMAKE_CXX_COMPILER=${KOMETORA_CLANGXX})
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER)
      list(APPEND options
        -DCMAKE_${lang}_COMPILER_LAUNCHER=${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
  ExternalProject_Add(kometora_fuzz_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    CONFIGURE_COMMAND ${CMAKE_COMMAND} --preset fuzzing
                      -S <SOURCE_DIR> -B <BINARY_DIR> ${options}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target kometora_fuzzers
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()

# kometora_add_fuzzer(<name> MAX_LEN <bytes> LIBS <targets>)
# builds <name> from <name>.cpp in the current source folder, linked with
# the given targets; seeds come from fuzz_seeds/<name>/ beside it.
function(kometora_add_fuzzer NAME)
  cmake_parse_arguments(FUZZ "" "MAX_LEN" "LIBS" ${ARGN})
  if(KOMETORA_FUZZ)
    add_executable(${NAME} ${NAME}.cpp)
    target_link_libraries(${NAME} PRIVATE ${FUZZ_LIBS})
    target_link_options(${NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kometora_fuzzers ${NAME})
    set(binary $<TARGET_FILE:${NAME}>)
  elseif(KOMETORA_CLANG AND KOMETORA_CLANGXX AND NOT WIN32)  # libFuzzer runs on Linux
    kometora_add_fuzz_build()
    file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    set(binary ${CMAKE_BINARY_DIR}/fuzz/${folder}/${NAME})
  else()
    return()
  endif()
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${NAME}
           COMMAND ${binary} -seed=1 -max_total_time=30
                   -rss_limit_mb=2048 -max_len=${FUZZ_MAX_LEN}
                   -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${NAME}-
                   ${corpus}
                   ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_seeds/${NAME})
  set_tests_properties(${NAME} PROPERTIES LABELS "fuzz;slow" TIMEOUT 180)
endfunction()
