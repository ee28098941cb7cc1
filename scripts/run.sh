#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorvane Formula.
# Usage: scripts/run.sh [FILE.zvf]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
# Only the two programs: the tests and benchmarks are not needed to start.
"$ROOT/scripts/build.sh" --target zorvane zorvane-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set): the window cannot open here."
  echo "Use the command-line tool instead, for example:"
  echo "  $ROOT/build/bin/zorvane-cli table 'a&b=b&a'"
  echo
  "$ROOT/build/bin/zorvane-cli" --help
  exit 0
fi
exec "$ROOT/build/bin/zorvane" "$@"
