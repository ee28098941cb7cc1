#!/bin/bash
# End to end on a real X server: type into the editor, undo with Ctrl+Z, redo
# with Ctrl+Shift+Z, empty the editor with Ctrl+N (answering the question
# whether to save the changes with Save, through the real dialog), get the
# formula back with Ctrl+Z, and save it again: both files hold the formula
# before New. Exits 77 (skipped) when there is no Xvfb or xdotool.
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

WID=$(timeout 20 xdotool search --sync --name "$MAIN_WINDOW" | head -1)
[ -n "$WID" ] || fail "no main window"
xdotool windowfocus --sync "$WID"
sleep 0.5
# The caret stands after the sample formula a&b=b&a.
xdotool type --delay 40 '|c'
sleep 0.2
xdotool key ctrl+z          # a&b=b&a
sleep 0.2
xdotool key ctrl+shift+z    # a&b=b&a|c
sleep 0.2
xdotool key ctrl+n          # asks first
answer_save_question "$WORK/first.zvf"
expect_bytes "$WORK/first.zvf" 'a&b=b&a|c\r\n'
[ -n "$(visible_window '^Untitled\.zvf .+ Zorvane Formula$' 50)" ] || fail "New did not go on"
xdotool windowfocus --sync "$WID" # no window manager gives it back after the dialogs
sleep 0.3
xdotool key ctrl+z          # a&b=b&a|c again, in first.zvf
[ -n "$(visible_window '^first\.zvf\* .+ Zorvane Formula$' 50)" ] || fail "the title does not name first.zvf"
save_as "$WORK/out.zvf"     # the dialog opens with first.zvf
expect_bytes "$WORK/out.zvf" 'a&b=b&a|c\r\n'
echo "PASS: typed, undone, redone, saved on New's question, New undone, saved: the bytes of the formula before New"
