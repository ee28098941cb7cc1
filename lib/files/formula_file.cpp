/*
 * Turns file bytes into formula text and back, with failures reported as values. ReadFormulaFile
 * takes the bytes through ReadWholeFile, drops a leading byte order mark, joins the lines and only
 * then tests the joined text against the alphabet, so CR breaks and whatever follows character 26
 * are not counted as illegal. Errors travel as errno values, which ReadFailure puts into words.
 */
#include "formula_file.h"

#include "formula/alphabet.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string JoinFormulaLines(std::string_view bytes)
{
    const std::size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    std::string text;
    text.reserve(bytes.size());
    // "a", CR, LF, "b" gives "ab"; with a lone LF between them the LF stays in the text and later
    // fails the alphabet test.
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

int ReadWholeFile(const std::string &path, std::string &bytes, FileKinds kinds)
{
    // O_NONBLOCK keeps the opening of a FIFO without a writer from waiting, so that the fstat
    // check below gets to refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (kinds == FileKinds::Regular ? O_NONBLOCK : 0));
    if (fd < 0) return errno;
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 ? errno
                : S_ISDIR(info.st_mode) ? EISDIR
                : kinds == FileKinds::Regular && !S_ISREG(info.st_mode) ? EINVAL
                                                                      : 0;
    bytes.clear();
    char chunk[1 << 16];
    // A read interrupted by a signal (EINTR) is tried again; after another failure the bytes
    // already read stay in the buffer.
    while (error == 0) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) bytes.append(chunk, static_cast<std::size_t>(got));
        else if (got == 0) break;
        else if (errno != EINTR) error = errno;
    }
    ::close(fd);
    return error;
}

bool ReadFileBytes(const std::string &path, std::string &bytes)
{
    return ReadWholeFile(path, bytes, FileKinds::Regular) == 0;
}

std::string ReadFailure(int error)
{
    return error == EINVAL ? "Not a regular file" : std::strerror(error);
}

FormulaFile ReadFormulaFile(const std::string &path, FileKinds kinds)
{
    FormulaFile result;
    std::string bytes;
    if (const int error = ReadWholeFile(path, bytes, kinds); error != 0) {
        result.status = FormulaFile::Status::CannotOpen;
        result.error = error;
        return result;
    }
    // A UTF-8 byte order mark is no character of any formula, so passing over
    // it changes the reading of no valid file.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    result.text = JoinFormulaLines(bytes);
    if (FirstIllegalSymbol(result.text) != std::string::npos)
        result.status = FormulaFile::Status::Illegal;
    return result;
}
