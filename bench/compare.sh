#!/usr/bin/env bash
# Measures, in one run on this machine, the truth-table speed ratios shown in
# the README:
#   1. the bit-sliced engine against a per-row evaluator that reads the text
#      on every row (F1 and F2, 20 variables);
#   2. zorvane-cli table for F2 against a plain buffered write of its bytes;
#   3. zorvane-cli table against sympy's truth_table at 16 variables.
# Usage: bench/compare.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
if ! python3 -c 'import sympy' 2>/dev/null; then
  dpkg-query -W -f='${Status}' python3-sympy 2>/dev/null | grep -q 'install ok installed' || {
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends python3-sympy >/dev/null; }
fi
"$ROOT/scripts/build.sh" -DZORVANE_BENCH=ON >/dev/null
BIN="$ROOT/build/bin"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT

"$BIN/engine_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$OUT/engine.json" --benchmark_out_format=json >/dev/null

# A 16-variable formula, in both notations.
Z16='(a&b)|(c&d)|(e&f)|(g&h)|(i&j)|(k&l)|(m&n)|(o&p)'
CLI16=$(python3 - "$BIN/zorvane-cli" "$Z16" "$OUT/z16.csv" <<'PY'
import os, statistics, sys, time
cli, formula, out = sys.argv[1:]
def once(argv):
    fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, fd, 1)])
    os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(fd)
    return elapsed
# the table, and the floor that any program start costs here
print(statistics.median(once([cli, "table", formula]) for _ in range(15)),
      statistics.median(once(["/bin/true"]) for _ in range(15)))
PY
)
SYMPY16=$(python3 - "$Z16" <<'PY'
import sys, time
from sympy import symbols
from sympy.logic.boolalg import truth_table
names = "abcdefghijklmnop"
v = symbols(" ".join(names))
env = dict(zip(names, v))
expr = eval(sys.argv[1], {}, env)
start = time.perf_counter()
rows = sum(1 for _ in truth_table(expr, v))
assert rows == 2 ** 16
print(time.perf_counter() - start)
PY
)

python3 - "$OUT/engine.json" $CLI16 "$SYMPY16" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
rate = lambda name: runs[name]["items_per_second"]
cli16, start, sympy16 = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print("| measure (medians, one run) | figure | ratio |")
print("|---|---|---|")
for f in ("1", "2"):
    print(f"| engine vs per-row evaluator, F{f}, n = 20 | {rate('Engine/'+f):.3g} vs {rate('Literal/'+f):.3g} rows/s | {rate('Engine/'+f)/rate('Literal/'+f):,.0f} x |")
print(f"| zorvane-cli table F2 vs plain write of its bytes | {runs['CliTable']['real_time']:.1f} vs {runs['PlainWrite']['real_time']:.1f} ms | {runs['PlainWrite']['real_time']/runs['CliTable']['real_time']:.2f} x |")
print(f"| zorvane-cli table vs sympy truth_table, n = 16 | {cli16*1000:.1f} ms vs {sympy16:.1f} s | {sympy16/cli16:,.0f} x |")
print(f"| (the floor: starting /bin/true) | {start*1000:.1f} ms | at most {sympy16/start:,.0f} x |")
PY
