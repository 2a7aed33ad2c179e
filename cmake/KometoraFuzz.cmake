# libFuzzer targets are built with clang beside the gcc build and run as a
# CTest test for a bounded time with a fixed seed, so a CI run is repeatable.
find_program(KOMETORA_CLANGXX NAMES clang++ clang++-14)

# kometora_add_fuzzer(<name> MAX_LEN <bytes> SOURCES <files> [DEPENDS <headers>] [LIBS <flags>])
# builds <name> from <name>.cpp in the current source folder and the given
# sources; seeds come from fuzz_seeds/<name>/ beside it.
function(kometora_add_fuzzer NAME)
  if(NOT KOMETORA_CLANGXX)
    return()
  endif()
  cmake_parse_arguments(FUZZ "" "MAX_LEN" "SOURCES;DEPENDS;LIBS" ${ARGN})
  set(binary ${CMAKE_CURRENT_BINARY_DIR}/${NAME})
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${KOMETORA_CLANGXX} -std=c++20 -O1 -g
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src/platform
            ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}.cpp ${FUZZ_SOURCES} ${FUZZ_LIBS}
            -o ${binary}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}.cpp ${FUZZ_SOURCES} ${FUZZ_DEPENDS}
    COMMENT "Building ${NAME} with clang")
  add_custom_target(${NAME}_build ALL DEPENDS ${binary})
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
