# Start-up shared by the end-to-end scripts, sourced (without arguments) once
# they have read their own. Exits 77 (skipped) when a tool named in the array
# E2E_TOOLS is missing; runs the calling script again inside xvfb-run with its
# arguments, once on each screen size of the array E2E_SCREENS (default
# 1024x768; the one in use is $E2E_SCREEN), until one run fails; then makes the scratch folder $WORK and a clean-up at exit that
# ends the processes in $APP and $WM (where set) and removes $WORK.
# MAIN_WINDOW is the main window's title as a pattern ("f.zvf* — Zorvane
# Formula"). start_window_manager runs openbox (its process in $WM) and
# waits until it manages the screen. fail MESSAGE ends the script as failed; visible_window TITLE
# TENTHS gives the first visible window so titled within that time, or
# nothing; window_gone TITLE TENTHS fails unless no visible window is so
# titled within that time; save_as TYPED presses Ctrl+S and types TYPED into the real save
# dialog in place of the name it opens with; answer_save_question TYPED
# answers "Save changes to ...?" with Save and saves as TYPED; expect_bytes FILE TEXT waits for FILE
# and fails unless it holds exactly TEXT (a printf format) and the program runs.

for tool in "${E2E_TOOLS[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
if [ -z "${ZORVANE_E2E_INSIDE:-}" ]; then
    export ZORVANE_E2E_INSIDE=1
    for E2E_SCREEN in "${E2E_SCREENS[@]:-1024x768}"; do
        export E2E_SCREEN
        xvfb-run -a -s "-screen 0 ${E2E_SCREEN}x24" "$0" "$@" || exit
    done
    exit 0
fi

WORK=$(mktemp -d)
APP=
WM=
cleanup() {
    [ -n "$APP" ] && kill "$APP" 2>/dev/null && wait "$APP" 2>/dev/null
    [ -n "$WM" ] && kill "$WM" 2>/dev/null && wait "$WM" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_window_manager() {
    # The window manager announces itself on the root window once it runs;
    # one that ends before it does (now and then at a new X server's start)
    # is started once more.
    local attempt
    for attempt in 1 2; do
        openbox >>"$WORK/wm.log" 2>&1 &
        WM=$!
        for _ in $(seq 300); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
            kill -0 "$WM" 2>/dev/null || break
            sleep 0.1
        done
    done
    fail "openbox did not start: $(tail -3 "$WORK/wm.log")"
}
MAIN_WINDOW='\.zvf\*? .+ Zorvane Formula$'

save_as() {
    xdotool key ctrl+s
    type_into_save_dialog "$1"
}

type_into_save_dialog() {
    local dialog
    dialog=$(timeout 20 xdotool search --sync --name '^Save zorvane formula to\.\.\.$' | head -1)
    [ -n "$dialog" ] || fail "no save dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

answer_save_question() {
    local box
    box=$(visible_window '^Zorvane Formula$' 100)
    [ -n "$box" ] || fail "no question whether to save"
    xdotool windowfocus --sync "$box"
    sleep 0.3
    xdotool key Return # Save, the default
    type_into_save_dialog "$1"
}

expect_bytes() {
    for _ in $(seq 50); do
        [ -s "$1" ] && break
        sleep 0.1
    done
    [ -f "$1" ] || fail "$(basename "$1") was not written"
    local expected actual
    expected=$(printf "$2" | od -An -tx1)
    actual=$(od -An -tx1 <"$1")
    [ "$actual" = "$expected" ] || fail "wrote [$actual], expected [$expected]"
    kill -0 "$APP" 2>/dev/null || fail "the program ended"
}

window_gone() {
    for _ in $(seq "$2"); do
        [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return
        sleep 0.1
    done
    fail "a window titled $1 is still open"
}

visible_window() {
    local found
    for _ in $(seq "$2"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$found" ] && echo "$found" && return
        sleep 0.1
    done
}
