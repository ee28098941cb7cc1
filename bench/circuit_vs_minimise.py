#!/usr/bin/python3
"""zorvane-cli circuit on a 16-input, 16-output PLA, as a whole process,
against zorvane-cli minimise of the same file in the same run (the circuit is
the minimiser's cover built as gates, proven, and drawn or written).

The PLA comes from a fixed seed: 48 products of 5 to 9 literals, each on one
to four of the outputs. Prints the median of RUNS calls of each command and
the ratio to minimise: CPU time, with the wall time beside it.

Usage: bench/circuit_vs_minimise.py BIN_DIR [--runs N] [--keep FILE]
"""
import argparse
import random
import subprocess
import tempfile
from pathlib import Path

from process_times import cpu_and_wall

INPUTS, OUTPUTS, PRODUCTS, SEED = 16, 16, 48, 20261218


def pla_text():
    rng = random.Random(SEED)
    lines = [f".i {INPUTS}", f".o {OUTPUTS}", f".p {PRODUCTS}"]
    for _ in range(PRODUCTS):
        cube = ["-"] * INPUTS
        for i in rng.sample(range(INPUTS), rng.randint(5, 9)):
            cube[i] = rng.choice("01")
        outs = ["0"] * OUTPUTS
        for o in rng.sample(range(OUTPUTS), rng.randint(1, 4)):
            outs[o] = "1"
        lines.append("".join(cube) + " " + "".join(outs))
    return "\n".join(lines + [".e", ""])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", type=Path)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--keep", type=Path, help="also write the PLA here")
    args = parser.parse_args()
    cli = str(args.bin / "zorvane-cli")
    with tempfile.TemporaryDirectory() as folder:
        pla = Path(folder) / "design.pla"
        pla.write_text(pla_text())
        if args.keep:
            args.keep.write_text(pla_text())
        summary = subprocess.run([cli, "circuit", "--pla", str(pla), "--format", "verilog"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
        print(f"{INPUTS} inputs, {OUTPUTS} outputs, {PRODUCTS} products given (seed {SEED}):")
        print("".join("  " + line.removeprefix("zorvane-cli: ") + "\n" for line in summary.splitlines()), end="")
        calls = [("minimise --pla (the baseline)", ["minimise", "--pla", str(pla)]),
                 ("circuit --pla --format verilog", ["circuit", "--pla", str(pla), "--format", "verilog"]),
                 ("circuit --pla (SVG)", ["circuit", "--pla", str(pla)]),
                 ("circuit --pla --gates nand --fan-in 4 (SVG)",
                  ["circuit", "--pla", str(pla), "--gates", "nand", "--fan-in", "4"])]
        baseline = None
        print(f"  {'':46} {'CPU':>8}     {'ratio':>5}  {'wall':>8}")
        for name, call in calls:
            cpu, wall, _ = cpu_and_wall([cli] + call, args.runs)
            baseline = baseline or cpu
            print(f"  {name:46} {cpu * 1000:8.1f} ms  {cpu / baseline:5.2f}x  {wall * 1000:8.1f} ms")


if __name__ == "__main__":
    main()
