"""Zorvane Formula as a Python module: propositional formulas of one-character
variables, their truth tables, verdicts at any size, minimal forms and the
notations they are written in.

    >>> import zorvane
    >>> f = zorvane.Formula("a&b|!c")
    >>> f.verdict().kind
    'contingent'
    >>> f.minimise().text
    'a&b|!c'

A formula means what the evaluator reads, exactly as in zorvane-cli: a
variable that a valuation does not mention counts as true; rows are in the
table's order (row 0 has every variable true, the first variable changes
slowest). Long calls release the GIL, stop at Ctrl+C (KeyboardInterrupt) and
take an optional progress callback that is called with a short text.
"""

from __future__ import annotations

import re
import warnings
from dataclasses import dataclass
from typing import Callable, Iterable, Iterator, Mapping, Optional, Sequence, Union

import numpy as np

from . import _core

__all__ = [
    "Formula", "FormulaError", "FormulaWarning", "Verdict", "Comparison", "Minimum", "Entailment",
    "Consistency", "Shortest", "Design", "DesignMinimum", "Converted", "table", "compare", "entails", "consistent",
    "minimise_rows", "read_pla", "read_table", "convert", "DEFAULT_MAX_ROWS", "DEFAULT_WORK",
]

#: Tables of more rows than this are refused unless ``max_rows`` is raised.
DEFAULT_MAX_ROWS = 1 << 28
#: The minimiser's budget of work (counted steps, never time).
DEFAULT_WORK = _core.DEFAULT_WORK

Progress = Optional[Callable[[str], None]]
FormulaLike = Union["Formula", str]
_POSITION = re.compile(r"(?:at|position) (\d+)")


class FormulaError(ValueError):
    """A formula that the checker rejects (with ``strict``) or that cannot be evaluated.

    ``message`` is zorvane-cli's message; ``position`` the 1-based position it
    names, or None."""

    def __init__(self, message: str, position: Optional[int] = None):
        super().__init__(message)
        self.message = message
        if position is None:
            found = _POSITION.findall(message)
            position = int(found[-1]) if found else None
        self.position = position


class FormulaWarning(UserWarning):
    """What an answer does not show: the checker's message, or a rest of the text that is ignored."""


def _row(variables: str, row: int) -> dict:
    n = len(variables)
    return {v: not (row >> (n - 1 - i)) & 1 for i, v in enumerate(variables)}


def _row_text(row: Optional[dict]) -> str:
    return " ".join(f"{v}={int(value)}" for v, value in row.items()) if row else ""


def _formula(f: FormulaLike) -> "Formula":
    if isinstance(f, Formula):
        return f
    if isinstance(f, str):
        return Formula(f)
    raise TypeError(f"a formula is a zorvane.Formula or a str, not {type(f).__name__}")


def _count(limit: Optional[int]) -> int:
    if limit is None:
        return 0
    if not isinstance(limit, int) or isinstance(limit, bool) or limit < 0:
        raise ValueError(f"limit must be a count (0 or None for no limit), not {limit!r}")
    return limit


@dataclass(frozen=True)
class Verdict:
    """Tautology, contradiction or contingent, with the count of true rows
    (None where it cannot be counted) and the first false and true rows."""
    kind: str
    rows: int
    true_rows: Optional[int]
    first_false: Optional[dict]
    first_true: Optional[dict]
    method: str

    def __str__(self) -> str:
        if self.kind != "contingent":
            return self.kind
        count = "?" if self.true_rows is None else str(self.true_rows)
        return f"contingent: {count} of {self.rows} rows true\n{_row_text(self.first_false)}"


@dataclass(frozen=True)
class Comparison:
    """How two formulas relate over the union of their variables, and the first row where they differ."""
    relation: str
    first_difference: Optional[dict]
    first_value: Optional[bool]

    @property
    def equivalent(self) -> bool:
        return self.relation == "equivalent"

    def __str__(self) -> str:
        if self.first_difference is None:
            return self.relation
        first = "true" if self.first_value else "false"
        second = "false" if self.first_value else "true"
        return f"{self.relation}\n{_row_text(self.first_difference)}\nfirst: {first}, second: {second}"


