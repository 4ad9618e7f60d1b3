#!/usr/bin/env bash
# Installs with apt-get whatever the build, the tests or the demo need and this
# machine lacks, and generates the zh_CN.UTF-8 locale that gives Wine code page 936.
set -euo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/install-packages.sh" \
  cmake ninja-build g++ pkg-config \
  googletest libgtest-dev libpugixml-dev \
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
  wine wine64 xvfb xauth locales fonts-wqy-microhei imagemagick zip unzip git \
  clang libclang-rt-14-dev

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  echo "Generating the zh_CN.UTF-8 locale"
  as_root sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
