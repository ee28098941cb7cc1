"""Zorvane Formula as a Python module: propositional formulas of one-character
variables, their truth tables, verdicts at any size, minimal and shortest
forms and the notations they are written in."""

from dataclasses import dataclass
from os import PathLike
from typing import Callable, Iterable, Iterator, Mapping, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

Progress = Optional[Callable[[str], None]]
FormulaLike = Union["Formula", str]
PathArg = Union[str, PathLike[str]]
Rows = Union[str, Iterable[int], None]

DEFAULT_MAX_ROWS: int
"""Tables of more rows than this (2^28) are refused unless max_rows is raised."""
DEFAULT_WORK: int
"""The minimiser's budget of work: counted steps, never time."""

class FormulaError(ValueError):
    """A formula that the checker rejects (with strict) or that cannot be evaluated."""
    message: str
    """zorvane-cli's message."""
    position: Optional[int]
    """The 1-based position the message names, or None."""
    def __init__(self, message: str, position: Optional[int] = ...) -> None: ...

class FormulaWarning(UserWarning):
    """What an answer does not show: the checker's message or an ignored rest."""

@dataclass(frozen=True)
class Verdict:
    """str() is what zorvane-cli verdict prints."""
    kind: str
    """"tautology", "contradiction" or "contingent"."""
    rows: int
    true_rows: Optional[int]
    """None where the count is out of reach (SAT decided)."""
    first_false: Optional[dict[str, bool]]
    first_true: Optional[dict[str, bool]]
    method: str
    """"table", "BDD" or "SAT": what counted or decided."""

@dataclass(frozen=True)
class Comparison:
    """str() is what zorvane-cli compare prints."""
    relation: str
    """"equivalent", "the first implies the second", "the second implies the first" or "different"."""
    first_difference: Optional[dict[str, bool]]
    first_value: Optional[bool]
    @property
    def equivalent(self) -> bool: ...

@dataclass(frozen=True)
class Minimum:
    """str() is what zorvane-cli minimise prints."""
    text: str
    proven: bool
    products: int
    """Products (sums with pos)."""
    literals: int
    constant: Optional[bool]
    pos: bool = ...

@dataclass(frozen=True)
class Shortest:
    """str() is what zorvane-cli shortest prints."""
    text: str
    proven: bool
    operators: int
    negations: int

@dataclass(frozen=True)
class Entailment:
    """str() is what zorvane-cli entails prints."""
    answer: str
    """"valid", "inconsistent" (valid as the premises are) or "invalid"."""
    variables: str
    counterexamples: list[dict[str, bool]]
    count: Optional[int]
    @property
    def valid(self) -> bool: ...

@dataclass(frozen=True)
class Consistency:
    """str() is what zorvane-cli consistent prints."""
    consistent: bool
    row: Optional[dict[str, bool]]

@dataclass(frozen=True)
class DesignMinimum:
    """Several outputs minimised together, their products shared."""
    outputs: dict[str, str]
    proven: bool
    products: int
    literals: int
    pla: Optional[str]

class Converted(str):
    """A converted text."""
    formula: str
    """The formula as read, in Zorvane's syntax."""
    renamed: dict[str, str]
    """Longer names mapped to characters (rename=True)."""

