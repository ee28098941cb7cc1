#!/usr/bin/env bash
# Measures, in one run on this machine, the minimiser's figures shown in the
# README ("Simplification"):
#   1. minimise_bench: random and structured functions, exact within the
#      default budget of work and by the heuristic alone;
#   2. bench/minimise_vs_sympy.py: zorvane-cli minimise and the library call
#      against sympy's SOPform and simplify_logic on the same random functions.
# Usage: bench/compare_minimise.sh [BUILD_DIR] [SYMPY_TIMEOUT_S]
#        (the build folder, build/ when not given; 60 s per sympy call)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
TIMEOUT="${2:-60}"
"$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVANE_BENCH=ON >/dev/null
if ! log=$(cmake --build "$BUILD" -j"$(nproc)" --target minimise_bench zorvane-cli 2>&1); then
  echo "$log" | tail -n 20 >&2; exit 1
fi
BIN="$BUILD/bin"
"$BIN/minimise_bench" --benchmark_filter='^(Random/n:(12|14|16)|Structured)'
echo
python3 "$ROOT/bench/minimise_vs_sympy.py" "$BIN" --timeout "$TIMEOUT"
