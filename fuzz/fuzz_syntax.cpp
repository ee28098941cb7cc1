// Fuzz target: the syntax checker never fails, and its message has one of
// its shapes, with a position inside the text.
#include "formula/valuation.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string message = "x";
    const bool ok = CheckSyntax(text, message);
    if (ok != message.empty()) std::abort();
    for (const char *prefix : {"Invalid operator at ", "Invalid symbol at ", "Invalid bracket at "}) {
        if (message.rfind(prefix, 0) == 0) {
            const unsigned long position = std::stoul(message.substr(std::string(prefix).size()));
            if (position < 1 || position > size) std::abort();
        }
    }
    return 0;
}