@dataclass(frozen=True)
class Minimum:
    """A minimal sum of products (or product of sums): its text in the formula
    syntax, whether it is proven minimal, its terms and literals, and the
    value of a constant function (else None)."""
    text: str
    proven: bool
    products: int
    literals: int
    constant: Optional[bool]
    pos: bool = False

    def __str__(self) -> str:
        label = "minimal" if self.proven else "small, not proven minimal"
        if self.constant is not None:
            return f"{self.text}\n{label}\nconstant"
        noun = "sum" if self.pos else "product"
        return (f"{self.text}\n{label}\n{self.products} {noun}{'' if self.products == 1 else 's'}, "
                f"{self.literals} literal{'' if self.literals == 1 else 's'}")


@dataclass(frozen=True)
class Shortest:
    """The shortest formula found: its text, whether it is proven shortest,
    its binary operators and its negations."""
    text: str
    proven: bool
    operators: int
    negations: int

    def __str__(self) -> str:
        label = "shortest" if self.proven else "short, not proven shortest"
        counts = f"{self.operators} operator{'' if self.operators == 1 else 's'}"
        if self.negations:
            counts += f", {self.negations} negation{'' if self.negations == 1 else 's'}"
        return f"{self.text}\n{label}\n{counts}"


@dataclass(frozen=True)
class Entailment:
    """Whether premises entail a conclusion: ``answer`` is "valid",
    "inconsistent" (valid because the premises are) or "invalid", with the
    counterexamples (rows where every premise holds and the conclusion does
    not) and their count where it is known."""
    answer: str
    variables: str
    counterexamples: list
    count: Optional[int]

    @property
    def valid(self) -> bool:
        return self.answer != "invalid"

    def __str__(self) -> str:
        if self.answer == "valid":
            return "valid"
        if self.answer == "inconsistent":
            return "valid: the premises are inconsistent"
        return "\n".join(["invalid"] + [_row_text(r) for r in self.counterexamples])


@dataclass(frozen=True)
class Consistency:
    """Whether formulas can all be true together, and the first row where they are."""
    consistent: bool
    row: Optional[dict]

    def __str__(self) -> str:
        return f"consistent\n{_row_text(self.row)}" if self.consistent else "inconsistent"


@dataclass(frozen=True)
class DesignMinimum:
    """The minimum of a design's outputs together: each output's formula,
    whether proven, the distinct terms (shared) and their literals, and the
    cover as a PLA (sums of products)."""
    outputs: dict
    proven: bool
    products: int
    literals: int
    pla: Optional[str]


class Converted(str):
    """A converted text; ``formula`` is the formula as read in Zorvane's
    syntax, ``renamed`` the names mapped to characters (``rename=True``)."""
    formula: str
    renamed: dict


