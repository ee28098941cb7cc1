#include "cli.h"

#include "files/formula_file.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "bdd_command.h"
#include "circuit_command.h"
#include "convert_command.h"
#include "shortest_command.h"
#include "design_commands.h"
#include "design/cubes.h"
#include "form_commands.h"
#include "formula/valuation.h"
#include "long_work.h"
#include "print.h"
#include "solve_commands.h"
#include "solve/argument.h"
#include "table/table_engine.h"
#include "writers/table_formats.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr const char *Version = "zorvane-cli 1.0.0";
constexpr const char *NoSymbolsMessage = "There are no symbols defined in your formula!";
constexpr const char *Usage =
    "Usage: zorvane-cli COMMAND [OPTIONS] (FORMULA | -f FILE) [ARGS]\n"
    "\n"
    "Commands:\n"
    "  check FORMULA              check the syntax: \"Syntax: ok\" or the problem\n"
    "  vars FORMULA               the variables in order of first occurrence\n"
    "  explain FORMULA            how the formula is read: fully bracketed, and the\n"
    "                             rest that is ignored, if any\n"
    "  eval FORMULA [V=1|V=0...]  the value under a valuation (absent counts as true)\n"
    "  table FORMULA... [-o FILE] [--format F] [--steps]\n"
    "                             the whole truth table, as CSV or in format F: csv,\n"
    "                             tsv, markdown, latex, html or json; --steps adds a\n"
    "                             column per subformula, innermost first; several\n"
    "                             formulas: a value column each, then all variables\n"
    "  verdict FORMULA            tautology, contradiction, or how many rows are true\n"
    "                             and the first false row (any size up to 62 variables)\n"
    "  compare FORMULA1 FORMULA2  equivalent, which implies which, or different, and\n"
    "                             the first row where they differ\n"
    "  satisfy FORMULA [--all [--limit N]]\n"
    "                             the first true row, or every one up to N (default\n"
    "                             1000, 0 for no limit), or \"unsatisfiable\"\n"
    "  minimise FORMULA [--pos] [--format pla]\n"
    "                             the minimal sum of products (product of sums), whether\n"
    "                             it is proven minimal, and its size; or as a PLA\n"
    "  minimise --vars VARS (--ones LIST | --zeros LIST) [--dont-care LIST] [--pos]\n"
    "                             the same from rows: VARS such as abcd, LIST such as\n"
    "                             0,2,5-7 (row 0 every variable false, the first\n"
    "                             variable the highest bit); the rows not listed are\n"
    "                             false with --ones, true with --zeros\n"
    "                             A row listed both as one (or zero) and as don't\n"
    "                             care, from any source, is a don't care, with a\n"
    "                             warning\n"
    "  minimise (--table FILE [--output NAME] | --pla FILE) [--pos] [--format pla]\n"
    "                             from a truth table (CSV or TSV; rows not given do\n"
    "                             not matter, nor rows whose value is X) or a PLA;\n"
    "                             several outputs share their products\n"
    "  shortest FORMULA [--ops all|and-or]\n"
    "                             the formula of the fewest binary operators (! is\n"
    "                             free; and-or: only &, | and !), whether it is proven\n"
    "                             shortest (always up to 4 variables), and its size;\n"
    "                             also from rows, as minimise takes them (one output)\n"
    "  circuit FORMULA [--form written|sop|pos|shortest] [--gates and-or|nand|nor]\n"
    "          [--fan-in K] [--symbols ansi|iec] [--format svg|tikz|verilog] [-o FILE]\n"
    "                             the gate circuit: the formula's own structure, the\n"
    "                             minimal sum (default) or product, or the shortest\n"
    "                             formula; in and-or, NAND or NOR gates (an inverter\n"
    "                             is a one-input gate), none wider than K inputs;\n"
    "                             drawn as SVG or TikZ, or written as Verilog; every\n"
    "                             circuit proven equal to its formula; its gates,\n"
    "                             inputs, levels and 14-pin packages on stderr. Also\n"
    "                             from rows, as minimise takes them: several outputs\n"
    "                             share their products\n"
    "  bdd FORMULA [--order VARS | --best | --sift] [--no-zero] [--format svg|dot]\n"
    "      [-o FILE]              the reduced ordered decision diagram (BDD), one row\n"
    "                             per variable: in the order of first occurrence, in\n"
    "                             VARS, in the order of fewest nodes (exact up to 12\n"
    "                             variables, sifted past them) or sifted; low edges\n"
    "                             dashed, high edges solid, terminals 0 and 1 (--no-zero\n"
    "                             leaves 0 out); drawn as SVG (up to 1,000 nodes) or\n"
    "                             written as DOT; its node count and order on stderr\n"
    "  normal FORMULA --dnf|--cnf|--nnf\n"
    "                             the canonical disjunctive or conjunctive form (up to\n"
    "                             20 variables), or the negation normal form\n"
    "  dimacs FORMULA             the formula as a CNF for SAT solvers (DIMACS)\n"
    "  entails PREMISE... CONCLUSION [--all [--limit N]]\n"
    "                             \"valid\", \"valid: the premises are inconsistent\", or\n"
    "                             \"invalid\" and the first row (--all: every row) where\n"
    "                             every premise holds and the conclusion does not\n"
    "  consistent FORMULA...      \"consistent\" and the first row where all hold, or\n"
    "                             \"inconsistent\"\n"
    "  convert FORMULA --to N     the formula in notation N: unicode, latex, words, c,\n"
    "                             python, verilog, vhdl, smtlib or zorvane\n"
    "  convert TEXT --from N [--to N] [--rename]\n"
    "                             a text read from unicode, latex, words, c, python,\n"
    "                             digital or zorvane; --rename maps longer names to\n"
    "                             free characters. Every conversion that can be read\n"
    "                             back is proven equal before it is printed\n"
    "\n"
    "Options:\n"
    "  -f FILE     read a formula from a .zvf file (in order with the others); \"-\"\n"
    "              reads it from standard input, where a line break ends a line\n"
    "              as in a file\n"
    "  -g FILE     read compare's second formula from a .zvf file (or \"-\")\n"
    "  -o FILE     write the table (bdd: the diagram, circuit: the circuit) to FILE\n"
    "              instead of standard output\n"
    "  --strict    a formula that the syntax check refuses, that has an operand\n"
    "              that is no variable (an operator, a bracket, any other\n"
    "              character, or the end of the formula, all read as true), or\n"
    "              whose rest the evaluator ignores, is an error (exit 1)\n"
    "              instead of a warning\n"
    "  --          end of options: a formula may then start with \"-\"\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

