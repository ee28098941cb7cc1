#!/usr/bin/env bash
# Measures, in one run on this machine, the solver layer's figures shown in
# the README ("Answers at any size"):
#   1. solve_bench: Judge and Compare by walking the table, by a BDD, by SAT
#      and by the automatic choice as n grows, with each method's time as a
#      ratio to walking the table where that was measured;
#   2. bench/solve_vs_sympy.py: zorvane-cli verdict and compare against sympy
#      on the same formulas.
# Usage: bench/compare_solve.sh [BUILD_DIR] [SYMPY_TIMEOUT_S]
#        (the build folder, build/ when not given; 60 s per sympy case)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
TIMEOUT="${2:-60}"
"$ROOT/scripts/setup.sh"
if ! python3 -c 'import sympy' 2>/dev/null; then
  dpkg-query -W -f='${Status}' python3-sympy 2>/dev/null | grep -q 'install ok installed' || {
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends python3-sympy >/dev/null; }
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVANE_BENCH=ON >/dev/null
if ! log=$(cmake --build "$BUILD" -j"$(nproc)" --target solve_bench zorvane-cli 2>&1); then
  echo "$log" | tail -n 20 >&2; exit 1
fi
BIN="$BUILD/bin"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT

# A wrong answer makes solve_bench exit 1, and so this script.
"$BIN/solve_bench" --benchmark_format=json --benchmark_out="$OUT/solve.json" \
  --benchmark_out_format=json >/dev/null

python3 - "$OUT/solve.json" <<'PY'
import json, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("error_occurred"):
        sys.exit(f"{b['name']}: {b.get('error_message')}")
    question, family, n, way = b["run_name"].split("/")[:4]
    runs[(question, family, int(n), way)] = b
def ms(b):  # CPU time of one call, in ms
    return b["cpu_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
print("| question | n | step-rows | table | BDD | SAT | automatic (method) | table / BDD | table / SAT |")
print("|---|---|---|---|---|---|---|---|---|")
for question, family, n in sorted({k[:3] for k in runs}, key=lambda k: (k[0] != "Judge", k[1], k[2])):
    row = {w: runs.get((question, family, n, w)) for w in ("table", "bdd", "sat", "auto")}
    cell = lambda w: "" if row[w] is None else f"{ms(row[w]):.3g} ms"
    bdd = cell("bdd") + (" (over its cap, then SAT)" if row["bdd"] and "then SAT" in row["bdd"].get("label", "") else "")
    def ratio(w):
        if row["table"] is None: return ""
        r = ms(row["table"]) / ms(row[w])
        return f"{r:,.0f} x" if r >= 10 else f"{r:.2f} x"
    print(f"| {question} {family} | {n} | {row['auto']['step_rows']:.2g} | {cell('table')} | {bdd} | {cell('sat')} "
          f"| {cell('auto')} ({row['auto'].get('label', '')}) | {ratio('bdd')} | {ratio('sat')} |")
PY
echo
python3 "$ROOT/bench/solve_vs_sympy.py" "$BIN" --timeout "$TIMEOUT"
