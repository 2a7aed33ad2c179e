# Lays out the installed files of a Windows build and packs them:
#   <OUT>/Kometora-<VERSION>-Setup.exe  (NSIS, kometora.nsi; MakeInstaller.cmake)
#   <OUT>/Kometora-<VERSION>-win64.zip  (the same files in a folder Kometora)
# cmake -DBUILD=... -DSTAGE=... -DOUT=... -DVERSION=... -DSETTINGS=...
#       -DZIP=... -P MakeDist.cmake
foreach(var BUILD STAGE OUT VERSION SETTINGS ZIP)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "MakeDist.cmake: ${var} not given")
  endif()
endforeach()

set(files ${STAGE}/Kometora)
file(REMOVE_RECURSE ${STAGE})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${files} --strip
  COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY ${OUT})
set(setup ${OUT}/Kometora-${VERSION}-Setup.exe)
set(zip ${OUT}/Kometora-${VERSION}-win64.zip)
file(REMOVE ${zip})
set(FILES ${files})
set(OUTFILE ${setup})
include(${CMAKE_CURRENT_LIST_DIR}/MakeInstaller.cmake)
execute_process(
  COMMAND ${ZIP} -q -r -X ${zip} Kometora
  WORKING_DIRECTORY ${STAGE}
  COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${setup} setup_size)
file(SIZE ${zip} zip_size)
message(STATUS "${setup} (${setup_size} bytes)")
message(STATUS "${zip} (${zip_size} bytes)")
