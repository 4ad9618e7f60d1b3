#!/usr/bin/env bash
# Installs what is missing, builds wexlor.exe and runs it under Wine.
# Without WINEPREFIX it uses a demo prefix of its own holding an Origin-style
# registry entry and install directory. With a display the window opens for
# you; without one, one Apply click is made inside a virtual display and its
# messages, the files before and after, and a picture of the window are shown.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build/windows" --target wexlor wexlor_demo_driver
bin="$build/windows/bin"

# shellcheck source=wine-session.sh
source "$root/scripts/wine-session.sh"

if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$build/demo-prefix"
  if [ ! -f "$WINEPREFIX/.wexlor-demo" ]; then
    echo "Preparing the demo Wine prefix in $WINEPREFIX"
    prepare_prefix
    mkdir -p "$WINEPREFIX/drive_c/Program Files (x86)/Origin"
    printf '[Feature]\r\nCdnOverride=lvlt\r\n' >"$WINEPREFIX/drive_c/Program Files (x86)/Origin/EACore.ini"
    wine reg add 'HKLM\SOFTWARE\Classes\origin\shell\open\command' /ve \
      /d '"C:\Program Files (x86)\Origin\Origin.exe" "%1"' /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.wexlor-demo"
  fi
fi

# The EACore.ini that Wexlor edits, as a Unix path, found the way Wexlor finds it.
eacore_ini() {
  local command directory
  command=$(wine reg query 'HKLM\SOFTWARE\Classes\origin\shell\open\command' /ve 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p')
  directory=${command//Origin.exe\" \"%1\"/}
  directory=${directory//\"/}
  [ -n "$directory" ] && winepath -u "${directory}EACore.ini" 2>/dev/null
}

show_file() {
  echo "---- $1 ($2)"
  if [ -f "$1" ]; then tr -d '\r' <"$1"; else echo "(no such file)"; fi
  echo "----"
}

ini=$(eacore_ini || true)
display_socket="/tmp/.X11-unix/X${DISPLAY#*:}"
if [ -n "${DISPLAY:-}" ] && [ -S "${display_socket%%.*}" ]; then
  [ -n "$ini" ] && show_file "$ini" before
  wine "$bin/wexlor.exe"
  [ -n "$ini" ] && show_file "$ini" after
else
  start_virtual_display
  [ -n "$ini" ] && show_file "$ini" before
  wine "$bin/wexlor_demo_driver.exe" "$(winepath -w "$build/wexlor-window.bmp")"
  [ -n "$ini" ] && show_file "$ini" after
  if [ -f "$build/wexlor-window.bmp" ]; then
    convert "$build/wexlor-window.bmp" "$build/wexlor-window.png" && rm -f "$build/wexlor-window.bmp"
    echo "Window picture: $build/wexlor-window.png"
  fi
fi
