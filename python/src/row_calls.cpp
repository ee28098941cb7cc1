// The calls on rows and notations: designs given as row lists, CSV/TSV
// tables or PLA files, minimised together; and formulas converted between
// notations.
#include "calls.h"
#include "long_call.h"
#include "text.h"

#include "design/minterm_list.h"
#include "design/pla.h"
#include "design/table_file.h"
#include "files/formula_file.h"
#include "minimise/design.h"
#include "notation/convert.h"

#include <pybind11/stl.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace py = pybind11;

namespace ZorvanePy {

namespace {

// Lets a design through in silence or throws DesignError with the text Validate gives; an empty
// optional means no fault. Listed and ReadDesign both end with this check, so neither hands Python
// a design that Validate faults.
void Refuse(const Minimise::Design &design)
{
    if (const std::optional<std::string> fault = Minimise::Validate(design)) throw DesignIo::DesignError(*fault);
}

// One output named Value over VARIABLES: its ones (the rest false) or its
// zeros (the rest true), and the rows that do not matter.
Minimise::Design Listed(const std::string &variables, const std::optional<std::string> &ones,
                        const std::optional<std::string> &zeros, const std::string &dontCare)
{
    // The two are equal when both are given or both are missing, and either is refused. Past this
    // line exactly one optional holds a value, so the choices on ones below never dereference an
    // empty one.
    if (ones.has_value() == zeros.has_value()) throw py::value_error("give the ones or the zeros, not both");
    Minimise::Design design{DesignIo::ParseVariables(variables), {}};
    // ParseRows needs the number of variables, so their names are parsed before any row list.
    const int n = static_cast<int>(design.variables.size());
    // A row in no list takes the opposite of the listed value: ones given leave the rest Zero,
    // zeros given leave it One.
    Minimise::OutputSpec output{"Value", {}, {}, {}, ones ? Minimise::Rest::Zero : Minimise::Rest::One};
    (ones ? output.ones : output.zeros) = DesignIo::ParseRows(ones ? *ones : *zeros, n);
    output.dontCares = DesignIo::ParseRows(dontCare, n);
    design.outputs.push_back(std::move(output));
    Refuse(design);
    return design;
}

// Reads in binary, so line ends reach the parsers as they stand in the file.
std::string ReadWhole(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw FileFault{CannotOpenMessage + path};
    std::string text(std::istreambuf_iterator<char>(file), {});
    if (file.bad()) throw FileFault{CannotOpenMessage + path};
    return text;
}

// A design read from a file, and the notice of the PLA reader (or "").
std::pair<Minimise::Design, std::string> ReadDesign(const std::string &path, bool pla)
{
    // Read outside the try blocks: a FileFault already carries the path and passes on as it is,
    // while a DesignError knows just the text and gets the path put in front below.
    const std::string text = ReadWhole(path);
    std::pair<Minimise::Design, std::string> read;
    try {
        if (pla) {
            DesignIo::PlaDesign design = DesignIo::ReadPla(text);
            // A PLA alone fills the second member; for a table it stays the empty string.
            read = {std::move(design.design), design.notice};
        } else {
            read.first = DesignIo::ReadTable(text);
        }
    } catch (const DesignIo::DesignError &e) {
        throw DesignIo::DesignError(path + ": " + e.Message());
    }
    // The parsed design gets the same check as a listed one. It stands in a block of its own after
    // the first, so a message gets the path in front once, not twice.
    try {
        Refuse(read.first);
    } catch (const DesignIo::DesignError &e) {
        throw DesignIo::DesignError(path + ": " + e.Message());
    }
    return read;
}

// The minimum of every output together: each output's text, whether proven,
// the distinct terms, their literals and the cover as a PLA (sums of
// products only).
py::tuple MinimiseDesign(const Minimise::Design &design, bool productOfSums, std::uint64_t budget,
                         const py::object &progress)
{
    // Declared outside the lambda, which fills it by reference; the Python values are built from
    // it after RunLong has returned.
    Minimise::DesignCover cover;
    const auto form = productOfSums ? Minimise::Form::ProductOfSums : Minimise::Form::SumOfProducts;
    RunLong([&](const LongWork &work) {
        Minimise::Options options;
        options.work = budget;
        options.stop = work.stop;
        options.progress = work.progress;
        cover = Minimise::MinimalDesign(design, form, options);
    }, progress);
    std::vector<std::string> texts;
    std::vector<std::optional<bool>> constants;
    // Index i means the same output in the design and in the cover, so both lists follow the order
    // of the design's outputs. A constant without a value becomes None in Python.
    for (std::size_t i = 0; i < design.outputs.size(); ++i) {
        texts.push_back(Minimise::Text(cover.CoverOf(i), design.variables));
        constants.push_back(cover.outputs[i].constant);
    }
    // Both branches are made py::object because the conditional needs one common type.
    const py::object pla = productOfSums ? py::none()
                                         : py::object(py::str(DesignIo::CoverPla(cover, design, cover.proven ? "minimal" : "small, not proven minimal")));
    return py::make_tuple(texts, cover.proven, cover.terms.size(), cover.Literals(), constants, pla);
}

py::tuple ShortestOfDesign(const Minimise::Design &design, const std::string &operators, std::uint64_t budget,
                           const py::object &progress)
{
    // select() on a Design makes such a design of one output from a larger one.
    if (design.outputs.size() != 1) throw py::value_error("shortest takes one output: choose it with output()");
    ShortestOptions(operators, budget, {}); // an unknown name is refused before the work
    Shortest::Result result;
    RunLong([&](const LongWork &work) {
        // The options are built a second time, now with the work at hand, which the check above
        // was given empty.
        result = Shortest::ShortestOfDesign(design, ShortestOptions(operators, budget, work));
    }, progress);
    return ShortestTuple(result);
}

py::tuple Convert(const std::string &text, const std::string &fromName, const std::string &toName, bool rename)
{
    // An unknown name gives an empty optional, tested before it is dereferenced. Reading and
    // writing are asked separately since some notations go one way: digital stands in the first
    // list alone, verilog, vhdl and smtlib in the second.
    const std::optional<Notation> from = NotationNamed(fromName), to = NotationNamed(toName);
    if (!from || !CanRead(*from))
        throw py::value_error("unknown notation to read: " + fromName + " (unicode, latex, words, c, python, digital or zorvane)");
    if (!to || !CanWrite(*to))
        throw py::value_error("unknown notation to write: " + toName
                              + " (unicode, latex, words, c, python, verilog, vhdl, smtlib or zorvane)");
    // The leading :: is needed: a plain Convert would find this function and not the library's.
    const Conversion conversion = ::Convert(text, *from, *to, rename);
    if (!conversion.Ok()) throw py::value_error(conversion.error);
    std::vector<std::pair<std::string, std::string>> renamed;
    for (const auto &[name, c] : conversion.renamed) renamed.emplace_back(name, std::string(1, c));
    // Str keeps bytes that are not UTF-8, where pybind11's own conversion of a std::string would
    // raise UnicodeDecodeError.
    return py::make_tuple(Str(conversion.text), Str(conversion.formula), renamed);
}

} // namespace

void AddRowCalls(py::module_ &m)
{
    // No constructor is bound, so Python cannot build a Design directly; it gets one from the
    // calls below or from select.
    py::class_<Minimise::Design>(m, "Design")
        .def_property_readonly("variables", [](const Minimise::Design &d) { return d.variables; })
        .def_property_readonly("outputs", [](const Minimise::Design &d) {
            std::vector<std::string> names;
            for (const Minimise::OutputSpec &o : d.outputs) names.push_back(o.name);
            return names;
        })
        .def("pla", &DesignIo::DesignPla)
        .def("csv", &DesignIo::DesignCsv)
        .def("select", [](const Minimise::Design &d, const std::string &name) {
            // The first output of that name is copied into a new design that keeps all the
            // variables, also those the output does not depend on. An unknown name raises
            // KeyError.
            for (const Minimise::OutputSpec &o : d.outputs)
                if (o.name == name) return Minimise::Design{d.variables, {o}};
            throw py::key_error("no output named " + name);
        });
    // ones and zeros are optionals, so Python passes None for the one it leaves out.
    m.def("listed_design", &Listed, py::arg("variables"), py::arg("ones"), py::arg("zeros"), py::arg("dont_care"));
    m.def("read_design", &ReadDesign, py::arg("path"), py::arg("pla"));
    m.def("minimise_design", &MinimiseDesign, py::arg("design"), py::arg("pos"), py::arg("work"),
          py::arg("progress") = py::none());
    m.def("shortest_design", &ShortestOfDesign, py::arg("design"), py::arg("operators"), py::arg("work"),
          py::arg("progress") = py::none());
    // The underscore is there because from is a keyword in Python and could not be used as an
    // argument name.
    m.def("convert", &Convert, py::arg("text"), py::arg("from_"), py::arg("to"), py::arg("rename"));
}

} // namespace ZorvanePy
