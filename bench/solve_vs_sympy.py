#!/usr/bin/env python3
"""zorvane-cli verdict and compare against sympy on the same formulas.

The formulas come from `solve_bench --formulas` (bench/lib/solve), written
there in both notations. For each:
  - zorvane-cli verdict / compare, a whole process timed by the wall clock
    (median of --runs runs), its first line checked against the known answer;
  - sympy, in a subprocess of its own with a timeout: for a verdict
    satisfiable(e), then unless that says contradiction satisfiable(Not(e))
    (tautology, contradiction or contingent; sympy does not count rows), for a comparison
    satisfiable(And(a, Not(b))) and satisfiable(And(b, Not(a))) (the same
    relation zorvane-cli names), after trying simplify_logic(a) with its
    defaults, which returns its input unchanged ("refused") beyond 8
    variables. Only sympy's calls are timed, not its import or the building
    of the expression.
Where both answer, the answers must agree, else the script fails.
Once sympy gives up on a family, larger sizes of it are not tried.

Usage: bench/solve_vs_sympy.py BIN_DIR [--timeout S] [--runs N] [--sizes 16,20,...]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

WORKER = r'''
import json, sys, time
import sympy
from sympy import And, Or, Not, Xor, Implies, symbols
from sympy.logic.inference import satisfiable
from sympy.logic.boolalg import simplify_logic
kind, n, texts = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
env = {"And": And, "Or": Or, "Not": Not, "Xor": Xor, "Implies": Implies}
env.update({f"x{i}": s for i, s in enumerate(symbols(" ".join(f"x{i}" for i in range(n))))})
exprs = [eval(t, {}, env) for t in texts]
out = {}
if kind == "verdict":
    e = exprs[0]
    start = time.perf_counter()
    some_true = satisfiable(e) is not False
    some_false = some_true and satisfiable(Not(e)) is not False
    out["seconds"] = time.perf_counter() - start
    out["answer"] = "contradiction" if not some_true else "tautology" if not some_false else "contingent"
else:
    a, b = exprs
    start = time.perf_counter()
    simplified = simplify_logic(a)
    out["simplify_seconds"] = time.perf_counter() - start
    out["simplify_refused"] = simplified == a
    start = time.perf_counter()
    a_only = satisfiable(And(a, Not(b))) is not False
    b_only = satisfiable(And(b, Not(a))) is not False
    out["seconds"] = time.perf_counter() - start
    out["answer"] = ("different" if a_only and b_only else "the second implies the first" if a_only
                     else "the first implies the second" if b_only else "equivalent")
print(json.dumps(out))
'''


def spawn_time(argv):
    """Wall time of one whole run of ARGV, its output thrown away."""
    fd = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, fd, 1)])
    os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(fd)
    return elapsed


def sympy_case(kind, n, texts, timeout):
    try:
        done = subprocess.run([sys.executable, "-c", WORKER, kind, str(n), *texts],
                              capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    if done.returncode != 0:
        return {"error": done.stderr.strip().splitlines()[-1] if done.stderr.strip() else f"exit {done.returncode}"}
    return json.loads(done.stdout)


def cli_first_word(line):
    return "contingent" if line.startswith("contingent") else line


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bin")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--sizes", default="")
    args = parser.parse_args()
    cli = os.path.join(args.bin, "zorvane-cli")
    listing = subprocess.run([os.path.join(args.bin, "solve_bench"), "--formulas"],
                             capture_output=True, text=True, check=True).stdout
    sizes = {int(s) for s in args.sizes.split(",") if s}
    import sympy
    print(f"sympy {sympy.__version__}, timeout {args.timeout:g} s per case; zorvane-cli: median of {args.runs} whole runs")
    floor = statistics.median(spawn_time(["/bin/true"]) for _ in range(15))
    print(f"(the floor: starting /bin/true takes {floor * 1000:.1f} ms)")
    print()
    print("| question | family | n | zorvane-cli | sympy | sympy / zorvane-cli |")
    print("|---|---|---|---|---|---|")
    wrong = []
    gave_up = set()
    for line in listing.splitlines():
        fields = line.split("\t")
        kind, family, n = fields[0], fields[1], int(fields[2])
        if sizes and n not in sizes:
            continue
        if kind == "verdict":
            zorvane, texts, expected = [fields[3]], [fields[4]], fields[5]
        else:
            zorvane, texts, expected = [fields[3], fields[5]], [fields[4], fields[6]], fields[7]
        argv = [cli, kind, *zorvane]
        answer = subprocess.run(argv, capture_output=True, text=True, check=True).stdout.splitlines()[0]
        if expected and answer != expected:
            wrong.append(f"zorvane-cli {kind} {family} n={n}: {answer!r}, expected {expected!r}")
        ours = statistics.median(spawn_time(argv) for _ in range(args.runs))
        key = (kind, family)
        note = ""
        if key in gave_up:
            theirs = "not tried (gave up at a smaller n)"
            ratio = ""
        else:
            result = sympy_case(kind, n, texts, args.timeout)
            if result is None:
                gave_up.add(key)
                theirs, ratio = f"gave up after {args.timeout:g} s", f"> {args.timeout / ours:,.0f} x"
            elif "error" in result:
                gave_up.add(key)
                theirs, ratio = f"failed: {result['error'][:60]}", ""
            else:
                if result["answer"] != cli_first_word(answer):
                    wrong.append(f"{kind} {family} n={n}: sympy {result['answer']!r}, zorvane-cli {answer!r}")
                theirs, ratio = f"{result['seconds']:.3g} s", f"{result['seconds'] / ours:,.0f} x"
                if kind == "compare":
                    note = " (simplify_logic refused)" if result["simplify_refused"] else ""
        print(f"| {kind} ({cli_first_word(answer)}) | {family} | {n} | {ours * 1000:.1f} ms | {theirs}{note} | {ratio} |",
              flush=True)
    for w in wrong:
        print("WRONG ANSWER:", w, file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
