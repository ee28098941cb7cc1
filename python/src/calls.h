// The functions of zorvane._core, in two groups: those on formula texts
// (answers, tables, forms) and those on rows and notations (designs, PLA,
// conversion). The package zorvane wraps them in its classes; each call
// raises the Python exception that its failure calls for, with the message
// zorvane-cli prints.
#pragma once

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

void AddFormulaCalls(pybind11::module_ &module);
void AddRowCalls(pybind11::module_ &module);

} // namespace ZorvanePy
