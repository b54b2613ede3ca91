; The release's installer: the editor with its guide and licence, and the
; sample programs; a Start-menu folder; an entry in Add/Remove Programs; the
; project file type .TL2. For all users (Program Files, administrator rights)
; or for the current user alone (no administrator rights needed).
; cmake/release.cmake builds it:
;   makensis -DVERSION=1.2.0 -DCOPYRIGHT=<text> -DDIST=<dist folder> -DOUTFILE=<setup.exe> installer.nsi
; ANSI, not Unicode: a Unicode installer does not start on Windows 9x.
;
; Silent use: setup.exe /S [/AllUsers | /CurrentUser] [/D=folder]. Without a
; choice an administrator installs for all users and anyone else for himself;
; an earlier installation for the same users is replaced in its folder.

!define PRODUCT "CD Menu Toolkit"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PROJECT_TYPE "CDMenuToolkit.Project"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
; Installed files take the time of installation, and the installer holds no
; time of the build: two builds of one commit give the same installer.
SetDateSave off
; tools/sign.sh defines SIGN, a command that signs the file named in place:
; the uninstaller before it is packed in, the installer when it is whole.
!ifdef SIGN
  !uninstfinalize '${SIGN} "%1"' = 0
  !finalize '${SIGN} "%1"' = 0
!endif

; An administrator may choose either; others get the per-user install. The
; mode of an earlier installation is the default.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION InstallModeChosen
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${DIST}/license.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

; /D= on the command line, which the install mode would otherwise overwrite.
Var CommandLineFolder

Function .onInit
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

; Called whenever the mode is set: an earlier installation for the same users
; is replaced where it is, unless /D= names another folder.
Function InstallModeChosen
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; The editor finds its guide and licence beside itself. Files of an earlier
; release are overwritten; anything else in the folder stays.
Section "Install"
  SetOutPath "$INSTDIR\samples"
  File "${DIST}/SAMPLE1.EXE"
  File "${DIST}/SAMPLE2.EXE"
  File "${DIST}/SAMPLE3.EXE"
  File "${DIST}/SAMPLE4.EXE"
  ; Last, so the shortcuts start in the program's folder.
  SetOutPath "$INSTDIR"
  File "${DIST}/MENUEDIT.EXE"
  File "${DIST}/CDMENU.EXE"
  File "${DIST}/menu.chm"
  File "${DIST}/license.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Menu Editor.lnk" "$INSTDIR\MENUEDIT.EXE"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Menu Editor Guide.lnk" "$INSTDIR\menu.chm"

  ; A double-clicked project opens in the editor; the quotes keep a name with spaces whole.
  WriteRegStr SHCTX "Software\Classes\.TL2" "" "${PROJECT_TYPE}"
  WriteRegStr SHCTX "Software\Classes\${PROJECT_TYPE}" "" "${PRODUCT} project"
  WriteRegStr SHCTX "Software\Classes\${PROJECT_TYPE}\DefaultIcon" "" "$INSTDIR\MENUEDIT.EXE,0"
  WriteRegStr SHCTX "Software\Classes\${PROJECT_TYPE}\shell\open\command" "" '"$INSTDIR\MENUEDIT.EXE" "%1"'
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, i 0, i 0)'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "the ${PRODUCT} authors"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\MENUEDIT.EXE"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller takes the mode of the entry that names its folder: with a
; per-user and an all-users installation side by side, each removes its own.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $1 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
    ; Without the rights it would leave the files and the entry behind and say it had finished.
    ${If} $MultiUser.InstallMode != "AllUsers"
      MessageBox MB_OK|MB_ICONSTOP "$(^Name) was installed for all users; removing it needs administrator rights." /SD IDOK
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; Only what the installer put there goes: the folder may have been chosen
; with other files in it, and it stays if anything else is left.
Section "Uninstall"
  Delete "$INSTDIR\MENUEDIT.EXE"
  Delete "$INSTDIR\CDMENU.EXE"
  Delete "$INSTDIR\menu.chm"
  Delete "$INSTDIR\license.txt"
  Delete "$INSTDIR\samples\SAMPLE1.EXE"
  Delete "$INSTDIR\samples\SAMPLE2.EXE"
  Delete "$INSTDIR\samples\SAMPLE3.EXE"
  Delete "$INSTDIR\samples\SAMPLE4.EXE"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\samples"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\Menu Editor.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Menu Editor Guide.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  ; .TL2 goes only while it is still ours: another program may have taken it since.
  ReadRegStr $0 SHCTX "Software\Classes\.TL2" ""
  ${If} $0 == "${PROJECT_TYPE}"
    DeleteRegValue SHCTX "Software\Classes\.TL2" ""
    DeleteRegKey /ifempty SHCTX "Software\Classes\.TL2"
  ${EndIf}
  DeleteRegKey SHCTX "Software\Classes\${PROJECT_TYPE}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, i 0, i 0)'

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
