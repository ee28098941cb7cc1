#!/bin/bash
# End to end on a real X server with a window manager: every window of the
# program whole on screens of 1366x768 and 1600x1000 at scale 1, 1.5 and 2,
# its frame and its buttons inside the screen. The X server and openbox start
# once per screen; the checking program (tst_windows_on_screen) runs once per
# scale and opens each window in turn. Exits 77 (skipped) when Xvfb is
# missing; fails when openbox is.
# Usage: windows_on_screen.sh PATH/TO/tst_windows_on_screen
set -u
PROGRAM=$(realpath "$1")

E2E_TOOLS=(xvfb-run)
E2E_SCREENS=(1366x768 1600x1000)
source "$(dirname "$0")/common.sh"

command -v openbox >/dev/null && command -v xprop >/dev/null || fail "openbox or xprop is not installed"
cd "$WORK" || exit 1
export XDG_CONFIG_HOME="$WORK/settings" QT_QPA_PLATFORM=xcb
start_window_manager
# A window that does not fit fails every run; on a busy machine a window now
# and then is checked before the window manager has placed it, so a failed
# run is made once more before it counts.
for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale "$PROGRAM" -maxwarnings 0 >"$WORK/run.log" 2>&1 ||
        QT_SCALE_FACTOR=$scale "$PROGRAM" -maxwarnings 0 >"$WORK/run.log" 2>&1 ||
        fail "on $E2E_SCREEN at scale $scale:"$'\n'"$(grep -E '^(FAIL|   Loc)' "$WORK/run.log")"
    echo "PASS: every window inside $E2E_SCREEN at scale $scale"
done
