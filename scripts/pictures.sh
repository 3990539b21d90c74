#!/usr/bin/env bash
# Makes the README's pictures from the real program under Wine, on a private X display,
# worked with real keys and clicks (xdotool):
#   docs/main-en.png    the main dialog after a measurement, English UI
#   docs/main-ja.png    the same under LANG=ja_JP.UTF-8, Japanese UI
#   docs/measuring.png  a rectangle in progress over the frozen screen, the values live in
#                       the main dialog and the zoom window at the cursor
#   docs/setup.png      the Setup dialog
# Each picture is cropped to its window, the measuring one to the part of the screen
# around the rectangle, the zoom window and the main dialog.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
work=$build/pictures
docs=$root/docs
display_sh=$root/scripts/display.sh
wine=/usr/lib/wine/wine64

log() { echo "pictures: $*" >&2; }
fail() {
  log "$*"
  exit 1
}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pixtape_win
exe=$build/win/app/Pxtape.exe
[[ -f $exe ]] || fail "$exe was not built"
mkdir -p "$work" "$docs"

# ---------------------------------------------------------------------------
# The scene

# What the screen shows under the program: a sheet with a card to measure, so the frozen
# picture is recognisably the screen. The card's corners are (120, 190) and (500, 430).
readonly card_colour='#f4b942' card_rgb='244,185,66'
readonly card_from=(120 190) card_to=(500 430)
make_desk() {
  convert -size 1280x1024 xc:'#e9edf2' \
    -fill white -stroke '#c9d1db' -draw 'rectangle 60,60 1220,980' \
    -stroke none -fill '#2f5d8a' -draw 'rectangle 60,60 1220,130' \
    -font DejaVu-Sans-Bold -pointsize 30 -fill white -annotate +90+107 'Sketchbook' \
    -fill "$card_colour" -draw 'rectangle 120,190 500,430' \
    -fill '#3a8f5c' -draw 'circle 1000,310 1090,310' \
    -fill '#c2453d' -draw 'polygon 1110,430 1160,190 1200,430' \
    -font DejaVu-Sans -pointsize 22 -fill '#333333' -annotate +120+470 'Card 380 x 240' \
    -fill '#d5dbe3' \
    -draw 'rectangle 120,500 500,512' -draw 'rectangle 120,528 470,540' \
    -draw 'rectangle 120,556 490,568' -draw 'rectangle 120,584 330,596' \
    "$1"
}

# The settings the program starts with: the main dialog and the zoom window beside the
# card (the zoom window above the label that the pointer at the card's far corner has at
# its right), the rectangle as the shape, the zoom window on, and a unit of 96 pixels (an
# inch at 96 DPI).
write_ini() {
  printf '%s\r\n' '[MainDlg]' DlgX=550 DlgY=460 Shape=1 ZoomDlg=1 UserUnit=96 \
    '[ZoomDlg]' DlgX=550 DlgY=150 >"$1"
}

# openbox takes Alt+Space for its own window menu; here it must reach the program, whose
# system menu holds Setup.
write_openbox_config() {
  mkdir -p "$1/openbox"
  sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$1/openbox/rc.xml"
}

# ---------------------------------------------------------------------------
# Waiting and looking

# Polls "$@" every tenth of a second until it succeeds; fails after $1 tenths.
wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The visible X window of the program whose title is exactly $1.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [[ -n $(window_named "$1") ]]; }
gone() { [[ -z $(window_named "$1") ]]; }
# The program's windows without a title: a popup menu, or the overlay of measurement mode.
untitled_windows() {
  local window
  for window in $(xdotool search --onlyvisible --classname '^pxtape\.exe$' 2>/dev/null); do
    [[ -z $(xdotool getwindowname "$window" 2>/dev/null) ]] && echo "$window"
  done
}
menu_shown() { [[ -n $(untitled_windows) ]]; }
# The overlay covers the screen.
overlay_shown() {
  local window area
  for window in $(untitled_windows); do
    read -r -a area <<<"$(geometry "$window")"
    ((area[0] == 0 && area[1] == 0 && area[2] == screen[0] && area[3] == screen[1])) && return 0
  done
  return 1
}

