#!/usr/bin/env python3
"""Differential test of zorvane-cli against zorvane_ref.py, the independent
implementation of the formula rules beside this file.

First a table of known answers is run through both; then random formulas
(well-formed, mutated, token soup, foreign bytes, deep nesting) go through
check, vars, eval and table, and stdout, stderr and the exit code must
agree byte for byte. A few wrong calls must exit 2 with nothing on stdout.

    differential.py PATH/TO/zorvane-cli [--seed N] [--count N] [--jobs N]
"""

import argparse
import os
import random
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zorvane_ref as ref  # noqa: E402

VARIABLES = bytes(sorted(ref.VARIABLE_CHARS))
BINARY = b"&|+>="
TABLE_LIMIT = 10  # most variables a random formula's table is compared for
# Bytes outside the alphabet that argv can carry: no NUL.
FOREIGN = bytes(c for c in range(1, 256) if c not in ref.FORMULA_ALPHABET)


# --- Known answers: every row is checked against the reference and the CLI --

def _check_rows():
    rows = [
        (b"", b"Empty formula"), (b"a", None), (b"Z", None), (b"!!a", None),
        (b"!(a)", None), (b"a&(!b)", None), (b"a&b=b&a", None),
        (b"(a&b)|(!c+d)", None), (b" ", None),
        (b"&a", b"Invalid operator at 1"), (b"&a&", b"Invalid operator at 1"),
        (b"a&&", b"Invalid operator at 3"), (b"a&&b", b"Invalid operator at 2"),
        (b"(&a)", b"Invalid operator at 2"), (b"(a&)", b"Invalid operator at 3"),
        (b"!&a", b"Invalid operator at 2"), (b"a!&b", b"Invalid operator at 3"),
        (b"(a)!&b", b"Invalid operator at 5"), (b"(a)!b", b"Invalid operator at 4"),
        (b"a!b", b"Invalid operator at 2"), (b"!a!b", b"Invalid operator at 3"),
        (b"ab", b"Invalid symbol at 1"), (b"(a)b", b"Invalid symbol at 4"),
        (b"a(b)", b"Invalid symbol at 1"), (b")", b"Invalid bracket at 1"),
        (b"a)", b"Invalid bracket at 2"), (b"(a))", b"Invalid bracket at 4"),
        (b"()", b"Invalid bracket at 2"), (b"!)", b"Invalid bracket at 2"),
        (b"!", b"Invalid symbol at 1"), (b"(", b"Invalid symbol at 1"),
        (b"a&!", b"Invalid symbol at 3"), (b"(((", b"Invalid symbol at 3"),
        (b"ab(", b"Invalid symbol at 3"), (b")(", b"Invalid symbol at 2"),
        (b"(a)!", b"Invalid symbol at 4"),
        (b"(a", b"1 parenthesis aren't closed"), (b"((a)", b"1 parenthesis aren't closed"),
        (b"((a", b"2 parenthesis aren't closed"),
        (b"a b", None), (b"a & & b", None), (b"(a)(b)", None), (b"a!(b)", None),
        (b"a!!b", None), (b"a#b", None), (b"(a b)", None), (b"(!)", None),
        (b"(a&!)", None), (b"a& ", None), (b" &a", None),
        (b"& a", b"Invalid operator at 1"), (b"a\xe9\x01b", None),
        (b"-a", None), (b"--help", b"Invalid symbol at 3"),
    ]
    for formula, message in rows:
        if message is None:
            yield "check", formula, [], b"Syntax: ok\n", b"", 0
        else:
            yield "check", formula, [], message + b"\n", b"", 1


