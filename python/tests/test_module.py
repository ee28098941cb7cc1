"""The module's own contract: its arguments and errors, the sizes it
refuses, files, and no crash on any text or argument."""

import itertools
import warnings

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import zorvane

ALPHABET = " !&()+0123456789=>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz|"


def test_a_formula_tells_how_it_is_read():
    f = zorvane.Formula("b&a|b>c")
    assert (f.text, f.variables, f.reading, f.ignored) == ("b&a|b>c", "bac", "((b&a)|b)>c", None)
    assert (str(f), repr(f)) == ("b&a|b>c", "Formula('b&a|b>c')")
    assert f == zorvane.Formula("b&a|b>c") and f != zorvane.Formula("a&b|b>c") and len({f, zorvane.Formula(f.text)}) == 1
    assert f.equivalent("a&b|b>c") and not f.equivalent("a")
    assert f(a=False, b=True, c=False) is False and f(c=False) is False and f.evaluate({"c": True}) is True
    with pytest.warns(zorvane.FormulaWarning, match="ignored from position 4"):
        g = zorvane.Formula("(a)(b)")
    assert (g.reading, g.ignored) == ("a", "(b)")


@pytest.mark.parametrize("text,message,position", [
    ("a&&b", "Invalid operator at 2", 2),
    ("(a)(b)", "ignored from position 4: (b)", 4),
    ("", "Empty formula", None),
    ("a&é", None, None),
])
def test_strict_refuses_what_the_checker_rejects(text, message, position):
    with pytest.raises(zorvane.FormulaError) as e:
        zorvane.Formula(text, strict=True)
    if message is not None:
        assert (e.value.message, e.value.position) == (message, position)


def test_a_formula_that_cannot_be_read_raises_on_every_answer():
    with pytest.warns(zorvane.FormulaWarning):
        f = zorvane.Formula("(a&b")
    assert f.reading is None
    for call in [f.table, f.verdict, f.minimise, f.dimacs, lambda: f(a=True), lambda: f.rows(0, 1),
                 lambda: f.normal("dnf"), lambda: zorvane.compare(f, "a"), lambda: zorvane.consistent([f])]:
        with pytest.raises(zorvane.FormulaError, match="expected but"):
            call()


def test_tables_their_rows_and_their_limits():
    f = zorvane.Formula("a+b+c+d+e+f+g")
    whole = f.table()
    assert whole.dtype == np.bool_ and len(whole) == 128 and whole.sum() == 64
    assert np.array_equal(f.rows(37, 50), whole[37:87])
    packed = f.table(packed=True)
    assert packed.dtype == np.uint64 and np.array_equal(np.unpackbits(packed.view(np.uint8), bitorder="little").astype(bool), whole)
    with pytest.raises(ValueError, match="more than max_rows=64"):
        f.table(max_rows=64)
    with pytest.raises(ValueError, match="past the table"):
        f.rows(100, 29)
    big = zorvane.Formula("abcdefghijklmnopqrstuvwxyzABCDEF".replace("", "&")[1:-1])
    with pytest.raises(ValueError, match="max_rows"):
        big.table()
    assert big.rows((1 << 32) - 3, 3).tolist() == [False, False, False]
    assert str(big.verdict()).startswith("contingent: 1 of 4294967296 rows true")
    values, variables = zorvane.table("a&b", "b|c")
    assert variables == "abc" and [v.tolist() for v in values] == [[1, 1, 0, 0, 0, 0, 0, 0], [1, 1, 1, 0, 1, 1, 1, 0]]


def test_bad_arguments_raise_value_error():
    f = zorvane.Formula("a&b")
    for call in [lambda: f.write(format="docx"), lambda: f.normal("xnf"), lambda: f.evaluate({"ab": True}),
                 lambda: f.rows(-1, 2), lambda: list(f.satisfy(all=True, limit=-1)),
                 lambda: zorvane.minimise_rows("abc", ones=[8]), lambda: zorvane.minimise_rows("aa", ones=[1]),
                 lambda: zorvane.minimise_rows("ab", ones=[1], zeros=[2]), lambda: zorvane.minimise_rows("ab", ones=["x"]),
                 lambda: zorvane.convert("a", to="cobol"), lambda: zorvane.convert("a &&& b", from_="c"),
                 lambda: zorvane.Formula("+".join("abcdefghijklmnopqrstuvwxyz")).minimise(work=0)]:
        with pytest.raises(ValueError):
            call()
    with pytest.raises(TypeError):
        zorvane.compare(1, "a")


