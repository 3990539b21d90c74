#!/usr/bin/env bash
# Installs what Pixtape's build and tests need on Debian. Quiet when everything is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make python3 clang-format clang lld
  g++-mingw-w64-x86-64
  # wine64-preloader: without it the program break, which the kernel places anywhere in
  # the gigabyte above the loader at 0x7d000000, may lie on the page Wine maps at
  # 0x7ffe0000, and a Wine process ends at start ("failed to map the shared user data").
  wine64 wine64-preloader
  xvfb xserver-xephyr xauth xdotool openbox x11-utils imagemagick
  strace
  fonts-ipafont-gothic fonts-wine locales
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  chromium
)

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  else
    sudo "$@"
  fi
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ $status != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The Japanese tests run the program under this locale; Wine takes its UI language from it.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  if ! grep -q '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    if grep -q '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      as_root sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    else
      echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    fi
  fi
  as_root locale-gen >/dev/null
fi
