#!/usr/bin/env python3
"""The Python module (import zorvane) against plain Python and sympy, in one run.

  1. f.table() against evaluating the formula row by row in Python (the
     formula written in Python by zorvane.convert, compiled once, called per
     row of itertools.product) and against sympy's truth_table (every row
     listed);
  2. f.verdict() against sympy's satisfiable(e) and satisfiable(Not(e));
  3. zorvane.minimise_rows against sympy's SOPform on random incompletely
     specified functions (each row a one with chance 3/8, a don't-care with
     chance 1/4), both results checked against the ones and zeros.

zorvane is the median of --runs calls in this process; plain Python is one
call here; each sympy call runs in a process of its own with --timeout
seconds to answer (only the call is timed). Once a competitor times out, it
is not tried at larger sizes. Answers are checked against each other.

Usage: PYTHONPATH=BUILD/python bench/python_vs_sympy.py [--timeout S] [--runs N]
"""
import argparse
import itertools
import random
import statistics
import sys
import time

import sympy
import zorvane
from sympy_worker import run_worker as sympy_call

NAMES = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


def timed(call, runs):
    times, result = [], None
    for _ in range(runs):
        start = time.perf_counter()
        result = call()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def fmt(s):
    return f"no answer in {ARGS.timeout:g} s" if s is None else f"{s * 1e3:.3g} ms" if s < 1 else f"{s:,.2f} s"


def ratio(other, ours):
    return "" if other is None else f"{other / ours:,.3g} x"


# --- 1. tables ---------------------------------------------------------------

TABLE_WORKER = r'''
import json, sys, time
from sympy import symbols
from sympy.logic.boolalg import truth_table
n, text = json.loads(sys.stdin.read())
xs = symbols(" ".join(sys.argv[1][:n]))
e = eval(text, vars(__import__("sympy")))
start = time.perf_counter()
true_rows = sum(1 for _, value in truth_table(e, xs) if value)
print(json.dumps({"seconds": time.perf_counter() - start, "true_rows": true_rows}))
'''


def table_formula(n):
    """Groups (x&y|!z) joined by exclusive or: every variable matters."""
    groups = [f"({NAMES[i]}&{NAMES[(i + 1) % n]}|!{NAMES[(i + 2) % n]})" for i in range(0, n, 2)]
    return "+".join(groups)


def sympy_text(f):
    return sympy.srepr(f.to_sympy())


def tables(runs):
    print("| n | rows | f.table() | per row in Python | ratio | sympy truth_table | ratio |")
    print("|---|---|---|---|---|---|---|")
    python_done = sympy_done = False
    for n in (10, 14, 16, 18, 20, 24, 28):
        f = zorvane.Formula(table_formula(n))
        ours, values = timed(lambda: f.table(), runs)
        expected = int(values.sum())
        plain = None
        if not python_done:
            code = zorvane.convert(f.text, to="python")
            function = eval(f"lambda {','.join(f.variables)}: {code}")
            start = time.perf_counter()
            count = sum(1 for row in itertools.product((True, False), repeat=n) if function(*row))
            plain = time.perf_counter() - start
            assert count == expected, (n, count, expected)
            python_done = plain > ARGS.timeout
        s = None
        if not sympy_done:
            s = sympy_call(TABLE_WORKER.replace("sys.argv[1]", repr(f.variables)), [n, sympy_text(f)], ARGS.timeout)
            sympy_done = s is None
            if s:
                assert s["true_rows"] == expected, (n, s, expected)
        print(f"| {n} | {1 << n:,} | {fmt(ours)} | {fmt(plain) if plain is not None else 'not tried'} | {ratio(plain, ours)} "
              f"| {fmt(s and s['seconds']) if s or sympy_done else 'not tried'} | {ratio(s and s['seconds'], ours)} |",
              flush=True)


# --- 2. verdicts -------------------------------------------------------------

VERDICT_WORKER = r'''
import json, sys, time
from sympy import Not, symbols
from sympy.logic.inference import satisfiable
n, text, names = json.loads(sys.stdin.read())
e = eval(text, vars(__import__("sympy")))
start = time.perf_counter()
some_true = satisfiable(e) is not False
some_false = some_true and satisfiable(Not(e)) is not False
kind = "contradiction" if not some_true else "tautology" if not some_false else "contingent"
print(json.dumps({"seconds": time.perf_counter() - start, "kind": kind}))
'''


