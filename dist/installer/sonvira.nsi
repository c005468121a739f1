; The Sonvira setup: puts gen_Sonvira.dll into the player's Plugins folder and the plug-in's own
; folder Plugins\Sonvira beside it, and an uninstaller that takes them away again. The user's
; files (options, histories, log and the templates they changed) are never overwritten or removed.
;
;   makensis -DVERSION=x.y.z -DDLL=gen_Sonvira.dll -DPLUGIN_DIR=dist/Plugins/Sonvira \
;            -DOUTFILE=Sonvira-Setup-x.y.z.exe sonvira.nsi

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define PLUGIN "$INSTDIR\Plugins\Sonvira"
!define ARP "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sonvira"
!define PLAYER_ARP "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp"

Name "Sonvira ${VERSION}"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "Sonvira"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "Sonvira ${VERSION} Setup"
VIAddVersionKey LegalCopyright ""  ; makensis wants the key

DirText "Setup installs Sonvira into the Plugins folder of Winamp. Choose Winamp's folder if it is not this one." \
  "Winamp folder"
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The shipped templates, listed once for the installer and the uninstaller.
!macro ForEachTemplate MACRO
  !insertmacro ${MACRO} "template.html"
  !insertmacro ${MACRO} "sonvira.xsl"
  !insertmacro ${MACRO} "svsongs.dtd"
  !insertmacro ${MACRO} "_default.jpg"
!macroend

!macro InstallTemplate NAME
  File "${PLUGIN_DIR}/templates/${NAME}"
!macroend

; A template is ours while it keeps the time it was shipped with; one the user edited is theirs.
!macro RemoveShippedTemplate NAME
  GetFileTimeLocal "${PLUGIN_DIR}/templates/${NAME}" $1 $2
  ClearErrors
  GetFileTime "${PLUGIN}\templates\${NAME}" $3 $4
  ${IfNot} ${Errors}
  ${AndIf} "$1 $2" == "$3 $4"
    Delete "${PLUGIN}\templates\${NAME}"
  ${EndIf}
!macroend

Function .onInit
  ${If} $INSTDIR != ""  ; chosen with /D=
    Return
  ${EndIf}
  ; The player's own entry, then its uninstall entry, else the usual place.
  ReadRegStr $0 HKCU "Software\Winamp" ""
  Call UsePlayerFolder
  ReadRegStr $0 HKLM "Software\Winamp" ""
  Call UsePlayerFolder
  ReadRegStr $0 HKLM "${PLAYER_ARP}" "InstallLocation"
  Call UsePlayerFolder
  ReadRegStr $0 HKLM "${PLAYER_ARP}" "UninstallString"
  ${WordReplace} $0 '"' "" "+" $0
  ${GetParent} $0 $0
  Call UsePlayerFolder
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES\Winamp"
  ${EndIf}
FunctionEnd

; Takes $0 as the player's folder unless one was found already. A stale entry names a folder
; without the player in it.
Function UsePlayerFolder
  ${If} $INSTDIR == ""
  ${AndIf} $0 != ""
  ${AndIf} ${FileExists} "$0\winamp.exe"
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR\Plugins"
  File "${DLL}"
  SetOutPath "${PLUGIN}\dtd"
  File "${PLUGIN_DIR}/dtd/sonvira.dtd"
  ; Any template already there is kept as it is: the user may have edited it.
  SetOutPath "${PLUGIN}\templates"
  SetOverwrite off
  !insertmacro ForEachTemplate InstallTemplate
  SetOverwrite on
  ; The plug-in writes the options file and the histories itself.
  CreateDirectory "${PLUGIN}\config"
  CreateDirectory "${PLUGIN}\connections"

  WriteUninstaller "${PLUGIN}\uninstall.exe"
  WriteRegStr HKLM "${ARP}" "DisplayName" "Sonvira (Winamp plug-in)"
  WriteRegStr HKLM "${ARP}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${ARP}" "DisplayIcon" "$INSTDIR\Plugins\gen_Sonvira.dll"
  WriteRegStr HKLM "${ARP}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${ARP}" "UninstallString" '"${PLUGIN}\uninstall.exe"'
  WriteRegStr HKLM "${ARP}" "QuietUninstallString" '"${PLUGIN}\uninstall.exe" /S'
  WriteRegDWORD HKLM "${ARP}" "NoModify" 1
  WriteRegDWORD HKLM "${ARP}" "NoRepair" 1
SectionEnd

Function un.onInit
  ; The uninstaller sits in Plugins\Sonvira: the player's folder is two levels up.
  ${GetParent} $INSTDIR $INSTDIR
  ${GetParent} $INSTDIR $INSTDIR
FunctionEnd

Section Uninstall
  Delete "$INSTDIR\Plugins\gen_Sonvira.dll"
  Delete "${PLUGIN}\dtd\sonvira.dtd"
  !insertmacro ForEachTemplate RemoveShippedTemplate
  Delete "${PLUGIN}\uninstall.exe"
  ; Folders go only when empty: the options, histories, log and edited templates stay.
  RMDir "${PLUGIN}\dtd"
  RMDir "${PLUGIN}\templates"
  RMDir "${PLUGIN}\config"
  RMDir "${PLUGIN}\connections"
  RMDir "${PLUGIN}"
  ; Another player folder may hold the installation Add/Remove Programs lists now.
  ReadRegStr $0 HKLM "${ARP}" "InstallLocation"
  ${If} $0 == $INSTDIR
    DeleteRegKey HKLM "${ARP}"
  ${EndIf}
SectionEnd
