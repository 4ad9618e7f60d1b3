# Sourced by the scripts that run Windows programs: a virtual X display and a
# Wine prefix whose ANSI code page is 936, both torn down on exit.

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
# The locale sets the ANSI code page of Wine programs: zh_CN.UTF-8 gives 936.
# A script that sources this file may choose another before creating a prefix.
export LC_ALL=zh_CN.UTF-8

wine_session_cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "${wine_session_xvfb_pid:-}" ]; then kill "$wine_session_xvfb_pid" 2>/dev/null || true; fi
  if [ -n "${wine_session_prefix_root:-}" ]; then rm -rf "$wine_session_prefix_root"; fi
}

# Ends every Wine process of the current prefix and waits until they are gone.
end_wine_session() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# Starts Xvfb on a free display and exports DISPLAY.
start_virtual_display() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  wine_session_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$wine_session_xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

# Creates a throwaway prefix and exports WINEPREFIX. Windows are drawn inside a
# virtual desktop, so they get frames and title bars without a window manager.
create_throwaway_prefix() {
  wine_session_prefix_root=$(mktemp -d)
  export WINEPREFIX="$wine_session_prefix_root/prefix"
  prepare_prefix
}

prepare_prefix() {
  run_quietly_or_explain "Preparing the Wine prefix $WINEPREFIX" initialise_prefix
}

initialise_prefix() {
  wineboot -i &&
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f &&
    wineserver -w
}

# A Western Windows draws Chinese in its dialog font through font linking to
# the Chinese fonts it ships; a prefix under another locale gets the same link
# to the Chinese font installed here.
link_chinese_font() {
  run_quietly_or_explain "Linking the Chinese font in $WINEPREFIX" add_font_link
}

add_font_link() {
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
    /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f &&
    wineserver -w
}

# Wine's set-up chatter hides the tests' own output, so it is kept out of sight
# unless a step fails. A failed step is shown and tried once more on a fresh
# session of the prefix: setting a prefix up is not what the tests test.
run_quietly_or_explain() {
  local what=$1 log status attempt
  shift
  log=$(mktemp)
  for attempt in 1 2; do
    status=0
    "$@" >"$log" 2>&1 || status=$?
    [ "$status" -eq 0 ] && break
    echo "$what failed (attempt $attempt, exit code $status). What Wine printed:" >&2
    cat "$log" >&2
    end_wine_session
  done
  rm -f "$log"
  return "$status"
}

trap wine_session_cleanup EXIT
