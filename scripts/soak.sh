#!/usr/bin/env bash
# Runs the end-to-end tests again and again while every CPU is kept busy, to show that
# they pass on a loaded machine and not only on a quiet one.
#
#   soak.sh [--rounds N] [--cores N] [--no-load]
#
#   --rounds N   how many times to run the whole end-to-end set (default 5)
#   --cores N    run the tests and the load on the first N CPUs only (taskset)
#   --no-load    start no busy loops (to compare with a quiet machine)
#
# It builds first (as scripts/test.sh does), prints each round's result, then the rounds
# and failures per suite, and exits non-zero when any suite failed. Each round's ctest
# output is kept in build/soak/round-N.log. The busy loops are stopped however it ends.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
logs=$build/soak

rounds=5
cores=""
load=1

usage() {
  sed -n '5,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while (($#)); do
  case $1 in
    --rounds) rounds=${2:?--rounds needs a number}; shift 2 ;;
    --cores) cores=${2:?--cores needs a number}; shift 2 ;;
    --no-load) load=0; shift ;;
    -h | --help) usage ;;
    *) echo "soak: unknown argument $1" >&2; usage ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "soak: --rounds must be a positive number" >&2; exit 2; }
[[ -z $cores || $cores =~ ^[1-9][0-9]*$ ]] || { echo "soak: --cores must be a positive number" >&2; exit 2; }

# The CPUs this script may use, as a list for taskset: all of them, or the first N.
allowed=$(taskset -c -p $$ | sed 's/.*: //')
cpus=()
for range in ${allowed//,/ }; do
  if [[ $range == *-* ]]; then
    for ((cpu = ${range%-*}; cpu <= ${range#*-}; cpu++)); do cpus+=("$cpu"); done
  else
    cpus+=("$range")
  fi
done
if [[ -n $cores ]]; then
  if ((cores > ${#cpus[@]})); then
    echo "soak: only ${#cpus[@]} CPUs available, not $cores" >&2
    exit 2
  fi
  cpus=("${cpus[@]:0:cores}")
fi
cpu_list=$(IFS=,; echo "${cpus[*]}")

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build"
mkdir -p "$logs"

# One busy loop per CPU, on the CPUs the tests run on. Each also ends by itself once
# this script is gone, should it be killed before its trap can run.
busy=()
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
if ((load)); then
  for cpu in "${cpus[@]}"; do
    taskset -c "$cpu" bash -c "while kill -0 $$ 2>/dev/null; do :; done" </dev/null >/dev/null 2>&1 &
    busy+=($!)
  done
fi

echo "soak: $rounds rounds on CPUs $cpu_list, $( ((load)) && echo "${#busy[@]} busy loops" || echo "no load")"

declare -A failures=()
suites=$(ctest --test-dir "$build" -N -L e2e | sed -n 's/^ *Test *#[0-9]*: \(e2e\.[A-Za-z0-9_]*\)$/\1/p' |
         grep -v '^e2e\.display\.')
failed_rounds=0
for ((round = 1; round <= rounds; round++)); do
  log=$logs/round-$round.log
  start=$SECONDS
  status=0
  taskset -c "$cpu_list" ctest --test-dir "$build" -L e2e --output-on-failure </dev/null \
    >"$log" 2>&1 || status=$?
  # ctest lists each failed entry as "  12 - e2e.Name (Failed)" at the end.
  failed=$(sed -En 's/^[[:space:]]*[0-9]+ - (e2e\.[A-Za-z0-9_.]+) .*/\1/p' "$log" | sort -u | tr '\n' ' ')
  if ((status != 0)) && [[ -z $failed ]]; then failed="ctest-status-$status "; fi
  for suite in $failed; do failures[$suite]=$((${failures[$suite]:-0} + 1)); done
  if ((status == 0)); then
    echo "round $round/$rounds: passed ($((SECONDS - start)) s)"
  else
    ((failed_rounds += 1))
    echo "round $round/$rounds: FAILED ${failed}($((SECONDS - start)) s, $log)"
  fi
done

stop_load
echo
echo "soak: $rounds rounds, $failed_rounds with failures"
for suite in $suites; do
  printf '  %-28s %d/%d failed\n' "$suite" "${failures[$suite]:-0}" "$rounds"
done
for suite in "${!failures[@]}"; do
  if ! grep -qx "$suite" <<<"$suites"; then
    printf '  %-28s %d/%d failed\n' "$suite" "${failures[$suite]}" "$rounds"
  fi
done
((failed_rounds == 0))
