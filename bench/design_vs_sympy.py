#!/usr/bin/env python3
"""Minimisation from rows: zorvane-cli against sympy's SOPform, and how far
the exact multi-output minimum reaches within the budget of work.

1. Random incompletely specified functions of 6, 8 and 10 variables (each row
   a one with chance 3/8, a don't-care with chance 1/4, else a zero; Python's
   random.Random(seed)): `zorvane-cli minimise --vars … --ones … --dont-care …`
   as a whole process (median of --runs runs) against sympy's
   `SOPform(variables, minterms, dontcares)` in a process of its own with a
   timeout, only the call timed (after a timeout, not tried again). Both results are checked against the ones
   and zeros, their products and literals compared.
2. Random multi-output designs (inputs × outputs, each output as above) as
   PLA files through `zorvane-cli minimise --pla`: whether the answer is
   proven minimal, its distinct products and the wall time.

Usage: bench/design_vs_sympy.py BIN_DIR [--timeout S] [--runs N]
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from sympy_worker import run_worker

NAMES = "abcdefghijklmnopqrstuvwxyz"
SINGLE = [(6, (1, 2, 3)), (8, (1, 2, 3)), (10, (1, 2, 3))]
MULTI_INPUTS = (4, 6, 8, 10, 12)
MULTI_OUTPUTS = (1, 2, 4, 8)


def function(n, rng):
    ones, dont = [], []
    for m in range(1 << n):
        r = rng.random()
        if r < 3 / 8:
            ones.append(m)
        elif r < 5 / 8:
            dont.append(m)
    return ones, dont


def value(text, n, m):
    """The value of a sum of products (zorvane syntax, & | ! only) at minterm m."""
    env = {NAMES[i]: bool((m >> (n - 1 - i)) & 1) for i in range(n)}
    if text == NAMES[0] + "|!" + NAMES[0]:
        return True
    if text == NAMES[0] + "&!" + NAMES[0]:
        return False
    for product in text.split("|"):
        if all(env[lit[-1]] != lit.startswith("!") for lit in product.split("&")):
            return True
    return False


def check(text, n, ones, dont, who):
    care = set(ones) | set(dont)
    for m in range(1 << n):
        v = value(text, n, m)
        if (m in ones and not v) or (m not in care and v):
            sys.exit(f"{who}: {text!r} is wrong at minterm {m}")


def cli(bin_dir, n, ones, dont, runs):
    args = [os.path.join(bin_dir, "zorvane-cli"), "minimise", "--vars", NAMES[:n], "--ones", ",".join(map(str, ones)) or ""]
    if dont:
        args += ["--dont-care", ",".join(map(str, dont))]
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(args, capture_output=True, text=True)
        times.append(time.perf_counter() - start)
        if done.returncode != 0:
            sys.exit(f"zorvane-cli failed: {done.stderr.strip()}")
    lines = done.stdout.strip().splitlines()
    products, literals = (int(w) for w in lines[2].replace(",", "").split()[::2][:2])
    return statistics.median(times), lines[0], lines[1], products, literals


WORKER = r'''
import json, sys, time
from sympy import symbols, Or, And
from sympy.logic import SOPform
n, ones, dont = json.loads(sys.stdin.read())
xs = list(symbols(" ".join("abcdefghijklmnopqrstuvwxyz"[:n])))
start = time.perf_counter()
e = SOPform(xs, ones, dont)
seconds = time.perf_counter() - start
terms = e.args if isinstance(e, Or) else (e,)
def text(t):
    lits = t.args if isinstance(t, And) else (t,)
    return "&".join(("!" + str(l.args[0])) if l.is_Not else str(l) for l in lits)
print(json.dumps({"seconds": seconds, "products": len(terms),
                  "literals": sum(len(t.args) if isinstance(t, And) else 1 for t in terms),
                  "text": "|".join(text(t) for t in terms)}))
'''


def sympy(n, ones, dont, timeout):
    return run_worker(WORKER, [n, ones, dont], timeout)


def ms(s):
    return "timeout" if s is None else f"{s * 1e3:.3g} ms" if s < 1 else f"{s:,.2f} s"


def single(bin_dir, timeout, runs):
    print("| n | seed | ones / don't-cares | zorvane products / literals | label | zorvane-cli | SOPform products / literals | SOPform | SOPform / cli |")
    print("|---|---|---|---|---|---|---|---|---|")
    gave_up = False  # once SOPform times out, larger functions are not tried
    for n, seeds in SINGLE:
        for seed in seeds:
            ones, dont = function(n, random.Random(seed))
            seconds, text, label, products, literals = cli(bin_dir, n, ones, dont, runs)
            check(text, n, ones, dont, "zorvane-cli")
            s = None if gave_up else sympy(n, ones, dont, timeout)
            gave_up = gave_up or s is None
            if s:
                check(s["text"], n, ones, dont, "SOPform")
                if label == "minimal" and (s["products"], s["literals"]) < (products, literals):
                    sys.exit(f"n={n} seed={seed}: SOPform's {s['products']}/{s['literals']} is below the proven minimum")
            sop = "" if s is None else f"{s['products']} / {s['literals']}"
            ratio = "" if s is None else f"{s['seconds'] / seconds:,.3g} x"
            print(f"| {n} | {seed} | {len(ones)} / {len(dont)} | {products} / {literals} | {label} | {ms(seconds)} "
                  f"| {sop} | {ms(s and s['seconds'])} | {ratio} |", flush=True)


def pla(n, outputs, rng):
    lines = [f".i {n}", f".o {outputs}", ".type fd"]
    columns = [function(n, rng) for _ in range(outputs)]
    for m in range(1 << n):
        cells = "".join("1" if m in set_ones else "-" if m in set_dont else "0"
                        for set_ones, set_dont in ((set(o), set(d)) for o, d in columns))
        if cells.strip("0"):
            lines.append(format(m, f"0{n}b") + " " + cells)
    return "\n".join(lines + [".e", ""])


def multi(bin_dir):
    print("| inputs × outputs | label | distinct products, literals | zorvane-cli |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for n in MULTI_INPUTS:
            for outputs in MULTI_OUTPUTS:
                path = os.path.join(tmp, f"d{n}x{outputs}.pla")
                with open(path, "w") as f:
                    f.write(pla(n, outputs, random.Random(n * 100 + outputs)))
                start = time.perf_counter()
                done = subprocess.run([os.path.join(bin_dir, "zorvane-cli"), "minimise", "--pla", path],
                                      capture_output=True, text=True)
                seconds = time.perf_counter() - start
                if done.returncode != 0:
                    sys.exit(f"zorvane-cli minimise --pla failed: {done.stderr.strip()}")
                lines = done.stdout.strip().splitlines()
                print(f"| {n} × {outputs} | {lines[-2]} | {lines[-1]} | {ms(seconds)} |", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    single(args.bin_dir, args.timeout, args.runs)
    print()
    multi(args.bin_dir)


if __name__ == "__main__":
    main()
