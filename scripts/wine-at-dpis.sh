#!/usr/bin/env bash
# Usage: wine-at-dpis.sh DPI[,DPI...] PROGRAM [PROGRAM...]
# Runs each Windows program under Wine at each display scaling in turn, in one
# throwaway prefix of its own (code page 936) whose DPI is changed between the
# sessions, on the caller's display or a virtual one. WEXLOR_DPI tells the
# programs which DPI they run at. Every run happens; the exit code is that of
# the first run that failed, or 0. The prefix and its Wine processes are gone
# afterwards.
set -euo pipefail

dpis=$1
shift
# shellcheck source=wine-session.sh
source "$(dirname "$0")/wine-session.sh"
[ -n "${DISPLAY:-}" ] || start_virtual_display
create_throwaway_prefix

set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f && wineserver -w
}

status=0
for dpi in ${dpis//,/ }; do
  # A session reads the DPI when it starts.
  end_wine_session
  run_quietly_or_explain "Setting $dpi DPI in $WINEPREFIX" set_dpi "$dpi"
  for program in "$@"; do
    echo "== $(basename "$program") at $dpi DPI"
    run_status=0
    WEXLOR_DPI=$dpi wine "$program" || run_status=$?
    [ "$status" -ne 0 ] || status=$run_status
  done
done
exit "$status"
