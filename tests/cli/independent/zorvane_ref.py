#!/usr/bin/env python3
"""A second, independent implementation of the formula core and of
zorvane-cli's check, vars, eval and table commands, written from the
description of the formula rules alone. The differential test runs it
beside the real zorvane-cli and compares every byte.

Formulas are bytes: one 8-bit character per symbol. Standard library only.

Run directly it behaves like the four commands of zorvane-cli:
    zorvane_ref.py check|vars|eval|table [--] FORMULA [V=1|V=0|V=true|V=false ...]
"""

import sys

sys.setrecursionlimit(20000)

# --- Alphabet and character classes -------------------------------------

VARIABLE_CHARS = frozenset(
    b"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
BINARY_OPERATOR_CHARS = frozenset(b"&+=>|")
FORMULA_ALPHABET = VARIABLE_CHARS | BINARY_OPERATOR_CHARS | frozenset(b" !()")
NOT, OPEN, CLOSE, SPACE = ord("!"), ord("("), ord(")"), ord(" ")
END_OF_TEXT = 0

assert len(FORMULA_ALPHABET) == 71


def variable_list(formula: bytes) -> bytes:
    """The distinct variables in order of first occurrence."""
    seen = bytearray()
    for c in formula:
        if c in VARIABLE_CHARS and c not in seen:
            seen.append(c)
    return bytes(seen)


# --- Syntax checker -------------------------------------------------------

def _at(text: str, position: int) -> bytes:
    return (text + str(position)).encode("ascii")


def _scan_rule(formula: bytes, i: int, opened: int, closed: int):
    """The first scan rule that holds at 1-based position i, as its message,
    or None. Neighbours that do not exist satisfy no test."""
    length = len(formula)
    c = formula[i - 1]
    prev = formula[i - 2] if i > 1 else None
    nxt = formula[i] if i < length else None
    is_bin = lambda x: x is not None and x in BINARY_OPERATOR_CHARS
    is_var = lambda x: x is not None and x in VARIABLE_CHARS

    if closed > opened:
        return _at("Invalid bracket at ", i)
    if c == CLOSE and prev == OPEN:
        return _at("Invalid bracket at ", i)
    if c in BINARY_OPERATOR_CHARS:
        if is_bin(prev) or is_bin(nxt) or prev == OPEN or nxt == CLOSE:
            return _at("Invalid operator at ", i)
    elif c == NOT:
        if is_bin(nxt):
            return _at("Invalid operator at ", i + 1)
        if prev == CLOSE or (is_var(prev) and is_var(nxt)):
            return _at("Invalid operator at ", i)
    elif c in VARIABLE_CHARS:
        if is_var(prev) or is_var(nxt) or prev == CLOSE or nxt == OPEN:
            return _at("Invalid symbol at ", i)
    return None


def check_syntax(formula: bytes):
    """(verdict, message) of the local syntax rules; never raises."""
    if not formula:
        return False, b"Empty formula"
    length = len(formula)
    message, opened, closed, verdict = b"", 0, 0, True
    if formula[0] in BINARY_OPERATOR_CHARS:
        return False, b"Invalid operator at 1"
    if formula[-1] in BINARY_OPERATOR_CHARS:
        return False, _at("Invalid operator at ", length)
    for i in range(1, length + 1):
        c = formula[i - 1]
        if c == OPEN:
            opened += 1
        elif c == CLOSE:
            closed += 1
        fired = _scan_rule(formula, i, opened, closed)
        if fired is not None:
            verdict, message = False, fired
            break
    # A text ending in "!" or "(" reports its length, whatever the scan found.
    if formula[-1] in (NOT, OPEN):
        verdict, message = False, _at("Invalid symbol at ", length)
    if verdict and opened > closed:
        verdict = False
        message = (str(opened - closed) + " parenthesis aren't closed").encode("ascii")
    return verdict, message


# --- Evaluator --------------------------------------------------------------

class EvaluationError(Exception):
    def __init__(self, message: bytes):
        super().__init__(message)
        self.message = message


class _Evaluator:
    """Recursive descent that computes while it reads; the scanner keeps
    the current character and its 1-based position, which goes on counting
    past the end of the text."""

    def __init__(self, formula: bytes, valuation):
        self.formula = formula
        self.valuation = valuation  # list of (symbol byte, bool)
        self.length = len(formula)
        self.pos = 0
        self.char = END_OF_TEXT
        self.stray = []  # (position, character) of each operand that is no variable

    def next_char(self):
        while True:
            self.pos += 1
            if self.pos > self.length:
                self.char = END_OF_TEXT
            else:
                self.char = self.formula[self.pos - 1]
            if self.char != SPACE or self.pos > self.length:
                return

    def lookup(self, c: int) -> bool:
        for symbol, value in self.valuation:
            if symbol == c:
                return value
        return True

    def expect(self, c: int):
        if self.char == c:
            self.next_char()
            return
        found = bytes([self.char])
        if self.pos <= self.length:  # a character outside ASCII is named whole
            character, length = _character_at(self.formula, self.pos - 1)
            if length > 1:
                found = character
        raise EvaluationError(bytes([c]) + b" expected but " + found
                              + b" found at position " + str(self.pos).encode("ascii"))

    def expression(self) -> bool:
        left = self.disjunction()
        while self.char in (ord(">"), ord("=")):
            op = self.char
            self.next_char()
            right = self.expression()
            left = ((not left) or right) if op == ord(">") else (left == right)
        return left

    def disjunction(self) -> bool:
        left = self.conjunction()
        while self.char in (ord("|"), ord("+")):
            op = self.char
            self.next_char()
            right = self.conjunction()
            left = (left or right) if op == ord("|") else (left != right)
        return left

    def conjunction(self) -> bool:
        left = self.factor()
        while self.char == ord("&"):
            self.next_char()
            right = self.factor()
            left = left and right
        return left

    def factor(self) -> bool:
        if self.char == NOT:
            self.next_char()
            return not self.factor()
        if self.char == OPEN:
            self.next_char()
            value = self.expression()
            self.expect(CLOSE)
            return value
        if not (self.char < 128 and bytes([self.char]).isalnum()):
            self.stray.append((self.pos, self.char))
        value = self.lookup(self.char)
        self.next_char()
        return value

    def run(self) -> bool:
        self.pos = 0
        self.next_char()
        return self.expression()


def evaluate(formula: bytes, valuation) -> bool:
    """The formula's value; valuation is a sequence of (symbol, bool), the
    first match wins and an absent symbol counts as true. Raises
    EvaluationError for a bracket that is not closed."""
    return _Evaluator(formula, list(valuation)).run()


# --- Truth table and CSV ------------------------------------------------------

def truth_table_rows(formula: bytes, variables: bytes):
    """Yields (value, valuation) per row: depth-first over the variable list,
    true before false; an evaluator error leaves the generator at once."""
    valuation = [[v, True] for v in variables]
    last = len(valuation) - 1

    def enumerate_from(depth):
        if depth < last:
            for value in (True, False):
                valuation[depth][1] = value
                yield from enumerate_from(depth + 1)
            return
        for value in (True, False):
            valuation[last][1] = value
            result = evaluate(formula, [tuple(e) for e in valuation])
            yield result, [e[1] for e in valuation]

    yield from enumerate_from(0)


def csv_header(variables: bytes) -> bytes:
    line = b"Value,"
    for v in variables:
        line += bytes([v]) + b","
    return line + b"\r\n"


def csv_row(result: bool, values) -> bytes:
    line = b"True" if result else b"False"
    for value in values:
        line += b",T" if value else b",F"
    return line + b"\r\n"


# --- The four commands, as zorvane-cli runs them --------------------------------

NO_SYMBOLS = b"There are no symbols defined in your formula!"


class UsageError(Exception):
    pass


def parse_valuation(args):
    """V=1, V=0, V=true, V=false in the order given. V is one character of
    any kind: the evaluator looks up whatever stands in operand position."""
    valuation = []
    for arg in args:
        if len(arg) < 3 or arg[1] != ord("="):
            raise UsageError(arg)
        value = arg[2:]
        if any(symbol == arg[0] for symbol, _ in valuation):
            raise UsageError(arg)
        if value in (b"1", b"true"):
            valuation.append((arg[0], True))
        elif value in (b"0", b"false"):
            valuation.append((arg[0], False))
        else:
            raise UsageError(arg)
    return valuation


def ignored_from(formula: bytes):
    """The 1-based position from which the evaluator leaves the text unread,
    or None when it reads it all or fails."""
    reader = _Evaluator(formula, [])
    try:
        reader.run()
    except EvaluationError:
        return None
    return reader.pos if reader.pos <= reader.length else None


def _character_at(text: bytes, i: int):
    """The character at text[i] as a terminal is shown it, and its length:
    printable ASCII, a whole UTF-8 character, or the byte as \\xHH."""
    if 0x20 <= text[i] < 0x7F:
        return text[i:i + 1], 1
    for length in (2, 3, 4):
        try:
            if len(text[i:i + length].decode("utf-8")) == 1 and i + length <= len(text):
                return text[i:i + length], length
        except UnicodeDecodeError:
            pass
    return b"\\x%02X" % text[i], 1


def displayable(text: bytes) -> bytes:
    shown, i = b"", 0
    while i < len(text):
        character, length = _character_at(text, i)
        shown += character
        i += length
    return shown


def error_line(message: bytes) -> bytes:
    """An error on stderr: the end of the text named in words, line breaks kept."""
    parts = [b"\n".join(displayable(line) for line in part.split(b"\n")) for part in message.split(b"\x00")]
    return b"zorvane-cli: error: " + b"end of formula".join(parts) + b"\n"


def stray_operands(formula: bytes):
    """(position, character) of each operand that is no variable, in the
    order read; none when the evaluator fails."""
    reader = _Evaluator(formula, [])
    try:
        reader.run()
    except EvaluationError:
        return []
    return reader.stray


def warnings(formula: bytes) -> bytes:
    """What the commands that answer about a formula say first on stderr:
    the checker's message, each operand that is no variable, and the rest
    that the evaluator ignores."""
    lines = b""
    ok, message = check_syntax(formula)
    if not ok:
        lines += b"zorvane-cli: warning: " + message + b"\n"
    for position, _ in stray_operands(formula):
        at = b"zorvane-cli: warning: position " + str(position).encode("ascii") + b": "
        if position > len(formula):
            lines += at + b"no operand before the end of the formula; read as true\n"
        else:
            lines += at + b"'" + _character_at(formula, position - 1)[0] + b"' is not a variable; read as true\n"
    start = ignored_from(formula)
    if start is not None:
        lines += (b"zorvane-cli: warning: ignored from position " + str(start).encode("ascii")
                  + b": " + displayable(formula[start - 1:]) + b"\n")
    return lines


def run_command(command: str, formula: bytes, args=()):
    """(stdout, stderr, exit code) of one call; stderr is compared only
    where it holds the system's own message."""
    if command == "check":
        ok, message = check_syntax(formula)
        return (b"Syntax: ok\n", b"", 0) if ok else (message + b"\n", b"", 1)
    if command == "vars":
        return variable_list(formula) + b"\n", b"", 0
    out, err, code = _answer(command, formula, args)
    return out, warnings(formula) + err, code


def _answer(command: str, formula: bytes, args):
    if command == "eval":
        valuation = parse_valuation(args)
        try:
            result = evaluate(formula, valuation)
        except EvaluationError as e:
            return b"", error_line(e.message), 1
        return (b"Result: true\n" if result else b"Result: false\n"), b"", 0
    if command == "table":
        variables = variable_list(formula)
        if not variables:
            return b"", error_line(NO_SYMBOLS), 1
        out = [csv_header(variables)]
        try:
            for result, values in truth_table_rows(formula, variables):
                out.append(csv_row(result, values))
        except EvaluationError as e:
            return b"", error_line(e.message), 1  # a table that fails writes nothing
        return b"".join(out), b"", 0
    raise UsageError(command)


def main(argv) -> int:
    args = [a.encode("latin-1") if isinstance(a, str) else a for a in argv]
    if len(args) < 2:
        sys.stderr.write("usage: zorvane_ref.py check|vars|eval|table [--] FORMULA [V=1 ...]\n")
        return 2
    command, rest = args[0].decode("latin-1"), args[1:]
    if rest and rest[0] == b"--":
        rest = rest[1:]
    if not rest:
        sys.stderr.write("no formula given\n")
        return 2
    try:
        out, err, code = run_command(command, rest[0], rest[1:])
    except UsageError as e:
        sys.stderr.write("wrong call: %r\n" % (e.args[0],))
        return 2
    sys.stdout.buffer.write(out)
    sys.stderr.buffer.write(err)
    return code


if __name__ == "__main__":
    sys.exit(main([a.encode("utf-8", "surrogateescape") for a in sys.argv[1:]]))