# "X Y WIDTH HEIGHT" of an X window on the screen. Wine draws the whole window, frame
# and caption included, into it (Decorated=N below).
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# Writes the screen area "X Y WIDTH HEIGHT" ($1..$4) to $5.
shoot() {
  import -display "$DISPLAY" -window root -crop "${3}x${4}+${1}+${2}" +repage "$5"
}

pixel() { convert "$1" -format '%[pixel:p{'"$2"','"$3"'}]' info:; }
colours() { convert "$1" -format %k info:; }
same_pictures() { [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) == 0 ]]; }

# Shoots the area "X Y WIDTH HEIGHT" into $5 once three shots in a row are the same and
# the command after the area says the picture in "$shot" is the one wanted.
settled_shot() {
  local area=("$1" "$2" "$3" "$4") out=$5 i same=0
  shift 5
  local previous=$work/previous.png
  shot=$work/shot.png
  rm -f "$previous"
  for ((i = 0; i < 150; i++)); do
    shoot "${area[@]}" "$shot"
    if [[ -f $previous ]] && same_pictures "$shot" "$previous"; then
      if ((++same >= 2)) && "$@"; then
        mv "$shot" "$out"
        return 0
      fi
    else
      same=0
    fi
    mv "$shot" "$previous"
    sleep 0.2
  done
  return 1
}
# A drawn dialog holds its controls' text, icons and frames: many colours. The frame and
# the caption alone have a few.
drawn() { (($(colours "$shot") >= 32)); }

# ---------------------------------------------------------------------------
# Input

# Real pointer input through the X server; Wine gives the overlay a pointer grab that
# leaves only such input.
pointer_at() {
  [[ $(xdotool getmouselocation --shell | head -n 2 | tr '\n' ' ') == "X=$1 Y=$2 " ]]
}
move_to() {
  xdotool mousemove "$1" "$2"
  wait_for 50 pointer_at "$1" "$2" || fail "the pointer does not reach $1, $2"
}
click_at() {
  move_to "$1" "$2"
  xdotool click "${3:-1}"
}
# Keys go to the active window, from the X server as a user's do.
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; }

# ---------------------------------------------------------------------------
# The program

program_pid=""
start_program() {
  local language=$1
  LANG=$language LC_ALL=$language "$wine" "$work/program/Pxtape.exe" \
    >>"$work/program.log" 2>&1 </dev/null &
  program_pid=$!
  wait_for 600 shown Pixtape || fail "no main dialog within 60 seconds"
}

# Closes the program the way a window manager does (Alt+F4 is openbox's), which saves the
# settings, and waits until it has ended.
close_program() {
  activate "$(window_named Pixtape)" || true
  xdotool key alt+F4
  wait_for 200 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "the program does not end"
  program_pid=""
}

# Measures the card: the start button (it has the focus when the dialog opens) enters
# measurement mode, a click on the card's corner anchors the rectangle, the pointer goes
# to the opposite corner. With $1 set, the screen is shot there, rectangle in progress.
measure_card() {
  local dialog dialog_area
  dialog=$(window_named Pixtape)
  read -r -a dialog_area <<<"$(geometry "$dialog")"
  activate "$dialog" || fail "the main dialog cannot be activated"
  xdotool key space
  wait_for 300 overlay_shown || fail "no overlay in measurement mode"
  wait_for 100 shown ZOOM || fail "no zoom window in measurement mode"
  local zoom
  read -r -a zoom <<<"$(geometry "$(window_named ZOOM)")"
  click_at "${card_from[@]}"
  local step
  for step in 1 2 3 4; do
    move_to $((card_from[0] + (card_to[0] - card_from[0]) * step / 4)) \
      $((card_from[1] + (card_to[1] - card_from[1]) * step / 4))
  done
  if [[ -n ${1-} ]]; then
    # From the sheet's top left to the far corners of the zoom window and the dialog.
    local left=40 top=40 right bottom
    right=$((zoom[0] + zoom[2] > dialog_area[0] + dialog_area[2] ? zoom[0] + zoom[2] :
      dialog_area[0] + dialog_area[2]))
    bottom=$((dialog_area[1] + dialog_area[3]))
    right=$((right + 20)) bottom=$((bottom + 20))
    # The rectangle's top edge is drawn over the card, and the zoom window shows the card.
    local edge_x=$(((card_from[0] + card_to[0]) / 2 - left)) edge_y=$((card_from[1] - top))
    rectangle_and_zoom() {
      [[ $(pixel "$shot" "$edge_x" "$edge_y") != "srgb($card_rgb)" ]] &&
        convert "$shot" -crop "${zoom[2]}x${zoom[3]}+$((zoom[0] - left))+$((zoom[1] - top))" \
          -format %c histogram:info:- | grep -qi "${card_colour#\#}"
    }
    settled_shot "$left" "$top" $((right - left)) $((bottom - top)) "$1" rectangle_and_zoom ||
      fail "the rectangle and the zoom window do not show"
  fi
  # The second click finishes the rectangle; its values stay in the dialog. A right click
  # with no shape in progress ends measurement mode.
  click_at "${card_to[@]}"
  click_at 300 800 3
  wait_for 300 gone ZOOM || fail "measurement mode does not end"
  wait_for 100 shown Pixtape || fail "the main dialog does not come back"
}

