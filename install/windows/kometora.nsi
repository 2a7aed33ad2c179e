; The Windows installer of Kometora, for all users of the machine.
; MakeDist.cmake calls makensis with these defines:
;   VERSION    the program's version
;   PUBLISHER  shown in the list of installed programs
;   STAGE      the folder that holds the installed files (cmake --install)
;   UNLIST     a generated file with one Delete per installed file and one
;              RMDir per folder, deepest first
;   SHARED     a generated file with what the program and the installer
;              agree on: the program's mutex
;   DATA_HELPER the helper that checks, makes and sets up the data folder
;              with the program's own code and access lists
;   ICON       the program's icon
;   OUTFILE    the installer to write
;
; The uninstaller removes exactly the files it installed. The players and
; their protocols live in C:\ProgramData\Velmora\Kometora, and when that
; folder cannot be had, beside the program: the uninstaller never touches
; them. The installer makes the data folder and gives it (and everything
; already in it) the access list that lets every account of the machine
; change the players and protocols. A link or another account's folder in
; place of C:\ProgramData\Velmora or of its Kometora is refused before
; anything is changed: the installer ends with EXIT_DATA_FOLDER.
;
; /DATENORDNER=<folder> (for a silent install: /S /DATENORDNER=\\server\therapie\Kometora)
; sets the data folder for every user of the machine, for example one on the
; clinic's file server that several PCs share: the helper writes it to
; C:\ProgramData\Velmora\Kometora.ini, which users may read but not change.
; An empty folder (/DATENORDNER=) removes the setting; without the option an
; existing setting stays. The uninstaller leaves the setting, like the data,
; so that a reinstall or an upgrade finds the same folder.
;
; Neither installs or uninstalls while Kometora runs: interactively they ask
; to close it; silently (/S) they wait RUNNING_WAIT_S seconds and then end
; with exit code 2, having changed nothing. An upgrade first runs the
; installed version's own uninstaller, which removes exactly its files.

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${SHARED}"

!define APPKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kometora"
!define PUBLISHER_FOLDER "$APPDATA\Velmora"  ; $APPDATA is C:\ProgramData for all users
!define DATA_FOLDER "${PUBLISHER_FOLDER}\Kometora"
!define RUNNING_WAIT_S 10
!define EXIT_RUNNING 2
!define EXIT_OLD_VERSION 3
!define EXIT_DATA_FOLDER 4
; The uninstaller's copy that the quiet uninstall command waits for.
!define UNINSTALL_COPY "Kometora-Deinstallation.exe"
; The helper's exit codes (src/platform/win32/UDataFolderGuard.h).
!define DATA_FOLDER_LINK 10
!define DATA_FOLDER_FOREIGN 11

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
; The finish page offers no start: the installer runs as the administrator
; who typed the password, and Windows documents no way to start a program
; from it as the logged-on user.

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; Waits while Kometora runs: asks interactively, waits for a while when
; silent; ends the (un)installer with EXIT_RUNNING when it keeps running.
!macro WaitForProgram UN
Function ${UN}WaitForProgram
  StrCpy $R1 0
  ${Do}
    ; Only a missing mutex means that nothing runs: one that may not be
    ; opened (access denied) is held by a copy, or by someone who took the
    ; name first, and is waited for as well.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .R0 ?e'
    Pop $R2
    ${If} $R0 == 0
    ${AndIf} $R2 == 2  ; ERROR_FILE_NOT_FOUND
      Return
    ${EndIf}
    ${If} $R0 != 0
      System::Call 'kernel32::CloseHandle(p R0)'
    ${EndIf}
    ${If} ${Silent}
      ${If} $R1 >= ${RUNNING_WAIT_S}
        SetErrorLevel ${EXIT_RUNNING}
        Quit
      ${EndIf}
      Sleep 1000
      IntOp $R1 $R1 + 1
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Kometora läuft noch. Bitte schließen Sie Kometora (auch bei anderen angemeldeten Benutzern) und klicken Sie dann auf Wiederholen." \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${EXIT_RUNNING}
      Quit
      retry:
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForProgram ""
!insertmacro WaitForProgram "un."

