#!/usr/bin/env bash
# Builds Pixtape and starts it under Wine.
# With $DISPLAY set it opens on that display and returns when you close the program.
# Without one it runs on a private X display, saves a picture of the main dialog to
# build/screenshot.png, closes the program and stops everything it started.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
display_sh=$root/scripts/display.sh
wine=/usr/lib/wine/wine64

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pixtape_win

exe=$build/win/app/Pxtape.exe
if [[ ! -f $exe ]]; then
  echo "run: $exe was not built" >&2
  exit 1
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
prefix=$build/run/prefix

if [[ -n ${DISPLAY-} ]]; then
  bash "$display_sh" prefix "$prefix"
  WINEPREFIX=$prefix exec "$wine" "$exe"
fi

state=$build/run/display.env
program_pid=""
cleanup() {
  if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  bash "$display_sh" stop "$state"
}
trap cleanup EXIT

bash "$display_sh" start "$state" "$prefix"
# shellcheck disable=SC1090
source "$state"
export DISPLAY WINEPREFIX

"$wine" "$exe" >/dev/null 2>&1 </dev/null &
program_pid=$!

main_dialog() { xdotool search --onlyvisible --name '^Pixtape$' 2>/dev/null | head -n 1 || true; }

window=""
for ((tenth = 0; tenth < 600; tenth++)); do
  window=$(main_dialog)
  [[ -n $window ]] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "run: Pxtape.exe ended without showing its main dialog" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z $window ]]; then
  echo "run: no main dialog within 60 seconds" >&2
  exit 1
fi

# Mapped is not yet painted: give the dialog a moment to draw itself.
sleep 1
screenshot=$build/screenshot.png
import -display "$DISPLAY" -window root "$screenshot"
echo "$screenshot"

# Escape closes the dialog the way a user would, so the settings are saved too.
xdotool key --window "$window" Escape 2>/dev/null || true
for ((tenth = 0; tenth < 100; tenth++)); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
