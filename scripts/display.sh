#!/usr/bin/env bash
# A private X display with a window manager and a Wine prefix of its own, for running
# Pixtape where no one is looking (the end-to-end tests, scripts/run.sh without $DISPLAY).
#
#   display.sh start STATE PREFIX [OPTION...]
#                                   start Xvfb + openbox, prepare PREFIX, start its wineserver
#   display.sh prefix PREFIX [OPTION...]
#                                   only prepare PREFIX, on the current $DISPLAY
#   display.sh run STATE -- CMD...  run CMD with DISPLAY and WINEPREFIX of that display
#   display.sh stop STATE           stop everything start started (safe to call twice)
#
# Options:
#   --monitors WxH,WxH...  several monitors side by side, the first (leftmost) primary, their
#                          tops aligned: an Xephyr with Xinerama inside an Xvfb that holds
#                          it, and the prefix told to take its monitors from Xinerama
#   --logpixels N          the prefix's display scale in dots per inch (96 is 100 %)
#   --primary N            with --monitors: the Nth monitor from the left (from 1) is the
#                          primary, at (0, 0); those left of it lie at negative coordinates
#   --wine-fonts           the prefix gets Wine's own fonts (Debian's fonts-wine: Tahoma and
#                          MS Sans Serif with Windows' metrics) in its Fonts folder; without
#                          it the dialogs show stand-ins of the system's fonts
#   --no-x-resources       (start only) no X resources on the root window, as on a desktop
#                          whose session runs no xrdb (see set_resources)
#
# STATE is a file of shell assignments (DISPLAY, WINEPREFIX, pids) written by start.
# The first display number tried is $PXTAPE_FIRST_DISPLAY (default 90), the screen
# $PXTAPE_SCREEN (default 1280x1024x24) when there is one monitor. A prefix keeps the
# options it was prepared with; other options make it anew.
set -euo pipefail

readonly wine_dir=/usr/lib/wine
# Where fonts-wine puts them. Debian's Wine reads no font from there by itself: a prefix
# sees only what its own Fonts folder holds.
readonly wine_fonts_dir=/usr/share/wine/fonts
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly script_dir
readonly first_display=${PXTAPE_FIRST_DISPLAY:-90}
readonly screen_size=${PXTAPE_SCREEN:-1280x1024x24}

# Wine keeps per-user state under $HOME; a bare CI environment may not set it.
if [[ -z ${HOME-} ]]; then
  HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
  export HOME
fi
# PXTAPE_WINEDEBUG names Wine debug channels to trace (e.g. +event,+cursor); none by default
# but, for the command of `run`, Wine's error messages.
export WINEDEBUG=${PXTAPE_WINEDEBUG:--all}
# Mono and Gecko installers would otherwise pop up while the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

log() { echo "display: $*" >&2; }

