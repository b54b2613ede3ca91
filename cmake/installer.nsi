; The release's installer: the editor with its guide and licence, and the
; sample programs, under Program Files; a Start-menu folder; an entry in
; Add/Remove Programs. cmake/release.cmake builds it:
;   makensis -DVERSION=1.0.0 -DDIST=<dist folder> -DOUTFILE=<setup.exe> installer.nsi
; ANSI, not Unicode: a Unicode installer does not start on Windows 9x.

!define PRODUCT "CD Menu Toolkit"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${DIST}/license.txt"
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
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 the ${PRODUCT} authors"

; The editor finds its guide and licence beside itself.
Section "Install"
  SetShellVarContext all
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

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "the ${PRODUCT} authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\MENUEDIT.EXE"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there goes: the folder may have been chosen
; with other files in it, and it stays if anything else is left.
Section "Uninstall"
  SetShellVarContext all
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

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