# Shoots the window titled $1 into $2 once it is drawn, active as a user sees the
# window they work with.
shoot_window() {
  local window area
  window=$(window_named "$1")
  activate "$window" || fail "the window $1 cannot be activated"
  read -r -a area <<<"$(geometry "$window")"
  settled_shot "${area[@]}" "$2" drawn || fail "the window $1 is not drawn"
}

# Opens Setup from the system menu (Alt+Space, then its key S in both languages).
open_setup() {
  activate "$(window_named Pixtape)" || fail "the main dialog cannot be activated"
  xdotool key alt+space
  wait_for 100 menu_shown || fail "the system menu does not open"
  xdotool key s
  wait_for 100 shown "$1" || fail "no Setup dialog"
}

# ---------------------------------------------------------------------------

state=$work/display.env
cleanup() {
  if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  bash "$display_sh" stop "$state"
}
trap cleanup EXIT

write_openbox_config "$work/xdg"
# Wine's own fonts (fonts-wine, which setup.sh installs): without them the dialogs show
# "MS Sans Serif" in a wider stand-in and the caption buttons, which are Marlett glyphs,
# as letters.
XDG_CONFIG_HOME=$work/xdg bash "$display_sh" start "$state" "$work/prefix" --wine-fonts
# shellcheck disable=SC1090
source "$state"
export DISPLAY WINEPREFIX WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
read -r -a screen <<<"$(xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2 }')"

# Wine draws the frames and captions itself, as Windows does, rather than openbox.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
  >/dev/null 2>&1 </dev/null
# A caret that does not blink, so that a dialog with a focused field comes to rest.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f \
  >/dev/null 2>&1 </dev/null

desk=$work/desk.png
make_desk "$desk"
# display sets the picture as the root window's background and ends (with status 1).
display -window root "$desk" >/dev/null 2>&1 || true
desk_shown() {
  shoot "${card_from[@]}" 1 1 "$work/probe.png"
  [[ $(pixel "$work/probe.png" 0 0) == "srgb($card_rgb)" ]]
}
wait_for 50 desk_shown || fail "the desk picture does not show"

rm -rf "$work/program"
mkdir -p "$work/program"
cp "$exe" "$work/program/"
write_ini "$work/program/Pxtape.ini"
: >"$work/program.log"

log "English"
start_program C.UTF-8
measure_card "$docs/measuring.png"
shoot_window Pixtape "$docs/main-en.png"
open_setup Setup
# Into the Width field: the help beside the fields tells what it means.
xdotool key Tab Tab
shoot_window Setup "$docs/setup.png"
xdotool key Escape
wait_for 100 gone Setup || fail "Setup does not close"
close_program

log "Japanese"
start_program ja_JP.UTF-8
measure_card
shoot_window Pixtape "$docs/main-ja.png"
close_program

for picture in main-en main-ja measuring setup; do
  echo "$docs/$picture.png"
done
