; SPDX-License-Identifier: MIT
; The Windows setup: a per-user install without administrator, upgraded in
; place, uninstalled from Apps & features. packaging/windows/make-setup
; builds it from the deployed folder; it passes
;   VERSION  the four-part version (1.2.0.3)
;   OUTFILE  where the setup goes
;   FILES    a list of File lines, one per deployed file in sorted order
;   UNFILES  the matching Delete and RMDir lines, deepest first
;   CHECKS   a CheckOurs call for each file, the list and the uninstaller
;   SWAP     a SwapIn call for each, counting them in $Swapped
;   UNSWAP   the SwapOut calls of those swapped, last first
;   LICENSE  the game's licence, shown on a page of its own
;   URL      the program's site, the entry's about link
;   ICON     (optional) the game's .ico, for the setup and its uninstaller
;   SIGN     (optional) the command that signs a file in place, given the
;            file and its name in the release

Unicode true
; A 32-bit setup does not start on a 64-bit Wine without its 32-bit half.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; A file that cannot be written stops the setup (and nothing changed yet).
AllowSkipFiles off

!define APP_NAME "Twin Glimpse"
!define APP_EXE "TwinGlimpse.exe"
!define PUBLISHER "Corvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TwinGlimpse"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "${APP_NAME}.lnk"
; The setup stopped and changed nothing (the game runs, the old version
; could not be removed); 1 is NSIS's own code for a cancelled setup.
!define EXIT_STOPPED 2
!define LIST "uninstall.lst"
!define STAGE "~setup.new"
!define BACKUP "~setup.old"

!ifndef VERSION | OUTFILE | FILES | UNFILES | CHECKS | SWAP | UNSWAP | LICENSE | URL
  !error "make-setup passes VERSION, OUTFILE, FILES, UNFILES, CHECKS, SWAP, UNSWAP, LICENSE and URL"
!endif

!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1" uninstall.exe' = 0
  !finalize '"${SIGN}" "%1" setup.exe' = 0
!endif

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
; An upgrade goes where the last install went, unless /D= says otherwise.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP_NAME} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "TextFunc.nsh"
!include "StrFunc.nsh"
${StrLoc}

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
; A silent install skips the pages: /S is the answer.
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Dutch first: the language of last resort, as in the game.
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!include "languages.nsh"

Var OldDir
Var OldList
Var Stage
Var Backup
Var Swapped

; ---------------------------------------------------------------------------
; Shared by the setup and its uninstaller.

!macro TG_SHARED un
; The game's rule: the first of Dutch, English, German and French in the
; user's list of display languages, else Dutch.
Function ${un}ChooseLanguage
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $LANGUAGE ${LANG_DUTCH}
  System::Alloc 4096
  Pop $0
  ; MUI_LANGUAGE_NAME: "de-DE\0en-US\0\0"
  System::Call 'kernel32::GetUserPreferredUILanguages(i 8, *i .r2, p r0, *i 2048) i .r1'
  ${If} $1 <> 0
    StrCpy $3 $0
    ${Do}
      System::Call '*$3(&w85 .r1)'
      ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
      StrCpy $2 $1 3
      ${If} $2 == "nl-"
      ${OrIf} $1 == "nl"
        StrCpy $LANGUAGE ${LANG_DUTCH}
        ${ExitDo}
      ${ElseIf} $2 == "en-"
      ${OrIf} $1 == "en"
        StrCpy $LANGUAGE ${LANG_ENGLISH}
        ${ExitDo}
      ${ElseIf} $2 == "de-"
      ${OrIf} $1 == "de"
        StrCpy $LANGUAGE ${LANG_GERMAN}
        ${ExitDo}
      ${ElseIf} $2 == "fr-"
      ${OrIf} $1 == "fr"
        StrCpy $LANGUAGE ${LANG_FRENCH}
        ${ExitDo}
      ${EndIf}
      StrLen $2 $1
      IntOp $2 $2 + 1
      IntOp $2 $2 * 2
      System::Int64Op $3 + $2
      Pop $3
    ${Loop}
  ${EndIf}
  System::Free $0
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Pushes 1 when the game runs from the folder on the stack, else 0. Windows
; lets nobody write to a running program's file; the game's own lock cannot
; be asked, as a game of another version may hold another one.
Function ${un}GameRunsIn
  Exch $0
  Push $1
  Push $2
  StrCpy $2 0
  ${If} ${FileExists} "$0\${APP_EXE}"
    ; GENERIC_WRITE, shared with all, OPEN_EXISTING
    System::Call 'kernel32::CreateFileW(w "$0\${APP_EXE}", i 0x40000000, i 7, p 0, i 3, i 0x80, p 0) p .r1 ?e'
    Pop $0
    ${If} $1 P= -1
      ; ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION
      ${If} $0 = 32
      ${OrIf} $0 = 33
        StrCpy $2 1
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
  ${EndIf}
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro TG_SHARED ""
!insertmacro TG_SHARED "un."

