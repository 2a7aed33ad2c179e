# The Windows build made on Debian with MinGW-w64 (cmake/toolchain-mingw64.cmake).
# Its test programs run under Wine: CTest starts each through
# cmake/wine-run.sh, in a Wine prefix of this build folder's own.
set(KOMETORA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${KOMETORA_WINE_PREFIX})

# Unicode Windows API throughout (the W functions); no min/max macros.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                        _WIN32_WINNT=0x0601)
# The program needs the Windows libraries: the preset takes their prefix
# from KOMETORA_WINDOWS_DEPS, which an empty value would silently drop on
# a second configure (Qt still found from the cache, the DLLs not).
if(KOMETORA_GUI AND NOT CMAKE_PREFIX_PATH)
  message(FATAL_ERROR "No Windows libraries: configure through "
    "scripts/windows-dist.sh, or set KOMETORA_WINDOWS_DEPS to the prefix "
    "that scripts/windows-deps.sh prints")
endif()

# The Windows builds of libpng, zlib, SDL2 and SDL2_mixer, when
# scripts/windows-deps.sh has made them and CMAKE_PREFIX_PATH names its
# prefix. Without them the picture and sound libraries are left out.
find_package(PNG QUIET)
set(KOMETORA_WITH_PNG ${PNG_FOUND})
if(NOT PNG_FOUND)
  message(STATUS "No libpng for Windows: pictures and their tests left out")
endif()

# GoogleTest for Windows from Debian's sources (package googletest).
if(KOMETORA_TESTS AND NOT TARGET GTest::gtest)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)  # older GoogleTest names no aliases itself
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
