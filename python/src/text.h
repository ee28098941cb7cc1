// Texts handed to Python: the libraries' bytes decoded as UTF-8, a byte that
// is not UTF-8 kept as a lone surrogate (as Python's file names do), so that
// encoding the text with "surrogateescape" gives the bytes back.
#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

namespace ZorvanePy {

inline pybind11::str Str(std::string_view bytes)
{
    PyObject *text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "surrogateescape");
    if (!text) throw pybind11::error_already_set();
    return pybind11::reinterpret_steal<pybind11::str>(text);
}

} // namespace ZorvanePy