def _eval_rows():
    true, false = (b"Result: true\n", b"", 0), (b"Result: false\n", b"", 0)

    def expected(pos, found=b"\x00"):
        return b"", b"zorvane-cli: error: ) expected but " + found + b" found at position " + pos + b"\n", 1

    rows = [
        (b"a>b>c", [b"a=0", b"b=1", b"c=0"], true),
        (b"a=b>c", [b"a=0", b"b=1", b"c=1"], false),
        (b"a|b+c", [b"a=1", b"b=0", b"c=1"], false),
        (b"a+b|c", [], true),
        (b"a|b&c", [b"a=true", b"b=false", b"c=false"], true),
        (b"!a&b", [b"a=0", b"b=0"], false),
        (b"a&x", [b"a=1"], true),
        (b"a", [b"a=0", b"b=1"], false),
        (b"x", [], true),
        (b" a&b", [b"b=0"], false),
        (b"a b", [b"a=0", b"b=1"], false),
        (b"(a)(b)", [b"a=0"], false), (b"a!(b)", [b"a=0"], false),
        (b"a!!b", [b"a=0"], false), (b"a)", [b"a=0"], false),
        (b"&a", [b"a=0"], true), (b"a&", [b"a=0"], false),
        (b"a & & b", [b"a=1", b"b=0"], true),
        (b"a>b>c>d", [b"a=0", b"b=0", b"c=0", b"d=0"], true),
        (b"", [], true),
        (b"&a", [b"&=0"], false), (b"\xe9", [b"\xe9=false"], false),
        (b"(a b)", [], expected(b"4", b"b")),
        (b"(a", [], expected(b"3", b"end of formula")), (b"((a)", [], expected(b"5", b"end of formula")),
        (b"(a&", [], expected(b"5", b"end of formula")), (b"(!)", [], expected(b"4", b"end of formula")),
        (b"()", [], expected(b"3", b"end of formula")),
    ]
    for formula, args, result in rows:
        yield ("eval", formula, args) + result


def _table_rows():
    def csv(*lines):
        return b"".join(line + b"\r\n" for line in lines)

    no_symbols = b"zorvane-cli: error: There are no symbols defined in your formula!\n"
    yield ("table", b"a&b=b&a", [],
           csv(b"Value,a,b,", b"True,T,T", b"True,T,F", b"True,F,T", b"True,F,F"), b"", 0)
    yield "table", b"a", [], csv(b"Value,a,", b"True,T", b"False,F"), b"", 0
    yield ("table", b"b&a", [],
           csv(b"Value,b,a,", b"True,T,T", b"False,T,F", b"False,F,T", b"False,F,F"), b"", 0)
    yield ("table", b"1>0", [],
           csv(b"Value,1,0,", b"True,T,T", b"False,T,F", b"True,F,T", b"True,F,F"), b"", 0)
    yield ("table", b"A|a", [],
           csv(b"Value,A,a,", b"True,T,T", b"True,T,F", b"True,F,T", b"False,F,F"), b"", 0)
    yield ("table", b"(a", [], b"",
           b"zorvane-cli: error: ) expected but end of formula found at position 3\n", 1)
    yield "table", b"&|", [], b"", no_symbols, 1
    yield "table", b"", [], b"", no_symbols, 1
    yield "vars", b"b&a|b", [], b"ba\n", b"", 0
    yield "vars", b"!(1>x)", [], b"1x\n", b"", 0
    yield "vars", b"a&A", [], b"aA\n", b"", 0
    yield "vars", b"&|", [], b"\n", b"", 0
    yield "vars", b"", [], b"\n", b"", 0


def _with_warnings(rows):
    """The warnings about the formula come first on stderr (known answers
    of their own are in the CLI's tests)."""
    for command, formula, args, out, err, code in rows:
        if command in ("eval", "table"):
            err = ref.warnings(formula) + err
        yield command, formula, args, out, err, code


def known_answers():
    yield from _check_rows()
    yield from _with_warnings(_eval_rows())
    yield from _with_warnings(_table_rows())


# --- Random formulas --------------------------------------------------------------

def variable_pool(rng):
    size = min(rng.choice([1, 1, 2, 2, 3, 3, 4, 5, 6, 8, 10, 14]), len(VARIABLES))
    return bytes(rng.sample(VARIABLES, size))