; Waits while the game runs from FOLDER: the player closes it and retries,
; or cancels. A silent run stops at once with EXIT_STOPPED; so does a
; cancel, before anything has changed.
!macro TG_WAIT_FOR_GAME un FOLDER MESSAGE
  ${Do}
    Push "${FOLDER}"
    Call ${un}GameRunsIn
    Pop $0
    ${IfThen} $0 = 0 ${|} ${ExitDo} ${|}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${MESSAGE}" /SD IDCANCEL IDRETRY +3
    SetErrorLevel ${EXIT_STOPPED}
    Quit
  ${Loop}
!macroend

; ---------------------------------------------------------------------------
; The setup. It never replaces or removes a file it did not install: a
; folder that holds other files gets a "Twin Glimpse" folder of its own, and
; the files of an install are listed in it (${LIST}). An upgrade copies the
; new files into ${STAGE} first and then moves each into place, the old one
; aside into ${BACKUP}; when a step fails (a file held open, a full disk)
; everything goes back, and the old version starts as before. Both names are
; the setup's own: what a stopped setup left under them goes.

; Pushes 1 when the folder on the stack holds files and none of an install
; of the game (its list, or the uninstaller beside the game of a setup
; before the list), else 0.
Function FolderOfOthers
  Exch $0
  Push $1
  Push $2
  StrCpy $2 0
  ${If} ${FileExists} "$0\*.*"
  ${AndIfNot} ${FileExists} "$0\${LIST}"
    ${IfNot} ${FileExists} "$0\${APP_EXE}"
    ${OrIfNot} ${FileExists} "$0\${UNINSTALLER}"
      FindFirst $1 $0 "$0\*.*"
      ${Do}
        ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
        ; What an uninstaller run in place leaves (itself) and what a
        ; stopped setup left are no one else's.
        ${If} $0 != "."
        ${AndIf} $0 != ".."
        ${AndIf} $0 != "${UNINSTALLER}"
        ${AndIf} $0 != "${STAGE}"
        ${AndIf} $0 != "${BACKUP}"
          StrCpy $2 1
          ${ExitDo}
        ${EndIf}
        FindNext $1 $0
      ${Loop}
      FindClose $1
    ${EndIf}
  ${EndIf}
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; $INSTDIR, or its "Twin Glimpse" folder when it holds others' files; pushes
; 0, or 1 (after saying so) when that folder too holds others' files.
Function ChooseFolder
  Push $0
  Push "$INSTDIR"
  Call FolderOfOthers
  Pop $0
  ${If} $0 = 1
    StrCpy $INSTDIR "$INSTDIR\${APP_NAME}"
    Push "$INSTDIR"
    Call FolderOfOthers
    Pop $0
    ${If} $0 = 1
      StrCpy $R0 "$INSTDIR"
      MessageBox MB_OK|MB_ICONSTOP "$(TG_FOLDER_OF_OTHERS)" /SD IDOK
    ${EndIf}
  ${EndIf}
  Exch $0
FunctionEnd

