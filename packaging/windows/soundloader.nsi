; The installer of the Windows programs: the folder that "cmake --install"
; made, a Start-menu entry and an uninstaller, for the user who runs it, so
; that no administrator is needed. Silent with /S; a silent uninstall keeps
; the program's settings.
; makensis -DVERSION=<version> -DSOURCE=<folder> -DICON=<.ico> -DOUTFILE=<.exe>
;          -DLICENSE=<the program's licence> -DFILE_LIST=<the uninstaller's
;          Delete and RMDir lines for SOURCE>
Unicode true
; The name ends in "-setup", which Windows takes for an installer; the
; manifest that RequestExecutionLevel writes keeps its guesses away.
!pragma warning disable 9000
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include LogicLib.nsh
!include MUI2.nsh

!define PROGRAM "Заливка звукоимитатора"
; Russian declines a name where English puts it anywhere: every text below
; that names the program says "программа «...»" and declines only that word.
!define THE_PROGRAM "программы «${PROGRAM}»"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\soundloader"
; Where the program keeps its window's place and its dialogs' folders.
!define SETTINGS_KEY "Software\soundloader"

Name "${PROGRAM}"
Caption "Установка ${THE_PROGRAM}"
UninstallCaption "Удаление ${THE_PROGRAM}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\soundloader"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
BrandingText "soundloader ${VERSION}"

Var removeSettings

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Прервать установку ${THE_PROGRAM}?"
!define MUI_UNABORTWARNING
!define MUI_UNABORTWARNING_TEXT "Прервать удаление ${THE_PROGRAM}?"

; A string continued on the next line goes on from its first column.
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_WELCOMEPAGE_TITLE "Вас приветствует мастер установки ${THE_PROGRAM}"
!define MUI_WELCOMEPAGE_TEXT "Мастер установит на этот компьютер программу «${PROGRAM}» \
версии ${VERSION}: она готовит записи для звукоимитатора и заливает их в устройство \
через COM-порт.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_SUBTEXT "Прочитайте условия лицензии перед установкой."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"

!define MUI_PAGE_HEADER_SUBTEXT "Выберите папку для установки ${THE_PROGRAM}."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Мастер установит программу «${PROGRAM}» в указанную \
папку. Чтобы установить ее в другую папку, нажмите кнопку $\"Обзор$\" и выберите ее. $_CLICK"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_SUBTEXT "Подождите, идет копирование файлов ${THE_PROGRAM}..."
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE "Установка ${THE_PROGRAM} завершена"
!define MUI_FINISHPAGE_TEXT "Программа «${PROGRAM}» установлена. Ее можно запустить из \
меню $\"Пуск$\".$\r$\n$\r$\nНажмите кнопку $\"Готово$\", чтобы закрыть мастер."
!define MUI_FINISHPAGE_RUN "$INSTDIR\soundloader.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Запустить программу «${PROGRAM}»"
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Удаление ${THE_PROGRAM}"
!define MUI_PAGE_HEADER_SUBTEXT "Удаление ${THE_PROGRAM} с этого компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Программа «${PROGRAM}» будет удалена с этого компьютера. \
$_CLICK"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.askAboutSettings
!insertmacro MUI_UNPAGE_CONFIRM

!define MUI_PAGE_HEADER_SUBTEXT "Подождите, идет удаление файлов ${THE_PROGRAM}..."
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; The browse dialog's line, which no page setting reaches.
LangString ^DirBrowseText ${LANG_RUSSIAN} "Выберите папку для установки ${THE_PROGRAM}:"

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

; The settings are the user's: they go only when the user says so, and a
; reinstall finds them otherwise.
Function un.askAboutSettings
  StrCpy $removeSettings 0
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Удалить также настройки программы: \
место и размер окна, папки ее диалогов?$\r$\n$\r$\nЕсли их оставить, программа, установленная \
снова, найдет их." IDNO keep
  StrCpy $removeSettings 1
  keep:
FunctionEnd

; Only what the installer put there goes: the user's files in the folder stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PROGRAM}.lnk"
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KEY}"
  ${If} $removeSettings == 1
    DeleteRegKey HKCU "${SETTINGS_KEY}"
  ${EndIf}
SectionEnd