def maybe_space(rng, text):
    return b" " + text if rng.random() < 0.08 else text


def operand(rng, pool, depth):
    roll = rng.random()
    if depth > 0 and roll < 0.2:
        return b"!" + operand(rng, pool, depth - 1)
    if depth > 0 and roll < 0.4:
        return b"(" + expression(rng, pool, depth - 1) + maybe_space(rng, b")")
    return maybe_space(rng, bytes([rng.choice(pool)]))


def expression(rng, pool, depth):
    text = operand(rng, pool, depth)
    for _ in range(rng.randint(0, 3)):
        text += maybe_space(rng, bytes([rng.choice(BINARY)])) + operand(rng, pool, depth)
    return text


def well_formed(rng, pool):
    return expression(rng, pool, rng.randint(0, 4))


def mutated(rng, pool):
    text = bytearray(well_formed(rng, pool))
    pieces = pool + BINARY + b"!() "
    for _ in range(rng.randint(1, 3)):
        at = rng.randint(0, len(text))
        kind = rng.randrange(3)
        if kind == 0:
            text[at:at] = bytes([rng.choice(pieces)])
        elif text and at < len(text):
            if kind == 1:
                del text[at]
            else:
                text[at] = rng.choice(pieces)
    return bytes(text)


def token_soup(rng, pool):
    pieces = pool * 3 + BINARY + b"!!(())  "
    return bytes(rng.choice(pieces) for _ in range(rng.randint(0, 24)))


def foreign_bytes(rng, pool):
    text = bytearray(rng.choice([token_soup, well_formed])(rng, pool))
    for _ in range(rng.randint(1, 4)):
        text.insert(rng.randint(0, len(text)), rng.choice(FOREIGN))
    return bytes(text)


def deep(rng, pool):
    k = rng.randint(20, 300)
    v = lambda: bytes([rng.choice(pool)])
    kind = rng.randrange(4)
    if kind == 0:  # brackets, sometimes one short of closed
        return b"(" * k + v() + b")" * (k - rng.randint(0, 1))
    if kind == 1:
        return b"!" * k + v()
    if kind == 2:  # implication and equivalence group from the right
        return v() + b"".join(bytes([rng.choice(b">=")]) + v() for _ in range(k))
    return b"(" * k + well_formed(rng, pool) + b")" * rng.randint(0, k)


GENERATORS = [(well_formed, 30), (mutated, 25), (token_soup, 20),
              (foreign_bytes, 18), (deep, 7)]


def random_formula(rng):
    pool = variable_pool(rng)
    generators, weights = zip(*GENERATORS)
    return rng.choices(generators, weights)[0](rng, pool)


def random_valuation(rng, formula):
    """Assignments for eval: the formula's variables, variables it lacks,
    and other characters, each once (a repeated one is a wrong call)."""
    variables = ref.variable_list(formula)
    candidates = list(variables) * 3 + list(rng.sample(VARIABLES, 3))
    # Any character in operand position is looked up, a variable or not.
    others = [c for c in formula if c not in ref.VARIABLE_CHARS]
    candidates += [rng.choice(BINARY + b"!() "), rng.choice(FOREIGN)] + others[:3]
    values = [b"1", b"0", b"true", b"false"]
    count = rng.choice([0, 1, len(variables), len(variables) + 2])
    symbols = list(dict.fromkeys(rng.choice(candidates) for _ in range(count)))
    return [bytes([symbol]) + b"=" + rng.choice(values) for symbol in symbols]


# --- Calls -------------------------------------------------------------------------

def command_line(rng, command, formula, args):
    # "--" ends the options; a formula or an assignment that starts with "-"
    # needs it.
    needs_end = any(a.startswith(b"-") for a in [formula] + list(args)) or rng.random() < 0.6
    return [command.encode()] + ([b"--"] if needs_end else []) + [formula] + list(args)


