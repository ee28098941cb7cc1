/*
 * Checks the PLA reader and the two PLA writers, CoverPla and DesignPla. The reader is tested on
 * fixed texts, with the values of each output spelled out row by row, or with the exact error
 * message. The writers are tested by feeding their text to ReadPla and comparing values and names
 * with what went in, so a fault in either direction shows up. One small cover is also compared
 * with its exact text.
 */
#include "design/pla.h"
#include "design_rows.h"
#include "design_cases.h"
#include "random_formula.h"

#include <gtest/gtest.h>

TEST(Pla, ReadsEachType)
{
    // In a summary the first input is the highest bit of the row number, so cube 10 is row 2. In
    // the case with names x, Y and 7, 1-1 covers rows 5 and 7 and 01- covers rows 2 and 3, which
    // gives sum 00110101. The ~ says nothing about carry, so carry is on in rows 2 and 3 only. The
    // cube after .end must be ignored, or carry would be on in row 7 too.
    struct Case {
        const char *text;
        const char *variables;
        const char *summary; // outputs' values from row 0 (every input 0)
    };
    // The same cubes under each type: 11 → 1, 0- → -, 10 → 0.
    const Case cases[] = {
        {".i 2\n.o 1\n11 1\n0- -\n10 0\n.e\n", "ab", "Value:--01"},
        {".i 2\n.o 1\n.type fd\n11 1\n0- -\n10 0\n.e\n", "ab", "Value:--01"},
        {".i 2\n.o 1\n.type f\n11 1\n0- -\n10 0\n.e\n", "ab", "Value:0001"},
        {".i 2\n.o 1\n.type fr\n11 1\n0- -\n10 0\n.e\n", "ab", "Value:--01"},
        {".i 2\n.o 1\n.type fr\n11 1\n10 0\n", "ab", "Value:--01"},
        {".i 2\n.o 1\n.type fdr\n11 1\n0- -\n10 0\n.e\n", "ab", "Value:--01"},
        {".i 2\n.o 1\n.type fdr\n11 1\n", "ab", "Value:---1"},
        {".i 2\n.o 1\n.type f\n11 1\n", "ab", "Value:0001"},
        {"# a comment\r\n.i 3 # inputs\r\n.o 2\r\n.ilb x Y 7\r\n.ob sum carry\r\n.p 2\r\n1-1 1~\r\n01-11\r\n.end\r\n111 11\r\n", "xY7",
         "sum:00110101 carry:00110000"},
        {".i 1\n.o 3\n1 1-~\n.e\n", "a", "f0:01 f1:0- f2:00"},
        {".i 2\n.o 1\n1- 1\n11 -\n", "ab", "Value:001-"}, // on and don't care: don't care
    };
    // Without .ob, a single output is called Value and several are called f0, f1 and so on. Names
    // that can serve as variables, or no names at all, must give no notice.
    for (const Case &c : cases) {
        const DesignIo::PlaDesign read = DesignIo::ReadPla(c.text);
        EXPECT_EQ(read.design.variables, c.variables) << c.text;
        EXPECT_EQ(Summary(read.design), c.summary) << c.text;
        EXPECT_EQ(read.notice, "") << c.text;
    }
}

TEST(Pla, InputNamesThatAreNotVariables)
{
    // One unsuitable name makes the reader rename all the inputs by position, so the notice lists
    // even c as c.
    const std::pair<const char *, const char *> cases[] = {
        {".i 3\n.o 1\n.ilb in0 in1 c\n111 1\n",
         "the input names are not distinct letters or digits: the inputs are named in0 as a, in1 as b, c as c"},
        {".i 2\n.o 1\n.ilb x x\n11 1\n", "the input names are not distinct letters or digits: the inputs are named x as a, x as b"},
        {".i 1\n.o 1\n.ilb _\n1 1\n", "the input names are not distinct letters or digits: the inputs are named _ as a"},
    };
    for (const auto &[text, notice] : cases) {
        const DesignIo::PlaDesign read = DesignIo::ReadPla(text);
        EXPECT_EQ(read.notice, notice);
        // The new names run from a, so the expected variables are abc cut to the number of inputs.
        EXPECT_EQ(read.design.variables, std::string("abc").substr(0, read.design.variables.size()));
    }
}

