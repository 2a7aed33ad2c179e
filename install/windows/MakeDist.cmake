# Lays out the installed files of a Windows build and packs them:
#   <OUT>/Kometora-<VERSION>-Setup.exe  (NSIS, kometora.nsi)
#   <OUT>/Kometora-<VERSION>-win64.zip  (the same files in a folder Kometora)
# cmake -DBUILD=... -DSTAGE=... -DOUT=... -DVERSION=... -DPUBLISHER=...
#       -DNSI=... -DICON=... -DMAKENSIS=... -DZIP=... -P MakeDist.cmake
foreach(var BUILD STAGE OUT VERSION PUBLISHER NSI ICON MAKENSIS ZIP)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "MakeDist.cmake: ${var} not given")
  endif()
endforeach()

set(files ${STAGE}/Kometora)
file(REMOVE_RECURSE ${STAGE})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${files} --strip
  COMMAND_ERROR_IS_FATAL ANY)

# The uninstaller's list: every file, then every folder, deepest first.
file(GLOB_RECURSE installed LIST_DIRECTORIES true RELATIVE ${files} ${files}/*)
list(SORT installed)
set(deletes "")
set(folders "")
foreach(path IN LISTS installed)
  string(REPLACE "/" "\\" win_path "${path}")
  if(IS_DIRECTORY ${files}/${path})
    list(PREPEND folders "RMDir \"$INSTDIR\\${win_path}\"")
  else()
    string(APPEND deletes "Delete \"$INSTDIR\\${win_path}\"\n")
  endif()
endforeach()
# Sorted names put a folder before what it holds: reversed, inner first.
list(JOIN folders "\n" rmdirs)
file(WRITE ${STAGE}/uninstall-files.nsh "${deletes}${rmdirs}\n")

file(MAKE_DIRECTORY ${OUT})
set(setup ${OUT}/Kometora-${VERSION}-Setup.exe)
set(zip ${OUT}/Kometora-${VERSION}-win64.zip)
file(REMOVE ${setup} ${zip})
execute_process(
  COMMAND ${MAKENSIS} -V2 -NOCD
    -DVERSION=${VERSION} -DPUBLISHER=${PUBLISHER} -DSTAGE=${files}
    -DUNLIST=${STAGE}/uninstall-files.nsh -DICON=${ICON} -DOUTFILE=${setup}
    ${NSI}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${ZIP} -q -r -X ${zip} Kometora
  WORKING_DIRECTORY ${STAGE}
  COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${setup} setup_size)
file(SIZE ${zip} zip_size)
message(STATUS "${setup} (${setup_size} bytes)")
message(STATUS "${zip} (${zip_size} bytes)")