struct UsageError {
    std::string what;
};

// A failure that ends the call with exit code 1 and a message on stderr.
struct Failure {
    std::string message;
};

// A formula as given: its text, or a .zvf file that holds it ("-": standard
// input).
struct Source {
    std::string text;
    bool file = false;
};

struct Call {
    std::string command;
    std::vector<Source> formulas;       // the formulas, texts and -f files in the order given
    std::optional<std::string> secondFile; // -g: compare's second formula
    std::optional<std::string> outputFile;
    std::vector<std::string> operands; // eval's assignments, after the formula
    std::optional<NormalForm> normalForm; // normal --dnf, --cnf or --nnf
    bool productOfSums = false;        // minimise --pos
    TableFormat format = TableFormat::Csv; // table --format
    bool formatGiven = false;
    bool steps = false;                // table --steps
    bool all = false;                  // satisfy --all
    std::uint64_t limit = 1000;        // satisfy --all --limit
    bool limitGiven = false;
    bool strict = false;               // a formula's fault is an error, not a warning
    std::optional<Notation> from, to;  // convert --from and --to
    bool rename = false;               // convert --rename
    bool plaFormat = false;            // minimise --format pla
    RowsSource rows;                   // minimise from rows: --vars ... or a file
    std::optional<Minimise::Design> listed; // the design of --vars and its lists
    std::optional<Shortest::Operators> operators; // shortest --ops
    BddRequest bdd;                    // bdd's order, format and --no-zero
    CircuitRequest circuit;            // circuit's form, gates, fan-in, symbols and format
};

// A count of up to 20 digits that fits in 64 bits.
std::uint64_t ParseLimit(const std::string &text)
{
    std::uint64_t value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError{"--limit needs a number: " + text};
    for (char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (~std::uint64_t{0} - digit) / 10) throw UsageError{"--limit is too large: " + text};
        value = value * 10 + digit;
    }
    return value;
}

// Sets a flag that may be given once.
void SetOnce(bool &flag, const std::string &option)
{
    if (flag) throw UsageError{option + " given twice"};
    flag = true;
}

// The slot of an option of minimise from rows, or null.
std::optional<std::string> *RowsOption(Call &call, const std::string &option)
{
    RowsSource &rows = call.rows;
    if (option == "--vars") return &rows.vars;
    if (option == "--ones") return &rows.ones;
    if (option == "--zeros") return &rows.zeros;
    if (option == "--dont-care") return &rows.dontCare;
    if (option == "--table") return &rows.table;
    if (option == "--pla") return &rows.pla;
    if (option == "--output") return &rows.output;
    return nullptr;
}

// --from or --to and the notation after it at args[i + 1].
void ParseNotation(const std::vector<std::string> &args, std::size_t &i, Call &call)
{
    const std::string &option = args[i];
    const bool from = option == "--from";
    if (i + 1 >= args.size()) throw UsageError{option + " needs a notation"};
    const std::optional<Notation> notation = NotationNamed(args[++i]);
    if (!notation || !(from ? CanRead(*notation) : CanWrite(*notation)))
        throw UsageError{"unknown notation for " + option + ": " + args[i]
                         + (from ? " (unicode, latex, words, c, python, digital or zorvane)"
                                 : " (unicode, latex, words, c, python, verilog, vhdl, smtlib or zorvane)")};
    std::optional<Notation> &slot = from ? call.from : call.to;
    if (slot) throw UsageError{option + " given twice"};
    slot = notation;
}

