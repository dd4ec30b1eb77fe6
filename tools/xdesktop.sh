#!/usr/bin/env bash
# Runs a command in a throw-away X desktop of its own: an X server (Xvfb, on a display it picks
# itself), a window manager (openbox), a system tray (trayer) and a D-Bus session bus, with HOME
# and the XDG folders in a temporary folder. When the command ends, or after SECONDS (default 4)
# if it is still running then, the whole screen is saved to SHOTDIR/screen.png (default
# ./xdesktop-shots) and everything the desktop started is stopped; the temporary folder goes
# with it. While the command runs, DISPLAY is set, so it can start a second process (xdotool,
# another launch of the app) itself.
#   tools/xdesktop.sh [-s SHOTDIR] [-w SECONDS] -- COMMAND [ARGS...]
# Installs nothing: it names what is missing (tools/install-deps.sh installs it) and stops.
set -euo pipefail
shots=$PWD/xdesktop-shots wait=4
while [ $# -gt 0 ]; do
  case "$1" in
  -s) shots=$2; shift 2 ;;
  -w) wait=$2; shift 2 ;;
  --) shift; break ;;
  *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [-s SHOTDIR] [-w SECONDS] -- COMMAND [ARGS...]" >&2; exit 2; }
missing=()
for tool in Xvfb:xvfb openbox:openbox trayer:trayer import:imagemagick \
  dbus-run-session:dbus xwininfo:x11-utils; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$0: missing ${missing[*]}; tools/install-deps.sh installs them" >&2
  exit 1
fi
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
sandbox=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$sandbox"
}
trap cleanup EXIT
export HOME=$sandbox/home XDG_CONFIG_HOME=$sandbox/home/.config \
  XDG_DATA_HOME=$sandbox/home/.local/share XDG_CACHE_HOME=$sandbox/home/.cache \
  XDG_STATE_HOME=$sandbox/home/.local/state XDG_RUNTIME_DIR=$sandbox/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The server writes the display it took once it accepts clients, so no other desktop on this
# machine is met by a guessed number.
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$sandbox/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$sandbox/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "$0: the X server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$sandbox/display" ] || { echo "$0: the X server did not come up" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$sandbox/display")
export shots wait

# On the session bus: the window manager and the tray, then the command in a process group of
# its own, so that what it starts stops with it.
status=0
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
  openbox >/dev/null 2>&1 & wm=$!
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
  tray=$!
  sleep 1
  setsid "$@" & app=$!
  for _ in $(seq $((wait * 10))); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  import -window root "$shots/screen.png" || true
  kill -- -"$app" 2>/dev/null || true
  wait "$app" 2>/dev/null
  status=$?
  kill "$tray" "$wm" 2>/dev/null || true
  wait "$tray" "$wm" 2>/dev/null
  exit $status' xdesktop "$@" || status=$?
echo "screenshot: $shots/screen.png"
exit $status
