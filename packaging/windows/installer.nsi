; Quorvane's installer for one Windows user: no administrator, the program in
; %LOCALAPPDATA%\Programs\Quorvane, a Start-menu shortcut, an entry in Apps & features (应用和功能)
; and "Batch rename with Quorvane" ("用 Quorvane 批量更名", "用 Quorvane 批次重新命名") in the
; right-click menu of folders. /S installs and uninstalls silently. It speaks the language of
; Windows' interface: Traditional Chinese for Taiwan, Hong Kong and Macau, Simplified Chinese for
; any other Chinese, English elsewhere; the menu entry is written in that language.
;
; scripts/build-installer compiles it; makensis -INPUTCHARSET UTF8 with:
;   /DVERSION=4.0.0               the program's version
;   /DSTAGED=<folder>             the folder the zip is made of
;   /DFILES=<file.nsh>            the macros InstallFiles and RemoveFiles, listing that folder
;   /DESTIMATED_SIZE=<KiB>        what the files take
;   /DOUTFILE=<setup.exe>
;   /DICON=<file.ico>             the program's icon
;   /DHEADER=<file.bmp>           150 x 57, 24 bits: the pages' header, drawn from the icon
;   /DWIZARD=<file.bmp>           164 x 314, 24 bits: the finish page's picture, drawn from the icon

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
!define FOLDER_VERB "Software\Classes\Directory\shell\Quorvane"
!define BACKGROUND_VERB "Software\Classes\Directory\Background\shell\Quorvane"

Name "Quorvane ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Quorvane ${VERSION}"
InstallDir "$LOCALAPPDATA\Programs\Quorvane"
; An update goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

; Quorvane's own pictures, not NSIS' stock ones.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvane.exe"

!insertmacro MUI_PAGE_LICENSE "${STAGED}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for a Windows in none of them. NSIS falls back from a Chinese it lacks
; (Singapore's, Hong Kong's) to the first Chinese below; ChooseLanguage sends Hong Kong and
; Macau on to Traditional.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "TradChinese"

LangString VERB_LABEL ${LANG_ENGLISH} "Batch rename with Quorvane"
LangString VERB_LABEL ${LANG_SIMPCHINESE} "用 Quorvane 批量更名"
LangString VERB_LABEL ${LANG_TRADCHINESE} "用 Quorvane 批次重新命名"
LangString SHORTCUT_COMMENT ${LANG_ENGLISH} "Rename many files of one folder in a single pass"
LangString SHORTCUT_COMMENT ${LANG_SIMPCHINESE} "一次为一个文件夹中的多个文件批量更名"
LangString SHORTCUT_COMMENT ${LANG_TRADCHINESE} "一次將一個資料夾中的多個檔案批次重新命名"
LangString NEEDS_WINDOWS_10 ${LANG_ENGLISH} "Quorvane needs 64-bit Windows 10 or later."
LangString NEEDS_WINDOWS_10 ${LANG_SIMPCHINESE} "Quorvane 需要 64 位 Windows 10 或更新版本。"
LangString NEEDS_WINDOWS_10 ${LANG_TRADCHINESE} "Quorvane 需要 64 位元 Windows 10 或更新版本。"

!macro VersionKeys LANGUAGE DESCRIPTION
    VIAddVersionKey /LANG=${LANGUAGE} "ProductName" "Quorvane"
    VIAddVersionKey /LANG=${LANGUAGE} "ProductVersion" "${VERSION}"
    VIAddVersionKey /LANG=${LANGUAGE} "FileVersion" "${VERSION}"
    VIAddVersionKey /LANG=${LANGUAGE} "FileDescription" "${DESCRIPTION}"
    VIAddVersionKey /LANG=${LANGUAGE} "CompanyName" "the Quorvane developers"
    VIAddVersionKey /LANG=${LANGUAGE} "LegalCopyright" "Copyright (c) the Quorvane developers, MIT License"
!macroend
!insertmacro VersionKeys ${LANG_ENGLISH} "Quorvane Setup"
!insertmacro VersionKeys ${LANG_SIMPCHINESE} "Quorvane 安装程序"
!insertmacro VersionKeys ${LANG_TRADCHINESE} "Quorvane 安裝程式"

; Hong Kong and Macau (0x0C04, 0x1404) and Traditional Chinese without a region (0x7C04) read
; Taiwan's texts: NSIS alone would give them the first Chinese it has, Simplified. The language
; of Windows' interface, as NSIS takes it, not the locale of numbers and dates.
!macro ChooseLanguage
    System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
    IntOp $0 $0 & 0xFFFF
    ${If} $0 = 0x0C04
    ${OrIf} $0 = 0x1404
    ${OrIf} $0 = 0x7C04
        StrCpy $LANGUAGE ${LANG_TRADCHINESE}
    ${EndIf}
!macroend

; Qt 6 does not start on older Windows: better to say so than to install a program that fails.
Function .onInit
    !insertmacro ChooseLanguage
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "$(NEEDS_WINDOWS_10)" /SD IDOK
        Abort
    ${EndIf}
FunctionEnd

Section
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Quorvane.lnk" "$INSTDIR\quorvane.exe" "" "" 0 SW_SHOWNORMAL "" \
        "$(SHORTCUT_COMMENT)"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvane"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvane.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the Quorvane developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    ; Explorer puts %1 for the folder clicked, %V for the folder whose background was clicked.
    WriteRegStr HKCU "${FOLDER_VERB}" "" "$(VERB_LABEL)"
    WriteRegStr HKCU "${FOLDER_VERB}" "Icon" "$INSTDIR\quorvane.exe"
    WriteRegStr HKCU "${FOLDER_VERB}\command" "" '"$INSTDIR\quorvane.exe" "%1"'
    WriteRegStr HKCU "${BACKGROUND_VERB}" "" "$(VERB_LABEL)"
    WriteRegStr HKCU "${BACKGROUND_VERB}" "Icon" "$INSTDIR\quorvane.exe"
    WriteRegStr HKCU "${BACKGROUND_VERB}\command" "" '"$INSTDIR\quorvane.exe" "%V"'
SectionEnd

Function un.onInit
    !insertmacro ChooseLanguage
FunctionEnd

; Only what the installer made goes: each file by name, each folder only once it is empty, so
; that nothing the user put beside the program is lost.
Section "Uninstall"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; Once empty it is the install's: an account without other per-user programs has none.
    RMDir "$LOCALAPPDATA\Programs"

    Delete "$SMPROGRAMS\Quorvane.lnk"

    DeleteRegKey HKCU "${FOLDER_VERB}"
    DeleteRegKey HKCU "${BACKGROUND_VERB}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The keys above them go once nothing is left in them: an account that had none of them got
    ; them from the install.
    DeleteRegKey /ifempty HKCU "Software\Classes\Directory\shell"
    DeleteRegKey /ifempty HKCU "Software\Classes\Directory\Background\shell"
    DeleteRegKey /ifempty HKCU "Software\Classes\Directory\Background"
    DeleteRegKey /ifempty HKCU "Software\Classes\Directory"
    DeleteRegKey /ifempty HKCU "Software\Classes"
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