// The options; every other argument is a formula or an operand, in order
// with the -f files.
std::vector<Source> ParseOptions(const std::vector<std::string> &args, Call &call)
{
    std::vector<Source> given;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (std::string usage; !optionsEnded && call.command == "bdd" && TakeBddOption(args, i, call.bdd, usage)) {
            if (!usage.empty()) throw UsageError{usage};
        } else if (std::string usage; !optionsEnded && call.command == "circuit" && TakeCircuitOption(args, i, call.circuit, usage)) {
            if (!usage.empty()) throw UsageError{usage};
        } else if (!optionsEnded && (a == "-f" || a == "-g" || a == "-o" || a == "--limit")) {
            if (i + 1 >= args.size()) throw UsageError{a + (a == "--limit" ? " needs a number" : " needs a file name")};
            const std::string &value = args[++i];
            if (a == "-f") {
                given.push_back({value, true});
            } else if (a == "--limit") {
                SetOnce(call.limitGiven, a);
                call.limit = ParseLimit(value);
            } else {
                auto &slot = a == "-g" ? call.secondFile : call.outputFile;
                if (slot) throw UsageError{a + " given twice"};
                slot = value;
            }
        } else if (!optionsEnded && a == "--format") {
            if (i + 1 >= args.size()) throw UsageError{"--format needs a format"};
            const std::optional<TableFormat> format = TableFormatNamed(args[++i]);
            const bool pla = args[i] == "pla";
            if (!format && !pla)
                throw UsageError{"unknown format: " + args[i] + " (csv, tsv, markdown, latex, html or json; pla for minimise)"};
            SetOnce(call.formatGiven, a);
            call.format = format.value_or(TableFormat::Csv);
            call.plaFormat = pla;
        } else if (std::optional<std::string> *slot = optionsEnded ? nullptr : RowsOption(call, a)) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            if (*slot) throw UsageError{a + " given twice"};
            *slot = args[++i];
        } else if (!optionsEnded && a == "--ops") {
            if (i + 1 >= args.size()) throw UsageError{"--ops needs all or and-or"};
            if (call.operators) throw UsageError{"--ops given twice"};
            call.operators = Shortest::OperatorsNamed(args[++i]);
            if (!call.operators) throw UsageError{"unknown operators: " + args[i] + " (all or and-or)"};
        } else if (!optionsEnded && a == "--steps") {
            SetOnce(call.steps, a);
        } else if (!optionsEnded && a == "--all") {
            SetOnce(call.all, a);
        } else if (!optionsEnded && a == "--pos") {
            SetOnce(call.productOfSums, a);
        } else if (!optionsEnded && a == "--strict") {
            SetOnce(call.strict, a);
        } else if (!optionsEnded && (a == "--from" || a == "--to")) {
            ParseNotation(args, i, call);
        } else if (!optionsEnded && a == "--rename") {
            SetOnce(call.rename, a);
        } else if (!optionsEnded && (a == "--dnf" || a == "--cnf" || a == "--nnf")) {
            if (call.normalForm) throw UsageError{"one of --dnf, --cnf and --nnf"};
            call.normalForm = a == "--dnf" ? NormalForm::Dnf : a == "--cnf" ? NormalForm::Cnf : NormalForm::Nnf;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option: " + a};
        } else {
            given.push_back({a, false});
        }
    }
    return given;
}

// Which options go with which command.
void CheckOptions(const Call &call)
{
    if (call.outputFile && call.command != "table" && call.command != "bdd" && call.command != "circuit")
        throw UsageError{"-o goes with table, bdd or circuit"};
    if (call.formatGiven && call.command != "table" && call.command != "minimise")
        throw UsageError{"--format goes with table or minimise"};
    if (call.formatGiven && (call.command == "minimise") != call.plaFormat)
        throw UsageError{call.plaFormat ? "--format pla goes with minimise" : "minimise writes --format pla only"};
    if (call.plaFormat && call.productOfSums) throw UsageError{"--format pla writes a sum of products: not with --pos"};
    if ((call.rows.Given() || call.rows.output) && call.command != "minimise" && call.command != "shortest"
        && call.command != "circuit")
        throw UsageError{"--vars, --ones, --zeros, --dont-care, --table, --pla and --output go with minimise, shortest or circuit"};
    if (call.operators && call.command != "shortest") throw UsageError{"--ops goes with shortest"};
    if (call.steps && call.command != "table") throw UsageError{"--steps goes with table"};
    if (call.secondFile && call.command != "compare") throw UsageError{"-g goes with compare"};
    if ((call.all || call.limitGiven) && call.command != "satisfy" && call.command != "entails")
        throw UsageError{std::string(call.all ? "--all" : "--limit") + " goes with satisfy or entails"};
    if (call.limitGiven && !call.all) throw UsageError{"--limit goes with --all"};
    if (call.productOfSums && call.command != "minimise") throw UsageError{"--pos goes with minimise"};
    if ((call.from || call.to || call.rename) && call.command != "convert")
        throw UsageError{"--from, --to and --rename go with convert"};
    if (call.command == "convert" && !call.from && !call.to) throw UsageError{"convert needs --to or --from"};
    if (call.normalForm.has_value() != (call.command == "normal"))
        throw UsageError{call.normalForm ? "--dnf, --cnf and --nnf go with normal" : "normal needs --dnf, --cnf or --nnf"};
}

// Whether the command takes any number of formulas (in order); the others
// take one (compare: two), and eval its assignments after it.
bool TakesSeveral(const std::string &command)
{
    return command == "compare" || command == "table" || command == "entails" || command == "consistent";
}

// Spreads the formulas and operands over the call: a command of one formula
// takes its -f file, or else its first text; the rest are operands.
void TakeFormulas(Call &call, std::vector<Source> given)
{
    const auto files = std::count_if(given.begin(), given.end(), [](const Source &s) { return s.file; });
    const auto fromInput = std::count_if(given.begin(), given.end(), [](const Source &s) { return s.file && s.text == "-"; });
    if (fromInput + (call.secondFile == "-") > 1) throw UsageError{"only one formula can come from standard input"};
    if (TakesSeveral(call.command)) {
        call.formulas = std::move(given);
    } else {
        if (files > 1) throw UsageError{"-f given twice"};
        const auto formula = files ? std::find_if(given.begin(), given.end(), [](const Source &s) { return s.file; })
                                   : given.begin();
        if (formula == given.end()) throw UsageError{"no formula given"};
        call.formulas.push_back(*formula);
        given.erase(formula);
        for (const Source &operand : given) call.operands.push_back(operand.text);
    }
    if (call.formulas.empty()) throw UsageError{"no formula given"};
    if (call.command == "compare") {
        if (call.secondFile) call.formulas.push_back({*call.secondFile, true});
        if (call.formulas.size() < 2) throw UsageError{"no second formula given"};
        if (call.formulas.size() > 2) throw UsageError{"unexpected argument: " + call.formulas[2].text};
    }
    if (!call.operands.empty() && call.command != "eval")
        throw UsageError{"unexpected argument: " + call.operands.front()};
}

