#!/usr/bin/env bash
# Usage: wine-in-locale.sh LOCALE PROGRAM [ARGUMENT...]
# Runs a Windows program under Wine in a throwaway prefix of its own whose ANSI
# code page follows LOCALE (C.UTF-8 gives 1252), on the caller's display or a
# virtual one, and passes on the program's exit code. The prefix and its Wine
# processes are gone afterwards.
set -euo pipefail

locale=$1
shift
# shellcheck source=wine-session.sh
source "$(dirname "$0")/wine-session.sh"
export LC_ALL=$locale
[ -n "${DISPLAY:-}" ] || start_virtual_display
create_throwaway_prefix
link_chinese_font
wine "$@"
