#!/bin/bash
# End to end on a real X server: started with a formula file that does not
# exist, the program places and shows its window first and then shows the
# "Cannot open file" box centred over it. Runs openbox when it is installed,
# as a desktop would. Exits 77 (skipped) when Xvfb, xdotool or xwininfo is missing.
# Usage: start_file_box_centred.sh PATH/TO/zorvane
set -u
APP_BINARY=$(realpath "$1")

E2E_TOOLS=(xvfb-run xdotool xwininfo)
source "$(dirname "$0")/common.sh"

# The centre of window $1 on the screen as "X Y" (xwininfo: xdotool's
# getwindowgeometry counts a window manager's frame twice).
centre() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print int(x + w / 2), int(y + h / 2)}'
}

# Fails unless the points "$1" and "$2" lie within $3 pixels of each other.
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $((ax > bx ? ax - bx : bx - ax)) -le "$3" ] && [ $((ay > by ? ay - by : by - ay)) -le "$3" ]
}

cd "$WORK" || exit 1
unset QT_QPA_PLATFORM
if command -v openbox >/dev/null && command -v xprop >/dev/null; then
    start_window_manager
fi
"$APP_BINARY" /nonexistent.zvf 2>"$WORK/app.log" &
APP=$!

BOX=$(visible_window '^Error$' 200)
[ -n "$BOX" ] || fail "no Error box"
# The window stands in its place while the box is open.
WID=$(visible_window "$MAIN_WINDOW" 50)
[ -n "$WID" ] || fail "no main window on the screen while the box is open"
sleep 0.5
WINDOW_CENTRE=$(centre "$WID")
BOX_CENTRE=$(centre "$BOX")
near "$WINDOW_CENTRE" "512 384" 40 || fail "main window centred at $WINDOW_CENTRE, not on the 1024x768 screen"
# Qt centres a box over its parent less its guess of a frame (10, 40) while
# the window manager has not yet told it the real one, whose title bar then
# moves the window down (20 with openbox): some 60 pixels at most. A box
# placed before the window was would stand over 0,0-640,480.
near "$BOX_CENTRE" "$WINDOW_CENTRE" 64 || fail "box centred at $BOX_CENTRE, the window at $WINDOW_CENTRE"

# Return answers the box; the window goes on with the sample formula.
xdotool windowfocus --sync "$BOX" 2>/dev/null
xdotool key Return
window_gone '^Error$' 50
kill -0 "$APP" 2>/dev/null || fail "the program ended"
echo "PASS: the box centred at $BOX_CENTRE over the window centred at $WINDOW_CENTRE"
