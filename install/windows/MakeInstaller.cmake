# Packs a folder laid out as the program is installed into the installer
# (NSIS, kometora.nsi), with the uninstaller's list of exactly these files.
#   cmake -DFILES=<folder> -DVERSION=<version> -DOUTFILE=<Setup.exe>
#         -DSETTINGS=<installer-settings.cmake> -P MakeInstaller.cmake
# MakeDist.cmake includes it; the installer test makes an older version
# with it.
foreach(var FILES VERSION OUTFILE SETTINGS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "MakeInstaller.cmake: ${var} not given")
  endif()
endforeach()
include(${SETTINGS})

# The uninstaller's list: every file, then every folder, deepest first.
file(GLOB_RECURSE installed LIST_DIRECTORIES true RELATIVE ${FILES} ${FILES}/*)
list(SORT installed)
set(deletes "")
set(folders "")
foreach(path IN LISTS installed)
  string(REPLACE "/" "\\" win_path "${path}")
  if(IS_DIRECTORY ${FILES}/${path})
    list(PREPEND folders "RMDir \"$INSTDIR\\${win_path}\"")
  else()
    string(APPEND deletes "Delete \"$INSTDIR\\${win_path}\"\n")
  endif()
endforeach()
# Sorted names put a folder before what it holds: reversed, inner first.
list(JOIN folders "\n" rmdirs)
set(unlist ${OUTFILE}.uninstall-files.nsh)
file(WRITE ${unlist} "${deletes}${rmdirs}\n")

file(REMOVE ${OUTFILE})
execute_process(
  COMMAND ${MAKENSIS} -V2 -NOCD
    -DVERSION=${VERSION} -DPUBLISHER=${PUBLISHER} -DSTAGE=${FILES}
    -DUNLIST=${unlist} -DSHARED=${SHARED} -DDATA_HELPER=${DATA_HELPER} -DICON=${ICON} -DOUTFILE=${OUTFILE}
    ${NSI}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${unlist})
