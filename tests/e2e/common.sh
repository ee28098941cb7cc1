# Start-up shared by the end-to-end scripts, sourced (without arguments) once
# they have read their own. Exits 77 (skipped) when a tool named in the array
# E2E_TOOLS is missing; runs the calling script again inside xvfb-run with its
# arguments; then makes the scratch folder $WORK and a clean-up at exit that
# ends the processes in $APP and $WM (where set) and removes $WORK.
# fail MESSAGE ends the script as failed.

for tool in "${E2E_TOOLS[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
if [ -z "${ZORVANE_E2E_INSIDE:-}" ]; then
    export ZORVANE_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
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
