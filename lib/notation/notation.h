// The notations a formula is written in or read from: Zorvane's own syntax,
// the textbook ones (Unicode, LaTeX, words), code (C, Python), hardware
// (Verilog, VHDL), SMT-LIB for solvers, and the digital designer's sums of
// products (read only: there "+" means or).
#pragma once

#include <optional>
#include <string_view>

enum class Notation { Zorvane, Unicode, Latex, Words, C, Python, Verilog, Vhdl, Smtlib, Digital };

// The notation of a name as the command line spells it ("unicode", "c", ...).
std::optional<Notation> NotationNamed(std::string_view name);
const char *NotationName(Notation notation);

bool CanWrite(Notation notation);
bool CanRead(Notation notation);
