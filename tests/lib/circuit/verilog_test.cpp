// The Verilog of circuits run in Icarus Verilog against the truth table: a
// few formulas in each gate set (a variable named by a digit among them)
// and a design of several outputs whose names Verilog cannot take as they
// are. Skipped where iverilog is not installed.
#include "circuit/circuit.h"
#include "design_rows.h"
#include "formula/alphabet.h"
#include "formula/valuation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

bool Installed(const char *program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs MODULE (named dut) under a test bench that walks every minterm of N
// inputs (the first the highest bit) and prints one line per minterm of the
// outputs' values; returns those lines.
std::vector<std::string> Simulate(const std::string &module, int n, std::size_t outputs, const std::string &what)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zorvane_verilog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ostringstream bench;
    bench << "module bench;\n  reg [" << std::max(n - 1, 0) << ":0] in;\n  wire [" << outputs - 1 << ":0] out;\n"
          << "  dut d(";
    for (int i = 0; i < n; ++i) bench << "in[" << n - 1 - i << "], ";
    for (std::size_t o = 0; o < outputs; ++o) bench << "out[" << o << "]" << (o + 1 < outputs ? ", " : "");
    bench << ");\n  integer k;\n  initial begin\n    for (k = 0; k < " << (1 << n) << "; k = k + 1) begin\n"
          << "      in = k; #1 $display(\"%b\", out);\n    end\n  end\nendmodule\n";
    std::ofstream(folder / "dut.v") << module;
    std::ofstream(folder / "bench.v") << bench.str();
    const std::string command = "cd " + folder.string() + " && iverilog -o sim bench.v dut.v 2>errors && vvp -n sim > lines";
    EXPECT_EQ(std::system(command.c_str()), 0) << what << "\n" << module;
    std::vector<std::string> lines;
    std::ifstream in(folder / "lines");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove_all(folder);
    return lines;
}

// The expected line: output o's bit at position o from the right.
std::string Line(const std::vector<char> &values)
{
    return std::string(values.rbegin(), values.rend());
}

TEST(CircuitVerilog, FormulasRunInIcarusAsTheirTables)
{
    if (!Installed("iverilog") || !Installed("vvp")) GTEST_SKIP() << "iverilog is not installed";
    const char *formulas[] = {"a>b=c", "a+0&!b|c", "(a|b)&!(c+d)>a"};
    for (const char *formula : formulas) {
        const std::string variables = VariableList(formula);
        const int n = static_cast<int>(variables.size());
        for (const Circuit::Form form : {Circuit::Form::Written, Circuit::Form::SumOfProducts})
            for (const Circuit::GateSet gates : {Circuit::GateSet::AndOr, Circuit::GateSet::Nand, Circuit::GateSet::Nor}) {
                Circuit::Options options;
                options.form = form;
                options.gates = gates;
                const std::string what = std::string(formula) + " " + Circuit::FormName(form) + " " + Circuit::GateSetName(gates);
                const std::string module = Circuit::Verilog(Circuit::FromFormula(formula, options).netlist, "dut");
                const std::vector<std::string> lines = Simulate(module, n, 1, what);
                ASSERT_EQ(lines.size(), std::size_t{1} << n) << what << "\n" << module;
                const CompiledFormula compiled(formula);
                for (int m = 0; m < (1 << n); ++m) {
                    std::vector<TSymbolValue> valuation;
                    for (int i = 0; i < n; ++i) valuation.push_back({variables[static_cast<std::size_t>(i)], ((m >> (n - 1 - i)) & 1) != 0});
                    EXPECT_EQ(lines[static_cast<std::size_t>(m)], compiled.Run(valuation) ? "1" : "0") << what << ", minterm " << m;
                }
            }
    }
}

TEST(CircuitVerilog, DesignOfSeveralOutputsWithAwkwardNames)
{
    if (!Installed("iverilog") || !Installed("vvp")) GTEST_SKIP() << "iverilog is not installed";
    // Outputs named as a keyword, with a bracket, twice alike, like an input,
    // and a constant one.
    const int n = 3;
    Minimise::Design design{"a0c", {}};
    const char *names[] = {"and", "y[1]", "z", "z", "a", "one"};
    const std::uint64_t ones[] = {0x96, 0xE8, 0x01, 0x80, 0x3C, 0xFF};
    for (std::size_t o = 0; o < std::size(names); ++o) {
        Minimise::OutputSpec spec{names[o], {}, {}, {}, Minimise::Rest::Zero};
        for (std::uint64_t m = 0; m < 8; ++m)
            if ((ones[o] >> m) & 1) spec.ones.push_back(Minimise::MintermTerm(m, n));
        design.outputs.push_back(spec);
    }
    for (const Circuit::GateSet gates : {Circuit::GateSet::AndOr, Circuit::GateSet::Nand}) {
        Circuit::Options options;
        options.gates = gates;
        options.fanIn = 2;
        const std::string module = Circuit::Verilog(Circuit::FromDesign(design, options).netlist, "dut");
        EXPECT_NE(module.find("\\0 "), std::string::npos) << module; // the digit, escaped
        const std::vector<std::string> lines = Simulate(module, n, design.outputs.size(), Circuit::GateSetName(gates));
        ASSERT_EQ(lines.size(), 8u) << module;
        for (std::uint64_t m = 0; m < 8; ++m) {
            std::vector<char> want;
            for (const Minimise::OutputSpec &spec : design.outputs) want.push_back(ValueAt(spec, m, n));
            EXPECT_EQ(lines[m], Line(want)) << "minterm " << m << "\n" << module;
        }
    }
}

} // namespace
