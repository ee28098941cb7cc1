#!/bin/bash
# End to end on a real X server: type into the editor, undo with Ctrl+Z, redo
# with Ctrl+Shift+Z, empty the editor with Ctrl+N, get the formula back with
# Ctrl+Z, and save through the real save dialog: the bytes written are those
# of the formula before New. Exits 77 (skipped) when there is no Xvfb or
# xdotool.
# Usage: undo_then_save.sh PATH/TO/zorvane
set -u
APP_BINARY=$(realpath "$1")

E2E_TOOLS=(xvfb-run xdotool)
source "$(dirname "$0")/common.sh"

cd "$WORK" || exit 1
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$WORK/config" # the recent-files list stays in here
"$APP_BINARY" 2>"$WORK/app.log" &
APP=$!

WID=$(timeout 20 xdotool search --sync --name '^Zorvane Formula$' | head -1)
[ -n "$WID" ] || fail "no window titled Zorvane Formula"
xdotool windowfocus --sync "$WID"
sleep 0.5
# The caret stands after the sample formula a&b=b&a.
xdotool type --delay 40 '|c'
sleep 0.2
xdotool key ctrl+z          # a&b=b&a
sleep 0.2
xdotool key ctrl+shift+z    # a&b=b&a|c
sleep 0.2
xdotool key ctrl+n          # empty
sleep 0.2
xdotool key ctrl+z          # a&b=b&a|c again
sleep 0.2
save_as "$WORK/out.zvf"
expect_bytes "$WORK/out.zvf" 'a&b=b&a|c\r\n'
echo "PASS: typed, undone, redone, New undone, saved: the bytes of the formula before New"
