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

WID=$(timeout 20 xdotool search --sync --name '^Zorvane Formula$' | head -1)
[ -n "$WID" ] || fail "no window titled Zorvane Formula"
xdotool windowfocus --sync "$WID"
sleep 0.5
# The caret stands after the loaded formula; "#" is not in the alphabet and
# is ignored by the editor.
xdotool type --delay 40 '|c#+d'
sleep 0.3
[ -n "$SCREENSHOT" ] && /usr/bin/import -window "$WID" "$SCREENSHOT"
xdotool key ctrl+s

DLG=$(timeout 20 xdotool search --sync --name '^Save zorvane formula to\.\.\.$' | head -1)
[ -n "$DLG" ] || fail "no save dialog"
xdotool windowfocus --sync "$DLG"
sleep 0.5
# Typed without an extension: the dialog appends .zvf.
xdotool type --delay 20 "$WORK/out"
xdotool key Return

for _ in $(seq 50); do
    [ -s "$WORK/out.zvf" ] && break
    sleep 0.1
done
[ -f "$WORK/out.zvf" ] || fail "out.zvf was not written"
EXPECTED=$(printf '(a>b)=(!b>!a)|c+d\r\n' | od -An -tx1)
ACTUAL=$(od -An -tx1 <"$WORK/out.zvf")
[ "$ACTUAL" = "$EXPECTED" ] || fail "wrote [$ACTUAL], expected [$EXPECTED]"
kill -0 "$APP" 2>/dev/null || fail "the program ended"
echo "PASS: typed, saved through the dialog, the bytes as expected"