; Pushes 1 when the line given on top of the stack is a line of the list
; file below it (as Windows compares names: case aside), else 0.
Function InList
  Exch $0
  Exch
  Exch $1
  Push $2
  Push $3
  StrCpy $3 0
  ClearErrors
  FileOpen $2 $1 r
  ${IfNot} ${Errors}
    ${Do}
      FileRead $2 $1
      ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
      ${TrimNewLines} "$1" $1
      ${If} $1 == $0
        StrCpy $3 1
        ${ExitDo}
      ${EndIf}
    ${Loop}
    FileClose $2
  ${EndIf}
  StrCpy $0 $3
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Stops, before anything changed, when the file (relative to $INSTDIR) on
; the stack is there but not of the last install.
Function CheckOurs
  Exch $0
  Push $1
  ${If} ${FileExists} "$INSTDIR\$0"
    Push "$OldList"
    Push $0
    Call InList
    Pop $1
    ${If} $1 = 0
      StrCpy $R0 "$INSTDIR\$0"
      MessageBox MB_OK|MB_ICONSTOP "$(TG_NOT_OURS)" /SD IDOK
      SetErrorLevel ${EXIT_STOPPED}
      Quit
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Moves the staged file on the stack into place, the old one aside; pushes 0,
; or 1 with the file in $R0 and everything of it as it was.
Function SwapIn
  Exch $0
  Push $1
  Push $2
  StrCpy $1 1
  ClearErrors
  ${GetParent} "$INSTDIR\$0" $2
  CreateDirectory "$2"
  ${If} ${FileExists} "$INSTDIR\$0"
    ${GetParent} "$Backup\$0" $2
    CreateDirectory "$2"
    Rename "$INSTDIR\$0" "$Backup\$0"
  ${EndIf}
  ${IfNot} ${Errors}
    Rename "$Stage\$0" "$INSTDIR\$0"
    ${If} ${Errors}
      ${IfThen} ${FileExists} "$Backup\$0" ${|} Rename "$Backup\$0" "$INSTDIR\$0" ${|}
    ${Else}
      StrCpy $1 0
      ; So that the old one, read-only or not, can go.
      ${IfThen} ${FileExists} "$Backup\$0" ${|} SetFileAttributes "$Backup\$0" NORMAL ${|}
    ${EndIf}
  ${EndIf}
  ${IfThen} $1 <> 0 ${|} StrCpy $R0 "$INSTDIR\$0" ${|}
  StrCpy $0 $1
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Undoes SwapIn of the file on the stack.
Function SwapOut
  Exch $0
  Rename "$INSTDIR\$0" "$Stage\$0"
  ${IfThen} ${FileExists} "$Backup\$0" ${|} Rename "$Backup\$0" "$INSTDIR\$0" ${|}
  Pop $0
FunctionEnd

; Removes the files of the last install's list (now in $Backup) that this
; version has not, and their folders once empty.
Function RemoveOldOnly
  Push $0
  Push $1
  Push $2
  Push $3
  ClearErrors
  FileOpen $0 "$Backup\${LIST}" r
  ${IfNot} ${Errors}
    ${Do}
      FileRead $0 $1
      ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
      ${TrimNewLines} "$1" $1
      ; Only names below the folder: never an absolute path or a way out.
      ${StrLoc} $2 "$1" ".." ">"
      ${If} $1 != ""
      ${AndIf} $2 == ""
        ${StrLoc} $2 "$1" ":" ">"
        StrCpy $3 $1 1
        ${If} $2 == ""
        ${AndIf} $3 != "\"
          Push "$INSTDIR\${LIST}"
          Push $1
          Call InList
          Pop $2
          ${If} $2 = 0
            Delete "$INSTDIR\$1"
            ${GetParent} "$INSTDIR\$1" $2
            RMDir "$2"
          ${EndIf}
        ${EndIf}
      ${EndIf}
      ClearErrors
    ${Loop}
    FileClose $0
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Whatever stops the setup half-way (a file that could not be written)
; leaves the installed version as it was.
Function .onInstFailed
  ${If} $Stage != ""
    SetOutPath "$INSTDIR"
    RMDir /r "$Stage"
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Call ChooseFolder
  Pop $0
  ${IfThen} $0 = 1 ${|} Abort ${|}
  !insertmacro TG_WAIT_FOR_GAME "" "$INSTDIR" "$(TG_RUNNING)"
FunctionEnd