def families():
    def chain(n):  # ((a>b)&(b>c)&...)>(a>last): a tautology
        links = "&".join(f"({NAMES[i]}>{NAMES[i + 1]})" for i in range(n - 1))
        return f"({links})>({NAMES[0]}>{NAMES[n - 1]})"

    def parity(n):
        return "+".join(NAMES[:n])

    def cnf(n):  # random 3-CNF, 4.26 clauses a variable, a fixed seed
        rng = random.Random(n)
        clauses = []
        for _ in range(int(4.26 * n)):
            picked = rng.sample(NAMES[:n], 3)
            clauses.append("(" + "|".join(("!" if rng.random() < 0.5 else "") + v for v in picked) + ")")
        return "&".join(clauses)
    return [("implication chain", chain), ("parity", parity), ("random 3-CNF", cnf)]


def verdicts(runs):
    print("| formula | n | verdict | f.verdict() | sympy satisfiable | ratio |")
    print("|---|---|---|---|---|---|")
    for name, make in families():
        sympy_done = False
        for n in (8, 12, 16, 20, 26, 32, 40, 52):
            f = zorvane.Formula(make(n))
            ours, verdict = timed(lambda: f.verdict(), runs)
            s = None
            if not sympy_done:
                s = sympy_call(VERDICT_WORKER, [n, sympy_text(f), f.variables], ARGS.timeout)
                sympy_done = s is None
                if s:
                    assert s["kind"] == verdict.kind, (name, n, s, verdict)
            count = "?" if verdict.true_rows is None else f"{verdict.true_rows:,}"
            print(f"| {name} | {n} | {verdict.kind} ({count} rows true, {verdict.method}) | {fmt(ours)} "
                  f"| {fmt(s and s['seconds']) if s or sympy_done else 'not tried'} | {ratio(s and s['seconds'], ours)} |",
                  flush=True)


# --- 3. minimisation from rows -----------------------------------------------

SOP_WORKER = r'''
import json, sys, time
from sympy import symbols, Or, And
from sympy.logic import SOPform
n, ones, dont, names = json.loads(sys.stdin.read())
xs = list(symbols(" ".join(names)))
start = time.perf_counter()
e = SOPform(xs, ones, dont)
seconds = time.perf_counter() - start
terms = e.args if isinstance(e, Or) else (e,)
def text(t):
    lits = t.args if isinstance(t, And) else (t,)
    return "(" + "&".join(("!" + str(l.args[0])) if l.is_Not else str(l) for l in lits) + ")"
print(json.dumps({"seconds": seconds, "products": len(terms),
                  "literals": sum(len(t.args) if isinstance(t, And) else 1 for t in terms),
                  "text": "|".join(text(t) for t in terms)}))
'''


def check(text, n, ones, dont, who):
    """TEXT is true on every one and false on every zero (minterm 0: every variable false)."""
    f = zorvane.Formula(text)
    care, ones_set = set(ones) | set(dont), set(ones)
    for m in range(1 << n):
        value = f.evaluate({NAMES[i]: bool(m >> (n - 1 - i) & 1) for i in range(n)})
        if (m in ones_set and not value) or (m not in care and value):
            sys.exit(f"{who}: {text!r} is wrong at minterm {m}")


def rows(runs):
    print("| n | ones / don't-cares | minimise_rows products / literals | label | minimise_rows | SOPform products / literals | SOPform | ratio |")
    print("|---|---|---|---|---|---|---|---|")
    sympy_done = False
    for n in (6, 8, 10, 12, 14):
        rng = random.Random(n)
        kinds = [rng.random() for _ in range(1 << n)]
        ones = [m for m, k in enumerate(kinds) if k < 3 / 8]
        dont = [m for m, k in enumerate(kinds) if 3 / 8 <= k < 5 / 8]
        ours, m = timed(lambda: zorvane.minimise_rows(NAMES[:n], ones=ones, dont_care=dont), runs)
        check(m.text, n, ones, dont, "minimise_rows")
        s = None
        if not sympy_done:
            s = sympy_call(SOP_WORKER, [n, ones, dont, NAMES[:n]], ARGS.timeout)
            sympy_done = s is None
            if s:
                check(s["text"], n, ones, dont, "SOPform")
                if m.proven and (s["products"], s["literals"]) < (m.products, m.literals):
                    sys.exit(f"n={n}: SOPform's {s['products']}/{s['literals']} is below the proven minimum")
        sop = "" if s is None else f"{s['products']} / {s['literals']}"
        print(f"| {n} | {len(ones)} / {len(dont)} | {m.products} / {m.literals} | "
              f"{'minimal' if m.proven else 'not proven'} | {fmt(ours)} | {sop} "
              f"| {fmt(s and s['seconds']) if s or sympy_done else 'not tried'} | {ratio(s and s['seconds'], ours)} |",
              flush=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--runs", type=int, default=3)
    ARGS = parser.parse_args()
    print(f"zorvane module against sympy {sympy.__version__}, Python {sys.version.split()[0]}\n")
    tables(ARGS.runs)
    print()
    verdicts(ARGS.runs)
    print()
    rows(ARGS.runs)
