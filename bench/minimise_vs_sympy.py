#!/usr/bin/env python3
"""zorvane's minimiser against sympy's on the same random functions.

The functions are minimise_bench's (bench/lib/minimise): n variables, row k
true unless the k-th draw of std::mt19937_64(seed) is odd, written as the sum
of the true rows. For each:
  - zorvane-cli minimise, a whole process timed by the wall clock (median of
    --runs runs), its products and literals read from its output;
  - the library call in-process: minimise_bench's Random/n/seed/exact:1 time;
  - sympy, each call in a subprocess of its own with a timeout: SOPform over
    the minterms, and simplify_logic of the sum of rows with its defaults
    (which beyond 8 variables returns its input unchanged: "refused"), then,
    where it refused, with force=True. Only sympy's calls are timed, not its
    import or the building of the expression.
Products and literals of each result are compared; ratios are sympy's time
over zorvane-cli's and over the library call's. Once a sympy call times out,
larger sizes of it are not tried.

Usage: bench/minimise_vs_sympy.py BIN_DIR [--timeout S] [--runs N]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

# (variables, seeds): the cases minimise_bench times exactly.
CASES = [(6, (1, 2, 3)), (8, (1, 2, 3)), (10, (1, 2, 3)), (12, (1,))]
NAMES = "abcdefghijklmnopqrstuvwxyz"
MASK = (1 << 64) - 1


def mt19937_64(seed):
    """std::mt19937_64, draw by draw."""
    n, m = 312, 156
    mt = [seed & MASK]
    for i in range(1, n):
        mt.append((6364136223846793005 * (mt[-1] ^ (mt[-1] >> 62)) + i) & MASK)
    index = n
    upper, lower = MASK ^ ((1 << 31) - 1), (1 << 31) - 1
    while True:
        if index >= n:
            for i in range(n):
                x = (mt[i] & upper) | (mt[(i + 1) % n] & lower)
                xa = (x >> 1) ^ (0xB5026F5AA96619E9 if x & 1 else 0)
                mt[i] = mt[(i + m) % n] ^ xa
            index = 0
        y = mt[index]
        index += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        y ^= y >> 43
        yield y & MASK


def minterms(n, seed):
    draws = mt19937_64(seed)
    return [row for row in range(1 << n) if not next(draws) & 1]


def zorvane_text(n, rows):
    # Row k's variable i is true when bit n-1-i of k is 0 (the table's order:
    # row 0 all true), as minimise_bench writes it.
    return "|".join("&".join(("!" if (row >> (n - 1 - i)) & 1 else "") + NAMES[i] for i in range(n)) for row in rows)


WORKER = r'''
import json, sys, time
from sympy import symbols, Or, And, Not
from sympy.logic import SOPform
from sympy.logic.boolalg import simplify_logic
kind, n, rows = sys.argv[1], int(sys.argv[2]), json.loads(sys.stdin.read())
xs = symbols(" ".join(f"x{i}" for i in range(n)))
if n == 1: xs = (xs,)
def count(e):
    terms = e.args if isinstance(e, Or) else (e,)
    return len(terms), sum(len(t.args) if isinstance(t, And) else 1 for t in terms)
# sympy's minterms list the variables most significant first, true = 1; the
# table's row k has variable i true when bit n-1-i of k is 0.
ones = [[0 if (row >> (n - 1 - i)) & 1 else 1 for i in range(n)] for row in rows]
out = {}
if kind == "sop":
    start = time.perf_counter()
    e = SOPform(list(xs), ones)
    out["seconds"] = time.perf_counter() - start
    out["products"], out["literals"] = count(e)
else:
    e = Or(*[And(*[x if v else Not(x) for x, v in zip(xs, m)]) for m in ones])
    start = time.perf_counter()
    s = simplify_logic(e, form="dnf")
    out["seconds"] = time.perf_counter() - start
    out["refused"] = s == e
    if out["refused"] and kind == "force":
        start = time.perf_counter()
        s = simplify_logic(e, form="dnf", force=True)
        out["seconds"] = time.perf_counter() - start
    out["products"], out["literals"] = count(s)
print(json.dumps(out))
'''


def sympy(kind, n, rows, timeout):
    try:
        done = subprocess.run([sys.executable, "-c", WORKER, kind, str(n)], input=json.dumps(rows),
                              capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    if done.returncode != 0:
        sys.exit(f"sympy {kind} n={n} failed: {done.stderr.strip()[-400:]}")
    return json.loads(done.stdout)


def cli(bin_dir, text, runs):
    times, out = [], ""
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run([os.path.join(bin_dir, "zorvane-cli"), "minimise", text], capture_output=True, text=True)
        times.append(time.perf_counter() - start)
        if done.returncode != 0:
            sys.exit(f"zorvane-cli minimise failed: {done.stderr.strip()}")
        out = done.stdout
    lines = out.strip().splitlines()
    products, literals = (int(w) for w in lines[2].replace(",", "").split()[::2][:2])
    return statistics.median(times), products, literals, lines[1]


def library(bin_dir):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "m.json")
        sizes = "|".join(str(n) for n, _ in CASES)
        subprocess.run([os.path.join(bin_dir, "minimise_bench"), f"--benchmark_filter=^Random/n:({sizes})/seed:[0-9]+/exact:1(/iterations:1)?$",
                        f"--benchmark_out={path}", "--benchmark_out_format=json"], check=True, capture_output=True)
        runs = {}
        for b in json.load(open(path))["benchmarks"]:
            _, n, seed, _ = b["run_name"].split("/")[:4]
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1}[b["time_unit"]]
            runs[(int(n.split(":")[1]), int(seed.split(":")[1]))] = (b["real_time"] * scale, b["products"], b["literals"], b["proven"])
        return runs


def ms(s):
    return "timeout" if s is None else f"{s * 1e3:,.3g} ms" if s < 10 else f"{s:,.1f} s"


def ratio(a, b):
    if a is None or b is None:
        return ""
    r = a / b
    return f"{r:,.0f} x" if r >= 10 else f"{r:.2g} x"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    lib = library(args.bin_dir)
    print("| n | seed | zorvane products / literals | proven | library call | zorvane-cli | SOPform products / literals "
          "| SOPform | simplify_logic | SOPform / cli | SOPform / library |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    gave_up = set()
    for n, seeds in CASES:
        for seed in seeds:
            rows = minterms(n, seed)
            cli_s, products, literals, verdict = cli(args.bin_dir, zorvane_text(n, rows), args.runs)
            lib_s, lib_products, lib_literals, proven = lib[(n, seed)]
            if (lib_products, lib_literals) != (products, literals) and proven:
                sys.exit(f"n={n} seed={seed}: the library call gave {lib_products}/{lib_literals}, the CLI {products}/{literals}")
            sop = None if "sop" in gave_up else sympy("sop", n, rows, args.timeout)
            kind = "force" if n > 8 else "simplify"
            simp = None if kind in gave_up else sympy(kind, n, rows, args.timeout)
            if sop is None: gave_up.add("sop")
            if simp is None: gave_up.add(kind)
            for name, r in (("SOPform", sop), ("simplify_logic", simp)):
                if r and verdict == "minimal" and (r["products"], r["literals"]) < (products, literals):
                    sys.exit(f"n={n} seed={seed}: {name} found {r['products']}/{r['literals']}, below zorvane's proven minimum")
            simp_cell = "timeout" if simp is None else (
                f"{ms(simp['seconds'])}, {simp['products']} / {simp['literals']}" + (" (force=True)" if kind == "force" else ""))
            print(f"| {n} | {seed} | {products} / {literals} | {verdict} | {ms(lib_s)} | {ms(cli_s)} "
                  f"| {'' if sop is None else str(sop['products']) + ' / ' + str(sop['literals'])} | {ms(sop and sop['seconds'])} "
                  f"| {simp_cell} | {ratio(sop and sop['seconds'], cli_s)} | {ratio(sop and sop['seconds'], lib_s)} |",
                  flush=True)


if __name__ == "__main__":
    main()
