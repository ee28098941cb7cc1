#!/bin/bash
# End to end on a real X server with a window manager: All Values (F5) opens
# the All Combinations window, its Close command (Alt+C) closes it, and F9
# pressed at once in the main window shows the Syntax Check box. Without a
# window manager nobody hands the input focus back to the main window when a
# modal window closes (X gives it to the root window), so the script runs
# openbox, as a desktop would. Exits 77 (skipped) when Xvfb, xdotool, xprop
# or openbox is missing.
# Usage: syntax_check_after_all_values.sh PATH/TO/zorvane
set -u
APP_BINARY=$(realpath "$1")

E2E_TOOLS=(xvfb-run xdotool xprop openbox)
source "$(dirname "$0")/common.sh"

cd "$WORK" || exit 1
unset QT_QPA_PLATFORM
start_window_manager
"$APP_BINARY" 2>"$WORK/app.log" &
APP=$!

WID=$(visible_window "$MAIN_WINDOW" 200)
[ -n "$WID" ] || fail "no main window"
# Openbox takes a moment to manage the window; ask until it is the active one.
for _ in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$WID" ] && break
    xdotool windowactivate "$WID" 2>/dev/null
    sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$WID" ] || fail "the main window never became active"
sleep 0.3
xdotool key F5
[ -n "$(visible_window '^All Combinations$' 100)" ] || fail "F5 opened no All Combinations window"
sleep 0.3
xdotool key alt+c
for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^All Combinations$' 2>/dev/null)" ] && break
    sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^All Combinations$' 2>/dev/null)" ] || fail "Alt+C did not close the window"
xdotool key F9
[ -n "$(visible_window '^Information$' 20)" ] || fail "F9 right after the close showed no box within 2 s"
kill -0 "$APP" 2>/dev/null || fail "the program ended"
echo "PASS: F5, Alt+C, F9: the Syntax Check box came"