// Which rows minimise is given: --vars with --ones or --zeros (and maybe
// --dont-care), or a --table or --pla file; and no formula besides.
void CheckRows(Call &call, const std::vector<Source> &given)
{
    const RowsSource &rows = call.rows;
    if (rows.output && !rows.table && !rows.pla) throw UsageError{"--output goes with --table or --pla"};
    if ((rows.ones || rows.zeros || rows.dontCare) && !rows.vars)
        throw UsageError{"--ones, --zeros and --dont-care need --vars"};
    if (rows.vars.has_value() + rows.table.has_value() + rows.pla.has_value() > 1)
        throw UsageError{"one of --vars, --table and --pla"};
    if (!given.empty()) throw UsageError{"a formula cannot go with --vars, --table or --pla: " + given.front().text};
    if (!rows.vars) return;
    if (rows.ones && rows.zeros) throw UsageError{"--ones and --zeros cannot go together"};
    if (!rows.ones && !rows.zeros) throw UsageError{"--vars needs --ones or --zeros"};
    try {
        call.listed = ListedDesign(rows);
    } catch (const DesignIo::DesignError &e) {
        throw UsageError{e.Message()};
    }
}

Call Parse(std::vector<std::string> args)
{
    Call call;
    if (!args.empty() && args[0] == "--strict") { // also before the command
        call.strict = true;
        args.erase(args.begin());
    }
    if (args.empty()) throw UsageError{"no command given"};
    call.command = args[0];
    static const std::vector<std::string> commands = {"check", "vars", "explain", "eval", "table", "verdict", "compare",
                                                      "satisfy", "minimise", "shortest", "normal", "dimacs", "convert",
                                                      "entails", "consistent", "bdd", "circuit"};
    if (std::find(commands.begin(), commands.end(), call.command) == commands.end())
        throw UsageError{"unknown command: " + call.command};
    std::vector<Source> given = ParseOptions(args, call);
    CheckOptions(call);
    if (call.rows.Given() || call.rows.output)
        CheckRows(call, given);
    else
        TakeFormulas(call, std::move(given));
    return call;
}

// Standard input read to its end as a formula: the .zvf rules, except that
// a line feed ends a line as CR LF does, so that a piped line (with its line
// break) reads as the formula it holds.
FormulaFile ReadStandardInput()
{
    FormulaFile file;
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, n);
    if (std::ferror(stdin)) {
        file.status = FormulaFile::Status::CannotOpen;
        file.error = errno;
        return file;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3); // a UTF-8 byte order mark, as in a file
    file.text = JoinFormulaLines(bytes);
    std::erase(file.text, '\n');
    if (FirstIllegalSymbol(file.text) != std::string::npos) file.status = FormulaFile::Status::Illegal;
    return file;
}

// A formula given as text, or read from a .zvf file ("-": standard input).
std::string LoadFormula(const Source &source)
{
    if (!source.file) return source.text;
    const FormulaFile file = source.text == "-" ? ReadStandardInput() : ReadFormulaFile(source.text, FileKinds::AnyButFolder);
    if (file.status == FormulaFile::Status::CannotOpen) throw Failure{CannotOpenText(source.text, file.error)};
    if (file.status == FormulaFile::Status::Illegal) throw Failure{IllegalFileMessage};
    return file.text;
}

// A text in another notation, from its file as it stands ("-": standard input).
std::string LoadText(const Source &source)
{
    if (!source.file) return source.text;
    std::string why;
    const std::optional<std::string> text = ReadText(source.text, why);
    if (!text) throw Failure{why};
    return *text;
}

// The commands that tell what is wrong with a formula, rather than answer
// about it: they warn of nothing.
bool Diagnostic(const std::string &command)
{
    return command == "check" || command == "vars" || command == "explain";
}

// What each formula has that the answer does not show: the checker's message,
// each operand that is no variable (read as true), and the rest that the
// evaluator leaves unread. With several formulas each line names its formula.
std::vector<std::string> FaultsOf(const std::vector<std::string> &formulas)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const std::string name = formulas.size() == 1 ? ""
                                 : formulas.size() == 2 ? (i == 0 ? "first formula: " : "second formula: ")
                                                        : "formula " + std::to_string(i + 1) + ": ";
        if (std::string message; !CheckSyntax(formulas[i], message)) faults.push_back(name + message);
        const CompiledFormula compiled(formulas[i]);
        for (const std::string &note : StrayOperandNotes(formulas[i])) faults.push_back(name + note);
        if (compiled.Ok() && compiled.IgnoredFrom() > 0) {
            const std::size_t from = compiled.IgnoredFrom();
            faults.push_back(name + IgnoredNote(from, std::string_view(formulas[i]).substr(from - 1)));
        }
    }
    return faults;
}

// What a command writes on standard output, for the message when it cannot.
std::string OutputOf(const std::string &command)
{
    static const std::pair<std::string_view, std::string_view> outputs[] = {
        {"check", "the syntax check"}, {"vars", "the variables"}, {"explain", "the reading"},
        {"eval", "the result"},        {"table", "the table"},    {"verdict", "the verdict"},
        {"compare", "the comparison"}, {"satisfy", "the rows"},  {"minimise", "the simplified formula"}, {"shortest", "the shortest formula"},
        {"normal", "the normal form"}, {"dimacs", "the CNF"},  {"convert", "the conversion"},
        {"entails", "the verdict"},    {"consistent", "the verdict"}, {"bdd", "the diagram"}, {"circuit", "the circuit"},
    };
    for (const auto &[name, output] : outputs)
        if (name == command) return std::string(output);
    return "the output";
}

