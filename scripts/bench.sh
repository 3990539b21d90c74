#!/usr/bin/env bash
# Builds Pixtape and runs the end-to-end benchmark (bench/e2e) under Wine, once on a
# private X display of each size given (default: 1920x1080 and 3840x2160), and prints
# its timings. Not part of scripts/test.sh.
#
#   scripts/bench.sh [--ratios] [--x-resources=yes|no|both] [LAYOUT ...] [-- BENCHMARK-ARGS...]
#                                                                     e.g. -- --moves=5000
#
# A LAYOUT is one monitor, WIDTHxHEIGHT, or several side by side from the primary on the
# left, WIDTHxHEIGHT+WIDTHxHEIGHT... (e.g. 1280x1024+1024x768: display.sh --monitors).
#
# With --ratios it runs Pixtape beside the bare programs of bench/e2e/reference (built with
# it) in interleaved rounds, and prints the ratios of their medians.
#
# --x-resources says whether the display has X resources on its root window, as a desktop
# session that runs xrdb gives it (yes, the default), none (no: Xlib then looks for them in
# files at every font selection, see display.sh), or one display of each (both).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PXTAPE_BUILD:-$root/build}
display_sh=$root/scripts/display.sh
wine=/usr/lib/wine/wine64

sizes=()
mode=()
resources=(yes)
while [[ ${1-} == --* && $1 != -- ]]; do
  case $1 in
    --ratios) mode=(--ratios) ;;
    --x-resources=yes) resources=(yes) ;;
    --x-resources=no) resources=(no) ;;
    --x-resources=both) resources=(yes no) ;;
    *)
      echo "bench: unknown option $1" >&2
      exit 2
      ;;
  esac
  shift
done
while [[ $# -gt 0 && $1 != -- ]]; do
  sizes+=("$1")
  shift
done
[[ ${1-} == -- ]] && shift
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1920x1080 3840x2160)

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pixtape_win

bench=$build/win/bench/e2e/pxtape_bench.exe
exe=$build/win/app/Pxtape.exe
if [[ ! -f $bench || ! -f $exe ]]; then
  echo "bench: $bench or $exe was not built" >&2
  exit 1
fi

work=$build/bench-e2e
mkdir -p "$work"
status=0
for size in "${sizes[@]}"; do
  for with_resources in "${resources[@]}"; do
    state=$work/display-$size.env
    options=()
    if [[ $size == *+* ]]; then
      options=(--monitors "${size//+/,}")
    fi
    if [[ $with_resources == no ]]; then
      options+=(--no-x-resources)
    fi
    echo "display $size, X resources on the root window: $with_resources"
    # One prefix per display size: a prefix stays bound to the display it first ran on.
    PXTAPE_SCREEN=${size}x24 bash "$display_sh" start "$state" "$work/prefix-$size" \
      "${options[@]}"
    bash "$display_sh" run "$state" -- "$wine" "$bench" "--pxtape=$exe" "${mode[@]}" "$@" ||
      status=$?
    bash "$display_sh" stop "$state"
  done
done
exit "$status"