class Formula:
    """A formula text as the checker and the evaluator read it.

    ``Formula(text, strict=False)``: a text that the syntax checker rejects,
    or whose rest the evaluator ignores, raises FormulaError when ``strict``,
    else warns (FormulaWarning) as zorvane-cli does. Equality is equality of
    the texts; ``equivalent`` compares meanings."""

    __slots__ = ("_text", "_info")

    def __init__(self, text: str, strict: bool = False):
        if isinstance(text, Formula):
            text = text.text
        if not isinstance(text, str):
            raise TypeError(f"a formula's text is a str, not {type(text).__name__}")
        self._text = text
        self._info = _core.inspect(text)
        faults = self._faults()
        if strict and faults:
            raise FormulaError(*faults[0])
        for message, _ in faults:
            warnings.warn(message, FormulaWarning, stacklevel=2)

    def _faults(self) -> list:
        info, faults = self._info, []
        if not info["check_ok"]:
            faults.append((info["check_message"], None))
        for note in info["stray_notes"]:
            # "position 3: '#' is not a variable; read as true"
            faults.append((note, int(note.split(":", 1)[0].split()[1])))
        if info.get("ignored_from"):
            faults.append((info["ignored_note"], info["ignored_from"]))
        return faults

    @classmethod
    def load(cls, path: str, strict: bool = False) -> "Formula":
        """The formula of a .zvf file (OSError if it cannot be read, ValueError if it holds illegal symbols)."""
        return cls(_core.load(str(path)), strict)

    def save(self, path: str) -> None:
        """Writes the formula as a .zvf file."""
        _core.save(str(path), self._text)

    @property
    def text(self) -> str:
        return self._text

    @property
    def variables(self) -> str:
        """The distinct variables in order of first occurrence."""
        return self._info["variables"]

    @property
    def reading(self) -> Optional[str]:
        """How the evaluator reads the formula, fully bracketed; None when it cannot read it."""
        return self._info.get("reading")

    @property
    def ignored(self) -> Optional[str]:
        """The rest of the text that the evaluator ignores, or None."""
        return self._info["ignored"] if self._info.get("ignored_from") else None

    def __str__(self) -> str:
        return self._text

    def __repr__(self) -> str:
        return f"Formula({self._text!r})"

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Formula) and other._text == self._text

    def __hash__(self) -> int:
        return hash(self._text)

    def __call__(self, **values: bool) -> bool:
        """The value under a valuation given as keywords: ``f(a=True, b=False)``; unlisted variables are true."""
        return self.evaluate(values)

    def evaluate(self, values: Mapping[str, bool] = {}) -> bool:
        """The value under a valuation (a mapping of variable characters to truth values; unlisted ones true)."""
        pairs = []
        for name, value in values.items():
            if not isinstance(name, str) or len(name) != 1:
                raise ValueError(f"a variable is one character, not {name!r}")
            pairs.append((name, bool(value)))
        return _core.evaluate(self._text, pairs)

    def _rows(self, n: int, max_rows: int) -> int:
        rows = 1 << n
        if rows > max_rows:
            raise ValueError(f"the table of {n} variables has {rows} rows, more than max_rows={max_rows}; "
                             "raise max_rows, or ask verdict(), satisfy() or rows() instead")
        return rows

    def table(self, packed: bool = False, max_rows: int = DEFAULT_MAX_ROWS, progress: Progress = None) -> np.ndarray:
        """The whole truth table in the table's order: a bool array of 2^n
        values, or with ``packed`` the engine's uint64 words (bit j % 64 of
        word j // 64 is row j). Refused past ``max_rows`` rows."""
        rows = self._rows(len(self.variables), max_rows)
        return _core.table(self._text, self.variables, 0, rows, packed, progress)

    def rows(self, first: int, count: int, progress: Progress = None) -> np.ndarray:
        """The values of rows first … first + count - 1, as bools."""
        if first < 0 or count < 0:
            raise ValueError("first and count must not be negative")
        return _core.table(self._text, self.variables, first, count, False, progress)

    def write(self, path: Optional[str] = None, format: str = "csv", steps: bool = False,
              progress: Progress = None) -> Optional[str]:
        """The table as zorvane-cli writes it (csv, tsv, markdown, latex, html
        or json; ``steps`` adds a column per subformula), into PATH, or
        returned as a str when PATH is None."""
        written = _core.write_table([self._text], self.variables, None if path is None else str(path),
                                    format, steps, progress)
        return None if written is None else written.decode("utf-8", "surrogateescape")

    def to_csv(self, path: Optional[str] = None, steps: bool = False, progress: Progress = None) -> Optional[str]:
        """The table as CSV, byte for byte as zorvane-cli table writes it."""
        return self.write(path, "csv", steps, progress)

    def verdict(self, progress: Progress = None) -> Verdict:
        """Tautology, contradiction or contingent at any size up to 62 variables."""
        rows, true_rows, first_false, first_true, method = _core.verdict(self._text, progress)
        kind = "tautology" if first_false is None else "contradiction" if first_true is None else "contingent"
        v = self.variables
        return Verdict(kind, rows, true_rows, None if first_false is None else _row(v, first_false),
                       None if first_true is None else _row(v, first_true), method)

    def compare(self, other: FormulaLike, progress: Progress = None) -> Comparison:
        """See zorvane.compare."""
        return compare(self, other, progress)

    def equivalent(self, other: FormulaLike) -> bool:
        """Whether both formulas have the same value in every row over the union of their variables."""
        return compare(self, other).equivalent

    def satisfy(self, all: bool = False, limit: Optional[int] = 1000, progress: Progress = None) -> Iterator[dict]:
        """The true rows as dicts, in table order: the first one, or with
        ``all`` up to ``limit`` of them (None or 0: every one). Lazy: the
        first row is found at once (so a fault in the formula raises here),
        the rest in batches that grow fourfold as they are taken."""
        want = _count(limit) if all else 1
        first = _core.true_rows(self._text, 1, progress)
        return self._rows_from(first, want, progress)

    def _rows_from(self, rows: list, want: int, progress: Progress) -> Iterator[dict]:
        # The search for N rows finds the same first rows as any smaller one
        # (table order), so each batch hands out only what is new; the work
        # done again is at most a third of the whole.
        handed, asked = 0, 1
        while True:
            for r in rows[handed:]:
                yield _row(self.variables, r)
            handed = len(rows)
            if handed < asked or handed == want:
                return
            asked = asked * 4 if want == 0 else min(asked * 4, want)
            rows = _core.true_rows(self._text, asked, progress)

    def minimise(self, pos: bool = False, work: int = DEFAULT_WORK, progress: Progress = None) -> Minimum:
        """The minimal sum of products (``pos``: product of sums), proven
        where the budget of work suffices, else small and labelled so."""
        text, proven, terms, literals, constant = _core.minimise(self._text, pos, work, progress)
        return Minimum(text, proven, terms, literals, constant, pos)

    def shortest(self, ops: str = "all", work: int = DEFAULT_WORK, progress: Progress = None) -> "Shortest":
        """The formula of the fewest binary operators ("!" free) with the same
        table, over all of Zorvane's operators ("all") or "and-or"; proven up
        to four variables that matter."""
        return Shortest(*_core.shortest(self._text, ops, work, progress))

    def normal(self, form: str = "dnf") -> str:
        """The canonical "dnf" or "cnf" (up to 20 variables), or the "nnf"."""
        return _core.normal(self._text, form)

    def dimacs(self) -> str:
        """The Tseitin CNF in the DIMACS format."""
        return _core.dimacs(self._text)

    def convert(self, to: str) -> "Converted":
        """The formula in another notation (see zorvane.convert)."""
        return convert(self._text, to=to)

    def to_sympy(self):
        """The formula as a sympy expression (an operand that is no variable is true)."""
        from ._sympy import to_sympy
        if self.reading is None:
            raise FormulaError(self._info["compile_error"])
        return to_sympy(self.reading)

    @classmethod
    def from_sympy(cls, expr) -> "Formula":
        """The formula of a sympy expression whose symbols are one variable character each."""
        from ._sympy import from_sympy
        text = from_sympy(expr)
        if text in ("!!", "!"):  # a constant without variables: "!!" is true, "!" false, as the minimiser writes them
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", FormulaWarning)
                return cls(text)
        return cls(text)


