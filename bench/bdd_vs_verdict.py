#!/usr/bin/python3
"""zorvane-cli bdd on formulas of 20 variables, as whole processes, against
zorvane-cli verdict of the same formula in the same run (verdict builds the
formula's BDD too, and only counts it).

The formulas: the exclusive or of all 20 variables, the pairs a&k|b&l|...
in the order of first occurrence and written apart, and a random formula of
a fixed seed. Prints each one's node count (bdd's stderr) and the median CPU
time of RUNS calls of each command with its ratio to verdict, and the wall
time beside it.

Usage: bench/bdd_vs_verdict.py BIN_DIR [--runs N]
"""
import argparse
import random
from pathlib import Path

from process_times import cpu_and_wall

VARIABLES = "abcdefghijklmnopqrst"
SEED = 20261218


def random_formula(rng, depth):
    if depth == 0 or rng.random() < 0.15:
        return rng.choice(["", "!"]) + rng.choice(VARIABLES)
    op = rng.choice("&&||+>=")
    return f"({random_formula(rng, depth - 1)}{op}{random_formula(rng, depth - 1)})"


def formulas():
    rng = random.Random(SEED)
    pairs = "|".join(f"{VARIABLES[i]}&{VARIABLES[i + 10]}" for i in range(10))
    spread = "".join(VARIABLES[::2] + VARIABLES[1::2])
    random_one = random_formula(rng, 7)
    while len(set(random_one) & set(VARIABLES)) < 20:
        random_one = f"({random_one}&{random_formula(rng, 4)})"
    return [("parity", "+".join(VARIABLES), []),
            ("pairs, written order", pairs, []),
            ("pairs, variables apart", pairs, ["--order", spread]),
            (f"random (seed {SEED})", random_one, [])]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", type=Path)
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    cli = str(args.bin / "zorvane-cli")
    for name, formula, order in formulas():
        print(f"{name}: {formula if len(formula) <= 70 else formula[:67] + '...'}")
        calls = [("verdict (the baseline)", ["verdict", formula]),
                 ("bdd --format dot", ["bdd", formula, "--format", "dot"] + order),
                 ("bdd (SVG)", ["bdd", formula] + order),
                 ("bdd --sift (SVG)", ["bdd", formula, "--sift"]),
                 ("bdd --best (SVG; sifted past 12 variables)", ["bdd", formula, "--best"])]
        baseline = None
        for label, call in calls:
            cpu, wall, err = cpu_and_wall([cli] + call, args.runs)
            baseline = baseline or cpu
            said = err.strip().splitlines()[-1].removeprefix("zorvane-cli: ") if call[0] == "bdd" else ""
            print(f"  {label:44} {cpu * 1000:7.1f} ms CPU  {cpu / baseline:5.1f}x  {wall * 1000:7.1f} ms wall  {said}")


if __name__ == "__main__":
    main()