// "V=1", "V=0", "V=true" or "V=false" for one character V.
TSymbolValue ParseAssignment(const std::string &text)
{
    if (text.size() >= 3 && text[1] == '=') {
        const std::string value = text.substr(2);
        if (value == "1" || value == "true") return {text[0], true};
        if (value == "0" || value == "false") return {text[0], false};
    }
    throw UsageError{"not an assignment V=1 or V=0: " + text};
}

int Check(const std::string &formula, std::FILE *out)
{
    std::string message;
    const bool ok = CheckSyntax(formula, message);
    Print(out, ok ? "Syntax: ok" : message);
    return ok ? 0 : 1;
}

// Line 1 the bracketed reading; line 2, when the evaluator stops early,
// where and what it ignores.
int Explain(const std::string &formula, std::FILE *out)
{
    const Reading reading = ReadingOf(formula);
    if (!reading.ok) throw Failure{reading.error};
    Print(out, Displayable(reading.text));
    if (const std::string note = IgnoredNote(reading); !note.empty()) Print(out, note);
    return 0;
}

int Eval(const std::string &formula, const Call &call, std::FILE *out)
{
    std::vector<TSymbolValue> valuation;
    for (const std::string &a : call.operands) {
        const TSymbolValue value = ParseAssignment(a);
        if (std::any_of(valuation.begin(), valuation.end(), [&](const TSymbolValue &v) { return v.Symbol == value.Symbol; }))
            throw UsageError{"variable " + std::string(1, value.Symbol) + " given twice"};
        valuation.push_back(value);
    }
    const CompiledFormula compiled(formula);
    if (!compiled.Ok()) throw Failure{compiled.Error()};
    Print(out, compiled.Run(valuation) ? "Result: true" : "Result: false");
    return 0;
}

TableEngine EngineFor(const std::string &formula)
{
    const std::string variables = VariableList(formula);
    if (variables.empty()) throw Failure{NoSymbolsMessage};
    return TableEngine(formula, variables);
}

// Raised when Ctrl+C stopped the writing of a table.
struct Interrupted {};

// What a table call writes: the format, the columns, and the program steps
// whose values fill the step columns (in column order; the last one, when
// there are any, is the whole formula).
struct TableJob {
    const TableEngine &engine;
    TableFormat format = TableFormat::Csv;
    TableColumns columns;
    std::vector<std::size_t> steps;
};

TableJob JobFor(const TableEngine &engine, const std::string &formula, const Call &call)
{
    TableJob job{engine, call.format, {engine.VariableList(), {}}, {}};
    job.columns.stepsAsked = call.steps;
    if (call.steps && engine.Ok()) {
        const Reading reading = ReadingOf(formula, engine.Formula());
        for (StepColumn &column : OperationSteps(reading, engine.Formula().Program())) {
            job.steps.push_back(column.step);
            job.columns.steps.push_back(std::move(column.title));
        }
    }
    return job;
}

// Writes the table through the writer, showing progress on a terminal; the
// evaluator's message, if any, is returned after the header has been written.
std::optional<std::string> WriteTable(const TableJob &job, TableWriter &writer, LongWork &work)
{
    writer.WriteHeader();
    const TableEngine &engine = job.engine;
    if (!engine.Ok()) return engine.Error();
    // Blocks of rows whose step values take a few megabytes at most.
    const std::size_t k = job.steps.size();
    const std::uint64_t block = 64 * std::clamp<std::uint64_t>((std::uint64_t{1} << 20) / (k + 1), 1, 1024);
    std::vector<std::uint64_t> values(block / 64), steps(k * block / 64);
    const std::uint64_t rows = engine.RowCount();
    for (std::uint64_t first = 0; first < rows; first += block) {
        if (work.Interrupted()) throw Interrupted{};
        const std::uint64_t count = std::min(block, rows - first);
        const std::uint64_t *value = values.data();
        if (k == 0) {
            engine.Compute(first, count, values.data());
        } else {
            engine.ComputeSteps(first, count, job.steps, steps.data());
            value = steps.data() + (k - 1) * ((count + 63) / 64);
        }
        if (!writer.WriteRows(first, count, value, steps.data())) break;
        work.Progress("table: " + std::to_string(first + count) + " of " + std::to_string(rows) + " rows");
    }
    return std::nullopt;
}

// How many step cells of the whole table are true.
std::uint64_t TrueStepCells(const TableJob &job)
{
    constexpr std::uint64_t Block = 1024;
    std::vector<std::uint64_t> bits(job.steps.size() * Block / 64);
    std::uint64_t cells = 0;
    for (std::uint64_t first = 0; first < job.engine.RowCount(); first += Block) {
        const std::uint64_t count = std::min(Block, job.engine.RowCount() - first);
        job.engine.ComputeSteps(first, count, job.steps, bits.data());
        for (std::size_t w = 0; w < job.steps.size() * ((count + 63) / 64); ++w)
            cells += static_cast<std::uint64_t>(std::popcount(bits[w]));
    }
    return cells;
}

// Where -o writes: the path with its symbolic links followed (a link is
// written through, as a shell's > writes, never replaced by a file), and what
// is there now. A regular file of one name, or none yet, is replaced whole;
// anything else (a device, a FIFO, a terminal, a file of several hard links,
// which must stay one file) is written in place.
struct Target {
    std::string path;
    std::optional<struct stat> old;
    bool Replaced() const { return !old || (S_ISREG(old->st_mode) && old->st_nlink == 1); }
    std::string Folder() const
    {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        return folder.empty() ? "." : folder;
    }
};

