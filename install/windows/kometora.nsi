; The Windows installer of Kometora, for all users of the machine.
; MakeDist.cmake calls makensis with these defines:
;   VERSION    the program's version
;   PUBLISHER  shown in the list of installed programs
;   STAGE      the folder that holds the installed files (cmake --install)
;   UNLIST     a generated file with one Delete per installed file and one
;              RMDir per folder, deepest first
;   ICON       the program's icon
;   OUTFILE    the installer to write
;
; The uninstaller removes exactly the files it installed. The players and
; their protocols live in C:\ProgramData\Velmora\Kometora, and when that
; folder cannot be had, beside the program: neither is ever touched.

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kometora"

Name "Kometora"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kometora"
InstallDirRegKey HKLM "${APPKEY}" "InstallLocation"
BrandingText "Kometora ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Kometora"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "FileDescription" "Kometora ${VERSION} - Installation"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kometora.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Kometora"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Kometora.lnk" "$INSTDIR\kometora.exe" "" \
    "$INSTDIR\kometora.exe" 0

  WriteRegStr HKLM "${APPKEY}" "DisplayName" "Kometora"
  WriteRegStr HKLM "${APPKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${APPKEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${APPKEY}" "DisplayIcon" "$INSTDIR\kometora.exe,0"
  WriteRegStr HKLM "${APPKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${APPKEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${APPKEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${APPKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${APPKEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${APPKEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Kometora.lnk"
  DeleteRegKey HKLM "${APPKEY}"
  !include "${UNLIST}"
  Delete "$INSTDIR\Uninstall.exe"
  ; Stays where the data lie beside the program (the fallback folder).
  RMDir "$INSTDIR"
SectionEnd
