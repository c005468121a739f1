#!/usr/bin/env bash
# The Wine setting the Windows test programs run in: a 32-bit prefix kept under
# ${SONVIRA_CACHE:-~/.cache/sonvira}/wine-prefix, quiet and without the Mono and Gecko prompts.
#
#   scripts/wine-env.sh COMMAND [ARGS...]   runs COMMAND (e.g. ctest, or wine prog.exe) under a
#                                           virtual X server and waits for Wine to finish.
#   . scripts/wine-env.sh                   only exports the variables (and makes the prefix).
#
# The prefix is made once (a few seconds) and reused. Its X11 driver runs unmanaged: without
# a window manager, hiding or destroying a managed top-level window stalls for seconds.

sonvira_wine_cache=${SONVIRA_CACHE:-$HOME/.cache/sonvira}
export WINEPREFIX="$sonvira_wine_cache/wine-prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine spells file names in the Unix locale's character set: without UTF-8 it cannot make
# files whose names lie outside ASCII.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi

# Makes the prefix unless an earlier run completed it; a lock keeps parallel callers apart.
sonvira_wine_prefix() {
  [ -f "$WINEPREFIX/.sonvira-ready" ] && return 0
  mkdir -p "$sonvira_wine_cache" || return 1
  (
    flock 9 || exit 1
    [ -f "$WINEPREFIX/.sonvira-ready" ] && exit 0
    echo "making the Wine prefix $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    xvfb-run -a sh -c '
      wineboot --init &&
      wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null &&
      wineserver -w' || exit 1
    touch "$WINEPREFIX/.sonvira-ready"
  ) 9>"$sonvira_wine_cache/wine-prefix.lock"
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  # Sourced: the caller runs the commands.
  sonvira_wine_prefix
  return $?
fi

set -euo pipefail
sonvira_wine_prefix
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
# The server and Wine's own services start first, with their output away from the command's:
# otherwise each program the command starts (ctest starts one a test) boots them anew and its
# reader waits seconds for the pipes they inherited. They stay while programs follow each other
# within three seconds. wineserver -w inside the X session: Wine's processes end before their
# display goes. A true colour screen, so that screenshots of the plug-in's windows can be
# checked by colour.
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh -c 'wineserver -p3 2>/dev/null; wine wineboot >/dev/null 2>&1; "$@"; status=$?; wineserver -w; exit $status' \
  sonvira-wine "$@"
