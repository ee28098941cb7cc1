/*
 * Keeps the one table that ties notations to their names, searched in both directions, and tells
 * which notations can be read or written.
 */
#include "notation.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<Notation, const char *>, 10> Names{{
    {Notation::Zorvane, "zorvane"}, {Notation::Unicode, "unicode"}, {Notation::Latex, "latex"},
    {Notation::Words, "words"},     {Notation::C, "c"},             {Notation::Python, "python"},
    {Notation::Verilog, "verilog"}, {Notation::Vhdl, "vhdl"},       {Notation::Smtlib, "smtlib"},
    {Notation::Digital, "digital"},
}};

} // namespace

std::optional<Notation> NotationNamed(std::string_view name)
{
    for (const auto &[notation, text] : Names)
        if (name == text) return notation;
    return std::nullopt;
}

const char *NotationName(Notation notation)
{
    for (const auto &[each, text] : Names)
        if (each == notation) return text;
    return "";
}

bool CanWrite(Notation notation)
{
    // Both checks name only the exceptions, so a notation added to the enum counts as readable and
    // writable until it is excluded here and in CanRead.
    return notation != Notation::Digital;
}

bool CanRead(Notation notation)
{
    return notation != Notation::Verilog && notation != Notation::Vhdl && notation != Notation::Smtlib;
}
