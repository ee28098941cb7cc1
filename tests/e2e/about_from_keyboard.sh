#!/bin/bash
# End to end on a real X server with a window manager: About opened from the
# menu bar by keyboard (Alt+F, Right three times to About, Return) and closed
# with Return gives the keys back to the editor, as it does when opened with
# the mouse: letters typed next go into the formula, not to the menu bar as
# its access keys. Exits 77 (skipped) when Xvfb, xdotool or openbox is missing.
# Usage: about_from_keyboard.sh PATH/TO/zorvane
set -u
APP_BINARY=$(realpath "$1")

E2E_TOOLS=(xvfb-run xdotool openbox xprop)
source "$(dirname "$0")/common.sh"

cd "$WORK" || exit 1
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$WORK/config"
start_window_manager
"$APP_BINARY" 2>"$WORK/app.log" &
APP=$!

WID=$(visible_window "$MAIN_WINDOW" 200)
[ -n "$WID" ] || fail "no main window"
xdotool windowactivate --sync "$WID"
sleep 0.5
xdotool key --delay 100 alt+f Right Right Right Return
BOX=$(visible_window '^Information$' 100)
[ -n "$BOX" ] || fail "About did not open"
xdotool key Return
window_gone '^Information$' 50
sleep 0.5
# The caret stands after the sample formula a&b=b&a; c is Syntax Check's
# access key in the Calculate menu, which a opens.
xdotool type --delay 60 'a&b|c'
sleep 0.3
[ -z "$(xdotool search --onlyvisible --name '^Information$' 2>/dev/null)" ] || fail "the letters ran a command"
save_as "$WORK/out.zvf"
expect_bytes "$WORK/out.zvf" 'a&b=b&aa&b|c\r\n'
echo "PASS: after About by keyboard the letters went into the formula"