Target TargetOf(const std::string &path)
{
    Target target{path, std::nullopt};
    for (int links = 0; links < 40; ++links) { // as many as the kernel follows
        struct stat st {};
        if (::lstat(target.path.c_str(), &st) != 0) return target; // a new file, or opening it tells why not
        if (!S_ISLNK(st.st_mode)) {
            target.old = st;
            return target;
        }
        std::error_code error;
        const std::filesystem::path to = std::filesystem::read_symlink(target.path, error);
        if (error) break;
        target.path = to.is_absolute() ? to.string() : (std::filesystem::path(target.path).parent_path() / to).string();
    }
    throw Failure{CannotWriteMessage + path};
}

// The free space that a table written to PATH takes from; nothing to check
// for a device, a FIFO or a terminal, which take none of their folder's.
std::optional<std::uint64_t> FreeSpaceFor(const std::string &path, const FreeSpaceQuery &freeSpace)
{
    const Target target = TargetOf(path);
    if (target.old && !S_ISREG(target.old->st_mode)) return std::nullopt;
    return freeSpace(target.Folder());
}

// Fails before anything is written when the table's text will not fit in the
// free space of the target's file system. The text is longest when every
// cell is false (in every format "False", "F" or "false" is at least as long
// as its true), so the true cells are counted, for the exact size, only when
// that longest text does not fit.
void CheckFreeSpace(const TableJob &job, const std::string &path, const FreeSpaceQuery &freeSpace)
{
    const std::optional<std::uint64_t> free = FreeSpaceFor(path, freeSpace);
    if (!free) return; // the write itself will tell
    const TableEngine &engine = job.engine;
    std::uint64_t needed = TableTextSize(job.format, job.columns, 0, 0, 0); // a formula that fails
    if (engine.Ok()) {
        const std::uint64_t rows = engine.RowCount(), cells = rows * job.steps.size();
        needed = TableTextSize(job.format, job.columns, rows, 0, 0);
        if (needed > *free) {
            const std::uint64_t trueRows = ComputeVerdict(engine).trueRows;
            const bool cellsMatter = TableTextSize(job.format, job.columns, rows, trueRows, 0)
                                     != TableTextSize(job.format, job.columns, rows, trueRows, cells);
            needed = TableTextSize(job.format, job.columns, rows, trueRows, cellsMatter ? TrueStepCells(job) : 0);
        }
    }
    if (needed > *free)
        throw Failure{CannotWriteMessage + path + "\nThe file needs " + std::to_string(needed)
                      + " bytes, but only " + std::to_string(*free) + " bytes are free."};
}

// The file-creation mask. Reading it means setting it, so it is set back at
// once; zorvane-cli runs on one thread.
mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives the temporary file what writing over the target in place would have
// left: the old file's mode and, as far as this user may, its owner and group;
// for a new file 0666 less the umask. When the old group cannot be kept, the
// group gets no more than others, so no new group can read what it could not
// before. A file system without modes still gets the table.
void TakeOverMode(int fd, const std::optional<struct stat> &old)
{
    if (!old) {
        ::fchmod(fd, 0666 & ~CurrentUmask());
        return;
    }
    mode_t mode = old->st_mode & 07777;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)
        && ::fchown(fd, old->st_uid, old->st_gid) != 0
        && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0)
        mode = (mode & ~mode_t{070}) | ((mode & 07) << 3);
    ::fchmod(fd, mode);
}

// What a table's writing left: whether every byte went out, and the
// evaluator's message when a formula fails (after the header).
struct Written {
    bool ok = true;
    std::optional<std::string> error;
};
using TableBody = std::function<Written(std::FILE *to, LongWork &work)>;

// Writes a table over what TARGET is in place, every write checked. Opening
// a FIFO waits for its reader, as a shell's > does (Ctrl+C ends the wait, and
// nothing has been written then).
Written WriteInPlace(const Target &target, const std::string &path, std::FILE *err, const TableBody &body)
{
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    std::FILE *file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0) ::close(fd);
        throw Failure{CannotWriteMessage + path};
    }
    Written written;
    try {
        LongWork work(err);
        written = body(file, work);
    } catch (const Interrupted &) {
        std::fclose(file);
        throw;
    }
    bool ok = written.ok;
    ok = std::fflush(file) == 0 && ok;
    if (S_ISREG(target.old->st_mode)) ok = ::fsync(fd) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) throw Failure{CannotWriteMessage + path};
    return written;
}

// Writes a table to a temporary file beside the target and renames it into
// place, so a failed write never leaves a damaged file where the old one was.
Written ReplaceFile(const Target &target, const std::string &path, std::FILE *err, const TableBody &body)
{
    LongWork work(err); // from before the temporary exists, so Ctrl+C cannot leave it behind
    std::string temp = target.path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Failure{CannotWriteMessage + path};
    TakeOverMode(fd, target.old);
    std::FILE *file = ::fdopen(fd, "wb");
    Written written;
    try {
        written = body(file, work);
    } catch (const Interrupted &) { // the old file stays, the temporary goes
        std::fclose(file);
        std::remove(temp.c_str());
        throw;
    }
    bool ok = written.ok;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw Failure{CannotWriteMessage + path};
    }
    return written;
}

