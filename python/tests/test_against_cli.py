"""The module against zorvane-cli on random formulas: the same answers,
byte for byte where the CLI prints them."""

import warnings

import numpy as np
import pytest

import zorvane
from conftest import random_formula

COUNT = 40


def formulas(rng, count=COUNT, **kw):
    return [random_formula(rng, **kw) for _ in range(count)]


def quiet(text):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return zorvane.Formula(text)


def out(cli, *args):
    code, stdout, stderr = cli(*args)
    assert code == 0, (args, stderr)
    return stdout.decode()


# (the CLI's arguments, the module's answer as the CLI prints it)
ONE_FORMULA = [
    (("verdict",), lambda f: str(f.verdict()) + "\n"),
    (("satisfy", "--all"), lambda f: "".join(zorvane._row_text(r) + "\n" for r in f.satisfy(all=True)) or "unsatisfiable\n"),
    (("satisfy",), lambda f: "".join(zorvane._row_text(r) + "\n" for r in f.satisfy()) or "unsatisfiable\n"),
    (("minimise",), lambda f: str(f.minimise()) + "\n"),
    (("minimise", "--pos"), lambda f: str(f.minimise(pos=True)) + "\n"),
    (("shortest",), lambda f: str(f.shortest()) + "\n"),
    (("shortest", "--ops", "and-or"), lambda f: str(f.shortest("and-or")) + "\n"),
    (("normal", "--dnf"), lambda f: f.normal("dnf") + "\n"),
    (("normal", "--cnf"), lambda f: f.normal("cnf") + "\n"),
    (("normal", "--nnf"), lambda f: f.normal("nnf") + "\n"),
    (("dimacs",), lambda f: f.dimacs()),
    (("table",), lambda f: f.to_csv()),
    (("table", "--format", "json", "--steps"), lambda f: f.write(format="json", steps=True)),
    (("table", "--format", "latex"), lambda f: f.write(format="latex")),
    (("convert", "--to", "unicode"), lambda f: f.convert("unicode") + "\n"),
]


@pytest.mark.parametrize("args,answer", ONE_FORMULA, ids=[" ".join(a) for a, _ in ONE_FORMULA])
def test_one_formula_answers_as_the_cli(cli, rng, args, answer):
    for text in formulas(rng, 12):
        f = quiet(text)
        if f.reading is None or not f.variables:
            continue
        assert answer(f) == out(cli, *args, "--", text), text


def test_table_values_and_readings_match_the_cli(cli, rng):
    for text in formulas(rng):
        f = quiet(text)
        code, stdout, stderr = cli("explain", "--", text)
        if f.reading is None:
            assert code == 1
            with pytest.raises(zorvane.FormulaError) as e:
                f.table()
            said = f"zorvane-cli: error: {e.value}\n"  # the CLI names itself in the message
            assert said == stderr.decode().splitlines(True)[-1]
            assert said == cli("verdict", "--", text)[2].decode().splitlines(True)[-1]
            continue
        lines = stdout.decode().splitlines()
        assert lines[0] == f.reading
        assert (f.ignored is not None) == (len(lines) > 1), text
        if not f.variables:
            continue
        csv_rows = out(cli, "table", "--", text).splitlines()[1:]
        assert list(f.table()) == [line.startswith("True") for line in csv_rows], text
        packed = np.packbits(f.table(), bitorder="little")
        packed = np.pad(packed, (0, -len(packed) % 8)).view("<u8")
        assert f.table(packed=True).tolist() == packed.tolist(), text


def test_several_formulas_answer_as_the_cli(cli, rng):
    for _ in range(15):
        a, b, c = (quiet(t) for t in formulas(rng, 3, variables="abcd", size=6))
        if not all(f.reading for f in (a, b, c)):
            continue
        assert str(zorvane.compare(a, b)) + "\n" == out(cli, "compare", "--", a.text, b.text)
        assert str(zorvane.entails([a, b], c)) + "\n" == out(cli, "entails", "--", a.text, b.text, c.text)
        assert (str(zorvane.entails([a, b], c, all=True, limit=5)) + "\n"
                == out(cli, "entails", "--all", "--limit", "5", "--", a.text, b.text, c.text))
        assert str(zorvane.consistent([a, b, c])) + "\n" == out(cli, "consistent", "--", a.text, b.text, c.text)
        assert zorvane.write_table([a, b, c]) == out(cli, "table", "--", a.text, b.text, c.text)
        values, variables = zorvane.table(a, b)
        assert variables == zorvane._core.union_of_variables([a.text, b.text])
        assert a.equivalent(b) == (np.array_equal(values[0], values[1]))


def test_rows_answer_as_the_cli(cli, rng, tmp_path):
    for _ in range(8):
        n = rng.randint(3, 7)
        rows = list(range(1 << n))
        rng.shuffle(rows)
        ones, dont = sorted(rows[: len(rows) // 3]), sorted(rows[len(rows) // 3: len(rows) // 2])
        variables = "abcdefg"[:n]
        listed = ",".join(map(str, ones))
        expected = out(cli, "minimise", "--vars", variables, "--ones", listed, "--dont-care", ",".join(map(str, dont)))
        assert str(zorvane.minimise_rows(variables, ones=ones, dont_care=dont)) + "\n" == expected
    pla = tmp_path / "adder.pla"
    pla.write_text(".i 3\n.o 2\n.ilb a b c\n.ob carry sum\n111 11\n110 10\n101 10\n011 10\n100 01\n010 01\n001 01\n.e\n")
    design = zorvane.read_pla(pla)
    cover = design.minimise()
    expected = out(cli, "minimise", "--pla", str(pla), "--format", "pla")
    assert cover.pla == expected
    lines = out(cli, "minimise", "--pla", str(pla)).splitlines()
    assert [f"{k} = {v}" for k, v in cover.outputs.items()] == lines[:2]
    assert str(design.output("sum").minimise()) + "\n" == out(cli, "minimise", "--pla", str(pla), "--output", "sum")


def test_strict_and_warnings_say_what_the_cli_says(cli):
    for text, strict_stderr in [("a&&b", "zorvane-cli: error: Invalid operator at 2\n"),
                                ("(a)(b)", "zorvane-cli: error: ignored from position 4: (b)\n")]:
        code, _, stderr = cli("verdict", "--strict", "--", text)
        assert code == 1 and stderr.decode().startswith(strict_stderr)
        with pytest.raises(zorvane.FormulaError) as e:
            zorvane.Formula(text, strict=True)
        assert "zorvane-cli: error: " + e.value.message + "\n" == strict_stderr
        with pytest.warns(zorvane.FormulaWarning) as caught:
            zorvane.Formula(text)
        assert "zorvane-cli: warning: " + str(caught[0].message) + "\n" == cli("verdict", "--", text)[2].decode().splitlines(True)[0]
