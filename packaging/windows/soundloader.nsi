; The installer of the Windows programs: the folder that "cmake --install"
; made, a Start-menu entry and an uninstaller, for the user who runs it, so
; that no administrator is needed. Silent with /S.
; makensis -DVERSION=<version> -DSOURCE=<folder> -DICON=<.ico> -DOUTFILE=<.exe>
;          -DFILE_LIST=<the uninstaller's Delete and RMDir lines for SOURCE>
Unicode true
; The name ends in "-setup", which Windows takes for an installer; the
; manifest that RequestExecutionLevel writes keeps its guesses away.
!pragma warning disable 9000
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh

!define PROGRAM "Заливка звукоимитатора"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\soundloader"

Name "${PROGRAM}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\soundloader"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
BrandingText "soundloader ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\soundloader.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PROGRAM}.lnk" "$INSTDIR\soundloader.exe" "" "$INSTDIR\soundloader.exe" 0
  WriteRegStr HKCU "${KEY}" "DisplayName" "${PROGRAM}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\soundloader.exe"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the user's files in the folder stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PROGRAM}.lnk"
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
