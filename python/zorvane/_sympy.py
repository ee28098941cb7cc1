"""Formulas to and from sympy expressions (imported only when asked for)."""

from __future__ import annotations

try:
    import sympy
    from sympy.logic import boolalg
except ImportError as e:  # pragma: no cover - sympy is optional
    raise ImportError("zorvane's sympy conversions need sympy (Debian: python3-sympy)") from e

_VARIABLES = set("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
_BINARY = {"&": sympy.And, "|": sympy.Or, "+": sympy.Xor, ">": sympy.Implies, "=": sympy.Equivalent}


def to_sympy(reading: str):
    """The expression of a fully bracketed reading, read without recursion;
    an operand that is no variable is true, as the evaluator takes it."""
    values, ops = [], []
    symbols = {}

    def push(value):
        while ops and ops[-1] != "(":
            op = ops.pop()
            value = sympy.Not(value) if op == "!" else _BINARY[op](values.pop(), value)
        values.append(value)

    operand = True  # whether an operand comes next: there any character but "!" and "(" is one
    for c in reading:
        if operand and c in "!(":
            ops.append(c)
        elif operand:
            push(symbols.setdefault(c, sympy.Symbol(c)) if c in _VARIABLES else sympy.true)
            operand = False
        elif c == ")":
            ops.pop()
            push(values.pop())
        else:
            ops.append(c)
            operand = True
    return values[-1]


def from_sympy(expr) -> str:
    """A fully bracketed formula of EXPR: And, Or, Not, Xor, Implies,
    Equivalent, ITE and the constants, over symbols of one variable character."""
    expr = sympy.sympify(expr)
    names = sorted(str(s) for s in expr.free_symbols)
    for name in names:
        if len(name) != 1 or name not in _VARIABLES:
            raise ValueError(f"sympy symbol {name!r} is not one variable character (a-z, A-Z, 0-9)")
    anchor = names[0] if names else None

    def text(e) -> str:
        if e is sympy.true or e is True:
            return f"({anchor}|!{anchor})" if anchor else "!!"
        if e is sympy.false or e is False:
            return f"({anchor}&!{anchor})" if anchor else "!"
        if isinstance(e, sympy.Symbol):
            return str(e)
        if isinstance(e, sympy.Not):
            return "!" + text(e.args[0])
        joined = {sympy.And: "&", sympy.Or: "|", sympy.Xor: "+"}
        for kind, op in joined.items():
            if isinstance(e, kind):
                return "(" + op.join(text(a) for a in e.args) + ")"
        if isinstance(e, sympy.Implies):
            return f"({text(e.args[0])}>{text(e.args[1])})"
        if isinstance(e, sympy.Equivalent):
            first = text(e.args[0])
            return "(" + "&".join(f"({first}={text(a)})" for a in e.args[1:]) + ")"
        if isinstance(e, boolalg.ITE):
            c, a, b = (text(x) for x in e.args)
            return f"(({c}&{a})|(!{c}&{b}))"
        raise ValueError(f"no formula for sympy's {type(e).__name__}: {e}")

    return text(expr)