; The helper's argument that sets the data folder, or empty when the
; command line sets none.
Var DataFolderOption

Function .onInit
  SetShellVarContext all
  SetRegView 64
  Call WaitForProgram
  StrCpy $DataFolderOption ""
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DATENORDNER=" $R1
  ${IfNot} ${Errors}
    StrCpy $DataFolderOption '"/DATENORDNER=$R1"'
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
  Call un.WaitForProgram
FunctionEnd

; The installed version's uninstaller removes the files it recorded, so that
; none of them stays beside the new ones; run in place (_?=) so that it can
; be waited for. It never touches the data folder.
Function RemoveInstalledVersion
  ReadRegStr $R0 HKLM "${APPKEY}" "InstallLocation"
  ${If} $R0 == ""
  ${OrIfNot} ${FileExists} "$R0\Uninstall.exe"
    Return
  ${EndIf}
  ClearErrors
  ExecWait '"$R0\Uninstall.exe" /S _?=$R0' $R1
  ${If} ${Errors}
  ${OrIf} $R1 != 0
    MessageBox MB_OK|MB_ICONSTOP "Die installierte Version von Kometora ließ sich nicht entfernen." \
      /SD IDOK
    SetErrorLevel ${EXIT_OLD_VERSION}
    Quit
  ${EndIf}
  Delete "$R0\Uninstall.exe"
  RMDir "$R0"
FunctionEnd

; Made when missing; an existing one (from an older version, a backup, by
; hand) gets the lists too, carried down to every file and folder already
; inside. The helper (the program's own code) refuses a link or a folder
; another account owns at either level, and changes nothing then.
Function ShareDataFolder
  InitPluginsDir
  File "/oname=$PLUGINSDIR\kometora-datenordner.exe" "${DATA_HELPER}"
  ClearErrors
  ExecWait '"$PLUGINSDIR\kometora-datenordner.exe" $DataFolderOption' $R0
  ${If} ${Errors}
    StrCpy $R0 -1
  ${EndIf}
  ${If} $R0 == 0
    Return
  ${ElseIf} $R0 == ${DATA_FOLDER_LINK}
    MessageBox MB_OK|MB_ICONSTOP "An der Stelle des Datenordners ${DATA_FOLDER} (oder von ${PUBLISHER_FOLDER}) liegt eine Verknüpfung oder eine Datei. Die Installation wurde abgebrochen, es wurde nichts verändert. Bitte lassen Sie den Ordner von der IT prüfen." /SD IDOK
  ${ElseIf} $R0 == ${DATA_FOLDER_FOREIGN}
    MessageBox MB_OK|MB_ICONSTOP "Der Ordner ${PUBLISHER_FOLDER} oder ${DATA_FOLDER} gehört einem anderen Benutzerkonto. Die Installation wurde abgebrochen, es wurde nichts verändert. Bitte lassen Sie den Ordner von der IT prüfen und den Administratoren übertragen." /SD IDOK
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP "Die Rechte des Datenordners ${DATA_FOLDER} ließen sich nicht setzen. Die Installation wurde abgebrochen." /SD IDOK
  ${EndIf}
  SetErrorLevel ${EXIT_DATA_FOLDER}
  Quit
FunctionEnd

Section "Kometora"
  Call ShareDataFolder
  Call RemoveInstalledVersion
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
  WriteRegStr HKLM "${APPKEY}" "QuietUninstallString" \
    '"$SYSDIR\cmd.exe" /d /s /c "copy /y "$INSTDIR\Uninstall.exe" "%TEMP%\${UNINSTALL_COPY}" >nul && start "" /wait "%TEMP%\${UNINSTALL_COPY}" /S _?=$INSTDIR"'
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
  ; A copy in the temporary folder goes at the next restart.
  ${If} $EXEDIR != $INSTDIR
    Delete /REBOOTOK "$EXEPATH"
  ${EndIf}
SectionEnd