def random_calls(rng, formula):
    yield "check", formula, []
    yield "vars", formula, []
    yield "eval", formula, random_valuation(rng, formula)
    if len(ref.variable_list(formula)) <= TABLE_LIMIT:
        yield "table", formula, []


WRONG_CALLS = [
    [b"eval", b"--", b"a", b"a=2"], [b"eval", b"--", b"a", b"ab=1"],
    [b"eval", b"--", b"a", b"a="], [b"eval", b"--", b"a", b"a=TRUE"],
    [b"eval", b"--", b"a", b"a"], [b"check"], [b"frobnicate", b"a"], [],
]


def _read_all(fd):
    chunks = []
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            os.close(fd)
            return b"".join(chunks)
        chunks.append(chunk)


def run_cli(cli, argv):
    """(stdout, stderr, exit code). A bare posix_spawn with two pipes costs
    about half of what subprocess does, and thousands of calls add up.
    stderr holds at most a usage text, so reading stdout first cannot
    block the child."""
    out_r, out_w = os.pipe()
    err_r, err_w = os.pipe()
    try:
        pid = os.posix_spawn(cli, [cli] + argv, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_DUP2, out_w, 1),
            (os.POSIX_SPAWN_DUP2, err_w, 2)])
    finally:
        os.close(out_w)
        os.close(err_w)
    out, err = _read_all(out_r), _read_all(err_r)
    _, status = os.waitpid(pid, 0)
    return out, err, os.waitstatus_to_exitcode(status)


def compare(cli, argv, expected):
    actual = run_cli(cli, argv)
    return None if actual == expected else (argv, expected, actual)


def compare_wrong_call(cli, argv):
    out, err, code = run_cli(cli, argv)
    if code == 2 and out == b"" and err != b"":
        return None
    return argv, (b"", b"<usage>", 2), (out, err, code)


def describe(mismatch):
    argv, expected, actual = mismatch
    lines = ["  zorvane-cli " + " ".join(repr(a)[1:] for a in argv)]
    for name, e, a in zip(("stdout", "stderr", "exit"), expected, actual):
        if e != a:
            lines.append("    %s expected %r" % (name, e))
            lines.append("    %s actual   %r" % (name, a))
    return "\n".join(lines)


def check_reference_against_known():
    """The reference itself must give every known answer."""
    faults = []
    for command, formula, args, *expected in known_answers():
        got = ref.run_command(command, formula, args)
        if got != tuple(expected):
            faults.append(([command.encode(), formula] + args, tuple(expected), got))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--count", type=int, default=3000)
    # Most of a call is waiting for the child, so twice the cores keeps them busy.
    parser.add_argument("--jobs", type=int, default=2 * (os.cpu_count() or 1))
    opts = parser.parse_args()
    seed = opts.seed if opts.seed is not None else random.randrange(2**32)
    print("seed %d, %d formulas" % (seed, opts.count), flush=True)

    reference_faults = check_reference_against_known()
    if reference_faults:
        print("the reference disagrees with a known answer:")
        print("\n".join(describe(f) for f in reference_faults))
        return 1

    rng = random.Random(seed)
    jobs = [(command_line(rng, c, f, a), tuple(e)) for c, f, a, *e in known_answers()]
    for _ in range(opts.count):
        formula = random_formula(rng)
        for command, f, args in random_calls(rng, formula):
            jobs.append((command_line(rng, command, f, args), ref.run_command(command, f, args)))

    started = time.monotonic()
    with ThreadPoolExecutor(opts.jobs) as pool:
        results = list(pool.map(lambda job: compare(opts.cli, *job), jobs))
        results += list(pool.map(lambda argv: compare_wrong_call(opts.cli, argv), WRONG_CALLS))
    mismatches = [r for r in results if r is not None]
    print("%d calls in %.1f s" % (len(results), time.monotonic() - started))
    if not mismatches:
        print("zorvane-cli agrees with the reference")
        return 0
    print("%d disagreements (seed %d); the first ones:" % (len(mismatches), seed))
    print("\n".join(describe(m) for m in mismatches[:25]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
