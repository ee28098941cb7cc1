#!/bin/bash
# End to end on a real X server: start the program with a formula file, type
# into the editor, save with Ctrl+S through the real save dialog and compare
# the bytes written. Exits 77 (skipped) when there is no Xvfb or xdotool.
# Usage: save_through_the_dialog.sh PATH/TO/zorvane [SCREENSHOT.png]
# (the screenshot is of the window just before the save)
set -u
APP_BINARY=$(realpath "$1")
SCREENSHOT=${2:+$(realpath -m "$2")}

E2E_TOOLS=(xvfb-run xdotool)
source "$(dirname "$0")/common.sh"

printf '(a>b)=(!b>!a)\r\n' >"$WORK/start.zvf"
cd "$WORK" || exit 1
unset QT_QPA_PLATFORM
"$APP_BINARY" "$WORK/start.zvf" 2>"$WORK/app.log" &
APP=$!

WID=$(timeout 20 xdotool search --sync --name "$MAIN_WINDOW" | head -1)
[ -n "$WID" ] || fail "no main window"
xdotool windowfocus --sync "$WID"
sleep 0.5
# The caret stands after the loaded formula; "#" is not in the alphabet and
# is ignored by the editor.
xdotool type --delay 40 '|c#+d'
sleep 0.3
[ -n "$SCREENSHOT" ] && /usr/bin/import -window "$WID" "$SCREENSHOT"
# Typed without an extension: the dialog appends .zvf.
save_as "$WORK/out"
expect_bytes "$WORK/out.zvf" '(a>b)=(!b>!a)|c+d\r\n'
echo "PASS: typed, saved through the dialog, the bytes as expected"