Section "${APP_NAME}" SecGame
  SectionIn RO
  Call ChooseFolder
  Pop $0
  ${If} $0 = 1
    SetErrorLevel ${EXIT_STOPPED}
    Quit
  ${EndIf}
  ; The player may have started the game since the folder was chosen.
  !insertmacro TG_WAIT_FOR_GAME "" "$INSTDIR" "$(TG_RUNNING)"
  ${If} $OldDir != ""
    !insertmacro TG_WAIT_FOR_GAME "" "$OldDir" "$(TG_RUNNING)"
  ${EndIf}

  StrCpy $Stage "$INSTDIR\${STAGE}"
  StrCpy $Backup "$INSTDIR\${BACKUP}"
  RMDir /r "$Stage"
  RMDir /r "$Backup"
  ; Each file this version brings is new to the folder or the last install's.
  StrCpy $OldList ""
  ${If} ${FileExists} "$INSTDIR\${LIST}"
    StrCpy $OldList "$INSTDIR\${LIST}"
    !include "${CHECKS}"
  ${EndIf}

  DetailPrint "$(TG_COPYING)"
  !include "${FILES}"
  ; Out of the staging folder, which is the working folder now and could
  ; not be removed.
  SetOutPath "$INSTDIR"
  ClearErrors
  WriteUninstaller "$Stage\${UNINSTALLER}"
  ${If} ${Errors}
    StrCpy $R0 "$Stage\${UNINSTALLER}"
    Goto swap_failed
  ${EndIf}

  StrCpy $Swapped 0
  !include "${SWAP}"
  Goto swapped
swap_failed:
  !include "${UNSWAP}"
  RMDir /r "$Stage"
  RMDir /r "$Backup"
  MessageBox MB_OK|MB_ICONSTOP "$(TG_NOT_REPLACED)" /SD IDOK
  SetErrorLevel ${EXIT_STOPPED}
  Quit
swapped:
  Call RemoveOldOnly
  RMDir /r "$Backup"
  RMDir /r "$Stage"

  ; A game moved to another folder: the old folder's own uninstaller removes
  ; its files, shortcuts and entry once the new one is in place; run in
  ; place (_?=) it waits and reports. It never touches the Top 10.
  ${If} $OldDir != ""
  ${AndIf} $OldDir != $INSTDIR
  ${AndIf} ${FileExists} "$OldDir\${UNINSTALLER}"
    DetailPrint "$(TG_REMOVING_OLD)"
    ExecWait '"$OldDir\${UNINSTALLER}" /S _?=$OldDir' $0
    ${If} $0 <> 0
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(TG_OLD_NOT_REMOVED)" /SD IDOK
    ${Else}
      Delete "$OldDir\${UNINSTALLER}"
      RMDir "$OldDir"
    ${EndIf}
  ${EndIf}

  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  SectionGetSize ${SecGame} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "$(TG_DESKTOP_SHORTCUT)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0
SectionEnd

; After the sections, whose flags it sets.
Function .onInit
  Call ChooseLanguage
  ReadRegStr $OldDir HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $OldDir != ""
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ${VersionCompare} "$0" "${VERSION}" $1
    ${If} $1 = 1
      StrCpy $R0 $0
      MessageBox MB_YESNO|MB_ICONQUESTION "$(TG_NEWER_INSTALLED)" /SD IDYES IDYES +2
      Quit
    ${EndIf}
  ${EndIf}
  ; Keep a desktop shortcut that the last install made, or make one on /DESKTOP.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} "$0" "/DESKTOP" $1
  ${IfNot} ${Errors}
  ${OrIf} ${FileExists} "$DESKTOP\${SHORTCUT}"
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
  ${If} ${Silent}
    !insertmacro TG_WAIT_FOR_GAME "" "$INSTDIR" "$(TG_RUNNING)"
    ${If} $OldDir != ""
      !insertmacro TG_WAIT_FOR_GAME "" "$OldDir" "$(TG_RUNNING)"
    ${EndIf}
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------
; The uninstaller. It removes what the setup made, file by file, and keeps
; the player's Top 10 (HKCU\Software\Corvane\TwinGlimpse) and anything else
; in the folder.

Function un.onInit
  Call un.ChooseLanguage
  ${If} ${Silent}
    !insertmacro TG_WAIT_FOR_GAME "un." "$INSTDIR" "$(TG_UN_RUNNING)"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro TG_WAIT_FOR_GAME "un." "$INSTDIR" "$(TG_UN_RUNNING)"
  ; The shortcuts and the entry belong to this folder's install, unless a
  ; later one went elsewhere.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIf} $0 == $INSTDIR
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$DESKTOP\${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  !include "${UNFILES}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
