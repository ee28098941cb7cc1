#include "convert_command.h"

#include "notation/convert.h"
#include "print.h"

int ConvertCommand(const std::string &text, Notation from, Notation to, bool rename, std::FILE *out, std::FILE *err)
{
    const Conversion conversion = Convert(text, from, to, rename);
    for (const auto &[name, c] : conversion.renamed) Print(err, name + " → " + c);
    if (!conversion.Ok()) {
        Print(err, conversion.error);
        return 1;
    }
    Print(out, conversion.text);
    return 0;
}
