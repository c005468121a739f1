#!/usr/bin/env bash
# Runs the setup and the uninstaller silently under Wine: into the folder the player's registry
# entries name, into a fresh folder and over a user's files, which must all survive.
#
#   scripts/wine-env.sh tests/installer/installer-test.sh SETUP.exe gen_Sonvira.dll dist/Plugins/Sonvira VERSION
set -euo pipefail
setup=$1 dll=$2 shipped=$3 version=$4
: "${WINEPREFIX:?run through scripts/wine-env.sh}"

# The test writes the player's and our registry entries: one run at a time per Wine prefix.
exec 9>"$WINEPREFIX.installer-test.lock"
flock 9

work=$(mktemp -d)
player_key='HKCU\Software\Winamp'
player_arp='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp'
arp='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sonvira'
program_files="$WINEPREFIX/drive_c/Program Files/Winamp"
forget_registry() {
  for key in "$player_key" "$player_arp" "$arp"; do wine reg delete "$key" /f >/dev/null 2>&1 || true; done
}
trap 'forget_registry; rm -rf "$work"' EXIT
forget_registry

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
same() { cmp -s "$1" "$2" || fail "$2 is not $1"; }
holds() { [ "$(cat "$1" 2>/dev/null)" = "$2" ] || fail "$1 does not hold \"$2\""; }
tree() { (cd "$1" && find . | sort); }
expect_tree() { # folder, then the expected paths below it (besides the folder itself)
  local folder=$1; shift
  diff <(printf '%s\n' . "$@" | sort) <(tree "$folder") >&2 || fail "files in $folder differ (< expected, > found)"
}
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
reg_value() { # key value
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 \{2,\}REG_[A-Z]* \{2,\}//p"
}
install() { wine "$setup" /S "$@" || fail "setup $* ended with $?"; }
# Runs a copy of the uninstaller in place, as the uninstaller does itself, so the run can be waited
# for and the uninstaller can delete its own file.
uninstall() { # the uninstaller
  cp "$1" "$work/un.exe"
  wine "$work/un.exe" /S "_?=$(winpath "$(dirname "$1")")" || fail "uninstaller $1 ended with $?"
}
player() { mkdir -p "$1" && touch "$1/winamp.exe"; }

echo "--- the player's folder from its registry entries, else Program Files"
player "$work/Win amp"
wine reg add "$player_key" /ve /d "$(winpath "$work/Win amp")" /f >/dev/null
install
[ -f "$work/Win amp/Plugins/gen_Sonvira.dll" ] || fail "not installed into the player's own entry"

# A stale entry (no winamp.exe there) gives way to the player's uninstall entry.
mkdir -p "$work/stale"
player "$work/Player B"
wine reg add "$player_key" /ve /d "$(winpath "$work/stale")" /f >/dev/null
wine reg add "$player_arp" /v UninstallString /d "\"$(winpath "$work/Player B")\\UninstWA.exe\"" /f >/dev/null
install
[ -f "$work/Player B/Plugins/gen_Sonvira.dll" ] || fail "not installed into the uninstall entry's folder"
[ ! -e "$work/stale/Plugins" ] || fail "installed into a folder without the player"

forget_registry
if [ -e "$program_files" ]; then
  fail "$program_files exists already"
else
  install
  [ -f "$program_files/Plugins/gen_Sonvira.dll" ] || fail "not installed into Program Files"
  rm -rf "$program_files"
fi

echo "--- a fresh folder"
fresh=$work/fresh
install "/D=$(winpath "$fresh")"
shipped_files=$(cd "$shipped" && find dtd templates -type f | sed 's|^|./Plugins/Sonvira/|')
# $shipped_files: one path per line, none with spaces.
expect_tree "$fresh" ./Plugins ./Plugins/gen_Sonvira.dll ./Plugins/Sonvira ./Plugins/Sonvira/uninstall.exe \
  ./Plugins/Sonvira/{dtd,templates,config,connections} $shipped_files
same "$dll" "$fresh/Plugins/gen_Sonvira.dll"
for file in $shipped_files; do same "$shipped/${file#./Plugins/Sonvira/}" "$fresh/$file"; done
[ "$(reg_value "$arp" InstallLocation)" = "$(winpath "$fresh")" ] || fail "Add/Remove Programs entry: wrong folder"
[ "$(reg_value "$arp" DisplayVersion)" = "$version" ] || fail "Add/Remove Programs entry: wrong version"

echo "--- a folder with the user's files"
user=$work/user
sonvira=$user/Plugins/Sonvira
mkdir -p "$sonvira"/{config,connections,templates,dtd}
echo "old plug-in" >"$user/Plugins/gen_Sonvira.dll"
echo "old dtd" >"$sonvira/dtd/sonvira.dtd"
echo "my options" >"$sonvira/config/sonvira.xml"
echo "my history" >"$sonvira/connections/Radio.xml"
echo "my log" >"$sonvira/sv_plug_in.log"
echo "my template" >"$sonvira/templates/template.html"
echo "my own page" >"$sonvira/templates/mine.html"
install "/D=$(winpath "$user")"
same "$dll" "$user/Plugins/gen_Sonvira.dll"
same "$shipped/dtd/sonvira.dtd" "$sonvira/dtd/sonvira.dtd"
same "$shipped/templates/sonvira.xsl" "$sonvira/templates/sonvira.xsl"
holds "$sonvira/config/sonvira.xml" "my options"
holds "$sonvira/connections/Radio.xml" "my history"
holds "$sonvira/sv_plug_in.log" "my log"
holds "$sonvira/templates/template.html" "my template"
holds "$sonvira/templates/mine.html" "my own page"
[ "$(reg_value "$arp" InstallLocation)" = "$(winpath "$user")" ] || fail "Add/Remove Programs entry: not the latest folder"

echo "--- uninstalling"
uninstall "$fresh/Plugins/Sonvira/uninstall.exe"
expect_tree "$fresh" ./Plugins
# The entry belongs to the later installation and stays.
[ "$(reg_value "$arp" InstallLocation)" = "$(winpath "$user")" ] || fail "Add/Remove Programs entry of another folder removed"

echo "my style" >>"$sonvira/templates/sonvira.xsl" # edited after installing
uninstaller=$(reg_value "$arp" UninstallString | tr -d '"')
[ -n "$uninstaller" ] || fail "no uninstaller in Add/Remove Programs"
uninstaller=${uninstaller#Z:}
uninstall "${uninstaller//\\//}"
expect_tree "$user" ./Plugins ./Plugins/Sonvira ./Plugins/Sonvira/sv_plug_in.log \
  ./Plugins/Sonvira/{config,config/sonvira.xml,connections,connections/Radio.xml} \
  ./Plugins/Sonvira/{templates,templates/template.html,templates/mine.html,templates/sonvira.xsl}
holds "$sonvira/config/sonvira.xml" "my options"
holds "$sonvira/connections/Radio.xml" "my history"
holds "$sonvira/sv_plug_in.log" "my log"
holds "$sonvira/templates/template.html" "my template"
! wine reg query "$arp" >/dev/null 2>&1 || fail "Add/Remove Programs entry left behind"

if [ "$failures" -eq 0 ]; then echo "installer: all checks passed"; fi
exit $((failures > 0))
