#include "formula_file.h"

#include "formula/alphabet.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

std::string JoinFormulaLines(std::string_view bytes)
{
    const std::size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text += bytes[i];
        } else if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i; // CR LF is one break
        }
    }
    return text;
}

std::string FormulaFileBytes(std::string_view formula)
{
    return std::string(formula) + "\r\n";
}

std::size_t FirstIllegalSymbol(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!FormulaAlphabet.contains(text[i])) return i;
    return std::string_view::npos;
}

bool ReadFileBytes(const std::string &path, std::string &bytes)
{
    struct stat info{};
    // Only regular files: a directory or a device is no formula file, and a
    // FIFO would wait for a writer forever.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                                 &std::fclose);
    if (!file) return false;
    bytes.clear();
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    return !std::ferror(file.get());
}

FormulaFile ReadFormulaFile(const std::string &path)
{
    FormulaFile result;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        result.status = FormulaFile::Status::CannotOpen;
        return result;
    }
    result.text = JoinFormulaLines(bytes);
    if (FirstIllegalSymbol(result.text) != std::string::npos)
        result.status = FormulaFile::Status::Illegal;
    return result;
}
