"""Shared fixtures: the zorvane-cli to compare with, and random formulas."""

import os
import random
import subprocess

import pytest

OPERATORS = "&|+>="


def pytest_addoption(parser):
    parser.addoption("--cli", default=os.environ.get("ZORVANE_CLI", "zorvane-cli"), help="the zorvane-cli to compare with")
    parser.addoption("--seed", type=int, default=None, help="the seed of the random formulas")


@pytest.fixture(scope="session")
def cli(request):
    path = request.config.getoption("--cli")

    def run(*args, stdin=None):
        done = subprocess.run([path, *args], input=stdin, capture_output=True)
        return done.returncode, done.stdout, done.stderr
    return run


@pytest.fixture(scope="session")
def rng(request):
    seed = request.config.getoption("--seed")
    seed = random.randrange(1 << 30) if seed is None else seed
    print(f"random formulas from seed {seed} (--seed {seed} repeats them)")
    return random.Random(seed)


def random_formula(rng, variables="abcde", size=8):
    """A random formula text; now and then with a rest the evaluator ignores or a fault the checker finds."""
    def term(budget):
        if budget <= 1:
            return ("!" if rng.random() < 0.3 else "") + rng.choice(variables)
        left = rng.randint(1, budget - 1)
        text = term(left) + rng.choice(OPERATORS) + term(budget - left)
        return ("!(" + text + ")") if rng.random() < 0.2 else ("(" + text + ")") if rng.random() < 0.3 else text
    text = term(rng.randint(1, size))
    fault = rng.random()
    if fault < 0.05:
        text += " x"
    elif fault < 0.08:
        text = text.replace("&", "&&", 1)
    return text
