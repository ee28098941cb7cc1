// zorvane._core: the libraries' calls for the package zorvane, and how their
// failures become Python exceptions.
#include "calls.h"
#include "text.h"

#include "design/cubes.h"
#include "formula/exception.h"
#include "minimise/minimise.h"
#include "solve/solve.h"

#include <Python.h>

namespace py = pybind11;
using namespace ZorvanePy;

namespace {

// PyErr_SetObject takes its own reference, so the temporary string may go at the end of the
// statement.
void SetError(PyObject *type, const std::string &message)
{
    PyErr_SetObject(type, Str(message).ptr());
}

// Rethrows the failure to sort it by type. A type with no handler here leaves the function, and
// pybind11 passes it to its next translator.
void Translate(std::exception_ptr failure)
{
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const FormulaFault &f) {
        // The class lives in the Python package, so it is looked up when a failure occurs rather
        // than while this module loads.
        SetError(py::module_::import("zorvane").attr("FormulaError").ptr(), f.message);
    } catch (const FileFault &f) {
        SetError(PyExc_OSError, f.message);
    } catch (const DesignIo::DesignError &e) {
        SetError(PyExc_ValueError, e.Message());
    } catch (const Minimise::TooLarge &e) { // e.g. the parity of 26 variables
        SetError(PyExc_ValueError, std::string("Cannot simplify: ") + e.what() + ".");
    } catch (const Exception &e) {
        SetError(py::module_::import("zorvane").attr("FormulaError").ptr(), e.Message());
    } catch (const Solve::Cancelled &) {
        SetError(PyExc_KeyboardInterrupt, "Interrupted");
    } catch (const Minimise::Cancelled &) {
        SetError(PyExc_KeyboardInterrupt, "Interrupted");
    }
}

} // namespace

PYBIND11_MODULE(_core, module)
{
    module.doc() = "The C++ core of zorvane; use the package zorvane.";
    // Registered for the whole module, so the calls can throw plain C++ types.
    py::register_exception_translator(&Translate);
    AddFormulaCalls(module);
    AddRowCalls(module);
}