class Formula:
    """A formula text as the checker and the evaluator read it.

    Formula(text, strict=False) raises FormulaError for a text that the
    checker rejects or whose rest is ignored when strict, else warns
    (FormulaWarning). == compares texts; equivalent() compares meanings."""
    def __init__(self, text: Union[str, "Formula"], strict: bool = ...) -> None: ...
    @classmethod
    def load(cls, path: PathArg, strict: bool = ...) -> "Formula":
        """The formula of a .zvf file."""
    def save(self, path: PathArg) -> None:
        """Writes a .zvf file."""
    @property
    def text(self) -> str: ...
    @property
    def variables(self) -> str:
        """The distinct variables in order of first occurrence."""
    @property
    def reading(self) -> Optional[str]:
        """How the evaluator reads the formula, fully bracketed (None: it cannot)."""
    @property
    def ignored(self) -> Optional[str]:
        """The rest of the text that the evaluator ignores, or None."""
    def __call__(self, **values: bool) -> bool:
        """The value under a valuation; unlisted variables are true."""
    def evaluate(self, values: Mapping[str, bool] = ...) -> bool:
        """The value under a valuation; unlisted variables are true."""
    def table(self, packed: bool = ..., max_rows: int = ..., progress: Progress = ...) -> npt.NDArray[np.bool_] | npt.NDArray[np.uint64]:
        """The 2^n values in the table's order (packed: the engine's uint64 words)."""
    def rows(self, first: int, count: int, progress: Progress = ...) -> npt.NDArray[np.bool_]:
        """The values of rows first .. first + count - 1."""
    def write(self, path: Optional[PathArg] = ..., format: str = ..., steps: bool = ..., progress: Progress = ...) -> Optional[str]:
        """The table as csv, tsv, markdown, latex, html or json, byte for byte as zorvane-cli table."""
    def to_csv(self, path: Optional[PathArg] = ..., steps: bool = ..., progress: Progress = ...) -> Optional[str]:
        """The table as CSV, byte for byte as zorvane-cli table."""
    def verdict(self, progress: Progress = ...) -> Verdict:
        """Tautology, contradiction or contingent, at any size up to 62 variables."""
    def compare(self, other: FormulaLike, progress: Progress = ...) -> Comparison: ...
    def equivalent(self, other: FormulaLike) -> bool: ...
    def satisfy(self, all: bool = ..., limit: Optional[int] = ..., progress: Progress = ...) -> Iterator[dict[str, bool]]:
        """The first true row, or with all up to limit of them (None or 0: every one); lazy: rows are found as they are taken."""
    def minimise(self, pos: bool = ..., work: int = ..., progress: Progress = ...) -> Minimum:
        """The minimal sum of products (pos: product of sums)."""
    def shortest(self, ops: str = ..., work: int = ..., progress: Progress = ...) -> Shortest:
        """The fewest binary operators, over "all" operators or "and-or"."""
    def normal(self, form: str = ...) -> str:
        """The canonical "dnf" or "cnf" (up to 20 variables) or the "nnf"."""
    def dimacs(self) -> str:
        """The Tseitin CNF in the DIMACS format."""
    def convert(self, to: str) -> Converted: ...
    def to_sympy(self): ...
    @classmethod
    def from_sympy(cls, expr) -> "Formula":
        """From a sympy expression over symbols of one variable character."""

class Design:
    """Rows of one or several outputs over the same variables."""
    notice: str
    @property
    def variables(self) -> str: ...
    @property
    def outputs(self) -> list[str]: ...
    def output(self, name: str) -> "Design": ...
    def pla(self) -> str: ...
    def csv(self) -> str: ...
    def minimise(self, pos: bool = ..., work: int = ..., progress: Progress = ...) -> Union[Minimum, DesignMinimum]: ...
    def shortest(self, ops: str = ..., work: int = ..., progress: Progress = ...) -> Shortest: ...

def table(*formulas: FormulaLike, max_rows: int = ..., progress: Progress = ...) -> tuple[list[npt.NDArray[np.bool_]], str]:
    """Each formula's values over the union of their variables, and the variables."""
def write_table(formulas: Sequence[FormulaLike], path: Optional[PathArg] = ..., format: str = ..., progress: Progress = ...) -> Optional[str]:
    """Several formulas' table, as zorvane-cli table F1 F2 ... writes it."""
def compare(first: FormulaLike, second: FormulaLike, progress: Progress = ...) -> Comparison: ...
def entails(premises: Iterable[FormulaLike], conclusion: FormulaLike, all: bool = ..., limit: Optional[int] = ..., progress: Progress = ...) -> Entailment: ...
def consistent(formulas: Iterable[FormulaLike], progress: Progress = ...) -> Consistency: ...
def minimise_rows(variables: str, ones: Rows = ..., zeros: Rows = ..., dont_care: Rows = ..., pos: bool = ..., work: int = ..., progress: Progress = ...) -> Minimum:
    """The minimum from minterm numbers (minterm 0: every variable false)."""
def read_pla(path: PathArg) -> Design: ...
def read_table(path: PathArg) -> Design: ...
def convert(text: Union[str, Formula], to: str = ..., from_: str = ..., rename: bool = ...) -> Converted: ...
