#!/usr/bin/env bash
# Runs a command (usually ctest --preset windows) in a Wine session for the Windows build: a
# throw-away Wine prefix with Wine's own fonts, a private Xvfb display for USER32 and no debug output
# (scripts/wine-exec.sh sets code page 936). Everything is removed afterwards; the command's status is
# returned.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: wine-session.sh COMMAND [ARGS...]" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
session=$(mktemp -d "${TMPDIR:-/tmp}/veilpane-wine.XXXXXX")
xvfb_pid=
cleanup() {
  WINEPREFIX=$session/prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$session/prefix wineserver -w 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$session"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$session/xvfb.log" 2>&1 3>"$session/display" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$session/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$session/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$session/display" ] || { echo "wine-session: Xvfb did not start" >&2; exit 1; }

export DISPLAY=:$(tr -d '\n' <"$session/display")
export WINEPREFIX=$session/prefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export VEILPANE_WINE_SESSION=$session

wineboot -i >/dev/null 2>&1
# Windows that no window manager manages: with none running, hiding or destroying a managed window
# waits two seconds for one to answer.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w
# Wine does not find its own fonts by itself here; without them the System font is any host font.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

# The session's own Wine processes (the server, Wine's services, the desktop) start here, with
# nowhere to write, and last to its end. Started by a test program, they would hold its standard
# output and error open while they last, and ctest waits for both to close: the program would be
# charged with the time of the tests that run beside it, or stay until its timeout. A command
# prompt waiting on a pipe that the session holds open keeps the server and the desktop in use;
# once it answers, Wine has started.
mkfifo "$session/hold"
exec 7<>"$session/hold"
"$here/wine-exec.sh" cmd <"$session/hold" >/dev/null 2>&1 7>&- &
prompt=$!
echo "echo ready>\"Z:$session/ready\"" >&7
for _ in $(seq 600); do
  [ -e "$session/ready" ] && break
  kill -0 "$prompt" 2>/dev/null || break
  sleep 0.1
done
[ -e "$session/ready" ] || { echo "wine-session: Wine did not start" >&2; exit 1; }
"$here/wine-exec.sh" wineboot </dev/null >/dev/null 2>&1 7>&-
# Asked for the desktop window, Wine starts its desktop process and waits until it is up.
"$here/wine-exec.sh" rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 7>&-

status=0
"$@" 7>&- || status=$?
exit $status