def test_files(tmp_path):
    with pytest.raises(OSError, match="Cannot open file"):
        zorvane.read_pla(tmp_path / "none.pla")
    with pytest.raises(OSError, match="Cannot open file"):
        zorvane.Formula.load(tmp_path / "none.zvf")
    with pytest.raises(OSError, match="Could not write to file"):
        zorvane.Formula("a").to_csv(tmp_path / "no" / "such.csv")
    f = zorvane.Formula("a>b")
    f.save(tmp_path / "f.zvf")
    assert zorvane.Formula.load(tmp_path / "f.zvf") == f
    f.to_csv(tmp_path / "t.csv")
    assert (tmp_path / "t.csv").read_bytes() == f.to_csv().encode()
    (tmp_path / "bad.pla").write_text(".i 2\n.o 1\n1x 1\n")
    with pytest.raises(ValueError, match="bad.pla: line 3"):
        zorvane.read_pla(tmp_path / "bad.pla")
    (tmp_path / "t2.csv").write_text(zorvane.Formula("a&b|c").to_csv())
    assert zorvane.read_table(tmp_path / "t2.csv").minimise().text == "a&b|c"


def test_answers_keep_their_parts():
    v = zorvane.Formula("a|b").verdict()
    assert (v.kind, v.rows, v.true_rows, v.first_false, v.first_true) == ("contingent", 4, 3, {"a": False, "b": False},
                                                                           {"a": True, "b": True})
    assert zorvane.Formula("a|!a").verdict().kind == "tautology" and zorvane.Formula("a&!a").verdict().kind == "contradiction"
    assert list(zorvane.Formula("a&!a").satisfy(all=True)) == []
    assert len(list(zorvane.Formula("a|b|c|d").satisfy(all=True, limit=None))) == 15
    # Lazy: the rows of a 40-variable formula without a limit come as they are taken, in table order.
    wide = zorvane.Formula("|".join("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"))
    taken = list(itertools.islice(wide.satisfy(all=True, limit=None), 70))
    assert taken == list(wide.satisfy(all=True, limit=70)) and len(taken) == 70
    assert taken[0] == {v: True for v in wide.variables} and len({tuple(r.values()) for r in taken}) == 70
    assert [len(list(zorvane.Formula("a|b|c").satisfy(all=True, limit=n))) for n in (1, 4, 5, 7, 8)] == [1, 4, 5, 7, 7]
    e = zorvane.entails(["p>q", "q"], "p", all=True)
    assert (e.valid, e.counterexamples, e.count) == (False, [{"p": False, "q": True}], 1)
    assert zorvane.entails(["p", "!p"], "q").answer == "inconsistent" and zorvane.entails(["p"], "p|q").valid
    m = zorvane.minimise_rows("abcd", ones="1,3,7,11,15", dont_care=[0, 2, 5])
    assert (m.text, m.proven, m.products, m.literals) == ("!a&!b|c&d", True, 2, 4)
    assert zorvane.minimise_rows("ab", zeros=[0]).text == "a|b"
    c = zorvane.convert("Cin && b || !Cout", from_="c", rename=True)
    assert (c, c.renamed) == ("a&b|!c", {"Cin": "a", "Cout": "c"})


@settings(max_examples=300, deadline=None)
@given(st.text(alphabet=ALPHABET + "é\x00\t", max_size=30), st.booleans(), st.integers(-3, 80), st.integers(-3, 80),
       st.sampled_from(["csv", "json", "html", "nope"]), st.sampled_from(["dnf", "cnf", "nnf", "?"]))
def test_no_text_or_argument_crashes(text, strict, first, count, format, form):
    expected = (zorvane.FormulaError, ValueError)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        try:
            f = zorvane.Formula(text, strict=strict)
        except zorvane.FormulaError:
            return
    calls = [lambda: f.verdict(), lambda: f.rows(first, count), lambda: f.write(format=format),
             lambda: f.normal(form), lambda: f.minimise(work=10_000), lambda: list(f.satisfy(all=True, limit=3)),
             lambda: f.to_sympy(), lambda: zorvane.compare(f, text[::-1]), lambda: f.dimacs(),
             lambda: zorvane.convert(text, to="latex"), lambda: zorvane.minimise_rows(text or "a", ones=text),
             lambda: zorvane.entails([f], f), lambda: f(**{c: bool(first % 2) for c in text if c.isalnum()})]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for call in calls:
            try:
                call()
            except expected:
                pass
