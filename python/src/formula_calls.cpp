// The calls on formula texts: what the checker and the evaluator make of a
// text, values, tables and their files, the solver layer's answers and the
// minimiser's forms.
#include "calls.h"
#include "long_call.h"
#include "text.h"

#include "files/formula_file.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "formula/valuation.h"
#include "minimise/minimise.h"
#include "shortest/shortest.h"
#include "solve/argument.h"
#include "solve/dimacs.h"
#include "solve/solve.h"
#include "table/table_engine.h"
#include "writers/normal_forms.h"
#include "writers/table_formats.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace py = pybind11;

namespace ZorvanePy {

namespace {

using Row = std::optional<std::uint64_t>;

// The engine of TEXT over VARIABLES; a text that does not compile raises.
TableEngine EngineOf(const std::string &text, const std::string &variables)
{
    // The engine is checked before it is handed out, so callers use RowCount() and Formula()
    // without asking Ok() again.
    TableEngine engine(text, variables);
    if (!engine.Ok()) throw FormulaFault{engine.Error()};
    return engine;
}

// Takes the variable list from the text itself, so rows are numbered over this formula's own
// variables. Calls that set formulas side by side pass a shared list instead.
TableEngine EngineOf(const std::string &text)
{
    return EngineOf(text, VariableList(text));
}

// The flag behind work.stop belongs to the RunLong call around the work, so these limits must not
// be kept after that work ends.
Solve::Limits LimitsOf(const LongWork &work)
{
    Solve::Limits limits;
    limits.stop = work.stop;
    limits.progress = work.progress;
    return limits;
}

// The same lifetime rule as for LimitsOf holds here; BUDGET is what Python passes as "work".
Minimise::Options OptionsOf(const LongWork &work, std::uint64_t budget)
{
    Minimise::Options options;
    options.work = budget;
    options.stop = work.stop;
    options.progress = work.progress;
    return options;
}

// A text that fails to compile does not raise here, as it would in EngineOf; the failure becomes
// an entry of the dict. The keys "reading", "ignored_from", "ignored" and "ignored_note" exist
// only when "compile_error" is None, so a caller has to look at that one first.
py::dict Inspect(const std::string &text)
{
    py::dict out;
    std::string message;
    // CheckSyntax fills message, so it has to run before the next line reads it.
    out["check_ok"] = CheckSyntax(text, message);
    out["check_message"] = Str(ShownMessage(message));
    out["stray_notes"] = StrayOperandNotes(text);
    const CompiledFormula compiled(text);
    out["compile_error"] = compiled.Ok() ? py::none() : py::object(Str(compiled.Error()));
    out["variables"] = VariableList(text);
    if (compiled.Ok()) {
        const Reading reading = ReadingOf(text, compiled);
        out["reading"] = Str(reading.text);
        out["ignored_from"] = reading.ignoredFrom;
        out["ignored"] = Str(reading.ignored);
        out["ignored_note"] = Str(IgnoredNote(reading));
    }
    return out;
}

// Runs the compiled formula once for one valuation, on the calling thread, with neither a table
// engine nor a worker. The pairs are passed on in the order Python gave them.
bool Evaluate(const std::string &text, const std::vector<std::pair<char, bool>> &values)
{
    std::vector<TSymbolValue> valuation;
    for (const auto &[symbol, value] : values) valuation.push_back({symbol, value});
    const CompiledFormula compiled(text);
    if (!compiled.Ok()) throw FormulaFault{compiled.Error()};
    return compiled.Run(valuation);
}

// Rows [first, first + count) of the table: as bools, or (PACKED, first a
// multiple of 64) as the engine's words.
py::array Table(const std::string &text, const std::string &variables, std::uint64_t first, std::uint64_t count,
                bool packed, const py::object &progress)
{
    const TableEngine engine = EngineOf(text, variables);
    // Comparing count with the rows left after first avoids the sum first + count, which could
    // wrap around in 64 bits. With 8 rows, first 6 and count 3 are refused because 3 > 2, while
    // first 8 and count 0 pass and give an empty array.
    if (first > engine.RowCount() || count > engine.RowCount() - first)
        throw py::value_error("rows " + std::to_string(first) + " to " + std::to_string(first + count)
                              + " are past the table's " + std::to_string(engine.RowCount()) + " rows");
    // Packed output is the engine's words unshifted, so bit 0 of the first word must be row first.
    // Row 64 opens a word; row 70 would be bit 6 of one.
    if (packed && first % 64 != 0) throw py::value_error("packed rows start at a multiple of 64");
    // Rounded up to whole words: 64 rows take 1 word, 65 take 2, and 0 take none.
    const std::uint64_t words = (count + 63) / 64;
    py::array result = packed ? py::array(py::array_t<std::uint64_t>(static_cast<py::ssize_t>(words)))
                              : py::array(py::array_t<bool>(static_cast<py::ssize_t>(count)));
    // The array is allocated and its pointer taken while this thread holds the GIL. The work then
    // writes plain memory and touches no Python object, which a worker without the GIL may not do.
    void *data = result.mutable_data();
    RunLong([&](const LongWork &work) {
        constexpr std::uint64_t Block = std::uint64_t{1} << 20;
        // start is first rounded down to a word boundary, and since Block is a multiple of 64 each
        // later block begins on one too. For first 70 and count 10, start is 64 and end is 80, so
        // 16 rows are computed and the leading 6 are skipped when copying.
        const std::uint64_t start = first - first % 64, end = first + count;
        std::vector<std::uint64_t> bits(Block / 64);
        for (std::uint64_t at = start; at < end; at += Block) {
            // The flag is set by RunLong when it is already leaving with an exception of its own,
            // so this one merely ends the work and does not reach Python.
            if (work.stop->load(std::memory_order_relaxed)) throw Solve::Cancelled();
            const std::uint64_t n = std::min(Block, end - at);
            if (packed) {
                // at - start is a multiple of Block, so a block's words land directly in their
                // place in the result: the second block begins at word 16384.
                engine.Compute(at, n, static_cast<std::uint64_t *>(data) + (at - start) / 64);
            } else {
                engine.Compute(at, n, bits.data());
                bool *out = static_cast<bool *>(data);
                // The max matters in the first block alone, which may begin up to 63 rows before
                // first. With first 70 and at 64, row 70 is read from bit 6 of bits[0] and written
                // to out[0].
                for (std::uint64_t row = std::max(at, first); row < at + n; ++row)
                    out[row - first] = (bits[(row - at) / 64] >> ((row - at) % 64)) & 1;
            }
            if (work.progress)
                work.progress("table: " + std::to_string(at + n - start) + " of " + std::to_string(end - start) + " rows");
        }
    }, progress, QuickWork(count, engine.Formula().Program().size()));
    return result;
}

// The formulas' table in FORMAT, written to PATH (or returned when PATH is
// None), through the writers of zorvane-cli.
std::optional<py::bytes> WriteTable(const std::vector<std::string> &texts, const std::string &variables,
                                    const std::optional<std::string> &path, const std::string &formatName,
                                    bool withSteps, const py::object &progress)
{
    // The format, the formulas and the request for steps are all checked before the file is
    // opened, because "wb" empties an existing file and a bad argument should leave it as it was.
    const std::optional<TableFormat> format = TableFormatNamed(formatName);
    if (!format)
        throw py::value_error("unknown format: " + formatName + " (csv, tsv, markdown, latex, html or json)");
    std::vector<TableEngine> engines;
    // Sharing one variable list makes a row number stand for the same valuation in every engine,
    // so the row count of the first serves for all.
    for (const std::string &text : texts) engines.push_back(EngineOf(text, variables));
    if (withSteps && texts.size() != 1) throw py::value_error("Step columns are written for one formula only.");
    std::string text;
    // The deleter closes the file on each way out, also when the work throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(nullptr, &std::fclose);
    if (path) {
        file.reset(std::fopen(path->c_str(), "wb"));
        if (!file) throw FileFault{CannotWriteMessage + *path};
    }
    bool ok = true;
    // Keeps the first failure: once a write to the file falls short, ok stays false, fwrite is not
    // called again and the row loops below stop. Without a file the bytes gather in text, which
    // becomes the returned value.
    const auto put = [&](const char *data, std::size_t size) {
        if (file) ok = ok && std::fwrite(data, 1, size, file.get()) == size;
        else text.append(data, size);
        return ok;
    };
    RunLong([&](const LongWork &work) {
        constexpr std::uint64_t Block = 1 << 16;
        const std::uint64_t rows = engines.front().RowCount();
        // One run of Block / 64 = 1024 words per formula, the run of formula i starting at word i
        // * 1024.
        std::vector<std::uint64_t> values(engines.size() * Block / 64);
        if (texts.size() == 1) {
            const Reading reading = ReadingOf(texts.front(), engines.front().Formula());
            const std::vector<StepColumn> columns = withSteps ? OperationSteps(reading, engines.front().Formula().Program())
                                                              : std::vector<StepColumn>{};
            // withSteps goes into stepsAsked, so JSON lists "steps" even for a formula that has no
            // step columns. The final false puts the steps after the value.
            TableColumns titles{variables, {}, withSteps, false};
            std::vector<std::size_t> steps;
            // The two lists are filled together so that title k heads the k-th column that
            // ComputeSteps yields.
            for (const StepColumn &c : columns) {
                titles.steps.push_back(c.title);
                steps.push_back(c.step);
            }
            TableWriter writer(*format, titles, put);
            // The result may go unread: a failed write clears ok through put, which the loop
            // tests, and Finish reports earlier failures as well.
            writer.WriteHeader();
            // Sized for a full block. In a short last block the columns lie closer together, (n +
            // 63) / 64 words apart: with 8 rows, column k is word k.
            std::vector<std::uint64_t> stepBits(steps.size() * Block / 64);
            for (std::uint64_t at = 0; at < rows && ok; at += Block) {
                if (work.stop->load()) throw Solve::Cancelled();
                const std::uint64_t n = std::min(Block, rows - at);
                engines.front().Compute(at, n, values.data());
                if (!steps.empty()) engines.front().ComputeSteps(at, n, steps, stepBits.data());
                writer.WriteRows(at, n, values.data(), stepBits.data());
                if (work.progress) work.progress("table: " + std::to_string(at + n) + " of " + std::to_string(rows) + " rows");
            }
            // Finish stands on the left so that it runs in any case and its own writes have
            // settled ok before ok is read.
            ok = writer.Finish() && ok;
            return;
        }
        const SeveralFormulas columns{texts, variables};
        const std::string header = SeveralHeader(*format, columns);
        put(header.data(), header.size());
        std::vector<bool> cells(engines.size());
        for (std::uint64_t at = 0; at < rows && ok; at += Block) {
            if (work.stop->load()) throw Solve::Cancelled();
            const std::uint64_t n = std::min(Block, rows - at);
            // The distance between formulas stays 1024 words even when n is small, unlike that
            // between step columns. The lookup below has to use the same distance.
            for (std::size_t i = 0; i < engines.size(); ++i) engines[i].Compute(at, n, values.data() + i * Block / 64);
            for (std::uint64_t j = 0; j < n && ok; ++j) {
                // For formula 1 and j = 70 this reads bit 6 of word 1024 + 1.
                for (std::size_t i = 0; i < engines.size(); ++i) cells[i] = (values[i * Block / 64 + j / 64] >> (j % 64)) & 1;
                // The row number passed is that of the whole table, not of the block, since the
                // variables' cells are spelt from it.
                const std::string line = SeveralRow(*format, columns, at + j, cells);
                put(line.data(), line.size());
            }
            if (work.progress) work.progress("table: " + std::to_string(at + n) + " of " + std::to_string(rows) + " rows");
        }
        const std::string_view footer = SeveralFooter(*format);
        put(footer.data(), footer.size());
    }, progress);
    // fwrite may have done no more than fill the C library's buffer, so a full disk can first show
    // at the flush. Without this test such a table would be reported as written.
    if (file && (!ok || std::fflush(file.get()) != 0)) throw FileFault{CannotWriteMessage + *path};
    if (file) return std::nullopt;
    return py::bytes(text);
}

// The work fills a plain C++ struct; the tuple is built after RunLong has returned, when this
// thread holds the GIL again. Compare and the other solver calls below follow the same pattern.
py::tuple Verdict(const std::string &text, const py::object &progress)
{
    const TableEngine engine = EngineOf(text);
    Solve::Verdict verdict;
    RunLong([&](const LongWork &work) { verdict = Solve::Judge(engine, LimitsOf(work)); }, progress,
            QuickWork(engine.RowCount(), engine.Formula().Program().size()));
    return py::make_tuple(verdict.rows, verdict.trueRows, verdict.firstFalse, verdict.firstTrue,
                          Solve::MethodName(verdict.method));
}

py::tuple Compare(const std::string &first, const std::string &second, const py::object &progress)
{
    // Both engines need the union of the variables so that their rows match. A formula over a and
    // one over b are both tabled over a and b, in four rows.
    const std::string variables = Solve::UnionOfVariables(VariableList(first), VariableList(second));
    const TableEngine a = EngineOf(first, variables), b = EngineOf(second, variables);
    Solve::Comparison comparison;
    // The two programs are counted together for the quick limit: at 65536 rows they may have 16
    // steps between them before a worker is used.
    RunLong([&](const LongWork &work) { comparison = Solve::Compare(a, b, LimitsOf(work)); }, progress,
            QuickWork(a.RowCount(), a.Formula().Program().size() + b.Formula().Program().size()));
    // Indexed by the enum's number, so the texts must stay in the order of its members.
    static const char *const Relations[] = {"equivalent", "the first implies the second",
                                            "the second implies the first", "different"};
    return py::make_tuple(Relations[static_cast<int>(comparison.relation)], comparison.firstDifference,
                          comparison.firstValue, variables);
}

// The true rows in table order, at most LIMIT of them (0: every one).
std::vector<std::uint64_t> TrueRows(const std::string &text, std::uint64_t limit, const py::object &progress)
{
    const TableEngine engine = EngineOf(text);
    std::vector<std::uint64_t> rows;
    RunLong([&](const LongWork &work) {
        // The callback's result says whether to go on. The row is stored before the limit is
        // tested: with limit 2, the second row brings the size to 2 and the answer is false.
        // Reporting at each row is cheap for Python, as RunLong hands on just the latest text at
        // each tick.
        Solve::TrueRows(engine, [&](std::uint64_t row) {
            rows.push_back(row);
            if (work.progress) work.progress("satisfy: " + std::to_string(rows.size()) + " rows found");
            return limit == 0 || rows.size() < limit;
        }, LimitsOf(work));
    }, progress);
    return rows;
}

// Compiles each formula over the common variables and drops the engine; what counts is the
// FormulaFault of one that does not compile. The solver calls that follow take texts, so this
// gives a bad one its message before the long work starts.
void CheckAll(const std::vector<std::string> &formulas)
{
    const std::string variables = Solve::UnionOfVariables(formulas);
    for (const std::string &formula : formulas) EngineOf(formula, variables);
}

// "valid", "inconsistent" or "invalid", the union's variables, the
// counterexamples (the first, or up to LIMIT with ALL) and their count.
py::tuple Entails(const std::vector<std::string> &premises, const std::string &conclusion, bool all,
                  std::uint64_t limit, const py::object &progress)
{
    std::vector<std::string> formulas = premises;
    formulas.push_back(conclusion);
    // Comes before the test for symbols, so a text that does not compile is reported with its own
    // error.
    CheckAll(formulas);
    if (Solve::UnionOfVariables(formulas).empty()) throw FormulaFault{"There are no symbols defined in your formula!"};
    Solve::Entailment e;
    std::vector<std::uint64_t> rows;
    RunLong([&](const LongWork &work) {
        e = Solve::Entails(premises, conclusion, LimitsOf(work));
        // The other two answers leave rows empty.
        if (e.answer != Solve::Entailment::Answer::Invalid) return;
        // Relies on an Invalid answer carrying a counterexample. The return ends the work with
        // that one row.
        if (!all) return rows.push_back(*e.counterexample);
        // rows is filled from this search alone; the row already in e is not pushed as well, so
        // that it cannot appear twice.
        Solve::Counterexamples(premises, conclusion, [&](std::uint64_t row) {
            rows.push_back(row);
            return limit == 0 || rows.size() < limit;
        }, LimitsOf(work));
    }, progress);
    // As in Compare, the order of the texts must follow the enum.
    static const char *const Answers[] = {"valid", "inconsistent", "invalid"};
    return py::make_tuple(Answers[static_cast<int>(e.answer)], e.variables, rows, e.counterexamples);
}

py::tuple Consistent(const std::vector<std::string> &formulas, const py::object &progress)
{
    CheckAll(formulas);
    const std::string variables = Solve::UnionOfVariables(formulas);
    if (variables.empty()) throw FormulaFault{"There are no symbols defined in your formula!"};
    // An empty Row reaches Python as None.
    Row row;
    RunLong([&](const LongWork &work) { row = Solve::FirstCommonRow(formulas, LimitsOf(work)); }, progress);
    return py::make_tuple(row, variables);
}

// The minimal form: its text, whether proven, its terms, literals and the
// constant value of a constant function.
py::tuple Minimise(const std::string &text, bool productOfSums, std::uint64_t budget, const py::object &progress)
{
    const TableEngine engine = EngineOf(text);
    if (engine.VariableCount() == 0) throw FormulaFault{"There are no symbols defined in your formula!"};
    Minimise::Cover cover;
    const auto form = productOfSums ? Minimise::Form::ProductOfSums : Minimise::Form::SumOfProducts;
    // A Minimise::TooLarge thrown on the worker is carried over by RunLong and becomes a
    // ValueError in the module's translator.
    RunLong([&](const LongWork &work) { cover = Minimise::Minimal(engine, form, OptionsOf(work, budget)); }, progress);
    return py::make_tuple(Str(Minimise::Text(cover, engine.VariableList())), cover.proven, cover.terms.size(),
                          cover.Literals(), cover.constant);
}

} // namespace

Shortest::Options ShortestOptions(const std::string &operators, std::uint64_t budget, const LongWork &work)
{
    const std::optional<Shortest::Operators> named = Shortest::OperatorsNamed(operators);
    if (!named) throw py::value_error("unknown operators: " + operators + " (all or and-or)");
    Shortest::Options options;
    options.operators = *named;
    options.work = budget;
    options.stop = work.stop;
    options.progress = work.progress;
    return options;
}

py::tuple ShortestTuple(const Shortest::Result &result)
{
    return py::make_tuple(Str(result.text), result.proven, result.operators, result.negations);
}

namespace {

// The shortest formula: its text, whether proven, its binary operators and "!".
py::tuple ShortestOf(const std::string &text, const std::string &operators, std::uint64_t budget,
                     const py::object &progress)
{
    const TableEngine engine = EngineOf(text);
    if (engine.VariableCount() == 0) throw FormulaFault{"There are no symbols defined in your formula!"};
    ShortestOptions(operators, budget, {}); // an unknown name is refused before the work
    Shortest::Result result;
    // The options are built again inside the work because the stop flag and the progress sink
    // exist only there; those of the check above had neither and were dropped.
    RunLong([&](const LongWork &work) { result = Shortest::Shortest(engine, ShortestOptions(operators, budget, work)); },
            progress);
    return ShortestTuple(result);
}

// Works on the calling thread without RunLong, so there is no progress and no stop flag. What
// bounds it is a length limit for "nnf" and a variable limit for "dnf" and "cnf".
std::string Normal(const std::string &text, const std::string &form)
{
    const TableEngine engine = EngineOf(text);
    if (engine.VariableCount() == 0) throw FormulaFault{"There are no symbols defined in your formula!"};
    // Handled first because the variable limit below does not apply to this form.
    if (form == "nnf") {
        std::uint64_t length = 0;
        // An empty result means the form would be too long; length then supplies the size for the
        // message.
        const std::optional<std::string> nnf = NegationNormalForm(engine, &length);
        if (!nnf)
            throw py::value_error("The negation normal form would be " + std::to_string(length)
                                  + " characters long; it is written up to " + std::to_string(MaxNormalFormLength)
                                  + " characters.");
        return *nnf;
    }
    // Tested before the variable limit, so an unknown name is reported as such whatever the
    // formula's size.
    if (form != "dnf" && form != "cnf") throw py::value_error("unknown normal form: " + form + " (dnf, cnf or nnf)");
    // A canonical form has a full term for each true row (dnf) or a full clause for each false row
    // (cnf), so it can double with every variable: 10 variables allow up to 1024.
    if (engine.VariableCount() > MaxCanonicalVariables)
        throw py::value_error("Canonical forms are written for up to " + std::to_string(MaxCanonicalVariables)
                              + " variables; this formula has " + std::to_string(engine.VariableCount()) + ".");
    return form == "dnf" ? CanonicalDnf(engine) : CanonicalCnf(engine);
}

std::string Dimacs(const std::string &text)
{
    const TableEngine engine = EngineOf(text);
    if (engine.VariableCount() == 0) throw FormulaFault{"There are no symbols defined in your formula!"};
    return DimacsText(engine);
}

std::string LoadFile(const std::string &path)
{
    const FormulaFile file = ReadFormulaFile(path);
    // The two failures raise different exceptions: OSError for a file that cannot be opened,
    // ValueError for one whose content is refused.
    if (file.status == FormulaFile::Status::CannotOpen) throw FileFault{CannotOpenMessage + path};
    if (file.status == FormulaFile::Status::Illegal) throw py::value_error(IllegalFileMessage);
    return file.text;
}

void SaveFile(const std::string &path, const std::string &text)
{
    // Prepared before the file is opened, since opening with "wb" discards the old content.
    const std::string bytes = FormulaFileBytes(text);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The order matters: each test runs only if the one before it passed, so a null file is never
    // written to. The flush brings out errors that fwrite left in the buffer.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0)
        throw FileFault{CannotWriteMessage + path};
}

} // namespace

// The py::arg names are the keywords that Python callers may use, so changing one changes the
// interface even if the C++ parameter keeps its name.
void AddFormulaCalls(py::module_ &m)
{
    const auto none = py::none();
    m.def("inspect", &Inspect, py::arg("text"));
    m.def("evaluate", &Evaluate, py::arg("text"), py::arg("values"));
    // The cast picks the overload that takes a list; the one for two strings, used in Compare, is
    // not exported.
    m.def("union_of_variables", py::overload_cast<const std::vector<std::string> &>(&Solve::UnionOfVariables));
    m.def("table", &Table, py::arg("text"), py::arg("variables"), py::arg("first"), py::arg("count"),
          py::arg("packed"), py::arg("progress") = none);
    m.def("write_table", &WriteTable, py::arg("texts"), py::arg("variables"), py::arg("path"), py::arg("format"),
          py::arg("steps"), py::arg("progress") = none);
    m.def("verdict", &Verdict, py::arg("text"), py::arg("progress") = none);
    m.def("compare", &Compare, py::arg("first"), py::arg("second"), py::arg("progress") = none);
    m.def("true_rows", &TrueRows, py::arg("text"), py::arg("limit"), py::arg("progress") = none);
    m.def("entails", &Entails, py::arg("premises"), py::arg("conclusion"), py::arg("all"), py::arg("limit"),
          py::arg("progress") = none);
    m.def("consistent", &Consistent, py::arg("formulas"), py::arg("progress") = none);
    // "pos" is the C++ parameter productOfSums and "work" is budget.
    m.def("minimise", &Minimise, py::arg("text"), py::arg("pos"), py::arg("work"), py::arg("progress") = none);
    m.def("shortest", &ShortestOf, py::arg("text"), py::arg("operators"), py::arg("work"), py::arg("progress") = none);
    m.def("normal", &Normal, py::arg("text"), py::arg("form"));
    m.def("dimacs", &Dimacs, py::arg("text"));
    m.def("load", &LoadFile, py::arg("path"));
    m.def("save", &SaveFile, py::arg("path"), py::arg("text"));
    m.attr("DEFAULT_WORK") = Minimise::DefaultWork;
}

} // namespace ZorvanePy