// Writes a table to -o's file: replaced, or written in place (see Target).
int ToFile(const std::string &path, std::FILE *err, const TableBody &body)
{
    const Target target = TargetOf(path);
    const Written written = target.Replaced() ? ReplaceFile(target, path, err, body) : WriteInPlace(target, path, err, body);
    if (written.error) PrintError(err, *written.error);
    return written.error ? 1 : 0;
}

// Writes a table to standard output, or with -o to its file.
int ToOutput(const Call &call, std::FILE *out, std::FILE *err, const TableBody &body)
{
    if (call.outputFile) return ToFile(*call.outputFile, err, body);
    Written written;
    {
        LongWork work(err);
        written = body(out, work);
    }
    if (!written.ok || std::fflush(out) != 0) throw Failure{"Could not write " + OutputOf(call.command)};
    if (written.error) PrintError(err, *written.error);
    return written.error ? 1 : 0;
}

int Table(const std::string &formula, const Call &call, std::FILE *out, std::FILE *err,
          const FreeSpaceQuery &freeSpace)
{
    const TableEngine engine = EngineFor(formula);
    if (!engine.Ok()) throw Failure{engine.Error()}; // before any output: no header alone, no file
    const TableJob job = JobFor(engine, formula, call);
    if (call.outputFile) CheckFreeSpace(job, *call.outputFile, freeSpace);
    return ToOutput(call, out, err, [&job](std::FILE *to, LongWork &work) {
        TableWriter writer(job.format, job.columns, [to](const char *data, std::size_t size) {
            return std::fwrite(data, 1, size, to) == size;
        });
        Written written;
        written.error = WriteTable(job, writer, work);
        written.ok = writer.Finish();
        return written;
    });
}

// Fails before anything is written when the several formulas' table will not
// fit: its longest text (every value false) first, the exact one only then.
void CheckFreeSpace(const SeveralFormulas &columns, const std::vector<TableEngine> &engines, const Call &call,
                    const FreeSpaceQuery &freeSpace)
{
    std::vector<std::uint64_t> trueRows(engines.size(), 0);
    const std::optional<std::uint64_t> free = FreeSpaceFor(*call.outputFile, freeSpace);
    if (!free || SeveralTextSize(call.format, columns, trueRows) <= *free) return;
    for (std::size_t i = 0; i < engines.size(); ++i) trueRows[i] = ComputeVerdict(engines[i]).trueRows;
    const std::uint64_t needed = SeveralTextSize(call.format, columns, trueRows);
    if (needed > *free)
        throw Failure{CannotWriteMessage + *call.outputFile + "\nThe file needs " + std::to_string(needed)
                      + " bytes, but only " + std::to_string(*free) + " bytes are free."};
}

// The rows of several formulas' table, block by block.
Written WriteSeveral(const SeveralFormulas &columns, const std::vector<TableEngine> &engines, TableFormat format,
                     std::FILE *to, LongWork &work)
{
    Written written;
    const auto put = [&](std::string_view text) {
        written.ok = written.ok && std::fwrite(text.data(), 1, text.size(), to) == text.size();
    };
    put(SeveralHeader(format, columns));
    for (const TableEngine &engine : engines) {
        if (!engine.Ok()) {
            written.error = engine.Error();
            return written;
        }
    }
    constexpr std::uint64_t Block = 4096;
    const std::uint64_t rows = engines.front().RowCount();
    std::vector<std::vector<std::uint64_t>> bits(engines.size(), std::vector<std::uint64_t>(Block / 64));
    std::vector<bool> values(engines.size());
    for (std::uint64_t first = 0; first < rows && written.ok; first += Block) {
        if (work.Interrupted()) throw Interrupted{};
        const std::uint64_t count = std::min(Block, rows - first);
        for (std::size_t i = 0; i < engines.size(); ++i) engines[i].Compute(first, count, bits[i].data());
        for (std::uint64_t j = 0; j < count; ++j) {
            for (std::size_t i = 0; i < engines.size(); ++i) values[i] = (bits[i][j / 64] >> (j % 64)) & 1;
            put(SeveralRow(format, columns, first + j, values));
        }
        work.Progress("table: " + std::to_string(first + count) + " of " + std::to_string(rows) + " rows");
    }
    put(SeveralFooter(format));
    return written;
}

// Several formulas side by side: a value column each, then the union's
// variables.
int SeveralTable(const std::vector<std::string> &formulas, const Call &call, std::FILE *out, std::FILE *err,
                 const FreeSpaceQuery &freeSpace)
{
    const SeveralFormulas columns{formulas, Solve::UnionOfVariables(formulas)};
    if (columns.variables.empty()) throw Failure{NoSymbolsMessage};
    if (call.steps) throw Failure{"Step columns are written for one formula only."};
    std::vector<TableEngine> engines;
    for (const std::string &formula : formulas) engines.emplace_back(formula, columns.variables);
    for (const TableEngine &engine : engines) // before any output: no header alone, no file
        if (!engine.Ok()) throw Failure{engine.Error()};
    if (call.outputFile) CheckFreeSpace(columns, engines, call, freeSpace);
    return ToOutput(call, out, err, [&](std::FILE *to, LongWork &work) {
        return WriteSeveral(columns, engines, call.format, to, work);
    });
}

// The decision diagram, on standard output or in -o's file.
int Bdd(const std::string &formula, const Call &call, std::FILE *out, std::FILE *err)
{
    std::string text;
    if (const int code = BddCommand(formula, call.bdd, text, err)) return code;
    return ToOutput(call, out, err, [&text](std::FILE *to, LongWork &) {
        return Written{std::fwrite(text.data(), 1, text.size(), to) == text.size(), std::nullopt};
    });
}

