#!/usr/bin/env python3
"""zorvane-cli table in every format, read back by a real parser and
compared with the CSV's header and rows, with and without --steps.

    check_formats.py ZORVANE_CLI

Exit 0 when every format agrees, 1 on the first difference. Standard
library only; the LaTeX table is compiled by a separate ctest entry
(check_formats.py --latex ZORVANE_CLI), which exits 77 (skipped) when
pdflatex is not installed.
"""

import csv
import html.parser
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "independent"))
import zorvane_ref as ref  # noqa: E402  the independent evaluator, the oracle of the several-formula table

FORMULAS = [
    "a&b=b&a",
    "a|!b>c+d",
    "!(a&b)|a&b>!!a",
    "(p|q)&(r=s)|!(t>u)&v",
    "a b&c",      # the rest is ignored
    "a&#|\"",     # operands that are no variables: "#", '"'
]


def run(cli, formula, *options):
    formulas = formula if isinstance(formula, list) else [formula]
    done = subprocess.run([cli, "table", *options, "--", *formulas], capture_output=True, check=True)
    return done.stdout.decode("latin-1")


def from_csv(text, delimiter=","):
    """Header titles and rows of cells; the CSV header's trailing comma
    leaves an empty last field, which is dropped."""
    lines = list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter))
    header = lines[0][:-1] if delimiter == "," else lines[0]
    return header, lines[1:]


def tf(cell):
    """A cell as a truth value, in whichever spelling a format has."""
    return {"True": True, "False": False, "T": True, "F": False}[cell]


def from_markdown(text):
    """Column by column: cells split at "|" not escaped, "\\|" and "\\\\"
    read back; the second line must be the separator row."""
    def cells(line):
        assert line.startswith("| ") and line.endswith(" |"), line
        out, cell, i, body = [], "", 0, line[2:-2]
        while i < len(body):
            if body[i] == "\\" and i + 1 < len(body) and body[i + 1] in "|\\":
                cell += body[i + 1]
                i += 2
            elif body.startswith(" | ", i):
                out.append(cell)
                cell, i = "", i + 3
            else:
                cell += body[i]
                i += 1
        return out + [cell]
    lines = text.split("\n")
    assert lines[-1] == "", "no line end at the end"
    header = cells(lines[0])
    assert lines[1] == "|" + "---|" * len(header), lines[1]
    rows = [cells(line) for line in lines[2:-1]]
    assert all(len(r) == len(header) for r in rows)
    return header, rows


class HtmlTable(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.header, self.rows, self.cell, self.section, self.tags = [], [], None, None, []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag in ("thead", "tbody"):
            self.section = tag
        elif tag == "tr" and self.section == "tbody":
            self.rows.append([])
        elif tag in ("th", "td"):
            self.cell = ""

    def handle_endtag(self, tag):
        assert self.tags.pop() == tag, tag
        if tag == "th":
            self.header.append(self.cell)
        elif tag == "td":
            self.rows[-1].append(self.cell)

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def from_html(text):
    parser = HtmlTable()
    parser.feed(text)
    parser.close()
    assert not parser.tags, "unclosed " + str(parser.tags)
    assert text.startswith("<table>") and text.endswith("</table>\n")
    return parser.header, parser.rows


def check_formula(cli, formula, steps):
    options = ["--steps"] if steps else []
    header, rows = from_csv(run(cli, formula, *options))
    expected = [[tf(c) for c in row] for row in rows]
    if not rows:
        raise AssertionError("no rows")

    got = {}
    got["tsv"] = from_csv(run(cli, formula, "--format", "tsv", *options), "\t")
    got["markdown"] = from_markdown(run(cli, formula, "--format", "markdown", *options))
    got["html"] = from_html(run(cli, formula, "--format", "html", *options))
    for name, (h, r) in got.items():
        assert h == header, f"{name}: header {h!r}, the CSV has {header!r}"
        assert [[tf(c) for c in row] for row in r] == expected, f"{name}: rows differ from the CSV"

    document = json.loads(run(cli, formula, "--format", "json", *options))
    step_count = len(header) - 1 - len(document["variables"])
    assert document["variables"] == header[1 + step_count:], "json: variables"
    assert document.get("steps", []) == header[1:1 + step_count], "json: steps"
    assert ("steps" in document) == steps, "json: steps with --steps, and only then"
    assert document["rows"] == expected, "json: rows differ from the CSV"


def check_several(cli, formulas):
    """Several formulas: a value column each, titled by its text, then the
    union of their variables; each value as the independent reference
    evaluates that formula in that row, in every format."""
    header, rows = from_csv(run(cli, formulas))
    variables = header[len(formulas):]
    assert header[:len(formulas)] == formulas, f"csv: titles {header!r}"
    assert "".join(variables) == ref.variable_list(b"".join(f.encode("latin-1") for f in formulas)).decode("latin-1")
    expected = []
    for row in rows:
        cells = [tf(c) for c in row]
        valuation = [(ord(v), value) for v, value in zip(variables, cells[len(formulas):])]
        for i, formula in enumerate(formulas):
            assert cells[i] == ref.evaluate(formula.encode("latin-1"), valuation), f"csv: {formula!r} in {row!r}"
        expected.append(cells)
    assert len(rows) == 2 ** len(variables), "csv: a row for every valuation"
    got = {
        "tsv": from_csv(run(cli, formulas, "--format", "tsv"), "\t"),
        "markdown": from_markdown(run(cli, formulas, "--format", "markdown")),
        "html": from_html(run(cli, formulas, "--format", "html")),
    }
    for name, (h, r) in got.items():
        assert h == header, f"{name}: header {h!r}, the CSV has {header!r}"
        assert [[tf(c) for c in row] for row in r] == expected, f"{name}: rows differ from the CSV"
    document = json.loads(run(cli, formulas, "--format", "json"))
    assert document["formulas"] == formulas and document["variables"] == variables, "json: titles"
    assert document["rows"] == expected, "json: rows differ from the CSV"


def check_all(cli):
    for formulas in (FORMULAS[:2], FORMULAS[2:5], [FORMULAS[4], FORMULAS[5]], ["p>q", "p", "q", "q,p"]):
        try:
            check_several(cli, formulas)
        except AssertionError as e:
            print(f"{formulas!r}: {e}")
            return 1
    for formula in FORMULAS:
        for steps in (False, True):
            try:
                check_formula(cli, formula, steps)
            except AssertionError as e:
                print(f"{formula!r}{' --steps' if steps else ''}: {e}")
                return 1
    print(f"{len(FORMULAS)} formulas agree in every format, with and without --steps, alone and side by side")
    return 0


def check_latex(cli):
    if shutil.which("pdflatex") is None:
        print("pdflatex is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "table.tex")
        with open(table, "w", encoding="latin-1") as f:
            f.write(run(cli, "!(a&b)|a+c>#", "--format", "latex", "--steps"))
        with open(os.path.join(folder, "doc.tex"), "w") as f:
            f.write("\\documentclass{article}\n\\usepackage[T1]{fontenc}\n"
                    "\\begin{document}\n\\input{table}\n\\end{document}\n")
        done = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"],
                              cwd=folder, capture_output=True)
        if done.returncode != 0:
            print(done.stdout.decode("latin-1")[-2000:])
            return 1
    print("the LaTeX table compiles")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--latex":
        sys.exit(check_latex(sys.argv[2]))
    sys.exit(check_all(sys.argv[1]))
