#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest:
#   1. the sanitizer suites: AddressSanitizer + UndefinedBehaviorSanitizer over
#      every test, ThreadSanitizer over the tests of the worker threads (only their
#      programs are built: target thread_tests);
#   2. each fuzz target over a fixed number of inputs from a fixed seed
#      (libFuzzer, clang);
#   3. the pure libraries and zorvane-cli configured without the GUI, where
#      finding Qt is an error;
#   4. last, the release build's whole suite, whose summary ends the output.
# The sanitizer and fuzz builds compile at -O1 with line tables only (-g1):
# about 40% less compile time than -O2 -g, and their reports keep file and line.
# Usage: scripts/test.sh [--quick]   (--quick: the release suite only)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"
"$ROOT/scripts/setup.sh"
cd "$ROOT"

# The release stage compiles much of what the build without the GUI compiled
# with the same flags: a compiler cache inside the clone lets it reuse those
# objects (and a second run reuses everything).
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR="${CCACHE_DIR:-$ROOT/build-ccache}" CCACHE_BASEDIR="$ROOT"
fi

suite() { # preset, build targets ("all" for every one), ctest arguments...
  local preset="$1" targets="$2"; shift 2
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "build-$preset" -j"$JOBS" --target $targets
  ctest --test-dir "build-$preset" --output-on-failure -j"$JOBS" "$@"
}

if [ "${1:-}" != "--quick" ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export TSAN_OPTIONS="suppressions=$ROOT/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
  suite asan all
  suite tsan thread_tests -L thread
  suite fuzz "fuzz_syntax fuzz_evaluate fuzz_zvf fuzz_cli fuzz_solve fuzz_minimise" -R '^fuzz_'
  suite nogui all
fi

echo "== release"
"$ROOT/scripts/build.sh"
ctest --test-dir build --output-on-failure -j"$JOBS"
