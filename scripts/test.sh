#!/usr/bin/env bash
# Installs what is missing, builds everything (native, and Windows through mingw-w64
# into build/win) and runs every test: unit tests natively, end-to-end tests under Wine
# on a private X display. Exits with ctest's status; its summary is the last output.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build

bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"

# The end-to-end tests share one display and take turns (RESOURCE_LOCK); the unit
# tests run beside them.
jobs=$(nproc 2>/dev/null || echo 2)
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" </dev/null || status=$?
exit "$status"
