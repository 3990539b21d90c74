#!/usr/bin/env bash
# Builds Pixtape and runs the soak (bench/e2e/leak_soak.cpp) under Wine on a private X
# display: a long session of the real program, with its GDI objects, USER handles and
# private memory at a few points of each case. Not part of scripts/test.sh; it takes
# several minutes, as every request to the Wine server is traced.
#
#   scripts/leak_soak.sh [--pxtape=OTHER-Pxtape.exe] [--cycles-percent=N] [--case=NAME]
#
# The GDI count is Wine's own (its trace+gdi channel, in the program's standard error);
# the USER handles are counted from the Wine server's trace by bench/e2e/soak_report.py.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PXTAPE_BUILD:-$root/build}
display_sh=$root/scripts/display.sh
wine_dir=/usr/lib/wine

exe=$build/win/app/Pxtape.exe
args=()
for argument in "$@"; do
  case $argument in
    --pxtape=*) exe=$(realpath "${argument#--pxtape=}") ;;
    *) args+=("$argument") ;;
  esac
done

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pixtape_win

soak=$build/win/bench/e2e/pxtape_soak.exe
if [[ ! -f $soak || ! -f $exe ]]; then
  echo "leak_soak: $soak or $exe was not built" >&2
  exit 1
fi

work=$build/leak-soak
state=$work/display.env
gdi_trace=$work/gdi.log
server_log=$work/server.log
mkdir -p "$work"
bash "$display_sh" start "$state" "$work/prefix"
# shellcheck disable=SC1090
source "$state"
export WINEPREFIX

server_pid=""
cleanup() {
  "$wine_dir/wineserver" -k >/dev/null 2>&1 || true
  [[ -n $server_pid ]] && wait "$server_pid" 2>/dev/null || true
  bash "$display_sh" stop "$state"
}
trap cleanup EXIT

# The prefix's server again, this time tracing every request; only the lines the
# report reads are kept.
"$wine_dir/wineserver" -k >/dev/null 2>&1 || true
"$wine_dir/wineserver" -w >/dev/null 2>&1 || true
pattern='init_first_thread\(\) =|new_thread\(|alloc_user_handle\(|free_user_handle\(|create_window\(\) =|destroy_window\(|pxtape-soak'
( "$wine_dir/wineserver" -f -p -d1 2>&1 >/dev/null </dev/null |
    grep --line-buffered -E "$pattern" >"$server_log" ) &
server_pid=$!

status=0
# The program's GDI trace goes where the driver's standard error goes.
bash "$display_sh" run "$state" -- bash -c 'exec "$@" 2>"$0"' "$gdi_trace" \
  "$wine_dir/wine64" "$soak" "--pxtape=$exe" "--gdi-trace=$gdi_trace" "${args[@]}" || status=$?

"$wine_dir/wineserver" -k >/dev/null 2>&1 || true
wait "$server_pid" 2>/dev/null || true
server_pid=""
echo
python3 "$root/bench/e2e/soak_report.py" "$server_log" || status=$?
exit "$status"