def table(*formulas: FormulaLike, max_rows: int = DEFAULT_MAX_ROWS, progress: Progress = None):
    """The tables of several formulas over the union of their variables: a
    list of bool arrays, one per formula, and the variables."""
    fs = [_formula(f) for f in formulas]
    if not fs:
        raise ValueError("table needs a formula")
    variables = _core.union_of_variables([f.text for f in fs])
    rows = fs[0]._rows(len(variables), max_rows)
    return [_core.table(f.text, variables, 0, rows, False, progress) for f in fs], variables


def write_table(formulas: Sequence[FormulaLike], path: Optional[str] = None, format: str = "csv",
                progress: Progress = None) -> Optional[str]:
    """Several formulas' table as zorvane-cli table F1 F2 … writes it."""
    fs = [_formula(f) for f in formulas]
    if not fs:
        raise ValueError("write_table needs a formula")
    texts = [f.text for f in fs]
    variables = _core.union_of_variables(texts)
    if not variables:
        raise FormulaError("There are no symbols defined in your formula!")
    written = _core.write_table(texts, variables, None if path is None else str(path), format, False, progress)
    return None if written is None else written.decode("utf-8", "surrogateescape")


def compare(first: FormulaLike, second: FormulaLike, progress: Progress = None) -> Comparison:
    """Equivalent, which implies which, or different, over the union of the
    variables, with the first row where they differ."""
    a, b = _formula(first), _formula(second)
    relation, row, first_value, variables = _core.compare(a.text, b.text, progress)
    return Comparison(relation, None if row is None else _row(variables, row), None if row is None else first_value)


