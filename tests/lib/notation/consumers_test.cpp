// What the writers produce, run by its real consumers on random formulas
// (seed printed): Python and a C compiler evaluate every row, Icarus Verilog
// and GHDL simulate every row, Z3 proves the SMT-LIB equal to the truth
// table's sum of products, and pdflatex typesets the LaTeX. A consumer that
// is not installed is skipped with a message.
#include "formula/valuation.h"
#include "notation/logic_tree.h"
#include "notation/writer.h"
#include "random_formula.h"
#include "table/table_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A random formula, its variables as the evaluator reads them, and its value
// on every row in the table's order as '1' and '0'.
struct Sample {
    LogicTree tree;
    std::string variables;
    // The character at index k belongs to row k, so a sample over n variables holds 2^n
    // characters.
    std::string rows;
};

std::vector<Sample> Samples()
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (ZORVANE_SEED repeats it)\n";
    RandomFormula random(seed);
    std::vector<Sample> samples;
    // A tenth of the configured count, but at least 10: a count of 50 still gives 10 samples.
    // Formulas dropped in the loop do not count towards it.
    while (samples.size() < std::size_t{std::max(ZORVANE_DIFFERENTIAL_COUNT / 10, 10)}) {
        std::string formula = random.WellFormed(1 + static_cast<int>(random.Pick(5)), 2 + static_cast<int>(random.Pick(5)));
        // About a quarter of the formulas get one character overwritten, and independently a
        // quarter get a stray tail. Whatever no longer compiles is dropped below, and the rest go
        // on as samples.
        if (random.Pick(4) == 0) formula[random.Pick(static_cast<unsigned>(formula.size()))] = '#';
        if (random.Pick(4) == 0) formula += ") b";
        const CompiledFormula compiled(formula);
        if (!compiled.Ok()) continue;
        Sample sample{TreeOf(compiled), "", ""};
        sample.variables = sample.tree.Variables();
        // Every consumer test needs at least one variable. With n at 0, the unsigned n - 1 in the
        // VHDL loop bounds would wrap round to a huge number.
        if (sample.variables.empty()) continue;
        // The expected values come from the formula's text, while the writers get the tree. A tree
        // that does not match its formula therefore shows up as a wrong row too.
        const TableEngine table(formula, sample.variables);
        for (std::uint64_t row = 0; row < table.RowCount(); ++row) sample.rows += table.RowValue(row) ? '1' : '0';
        samples.push_back(std::move(sample));
    }
    return samples;
}

const std::vector<Sample> &TheSamples()
{
    // Built on the first call and kept for the whole process, so the tests share the same samples
    // in the same order, and index s means the same formula in the program and in the check.
    static const std::vector<Sample> samples = Samples();
    return samples;
}

// The names a notation gives the variables, in order.
std::vector<std::string> NamesOf(const Written &written, const std::string &variables)
{
    // A variable missing from written.renamed keeps its own letter. The order follows the
    // variables, which lets callers match name i with bit n-1-i of the row.
    std::vector<std::string> names;
    for (char c : variables) {
        std::string name(1, c);
        for (const auto &[written_name, variable] : written.renamed)
            if (variable == c) name = written_name;
        names.push_back(name);
    }
    return names;
}

