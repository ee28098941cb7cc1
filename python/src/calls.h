// The functions of zorvane._core, in two groups: those on formula texts
// (answers, tables, forms) and those on rows and notations (designs, PLA,
// conversion). The package zorvane wraps them in its classes; each call
// raises the Python exception that its failure calls for, with the message
// zorvane-cli prints.
#pragma once

#include "long_call.h"

#include "shortest/shortest.h"

#include <pybind11/pybind11.h>

#include <string>

namespace ZorvanePy {

// A formula that cannot be evaluated (raised as zorvane.FormulaError).
struct FormulaFault {
    std::string message;
};
// A file that cannot be read or written (raised as OSError).
struct FileFault {
    std::string message;
};

// Options of the shortest-formula search for the operators named "all" or
// "and-or" (else ValueError), and its answer as (text, proven, operators,
// negations).
Shortest::Options ShortestOptions(const std::string &operators, std::uint64_t budget, const LongWork &work);
pybind11::tuple ShortestTuple(const Shortest::Result &result);

void AddFormulaCalls(pybind11::module_ &module);
void AddRowCalls(pybind11::module_ &module);

} // namespace ZorvanePy