def entails(premises: Iterable[FormulaLike], conclusion: FormulaLike, all: bool = False,
            limit: Optional[int] = 1000, progress: Progress = None) -> Entailment:
    """Whether the premises entail the conclusion, with the first
    counterexample (``all``: up to ``limit`` of them) when they do not."""
    ps, c = [_formula(p).text for p in premises], _formula(conclusion).text
    answer, variables, rows, count = _core.entails(ps, c, all, _count(limit), progress)
    return Entailment(answer, variables, [_row(variables, r) for r in rows], count)


def consistent(formulas: Iterable[FormulaLike], progress: Progress = None) -> Consistency:
    """Whether the formulas can all be true together, and the first row where they are."""
    row, variables = _core.consistent([_formula(f).text for f in formulas], progress)
    return Consistency(row is not None, None if row is None else _row(variables, row))


def _row_list(rows) -> Optional[str]:
    if rows is None or isinstance(rows, str):
        return rows
    listed = []
    for r in rows:
        if not isinstance(r, (int, np.integer)) or isinstance(r, bool):
            raise ValueError(f"a row is a minterm number, not {r!r}")
        listed.append(str(int(r)))
    return ",".join(listed)


class Design:
    """Rows of one or several outputs over the same variables (from a PLA or
    a CSV/TSV table), minimised together with their products shared."""

    def __init__(self, core, notice: str = ""):
        self._core = core
        self.notice = notice

    @property
    def variables(self) -> str:
        return self._core.variables

    @property
    def outputs(self) -> list:
        return self._core.outputs

    def output(self, name: str) -> "Design":
        """The design of one output alone."""
        return Design(self._core.select(name))

    def pla(self) -> str:
        """The design's table as a PLA (type fr)."""
        return self._core.pla()

    def csv(self) -> str:
        """The design's table as Zorvane's CSV (up to 20 variables)."""
        return self._core.csv()

    def minimise(self, pos: bool = False, work: int = DEFAULT_WORK, progress: Progress = None):
        """One output: a Minimum; several: a DesignMinimum."""
        texts, proven, terms, literals, constants, pla = _core.minimise_design(self._core, pos, work, progress)
        if len(texts) == 1:
            return Minimum(texts[0], proven, terms, literals, constants[0], pos)
        return DesignMinimum(dict(zip(self.outputs, texts)), proven, terms, literals, pla)

    def shortest(self, ops: str = "all", work: int = DEFAULT_WORK, progress: Progress = None) -> Shortest:
        """The shortest formula meeting the ones and zeros of the design's one output."""
        return Shortest(*_core.shortest_design(self._core, ops, work, progress))

    def __repr__(self) -> str:
        return f"<zorvane.Design {self.variables!r} -> {self.outputs!r}>"


def minimise_rows(variables: str, ones=None, zeros=None, dont_care=(), pos: bool = False,
                  work: int = DEFAULT_WORK, progress: Progress = None) -> Minimum:
    """The minimum of the function with these ``ones`` (the rest false) or
    ``zeros`` (the rest true) and ``dont_care`` rows, given as minterm
    numbers (an iterable of ints, or a text such as "0,2,5-7"; minterm 0 has
    every variable false, the first variable is the most significant bit)."""
    design = _core.listed_design(variables, _row_list(ones), _row_list(zeros), _row_list(dont_care) or "")
    return Design(design).minimise(pos, work, progress)


def read_pla(path: str) -> Design:
    """A design from a PLA file (OSError if it cannot be read, ValueError naming the line of a fault)."""
    core, notice = _core.read_design(str(path), True)
    if notice:
        warnings.warn(notice, FormulaWarning, stacklevel=2)
    return Design(core, notice)


def read_table(path: str) -> Design:
    """A design from a CSV or TSV truth table (rows not given do not matter)."""
    core, _ = _core.read_design(str(path), False)
    return Design(core)


def convert(text: str, to: str = "zorvane", from_: str = "zorvane", rename: bool = False) -> Converted:
    """TEXT read in notation ``from_`` and written in ``to``: unicode, latex,
    words, c, python, verilog, vhdl, smtlib or zorvane (read: unicode, latex,
    words, c, python, digital or zorvane); ``rename`` maps longer names to
    free characters. Every conversion that can be read back is proven equal."""
    if isinstance(text, Formula):
        text = text.text
    written, formula, renamed = _core.convert(text, from_, to, rename)
    result = Converted(written)
    result.formula = formula
    result.renamed = dict(renamed)
    return result
