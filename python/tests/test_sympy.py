"""The module against sympy on small formulas: satisfiability, the sizes of
SOPform's covers (never smaller than a proven minimum), and the conversions
both ways."""

import warnings

import pytest

import zorvane
from conftest import random_formula

sympy = pytest.importorskip("sympy")
from sympy.logic import SOPform  # noqa: E402
from sympy.logic.inference import satisfiable  # noqa: E402


def sized(expr):
    """The products and literals of a sum of products from sympy."""
    terms = expr.args if isinstance(expr, sympy.Or) else (expr,)
    literals = sum(len(t.args) if isinstance(t, sympy.And) else 1 for t in terms)
    return len(terms), literals


def readable(rng, count, **kw):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        fs = [zorvane.Formula(random_formula(rng, **kw)) for _ in range(count)]
    return [f for f in fs if f.reading is not None and f.variables]


def test_verdicts_agree_with_satisfiable(rng):
    for f in readable(rng, 40):
        expr = f.to_sympy()
        kind = f.verdict().kind
        assert (satisfiable(expr) is not False) == (kind != "contradiction"), f
        assert (satisfiable(sympy.Not(expr)) is not False) == (kind != "tautology"), f


def test_sopform_is_never_smaller_than_a_proven_minimum(rng):
    for f in readable(rng, 25, variables="abcdef", size=10):
        minimum = f.minimise()
        symbols = [sympy.Symbol(v) for v in f.variables]
        n = len(symbols)
        ones = [[not (row >> (n - 1 - i)) & 1 for i in range(n)] for row, value in enumerate(f.table()) if value]
        if minimum.constant is not None or not minimum.proven:
            continue
        products, literals = sized(SOPform(symbols, ones))
        assert (products, literals) >= (minimum.products, minimum.literals), f


def test_conversions_to_and_from_sympy_keep_the_meaning(rng):
    for f in readable(rng, 30):
        back = zorvane.Formula.from_sympy(f.to_sympy())
        assert back.equivalent(f), (f, back)
    a, b = sympy.symbols("a b")
    for expr in [sympy.true, sympy.false & a, sympy.ITE(a, b, ~b), sympy.Equivalent(a, b, ~a)]:
        f = zorvane.Formula.from_sympy(expr)
        symbols = sorted(expr.free_symbols, key=str)
        for row, value in enumerate(f.table() if f.variables else []):
            valuation = {s: not (row >> (len(symbols) - 1 - i)) & 1 for i, s in enumerate(symbols)}
            assert bool(expr.subs(valuation)) == value, expr
    for bad in [sympy.Symbol("ab"), sympy.Symbol("a") & sympy.Symbol("é"), sympy.Symbol("x") + 1]:
        with pytest.raises(ValueError):
            zorvane.Formula.from_sympy(bad)
