/*
 * Converts a formula between notations and reads formula text from a path or standard input,
 * giving both kinds of read failure the same wording.
 */
#include "convert_command.h"

#include "notation/convert.h"
#include "print.h"

#include "files/formula_file.h"

#include <cerrno>

int ConvertCommand(const std::string &text, Notation from, Notation to, bool rename, std::FILE *out, std::FILE *err)
{
    const Conversion conversion = Convert(text, from, to, rename);
    // Renames go to err, even when the conversion failed, so out carries only the converted text.
    for (const auto &[name, c] : conversion.renamed) Print(err, "zorvane-cli: note: " + name + " → " + c);
    if (!conversion.Ok()) {
        PrintError(err, conversion.error);
        return 1;
    }
    Print(out, conversion.text);
    return 0;
}

std::string CannotOpenText(const std::string &path, int error)
{
    return CannotOpenMessage + path + ": " + ReadFailure(error);
}

std::optional<std::string> ReadText(const std::string &path, std::string &why)
{
    std::string text;
    if (path == "-") {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) text.append(buffer, n);
        // fread returns 0 both at the end and on an error, so ferror must tell them apart; empty
        // input yields an empty string, not nullopt.
        if (!std::ferror(stdin)) return text;
        why = CannotOpenText(path, errno);
        return std::nullopt;
    }
    if (const int error = ReadWholeFile(path, text, FileKinds::AnyButFolder); error != 0) {
        why = CannotOpenText(path, error);
        return std::nullopt;
    }
    return text;
}