bool Installed(const std::string &tool)
{
    // The shell's command -v exits 0 for a name found on PATH and also for the path of an
    // executable, which the Z3 test relies on.
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

class Consumers : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "notation_XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable string. On
        // failure folder_ stays empty, and GoogleTest skips the test body but still calls
        // TearDown.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string Path(const std::string &name) const { return folder_ + "/" + name; }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Run reads it.
    void Save(const std::string &name, const std::string &text) const { std::ofstream(Path(name)) << text; }

    // Runs a shell command in the folder; its standard output, and fails the
    // test when it exits other than 0.
    std::string Run(const std::string &command) const
    {
        // The cd comes first so that relative file names, stderr.txt among them, resolve inside
        // the test's own folder.
        const std::string full = "cd '" + folder_ + "' && " + command + " 2> stderr.txt";
        std::string output;
        if (std::FILE *pipe = ::popen(full.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
            // pclose waits for the command to end. It has to come before stderr.txt is read, or
            // the error text could be incomplete.
            const int status = ::pclose(pipe);
            std::ifstream errors(Path("stderr.txt"));
            std::stringstream text;
            text << errors.rdbuf();
            EXPECT_EQ(status, 0) << command << "\n" << text.str() << output.substr(0, 2000);
        }
        return output;
    }

    // The lines of OUTPUT, one per sample, against each sample's rows.
    static void ExpectRows(const std::string &output)
    {
        std::istringstream lines(output);
        std::string line;
        for (const Sample &sample : TheSamples()) {
            // A missing line ends the comparison, since no later sample could match, while a wrong
            // line is reported with its formula and the loop goes on.
            ASSERT_TRUE(std::getline(lines, line)) << "too few lines";
            EXPECT_EQ(line, sample.rows) << WriteNotation(sample.tree, Notation::Zorvane).text;
        }
    }

    std::string folder_;
};

// The value of each variable in row k of a table over n of them: false
// exactly when bit n-1-i of k is set.
TEST_F(Consumers, PythonEvaluatesEveryRow)
{
    if (!Installed("python3")) GTEST_SKIP() << "python3 is not installed";
    std::string script;
    // The script's loop runs over pairs such as (f0, 2), a function and its number of variables.
    // Python accepts the trailing comma that the last pair leaves in the list.
    std::string calls = "for f, n in [";
    for (std::size_t s = 0; s < TheSamples().size(); ++s) {
        const Sample &sample = TheSamples()[s];
        const Written written = WriteNotation(sample.tree, Notation::Python);
        std::string parameters;
        for (const std::string &name : NamesOf(written, sample.variables))
            parameters += (parameters.empty() ? "" : ", ") + name;
        script += "def f" + std::to_string(s) + "(" + parameters + "):\n    return " + written.text + "\n";
        calls += "(f" + std::to_string(s) + ", " + std::to_string(sample.variables.size()) + "), ";
    }
    // The first variable changes slowest: for n = 2 the rows are TT, TF, FT, FF. The test "is
    // True" demands a real bool, so an expression yielding a truthy integer, as ~True yields -2,
    // prints 0.
    script += calls + "]:\n    print(''.join('1' if f(*[not (k >> (n - 1 - i)) & 1 for i in range(n)]) is True else '0'"
                      " for k in range(2 ** n)))\n";
    Save("formulas.py", script);
    ExpectRows(Run("python3 formulas.py"));
}

TEST_F(Consumers, CCompilerRunsEveryRow)
{
    if (!Installed("cc")) GTEST_SKIP() << "no C compiler (cc) is installed";
    std::string program = "#include <stdbool.h>\n#include <stdio.h>\n\n";
    // The array x has eight elements, so a sample may have at most 8 variables. The 8-bit r in the
    // Verilog bench and x in the VHDL bench set the same limit.
    std::string main = "int main(void)\n{\n    bool x[8];\n";
    for (std::size_t s = 0; s < TheSamples().size(); ++s) {
        const Sample &sample = TheSamples()[s];
        const Written written = WriteNotation(sample.tree, Notation::C);
        const std::string n = std::to_string(sample.variables.size()), f = "f" + std::to_string(s);
        std::string parameters, arguments;
        int i = 0;
        // Parameters and arguments grow in step, so the i-th variable receives x[i] whatever name
        // the writer gave it.
        for (const std::string &name : NamesOf(written, sample.variables)) {
            parameters += (parameters.empty() ? "bool " : ", bool ") + name;
            arguments += (arguments.empty() ? "x[" : ", x[") + std::to_string(i++) + "]";
        }
        program += "static bool " + f + "(" + parameters + ")\n{\n    return " + written.text + ";\n}\n\n";
        main += "    for (unsigned k = 0; k < 1u << " + n + "; ++k) {\n        for (unsigned i = 0; i < " + n
                + "; ++i) x[i] = !((k >> (" + n + " - 1 - i)) & 1);\n        putchar(" + f + "(" + arguments
                + ") ? '1' : '0');\n    }\n    putchar('\\n');\n";
    }
    Save("formulas.c", program + main + "    return 0;\n}\n");
    // With -Werror any warning about the written C fails the test, including one for an unused
    // parameter. The tautological comparison warning is off because a random formula may well
    // compare an operand with itself.
    Run("cc -std=c11 -Wall -Wextra -Werror -Wno-tautological-compare -o formulas formulas.c");
    ExpectRows(Run("./formulas"));
}

// Every module is renamed f0, f1, ... so one test bench drives them all.
TEST_F(Consumers, IcarusVerilogSimulatesEveryRow)
{
    if (!Installed("iverilog") || !Installed("vvp")) GTEST_SKIP() << "Icarus Verilog (iverilog) is not installed";
    std::string modules, wires, runs;
    for (std::size_t s = 0; s < TheSamples().size(); ++s) {
        const Sample &sample = TheSamples()[s];
        std::string text = WriteNotation(sample.tree, Notation::Verilog).text;
        const std::string f = "f" + std::to_string(s), y = "y" + std::to_string(s);
        const std::size_t n = sample.variables.size();
        // Replaces by position without searching, so the written text must begin with exactly
        // "module f(".
        text.replace(0, std::string("module f(").size(), "module " + f + "(");
        modules += text + "\n\n";
        wires += "  wire " + y + ";\n  " + f + " u" + std::to_string(s) + "(";
        // Ports are connected by position, the inputs in variable order and y last. For n = 3 the
        // list reads ~r[2], ~r[1], ~r[0], y0, and the inversion makes a set bit mean false.
        for (std::size_t i = 0; i < n; ++i) wires += "~r[" + std::to_string(n - 1 - i) + "], ";
        wires += y + ");\n";
        // The delay of #1 lets the output settle after r changes. An undefined output prints as x
        // or z, which matches neither digit of the expected row.
        runs += "    for (k = 0; k < " + std::to_string(1 << n) + "; k = k + 1) begin r = k; #1 $write(\"%b\", " + y
                + "); end\n    $write(\"\\n\");\n";
    }
    Save("formulas.v", modules + "module tb;\n  reg [7:0] r;\n  integer k;\n" + wires + "  initial begin\n" + runs
                           + "    $finish;\n  end\nendmodule\n");
    Run("iverilog -o sim formulas.v");
    // The grep removes the simulator's own messages, which would otherwise be taken for rows. The
    // exit status Run checks is that of grep, the last command in the pipe, so a vvp that stops
    // early shows through its rows.
    ExpectRows(Run("vvp -n sim | grep -v '^VCD\\|\\$finish'"));
}

// Every entity is renamed f0, f1, ...; x(i) drives the i-th input.
TEST_F(Consumers, GhdlRunsEveryRow)
{
    if (!Installed("ghdl")) GTEST_SKIP() << "GHDL is not installed";
    std::string units, signals, ports, runs;
    for (std::size_t s = 0; s < TheSamples().size(); ++s) {
        const Sample &sample = TheSamples()[s];
        std::string text = WriteNotation(sample.tree, Notation::Vhdl).text;
        const std::string f = "f" + std::to_string(s), y = "y" + std::to_string(s);
        const std::size_t n = sample.variables.size();
        for (const std::string from : {"entity f is", "end entity f;", "architecture rtl of f is"}) {
            std::string to = from;
            // The space in the search matters: in "architecture rtl of f is" a plain search for f
            // would hit the one in "of".
            to.replace(to.find(" f") + 1, 1, f);
            // If a phrase is not in the text, find returns npos and replace throws
            // std::out_of_range, so a changed VHDL header ends the test here.
            text.replace(text.find(from), from.size(), to);
        }
        units += text + "\n\n";
        signals += "  signal " + y + " : std_logic;\n";
        ports += "  u" + std::to_string(s) + ": entity work." + f + " port map (";
        for (std::size_t i = 0; i < n; ++i) ports += "x(" + std::to_string(i) + "), ";
        ports += y + ");\n";
        // For n = 3, k = 4 and i = 0, 4 / 2 ** 2 mod 2 is 1, so x(0) becomes '0'. Signal
        // assignments take effect only once the process waits, hence the wait before y is read.
        // The string' qualifier picks one overload of write, and any value other than '1' or '0'
        // prints x to force a mismatch.
        runs += "    for k in 0 to " + std::to_string((1 << n) - 1) + " loop\n      for i in 0 to "
                + std::to_string(n - 1) + " loop\n        if (k / 2 ** (" + std::to_string(n - 1)
                + " - i)) mod 2 = 1 then x(i) <= '0'; else x(i) <= '1'; end if;\n      end loop;\n"
                  "      wait for 1 ns;\n      if " + y + " = '1' then write(l, string'(\"1\")); elsif " + y
                + " = '0' then write(l, string'(\"0\")); else write(l, string'(\"x\")); end if;\n    end loop;\n"
                  "    writeline(output, l);\n";
    }
    // The formula entities precede the bench that instantiates them. The library clauses are
    // repeated because in VHDL they apply just to the design unit that follows. The closing wait
    // stops the process from starting over.
    Save("formulas.vhd", units + "library ieee;\nuse ieee.std_logic_1164.all;\nuse std.textio.all;\n\nentity tb is\n"
                                 "end entity tb;\n\narchitecture sim of tb is\n  signal x : std_logic_vector(0 to 7);\n"
                         + signals + "begin\n" + ports + "  process\n    variable l : line;\n  begin\n" + runs
                         + "    wait;\n  end process;\nend architecture sim;\n");
    Run("ghdl -a formulas.vhd && ghdl -e tb");
    ExpectRows(Run("ghdl -r tb"));
}

// The truth table's sum of products in SMT-LIB, over the written names.
std::string SumOfProducts(const Sample &sample, const std::vector<std::string> &names)
{
    // The leading false and true keep both operators well formed without other operands: a table
    // with no true row gives "(or false)". Rows "0100" over a and b give "(or false (and true a
    // (not b)))".
    std::string sum = "(or false";
    const std::size_t n = names.size();
    for (std::size_t row = 0; row < sample.rows.size(); ++row) {
        if (sample.rows[row] != '1') continue;
        sum += " (and true";
        for (std::size_t i = 0; i < n; ++i)
            sum += (row >> (n - 1 - i)) & 1 ? " (not " + names[i] + ")" : " " + names[i];
        sum += ")";
    }
    return sum + ")";
}

TEST_F(Consumers, Z3ProvesEverySmtlibFormula)
{
    // The system interpreter is preferred because a distribution's Z3 package installs there,
    // while another python3 earlier on PATH may lack it.
    const std::string python = Installed("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import z3' > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "Z3 for Python (python3-z3) is not installed";
    std::string cases;
    for (const Sample &sample : TheSamples()) {
        const Written written = WriteNotation(sample.tree, Notation::Smtlib);
        // Asserts that f differs from the truth table, so unsat means they agree on every
        // assignment. The separator is an SMT-LIB comment, and splitting at it gives each case a
        // fresh solver, so the repeated name f does not clash.
        cases += written.text + "\n(assert (not (= f " + SumOfProducts(sample, NamesOf(written, sample.variables))
                 + ")))\n;;;\n";
    }
    Save("formulas.smt2", cases);
    Save("prove.py", "import z3\nfor text in open('formulas.smt2').read().split(';;;\\n')[:-1]:\n"
                     "    s = z3.Solver()\n    s.from_string(text)\n    print(s.check())\n");
    std::string proven;
    for (std::size_t i = 0; i < TheSamples().size(); ++i) proven += "unsat\n"; // no row where they differ
    // A sat or unknown answer breaks the match, and its line number in the output tells which
    // sample it belongs to.
    EXPECT_EQ(Run(python + " prove.py"), proven);
}

TEST_F(Consumers, PdflatexTypesetsEveryFormula)
{
    if (!Installed("pdflatex")) GTEST_SKIP() << "pdflatex (texlive-latex-base) is not installed";
    std::string document = "\\documentclass{article}\n\\begin{document}\n";
    // Each formula is inline math, and the blank line after it starts a new paragraph.
    for (const Sample &sample : TheSamples()) document += "$" + WriteNotation(sample.tree, Notation::Latex).text + "$\n\n";
    Save("formulas.tex", document + "\\end{document}\n");
    // The options make pdflatex stop at the first error with a nonzero status instead of
    // prompting. That status is the whole check; the typeset page is not examined.
    Run("pdflatex -interaction=nonstopmode -halt-on-error formulas.tex > /dev/null");
}

} // namespace
