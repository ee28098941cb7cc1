#!/usr/bin/env python3
"""Shows that `zorvane-cli minimise` gives the same output (formula, label,
counts) for the same input in two builds (e.g. release and AddressSanitizer)
and in the first build while both cores are busy: random tables of 10 and 11
variables, from a printed seed, both forms. Prints one line per case and a
summary; exit 1 on any difference.
Usage: bench/lib/minimise/same_answer.py CLI_A CLI_B [--count N] [--seed S]"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases  # noqa: E402


def minimise(cli, path, pos):
    args = [cli, "minimise"] + (["--pos"] if pos else []) + ["-f", path]
    done = subprocess.run(args, capture_output=True, text=True, check=False)
    return done.returncode, done.stdout


def busy_cores():
    """Two processes burning the two cores until killed."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(2)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli_a")
    parser.add_argument("cli_b")
    parser.add_argument("--count", type=int, default=6, help="functions per size")
    parser.add_argument("--seed", type=int, default=random.randrange(1 << 30))
    args = parser.parse_args()
    print(f"seed {args.seed}")
    differ = 0
    with tempfile.TemporaryDirectory() as folder:
        for n in (10, 11):
            for k in range(args.count):
                path = os.path.join(folder, f"r{n}-{k}.zvf")
                cases.write_zvf(path, cases.random_table(n, args.seed + 1000 * n + k))
                for pos in (False, True):
                    a = minimise(args.cli_a, path, pos)
                    b = minimise(args.cli_b, path, pos)
                    burners = busy_cores()
                    try:
                        loaded = minimise(args.cli_a, path, pos)
                    finally:
                        for p in burners:
                            p.kill()
                            p.wait()
                    same = a == b == loaded
                    differ += not same
                    label, size = (a[1].splitlines() + ["", ""])[1:3]
                    print(f"n {n} #{k} {'pos' if pos else 'sop'}: {'same' if same else 'DIFFERENT'}: {label}, {size}")
    print(f"{differ} differences")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
