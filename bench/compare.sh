#!/usr/bin/env bash
# Measures, in one run on this machine, the truth-table speed ratios shown in
# the README:
#   1. the bit-sliced engine against the ordinary evaluator, a tree parsed once
#      and walked per row (F1 and F2, 20 variables);
#   2. the same against an evaluator that reads the text on every row;
#   3. zorvane-cli table for F2 against a plain buffered write of its bytes;
#   4. zorvane-cli table against sympy's truth_table at 16 variables;
#   5. zorvane-cli verdict on a 32-variable formula of F2's size.
# Usage: bench/compare.sh [BUILD_DIR]   (the build folder; build/ when not given)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
if ! python3 -c 'import sympy' 2>/dev/null; then
  dpkg-query -W -f='${Status}' python3-sympy 2>/dev/null | grep -q 'install ok installed' || {
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends python3-sympy >/dev/null; }
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVANE_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target engine_bench zorvane-cli >/dev/null
BIN="$BUILD/bin"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT

"$BIN/engine_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$OUT/engine.json" --benchmark_out_format=json >/dev/null

# A 16-variable formula, in both notations.
Z16='(a&b)|(c&d)|(e&f)|(g&h)|(i&j)|(k&l)|(m&n)|(o&p)'
# F2 with its variable occurrences renamed in turn over 32 names: 2^32 rows.
F32='(a&!b|c+d>e)=(!f&g|h+!i)>(j=k&!l|m)+(n>o&p|!q)=(r+s&!t|u)&(!v>w=x+y&z)|(A+!B&C>D)=(E|F&!a+b)>(c&!d=e|f+g)&!(h>i|j+k)>!(l&!m|n+o=p)'
CLI16=$(python3 - "$BIN/zorvane-cli" "$Z16" "$F32" "$OUT/z16.csv" <<'PY'
import os, statistics, sys, time
cli, formula, f32, out = sys.argv[1:]
def once(argv):
    fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, fd, 1)])
    os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(fd)
    return elapsed
# the table, the floor that any program start costs here, and the verdict
print(statistics.median(once([cli, "table", formula]) for _ in range(15)),
      statistics.median(once(["/bin/true"]) for _ in range(15)),
      statistics.median(once([cli, "verdict", f32]) for _ in range(5)))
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
cli16, start, verdict32, sympy16 = (float(a) for a in sys.argv[2:6])
print("| measure (medians, one run) | figure | ratio |")
print("|---|---|---|")
for baseline, label in (("Tree", "tree parsed once, walked per row"), ("Literal", "text read again per row")):
    for f in ("1", "2"):
        e, b = rate('Engine/'+f), rate(baseline+'/'+f)
        print(f"| engine vs {label}, F{f}, n = 20 | {e:.3g} vs {b:.3g} rows/s | {e/b:,.0f} x |")
table, plain = runs['CliTable/real_time'], runs['PlainWrite/real_time']
print(f"| zorvane-cli table F2 ({table['csv_bytes']/1e6:.1f} MB of CSV) vs plain write of its bytes | {table['real_time']:.1f} vs {plain['real_time']:.1f} ms | {plain['real_time']/table['real_time']:.2f} x |")
print(f"| counting F2's true rows for the free-space check (both cores) | {runs['Verdict/2/real_time']['real_time']:.2f} ms | |")
print(f"| zorvane-cli table vs sympy truth_table, n = 16 | {cli16*1000:.1f} ms vs {sympy16:.1f} s | {sympy16/cli16:,.0f} x |")
print(f"| (the floor: starting /bin/true) | {start*1000:.1f} ms | at most {sympy16/start:,.0f} x |")
print(f"| zorvane-cli verdict, 32 variables (2^32 rows, both cores) | {verdict32:.2f} s | |")
PY
