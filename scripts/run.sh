#!/usr/bin/env bash
# Installs what is missing, builds wexlor.exe and runs it under Wine.
# Without WINEPREFIX it uses a demo prefix of its own holding an Origin-style
# registry entry and install directory. With a display the window opens for
# you; without one, one Apply click is made inside a virtual display and its
# messages, local.xml and EACore.ini before and after, and a picture of the
# window are shown.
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

display="${DISPLAY:-}"
if [ -n "$display" ] && { [ "${display%%:*}" != "" ] || [ -S "/tmp/.X11-unix/X$(echo "${display#*:}" | cut -d. -f1)" ]; }; then
  headless=false
else
  headless=true
  start_virtual_display
fi

if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$build/demo-prefix"
  # Wine's desktop stays on the display it started with; start afresh on ours.
  wineserver -k >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/.wexlor-demo" ]; then
    echo "Preparing the demo Wine prefix in $WINEPREFIX"
    prepare_prefix
    wine reg add 'HKLM\SOFTWARE\Classes\origin\shell\open\command' /ve \
      /d '"C:\Program Files (x86)\Origin\Origin.exe" "%1"' /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.wexlor-demo"
  fi
  # Every demo starts from the same files, so the change is always visible.
  mkdir -p "$WINEPREFIX/drive_c/Program Files (x86)/Origin" "$WINEPREFIX/drive_c/ProgramData/Origin"
  printf '[Feature]\r\nCdnOverride=lvlt\r\n' >"$WINEPREFIX/drive_c/Program Files (x86)/Origin/EACore.ini"
  cp "$root/scripts/demo-local.xml" "$WINEPREFIX/drive_c/ProgramData/Origin/local.xml"
fi

# The local.xml that Wexlor edits, as a Unix path.
local_xml() {
  winepath -u 'C:\ProgramData\Origin\local.xml' 2>/dev/null
}

# The EACore.ini that Wexlor edits, as a Unix path, found the way Wexlor finds it.
eacore_ini() {
  local command directory
  command=$(wine reg query 'HKLM\SOFTWARE\Classes\origin\shell\open\command' /ve 2>/dev/null |
    tr -d '\r' | LC_ALL=C sed -n 's/^.*REG_[A-Z_]* *//p')
  directory=${command//Origin.exe\" \"%1\"/}
  directory=${directory//\"/}
  [ -n "$directory" ] && winepath -u "${directory}EACore.ini" 2>/dev/null
}

# Prints a file for the terminal: GB2312 text is shown as UTF-8.
show_file() {
  echo "---- $1 ($2)"
  if [ ! -f "$1" ]; then
    echo "(no such file)"
  elif grep -q 'encoding="gb2312"' "$1"; then
    iconv -f GBK -t UTF-8 "$1" | tr -d '\r'
    echo
  else
    tr -d '\r' <"$1"
  fi
  echo "----"
}

show_files() {
  [ -n "$xml" ] && show_file "$xml" "$1"
  [ -n "$ini" ] && show_file "$ini" "$1"
  return 0
}

xml=$(local_xml || true)
ini=$(eacore_ini || true)
if [ "$headless" = false ]; then
  show_files before
  wine "$bin/wexlor.exe"
  show_files after
else
  show_files before
  wine "$bin/wexlor_demo_driver.exe" "$(winepath -w "$build/wexlor-window.bmp")"
  show_files after
  if [ -f "$build/wexlor-window.bmp" ]; then
    convert "$build/wexlor-window.bmp" "$build/wexlor-window.png" && rm -f "$build/wexlor-window.bmp"
    echo "Window picture: $build/wexlor-window.png"
  fi
fi
