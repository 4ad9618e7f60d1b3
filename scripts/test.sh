#!/usr/bin/env bash
# Installs what is missing, builds natively and for Windows, and runs every
# test: the native unit tests under AddressSanitizer and UBSan, a short bounded
# fuzzing run, the package and its reproducibility, the Windows unit tests under
# Wine, and the end-to-end tests of the packaged wexlor.exe under Wine, with
# code page 936, with a Western code page and at 120, 144 and 192 DPI.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"

echo "== Native build and tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWEXLOR_SANITIZE=ON >/dev/null
cmake --build "$build/native"
ctest --test-dir "$build/native" --output-on-failure
"$root/scripts/fuzz.sh"

echo "== Windows build (mingw-w64)"
cmake -S "$root" -B "$build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build/windows"

echo "== Windows sources compiled with clang (compile only; linking would need the GCC toolchain's runtime)"
cmake -S "$root" -B "$build/clang-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXLOR_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/clang-mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build/clang-windows" --target wexlor_window wexlor_host wexlor_app_core wexlor_files wexlor_xml
ninja -C "$build/clang-windows" app/CMakeFiles/wexlor.dir/main.cpp.obj app/CMakeFiles/wexlor.dir/dll_search_path.cpp.obj >/dev/null

echo "== Package and a second build of it elsewhere"
"$root/scripts/package.sh"
"$root/scripts/check-package.sh"

echo "== Windows unit tests and end-to-end tests under Wine"
# shellcheck source=wine-session.sh
source "$root/scripts/wine-session.sh"
start_virtual_display
create_throwaway_prefix
rm -f "$build"/windows/wexlor-window*.bmp "$build"/windows/wexlor-window*.png
# What ships is what is tested: the end-to-end tests drive the wexlor.exe
# taken out of the package.
rm -rf "$build/shipped"
unzip -q "$build"/dist/wexlor-*-win64.zip -d "$build/shipped"
WEXLOR_EXE=$(winepath -w "$build/shipped/wexlor.exe")
export WEXLOR_EXE
echo "End-to-end tests drive $WEXLOR_EXE"
# A real full disk for the host tests: a small tmpfs mapped to drive T:.
# Only root may mount one; without it the test says it was skipped.
if [ "$(id -u)" -eq 0 ]; then
  full_disk=$(mktemp -d)
  if mount -t tmpfs -o size=1m wexlor-full-disk "$full_disk"; then
    ln -s "$full_disk" "$WINEPREFIX/dosdevices/t:"
    export WEXLOR_FULL_DISK_DRIVE='T:'
    trap 'end_wine_session; umount "$full_disk" && rmdir "$full_disk"; wine_session_cleanup' EXIT
  else
    echo "No full disk for the host tests: a tmpfs cannot be mounted here"
    rmdir "$full_disk"
  fi
fi
own_prefix_tests="^(e2e_other_code_page_tests|dpi_tests)\$"
ctest --test-dir "$build/windows" --output-on-failure --timeout 600 -E "$own_prefix_tests"
# The suite for a code page other than 936 and the suites at other display
# scalings make prefixes of their own (scripts/wine-in-locale.sh,
# scripts/wine-at-dpis.sh); the code page 936 session ends first, so that no
# two sessions share the display.
end_wine_session
ctest --test-dir "$build/windows" --output-on-failure --timeout 600 -R "$own_prefix_tests"
for picture in "$build"/windows/wexlor-window*.bmp; do
  [ -f "$picture" ] || continue
  convert "$picture" "${picture%.bmp}.png" && rm -f "$picture"
  echo "Window picture: ${picture%.bmp}.png"
done