TEST(Pla, Errors)
{
    // Line numbers count from 1. A missing .i or .o can only be known at the end of the text, so
    // those two messages have no line number. The length check adds inputs and outputs together
    // without the blank: 1 1 is 2 characters where 2 inputs and 1 output need 3.
    const std::pair<const char *, const char *> cases[] = {
        {"", "the PLA has no .i line"},
        {".i 2\n.e\n", "the PLA has no .o line"},
        {"11 1\n", "line 1: a cube before .i and .o"},
        {".i 2\n.o 1\n1 1\n", "line 3: 2 characters, but .i and .o make 3"},
        {".i 2\n.o 1\n1x 1\n", "line 3: not an input value (0, 1 or -): x"},
        {".i 2\n.o 1\n11 2\n", "line 3: not an output value (0, 1, - or ~): 2"},
        {".i 63\n", "line 1: 63 is out of range (1 to 62)"},
        {".i 0\n", "line 1: 0 is out of range (1 to 62)"},
        {".i two\n", "line 1: a number is needed"},
        {".o 10001\n", "line 1: 10001 is out of range (1 to 10000)"},
        {".i 2\n.o 1\n.type fx\n", "line 3: .type is f, fd, fr or fdr"},
        {".i 2\n.mv 3 2\n", "line 2: .mv is not read here (only .i, .o, .ilb, .ob, .p, .type and .e)"},
        {".i 2\n.o 1\n11 1\n.i 3\n", "line 4: .i after the first cube"},
        {".i 2\n.o 1\n.ilb a b c\n", "line 3: .ilb names 3 inputs, but there are 2"},
        {".i 2\n.o 2\n.ob y\n", "line 3: .ob names 1 outputs, but there are 2"},
        {".i 2\n.o 2\n.ob y y\n", "line 3: two outputs named y"},
    };
    for (const auto &[text, error] : cases) EXPECT_EQ(ErrorOf([&] { DesignIo::ReadPla(text); }), error) << text;
}

// A cover written as a PLA reads back with each output on exactly the rows
// of the products it uses, over the same names.
TEST(Pla, CoverReadsBack)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 200; ++i) {
        const int n = 1 + static_cast<int>(rng() % 10);
        // Only the variables and the output names of this design matter here; the values wanted
        // come from the cover.
        const Minimise::Design design = RandomDesign(rng, n, 1 + static_cast<int>(rng() % 3));
        Minimise::DesignCover cover;
        for (std::uint64_t k = rng() % 6; k > 0; --k) cover.terms.push_back(RandomCube(rng, n));
        for (std::size_t o = 0; o < design.outputs.size(); ++o) {
            Minimise::DesignCover::Output output;
            for (std::size_t t = 0; t < cover.terms.size(); ++t)
                if (rng() % 2) output.uses.push_back(static_cast<int>(t));
            // A constant is set only on an output that uses no product. It may be true, false or
            // left unset, and unset must read back as zero.
            if (output.uses.empty() && rng() % 2) output.constant = rng() % 2 == 0;
            cover.outputs.push_back(output);
        }
        const std::string pla = DesignIo::CoverPla(cover, design, "minimal");
        const DesignIo::PlaDesign back = DesignIo::ReadPla(pla);
        ASSERT_EQ(back.design.variables, design.variables) << "seed " << seed << "\n" << pla;
        ASSERT_EQ(back.design.outputs.size(), cover.outputs.size());
        for (std::size_t o = 0; o < cover.outputs.size(); ++o) {
            std::string wanted;
            for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
                bool on = cover.outputs[o].constant.value_or(false);
                // The output is the OR of its products. Products may overlap, so a 0 in the output
                // column of a product it does not use must not turn off a row that another product
                // turns on.
                for (const int t : cover.outputs[o].uses) on = on || RowIn(cover.terms[static_cast<std::size_t>(t)], row, n);
                wanted += on ? '1' : '0';
            }
            // The wanted string holds only 1 and 0, so a row that reads back as a don't care fails
            // as well.
            ASSERT_EQ(ValuesOf(back.design.outputs[o], n), wanted) << "seed " << seed << "\n" << pla;
            EXPECT_EQ(back.design.outputs[o].name, design.outputs[o].name);
        }
    }
}

TEST(Pla, CoverText)
{
    const Minimise::Design design{"ab", {{"sum", {}, {}, {}, Minimise::Rest::Zero}, {"one", {}, {}, {}, Minimise::Rest::Zero}}};
    Minimise::DesignCover cover;
    // Each term is a mask of the variables it fixes, then their values, with the first variable in
    // the lowest bit. {3, 1} therefore has a true and b false, written 10.
    cover.terms = {{3, 1}, {3, 2}};
    // The second output uses no product and is constantly true, so the writer has to add a cube of
    // dashes for it. That is why .p says 3 for a cover of two terms.
    cover.outputs = {{{0, 1}, std::nullopt}, {{}, true}};
    EXPECT_EQ(DesignIo::CoverPla(cover, design, "minimal"),
              "# minimal\n.i 2\n.o 2\n.ilb a b\n.ob sum one\n.p 3\n10 10\n01 10\n-- 01\n.e\n");
}

// A design's own table written as a PLA reads back as the design, row by row.
TEST(Pla, DesignReadsBack)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 200; ++i) {
        const int n = 1 + static_cast<int>(rng() % 10);
        Minimise::Design design = RandomDesign(rng, n, 1 + static_cast<int>(rng() % 3));
        // Names on the .ob line are separated by blanks, so the writer must replace the blank
        // inside this one. The expected name is changed to match before the summaries, which
        // include the names, are compared.
        design.outputs[0].name = "has space";
        const std::string pla = DesignIo::DesignPla(design);
        const Minimise::Design back = DesignIo::ReadPla(pla).design;
        design.outputs[0].name = "has_space";
        ASSERT_EQ(back.variables, design.variables) << "seed " << seed;
        ASSERT_EQ(Summary(back), Summary(design)) << "seed " << seed << "\n" << pla;
    }
}
