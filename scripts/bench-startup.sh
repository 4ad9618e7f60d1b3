#!/usr/bin/env bash
# Measures how long the Release wexlor.exe takes under Wine to show its window,
# against the least Win32 program that shows a window of the same size
# (bench/startup/baseline_window.cpp), in interleaved rounds inside a virtual
# display and a throwaway prefix. Prints medians, quartiles and their ratio.
# Installs what it needs and this machine lacks. Not part of scripts/test.sh.
#
#   scripts/bench-startup.sh [ROUNDS]    40 rounds by default
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}/startup
rounds=${1:-40}

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXLOR_BUILD_TESTS=OFF \
  -DWEXLOR_BUILD_STARTUP_BENCHMARK=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build" --target wexlor startup_baseline_window startup_timer

# shellcheck source=wine-session.sh
source "$root/scripts/wine-session.sh"
start_virtual_display
create_throwaway_prefix

echo "== Start-up under Wine: $(wine --version), load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
wine "$build/bin/startup_timer.exe" "$rounds" "$(winepath -w "$build/bin/wexlor.exe")" \
  "$(winepath -w "$build/bin/startup_baseline_window.exe")"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) after the run"