# Polls "$@" until it succeeds; gives up after $1 tenths of a second.
wait_until() {
  local tenths=$1
  shift
  local i
  for ((i = 0; i < tenths; i++)); do
    if "$@" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A process that has ended but not been reaped yet still answers kill -0: here the init
# of a container may reap an orphan only seconds later.
is_running() {
  kill -0 "$1" 2>/dev/null || return 1
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  [[ ${stat##*) } != Z* ]]
}
has_ended() { ! is_running "$1"; }


# Openbox's desktop is the whole X screen: on several monitors, every one of them.
desktop_is_screen() {
  local screen desktop
  screen=$(xdpyinfo -display "$1" | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1, \2/p')
  desktop=$(xprop -display "$1" -root _NET_DESKTOP_GEOMETRY | sed -n 's/.* = //p')
  [[ -n $screen && $screen == "$desktop" ]]
}

window_manager_ready() {
  xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# Starts the X server "$@" (its display number left out) on the first free display number
# and waits until it takes connections; sets server_pid and server_display.
start_x_server() {
  local number ready
  server_pid="" server_display=""
  ready=$(mktemp)
  for ((number = first_display; number < first_display + 100; number++)); do
    if [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; then
      continue
    fi
    # Another server may take the number between the test and the start, and answer
    # there before ours gives up: ours says itself when it is ready (-displayfd writes
    # its number to the file once it takes connections).
    : >"$ready"
    "$1" ":$number" -displayfd 3 "${@:2}" 3>"$ready" >/dev/null 2>&1 </dev/null &
    server_pid=$!
    local tenth
    for ((tenth = 0; tenth < 100; tenth++)); do
      if [[ -s $ready ]]; then
        rm -f "$ready"
        server_display=":$number"
        return 0
      fi
      # Ended: the number was taken.
      is_running "$server_pid" || break
      sleep 0.1
    done
    if is_running "$server_pid"; then
      kill "$server_pid" 2>/dev/null || true
      wait "$server_pid" 2>/dev/null || true
    fi
    server_pid=""
  done
  rm -f "$ready"
  log "no free display number from :$first_display for $1"
  return 1
}

start_xvfb() {
  start_x_server Xvfb -screen 0 "$1" -nolisten tcp -noreset
  xvfb_pid=$server_pid
  display=$server_display
}

# Xvfb's own +xinerama puts every screen at (0, 0), where Wine sees one monitor. Xephyr
# shows each of its screens as a window of its host display at the place given, and its
# Xinerama reports them there: the host is an Xvfb just large enough for all of them.
start_monitors() {
  local sizes=() size width height left=0 top=0 tallest=0 screens=()
  IFS=, read -r -a sizes <<<"$1"
  for size in "${sizes[@]}"; do
    if [[ ! $size =~ ^([0-9]+)x([0-9]+)$ ]]; then
      log "a monitor is WIDTHxHEIGHT, not $size"
      return 1
    fi
    width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
    screens+=(-screen "${width}x${height}+${left}+${top}")
    left=$((left + width))
    if ((height > tallest)); then
      tallest=$height
    fi
  done
  start_xvfb "${left}x${tallest}x24"
  host_display=$display
  # No grab of the host's keyboard and pointer: nothing looks at the host, and a grab
  # would hold input that xdotool gives Xephyr's own display.
  DISPLAY=$host_display start_x_server Xephyr +xinerama "${screens[@]}" -no-host-grab \
    -nolisten tcp -noreset
  xephyr_pid=$server_pid
  display=$server_display
}

# Openbox fits a full-screen window to one monitor: on several monitors it runs with
# Xinerama hidden from it (scripts/one_screen_wm.cpp), built into $1 once.
start_openbox() {
  local preload=""
  if [[ -n $monitors ]]; then
    preload=$1/one_screen_wm.so
    local source=$script_dir/one_screen_wm.cpp
    if [[ ! -f $preload || $source -nt $preload ]]; then
      g++ -shared -fPIC -O2 -o "$preload.new" "$source"
      mv -f "$preload.new" "$preload"
    fi
  fi
  DISPLAY=$display LD_PRELOAD=$preload openbox --sm-disable >/dev/null 2>&1 </dev/null &
  openbox_pid=$!
  wait_until 100 window_manager_ready "$display" || {
    log "openbox did not come up on $display"
    return 1
  }
  wait_until 50 desktop_is_screen "$display" || {
    log "openbox's desktop on $display is not the whole X screen"
    return 1
  }
}

# A desktop session puts the user's X resources on the root window (xrdb). Without any,
# Xlib looks for them in files again at every XGetDefault, and Wine's X11 driver asks it
# at every selection of a font of default quality into a device context (an edit control
# changing its text does that): under Xvfb a third of a mouse move of the overlay went to
# opening ~/.Xdefaults-HOST. One resource that nothing reads gives Xlib its database.
set_resources() {
  xprop -display "$display" -root -f RESOURCE_MANAGER 8s \
    -set RESOURCE_MANAGER "pixtape.display: private"
}

# The prefix's options, as its ready mark keeps them.
prefix_options() {
  printf 'monitors=%s logpixels=%s wine_fonts=%s%s\n' "$monitors" "$logpixels" "$wine_fonts" \
    "${primary:+ primary=$primary}"
}

prepare_prefix() {
  local prefix=$1
  export WINEPREFIX=$prefix
  if [[ ! -f $prefix/.pixtape-ready || $(<"$prefix/.pixtape-ready") != "$(prefix_options)" ]]
  then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    log "creating the Wine prefix $prefix"
    # reg.exe reads its arguments in the locale's character set: the font name is UTF-8.
    local LC_ALL=C.UTF-8
    export LC_ALL
    "$wine_dir/wine64" wineboot -i >/dev/null 2>&1 </dev/null
    # The Japanese dialogs name this font; without a replacement their text shows as boxes.
    "$wine_dir/wine64" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f >/dev/null 2>&1 </dev/null
    # A crashing program must fail its test, not wait for someone to close a dialog.
    "$wine_dir/wine64" reg add 'HKCU\Software\Wine\WineDbg' \
      /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
    if [[ -n $monitors ]]; then
      # With XRandR Wine sees Xephyr's screens as one monitor; from Xinerama, one each.
      "$wine_dir/wine64" reg add 'HKCU\Software\Wine\X11 Driver' \
        /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
    fi
    if [[ -n $primary ]]; then
      # Wine's X11 driver counts Xinerama's screens from 0, which Xephyr numbers from
      # the left, and puts the primary one at (0, 0).
      "$wine_dir/wine64" reg add 'HKCU\Software\Wine\X11 Driver' \
        /v PrimaryMonitor /t REG_SZ /d "$((primary - 1))" /f >/dev/null 2>&1 </dev/null
    fi
    if [[ -n $logpixels ]]; then
      # Taken by every process started after it: 144 is a scale of 150 %.
      "$wine_dir/wine64" reg add 'HKCU\Control Panel\Desktop' \
        /v LogPixels /t REG_DWORD /d "$logpixels" /f >/dev/null 2>&1 </dev/null
    fi
    if [[ -n $wine_fonts ]]; then
      if [[ ! -f $wine_fonts_dir/tahoma.ttf ]]; then
        log "no Wine fonts in $wine_fonts_dir (Debian's fonts-wine; scripts/setup.sh installs it)"
        return 1
      fi
      cp "$wine_fonts_dir"/* "$prefix/drive_c/windows/Fonts/"
    fi
    "$wine_dir/wineserver" -w
    prefix_options >"$prefix/.pixtape-ready"
  fi
}

write_state() {
  local state=$1
  {
    printf 'DISPLAY=%q\n' "$display"
    printf 'WINEPREFIX=%q\n' "$WINEPREFIX"
    printf 'XVFB_PID=%q\n' "$xvfb_pid"
    printf 'OPENBOX_PID=%q\n' "$openbox_pid"
    printf 'XEPHYR_PID=%q\n' "$xephyr_pid"
  } >"$state"
}

cmd_start() {
  local state=$1 prefix=$2
  mkdir -p "$(dirname "$state")"
  if [[ -f $state ]]; then
    cmd_stop "$state"
  fi
  xvfb_pid="" openbox_pid="" xephyr_pid="" display=""
  # Whatever happens below, leave nothing running that the state file does not name.
  # The trap runs after this function has gone, with its locals: it takes the name now.
  # shellcheck disable=SC2064
  trap "write_state $(printf %q "$state") 2>/dev/null || true" EXIT
  export WINEPREFIX=$prefix
  if [[ -n $monitors ]]; then
    start_monitors "$monitors"
  else
    start_xvfb "$screen_size"
  fi
  # Named at once too, in case the trap never runs (a SIGKILL at a timeout).
  write_state "$state"
  if [[ -z $no_x_resources ]]; then
    set_resources
  fi
  export DISPLAY=$display
  # The prefix first, the window manager after it: a new prefix's first programs run
  # before it is told to take its monitors from Xinerama, and through XRandR they set
  # the X screen of several monitors to the first one's size for a while; openbox,
  # running then, would keep that size as the screen's for good.
  prepare_prefix "$prefix"
  start_openbox "$(dirname "$state")"
  write_state "$state"
  # A persistent server keeps the prefix warm between the tests instead of starting
  # again for every program.
  "$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null
  write_state "$state"
  trap - EXIT
  log "ready on $display"
}

cmd_run() {
  local state=$1
  shift
  [[ ${1-} == -- ]] && shift
  if [[ ! -f $state ]]; then
    log "no display state in $state (did the start step run?)"
    return 1
  fi
  # shellcheck disable=SC1090
  source "$state"
  export DISPLAY WINEPREFIX
  # Wine's own error messages stay on for the command: ctest shows them with a failing
  # test's output (a test that passed shows nothing), where they may say why a program
  # ended. PXTAPE_WINEDEBUG replaces them.
  export WINEDEBUG=${PXTAPE_WINEDEBUG:-fixme-all}
  # The first Wine program after a quiet spell starts the prefix's services, which
  # inherit its output and outlive it: given our caller's pipe, they would keep it open
  # and ctest would wait for them. So the command writes to a file, shown as it grows.
  local output status=0
  output=$(mktemp "$(dirname "$state")/run.XXXXXX.log")
  "$@" >"$output" 2>&1 </dev/null &
  local pid=$!
  tail -n +1 -f --pid="$pid" "$output" &
  local tail_pid=$!
  wait "$pid" || status=$?
  wait "$tail_pid" || true
  rm -f "$output"
  return "$status"
}

stop_pid() {
  local pid=$1
  [[ -n $pid ]] || return 0
  is_running "$pid" || return 0
  kill "$pid" 2>/dev/null || true
  wait_until 50 has_ended "$pid" || kill -9 "$pid" 2>/dev/null || true
}

cmd_stop() {
  local state=$1
  [[ -f $state ]] || return 0
  local DISPLAY="" WINEPREFIX="" XVFB_PID="" OPENBOX_PID="" XEPHYR_PID=""
  # shellcheck disable=SC1090
  source "$state"
  if [[ -n $WINEPREFIX && -d $WINEPREFIX ]]; then
    WINEPREFIX=$WINEPREFIX "$wine_dir/wineserver" -k >/dev/null 2>&1 || true
    WINEPREFIX=$WINEPREFIX "$wine_dir/wineserver" -w >/dev/null 2>&1 || true
  fi
  stop_pid "$OPENBOX_PID"
  stop_pid "$XEPHYR_PID"
  stop_pid "$XVFB_PID"
  rm -f "$state"
}

monitors="" logpixels="" primary="" wine_fonts="" no_x_resources=""
# Reads the options after the positional arguments of start and prefix.
read_options() {
  while [[ $# -gt 0 ]]; do
    case $1 in
      --monitors) monitors=${2:?--monitors WxH,WxH...} && shift 2 ;;
      --logpixels) logpixels=${2:?--logpixels N} && shift 2 ;;
      --primary) primary=${2:?--primary N} && shift 2 ;;
      --wine-fonts) wine_fonts=yes && shift ;;
      --no-x-resources) no_x_resources=yes && shift ;;
      *)
        log "unknown option $1"
        exit 2
        ;;
    esac
  done
}

case ${1-} in
  start)
    read_options "${@:4}"
    cmd_start "${2:?state file}" "${3:?wine prefix}"
    ;;
  prefix)
    read_options "${@:3}"
    prepare_prefix "${2:?wine prefix}"
    ;;
  run) cmd_run "${2:?state file}" "${@:3}" ;;
  stop) cmd_stop "${2:?state file}" ;;
  *)
    echo "usage: $0 start STATE PREFIX [OPTION...] | prefix PREFIX [OPTION...] |" \
      "run STATE -- CMD... | stop STATE" >&2
    exit 2
    ;;
esac
