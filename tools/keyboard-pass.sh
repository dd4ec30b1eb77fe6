#!/usr/bin/env bash
# A keyboard-only pass of the app in a throw-away X desktop (tools/xdesktop.sh: its own home and
# D-Bus session, and an accessibility bus started here), in one appearance, then the summary of
# its focus checks and rings; or, given `picker` for the sections, ten paths typed into the app's
# file pickers and accepted with Return, each followed by Tab. See tools/keyboard_pass.py.
#   tools/keyboard-pass.sh light|dark OUT [SECTION,...|picker]   (PENDREL: the binary to run,
#                                                                  default build-asan/src/pendrel)
# Installs nothing: what it needs beyond the desktop (the screen reader's library, xdotool,
# ImageMagick) is in tools/install-deps.sh, and it names what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 light|dark OUT [SECTION,...|picker]" >&2; exit 2; }
appearance=$1 out=$(mkdir -p "$2" && cd "$2" && pwd) sections=${3:-}
export PENDREL=${PENDREL:-$here/../build-asan/src/pendrel}
if [ "${KEYBOARD_PASS_INSIDE:-}" = 1 ]; then
  # inside the session: the accessibility bus, the app in the tray, a second launch for the window
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/atspi.log" 2>&1 &
  sleep 2
  mkdir -p "$XDG_CONFIG_HOME/Pendrel"
  [ "$appearance" = dark ] && printf '{"theme.appearance":"Dark"}' >"$XDG_CONFIG_HOME/Pendrel/defaults.json"
  "$PENDREL" >"$out/app.log" 2>&1 &
  sleep 6
  "$PENDREL" >>"$out/app.log" 2>&1
  sleep 4
  if [ "$sections" = picker ]; then
    /usr/bin/python3 "$here/keyboard_pass.py" picker "$out" || true
  else
    /usr/bin/python3 "$here/keyboard_pass.py" drive "$out" "$sections" || true
  fi
  touch "$out/done"
  exit 0
fi
# what the driver needs beyond the desktop: the screen reader's library, real key events, and
# ImageMagick for the screenshots and the rings
need=()
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || need+=(python3-pyatspi gir1.2-atspi-2.0)
command -v xdotool >/dev/null 2>&1 || need+=(xdotool)
command -v import >/dev/null 2>&1 || need+=(imagemagick)
[ -x /usr/libexec/at-spi-bus-launcher ] || need+=(at-spi2-core)
if [ ${#need[@]} -gt 0 ]; then
  echo "$0: missing ${need[*]}; tools/install-deps.sh installs them" >&2
  exit 1
fi
rm -f "$out/done"
# the desktop would wait an hour; it ends with the pass
KEYBOARD_PASS_INSIDE=1 setsid "$here/xdesktop.sh" -s "$out" -w 3600 -- "$here/keyboard-pass.sh" "$appearance" "$out" "$sections" >"$out/session.log" 2>&1 &
session=$!
trap 'kill -- -$session 2>/dev/null || true' EXIT
while [ ! -e "$out/done" ] && kill -0 $session 2>/dev/null; do sleep 5; done
if [ "$sections" = picker ]; then
  cat "$out/picker.log"
else
  /usr/bin/python3 "$here/keyboard_pass.py" summary "$out"
fi
