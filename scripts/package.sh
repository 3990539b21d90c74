#!/usr/bin/env bash
# Builds the release package build/package/Pixtape-<version>-win64.zip, which holds
# Pxtape.exe and README.txt (cmake/Package.cmake), from the Windows build in build/win,
# and prints its path. The version is the project's, in CMakeLists.txt.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
out=$build/package

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pixtape_win

rm -rf "$out"
cpack --config "$build/win/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
zip=("$out"/Pixtape-*-win64.zip)
if [[ ! -f ${zip[0]} ]]; then
  echo "package: cpack made no zip in $out" >&2
  exit 1
fi
echo "${zip[0]}"
