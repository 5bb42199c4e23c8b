; The Windows setup program: puts the programs, the keyword file and the content models into
; Program Files, adds the Start-menu shortcut and the entry under "Programs and Features", and
; writes the uninstaller, which takes away exactly these again. Both run silently with /S.
; Made by packaging/windows/CMakeLists.txt, which passes QUILLANE_VERSION and
; QUILLANE_BUILD_SETTINGS (the file list and the paths of this build).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "${QUILLANE_BUILD_SETTINGS}"
!include MUI2.nsh
!include FileFunc.nsh

!define PRODUCT_NAME "Quillane 黄毒扫描"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillane"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"

Name "${PRODUCT_NAME}"
; The foot of every page names this program, not the tool that made the setup program.
BrandingText "${PRODUCT_NAME} ${QUILLANE_VERSION}"
OutFile "${QUILLANE_OUTPUT}"
InstallDir "$PROGRAMFILES64\Quillane"
; Installed again, it goes where it went before.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${QUILLANE_ICON}"
!define MUI_UNICON "${QUILLANE_ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

!macro QuillaneInstallFile NAME
  File "${QUILLANE_STAGE}/${NAME}"
!macroend

!macro QuillaneRemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

!macro QuillaneInstallModelFile NAME
  File "${QUILLANE_STAGE}/${QUILLANE_MODEL_FOLDER}/${NAME}"
!macroend

!macro QuillaneRemoveModelFile NAME
  Delete "$INSTDIR\${QUILLANE_MODEL_FOLDER}\${NAME}"
!macroend

!macro QuillaneInstallMidModelFile NAME
  File "${QUILLANE_STAGE}/${QUILLANE_MODEL_FOLDER}/${QUILLANE_MID_MODEL_FOLDER}/${NAME}"
!macroend

!macro QuillaneRemoveMidModelFile NAME
  Delete "$INSTDIR\${QUILLANE_MODEL_FOLDER}\${QUILLANE_MID_MODEL_FOLDER}\${NAME}"
!macroend

Section
  ; The shortcut for every user, as the programs are.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro QuillaneForEachFile QuillaneInstallFile
  SetOutPath "$INSTDIR\${QUILLANE_MODEL_FOLDER}"
  !insertmacro QuillaneForEachModelFile QuillaneInstallModelFile
  SetOutPath "$INSTDIR\${QUILLANE_MODEL_FOLDER}\${QUILLANE_MID_MODEL_FOLDER}"
  !insertmacro QuillaneForEachMidModelFile QuillaneInstallMidModelFile
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\${QUILLANE_WINDOW_PROGRAM}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${QUILLANE_WINDOW_PROGRAM}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${QUILLANE_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${QUILLANE_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; One by one, so that files a user put in the folder stay, and the folder with them.
Section "Uninstall"
  SetShellVarContext all
  !insertmacro QuillaneForEachFile QuillaneRemoveFile
  !insertmacro QuillaneForEachMidModelFile QuillaneRemoveMidModelFile
  RMDir "$INSTDIR\${QUILLANE_MODEL_FOLDER}\${QUILLANE_MID_MODEL_FOLDER}"
  !insertmacro QuillaneForEachModelFile QuillaneRemoveModelFile
  RMDir "$INSTDIR\${QUILLANE_MODEL_FOLDER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
