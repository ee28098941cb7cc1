// Fuzz target: reading a formula file. The joined text never holds a CR or a
// character 26, round-trips through writing, and the alphabet check agrees
// with the symbol's own test.
#include "formula/alphabet.h"
#include "files/formula_file.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::string text = JoinFormulaLines(bytes);
    if (text.find('\r') != std::string::npos || text.find('\x1a') != std::string::npos) std::abort();
    if (text.size() > bytes.size()) std::abort();
    const std::size_t illegal = FirstIllegalSymbol(text);
    if (illegal == std::string::npos) {
        if (JoinFormulaLines(FormulaFileBytes(text)) != text) std::abort();
        TZorvaneSymbol symbol;
        for (char c : text) symbol.SetCharacter(c); // raises for a character it should not hold
    } else {
        TZorvaneSymbol symbol;
        try {
            symbol.SetCharacter(text[illegal]);
            std::abort();
        } catch (const EIllegalSymbolException &) {
        }
    }
    return 0;
}
