#!/usr/bin/env python3
"""The minimiser before and after, in one run on this machine: `zorvane-cli
minimise` of two builds (BEFORE, AFTER) on parities of 16 to 22 variables,
random tables of 12 to 16 variables (the sum of their true rows) and random
formulas of 18 and 20 variables (the exclusive or of three random sums of 40
products: past 16 variables the sum of the true rows takes minutes to read
as a table, the same in both builds). Per case and build: the time (wall,
one run), products, literals and label; a run past the time limit is ended
and shown as such. Then how soon Ctrl+C ends a long run: SIGINT 0.5 s after
the start, the time from the signal to the end.
Usage: bench/lib/minimise/before_after.py BEFORE_CLI AFTER_CLI [--limit S]"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases  # noqa: E402


def run(cli, path, limit):
    """(seconds, products, literals, label), or None past LIMIT seconds."""
    start = time.perf_counter()
    try:
        done = subprocess.run([cli, "minimise", "-f", path], capture_output=True, text=True, timeout=limit, check=False)
    except subprocess.TimeoutExpired:
        return None
    seconds = time.perf_counter() - start
    lines = done.stdout.splitlines()
    if done.returncode != 0 or len(lines) < 3:
        return (seconds, "-", "-", f"exit {done.returncode}")
    counts = lines[2].replace(",", "").split()  # "N products M literals"
    label = "minimal" if lines[1] == "minimal" else "not proven"
    return (seconds, counts[0], counts[2], label)


def interrupt(cli, path, after=0.5):
    """Seconds from SIGINT (AFTER seconds in) to the end, and the exit status."""
    process = subprocess.Popen([cli, "minimise", "-f", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(after)
    if process.poll() is not None:
        return None, process.returncode
    sent = time.perf_counter()
    process.send_signal(signal.SIGINT)
    try:
        process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return float("inf"), "killed"
    return time.perf_counter() - sent, process.returncode


def cell(result, limit):
    if result is None:
        return f"> {limit:g} s (ended)", "", "", ""
    seconds, products, literals, label = result
    return f"{seconds:.2f} s", products, literals, label


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--limit", type=float, default=60, help="seconds per run")
    args = parser.parse_args()
    work = [(f"parity {n}", cases.parity(n)) for n in (16, 18, 20, 22)]
    work += [(f"random table {n}", cases.random_table(n, 7 + n)) for n in (12, 13, 14, 15, 16)]
    work += [(f"random formula {n}", cases.random_formula(n, 7 + n)) for n in (18, 20)]
    print("| function | before: time | products | literals | label | after: time | products | literals | label |")
    print("|---|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        paths = {}
        for name, formula in work:
            path = os.path.join(folder, name.replace(" ", "_") + ".zvf")
            cases.write_zvf(path, formula)
            paths[name] = path
            before = cell(run(args.before, path, args.limit), args.limit)
            after = cell(run(args.after, path, args.limit), args.limit)
            print(f"| {name} | " + " | ".join(before) + " | " + " | ".join(after) + " |", flush=True)
        print()
        print("| Ctrl+C 0.5 s into | before: to the end | exit | after: to the end | exit |")
        print("|---|---|---|---|---|")
        for name in ("parity 22", "random table 16", "random formula 20"):
            cells = []
            for cli in (args.before, args.after):
                seconds, status = interrupt(cli, paths[name])
                cells += ["ended before the signal" if seconds is None else f"{seconds:.2f} s", str(status)]
            print(f"| {name} | " + " | ".join(cells) + " |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