// The circuit of a formula or of rows, on standard output or in -o's file.
int CircuitOutput(const Call &call, const std::string *formula, std::FILE *out, std::FILE *err)
{
    std::string text;
    if (const int code = formula ? CircuitCommand(*formula, call.circuit, text, err)
                                 : CircuitRowsCommand(call.rows, call.listed, call.circuit, text, err))
        return code;
    return ToOutput(call, out, err, [&text](std::FILE *to, LongWork &) {
        return Written{std::fwrite(text.data(), 1, text.size(), to) == text.size(), std::nullopt};
    });
}

int Answer(const Call &call, const std::vector<std::string> &formulas, std::FILE *out, std::FILE *err,
           const FreeSpaceQuery &freeSpace)
{
    const std::string &formula = formulas.front();
    if (call.command == "check") return Check(formula, out);
    if (call.command == "vars") {
        Print(out, VariableList(formula));
        return 0;
    }
    if (call.command == "explain") return Explain(formula, out);
    if (call.command == "eval") return Eval(formula, call, out);
    if (call.command == "table")
        return formulas.size() > 1 ? SeveralTable(formulas, call, out, err, freeSpace)
                                   : Table(formula, call, out, err, freeSpace);
    if ((call.command == "entails" || call.command == "consistent") && Solve::UnionOfVariables(formulas).empty())
        throw Failure{NoSymbolsMessage};
    if (call.command == "entails") return EntailsCommand(formulas, call.all, call.limit, out, err);
    if (call.command == "consistent") return ConsistentCommand(formulas, out, err);
    if (call.command == "convert")
        return ConvertCommand(formula, call.from.value_or(Notation::Zorvane), call.to.value_or(Notation::Zorvane),
                              call.rename, out, err);
    if (call.command == "compare") {
        if (VariableList(formula).empty() && VariableList(formulas[1]).empty()) throw Failure{NoSymbolsMessage};
        return CompareCommand(formula, formulas[1], out, err);
    }
    if (VariableList(formula).empty()) throw Failure{NoSymbolsMessage};
    if (call.command == "satisfy") return SatisfyCommand(formula, call.all, call.limit, out, err);
    if (call.command == "minimise") return MinimiseCommand(formula, call.productOfSums, call.plaFormat, out, err);
    if (call.command == "circuit") return CircuitOutput(call, &formula, out, err);
    if (call.command == "shortest")
        return ShortestCommand(formula, call.operators.value_or(Shortest::Operators::All), out, err);
    if (call.command == "normal") return NormalCommand(formula, *call.normalForm, out, err);
    if (call.command == "dimacs") return DimacsCommand(formula, out, err);
    if (call.command == "bdd") return Bdd(formula, call, out, err);
    return VerdictCommand(formula, out, err);
}

// Reads the formulas, warns of their faults (or, --strict, refuses them),
// answers, and makes sure that the answer was written.
int Run(const Call &call, std::FILE *out, std::FILE *err, const FreeSpaceQuery &freeSpace)
{
    if (call.rows.Given() && call.command == "circuit") return CircuitOutput(call, nullptr, out, err);
    if (call.rows.Given()) {
        const int code = call.command == "shortest"
                             ? ShortestRowsCommand(call.rows, call.listed,
                                                   call.operators.value_or(Shortest::Operators::All), out, err)
                             : MinimiseRowsCommand(call.rows, call.listed, call.productOfSums, call.plaFormat, out, err);
        if (std::fflush(out) != 0 || std::ferror(out)) throw Failure{"Could not write " + OutputOf(call.command)};
        return code;
    }
    std::vector<std::string> formulas;
    const bool foreign = call.from && *call.from != Notation::Zorvane; // not Zorvane's syntax: no faults of it
    for (const Source &source : call.formulas) formulas.push_back(foreign ? LoadText(source) : LoadFormula(source));
    if (!Diagnostic(call.command) && !foreign) {
        const std::vector<std::string> faults = FaultsOf(formulas);
        for (const std::string &fault : faults)
            Print(err, std::string("zorvane-cli: ") + (call.strict ? "error: " : "warning: ") + fault);
        if (call.strict && !faults.empty()) return 1;
    }
    const int code = Answer(call, formulas, out, err, freeSpace);
    if (std::fflush(out) != 0 || std::ferror(out)) throw Failure{"Could not write " + OutputOf(call.command)};
    return code;
}

} // namespace

std::optional<std::uint64_t> FileSystemFreeSpace(const std::string &folder)
{
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
    constexpr auto Largest = ~std::uint64_t{0};
    return bytes > Largest ? Largest : static_cast<std::uint64_t>(bytes);
}

int RunCli(const std::vector<std::string> &args, std::FILE *out, std::FILE *err,
           const FreeSpaceQuery &freeSpace)
{
    const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
    const bool version = args.size() == 1 && args[0] == "--version";
    try {
        if (help || version) {
            std::fputs(help ? Usage : Version, out);
            if (version) std::fputc('\n', out);
            if (std::fflush(out) != 0 || std::ferror(out))
                throw Failure{help ? "Could not write the help" : "Could not write the version"};
            return 0;
        }
        return Run(Parse(args), out, err, freeSpace);
    } catch (const UsageError &e) {
        std::fprintf(err, "zorvane-cli: %s\n\n%s", e.what.c_str(), Usage);
        return 2;
    } catch (const Failure &f) {
        PrintError(err, f.message);
        return 1;
    } catch (const Interrupted &) {
        PrintError(err, InterruptedMessage);
        return InterruptedExitCode;
    } catch (const Exception &e) {
        PrintError(err, e.Message());
        return 1;
    } catch (const std::bad_alloc &) {
        PrintError(err, "Out of memory");
        return 1;
    }
}
