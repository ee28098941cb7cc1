// Formula files (.zvf). Written as the formula's characters followed by CR LF.
// Read as all lines joined with nothing between them: a line ends at a CR,
// and an LF right after it belongs to the same break (any other LF is an
// ordinary, and so illegal, character). The text ends at the end of the file
// or at the first character 26. Every character must be in the alphabet.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char *IllegalFileMessage =
    "This file is not a valid zorvane formula file. It contains illegal symbols!";
inline constexpr const char *CannotOpenMessage = "Cannot open file ";
inline constexpr const char *CannotWriteMessage = "Could not write to file ";

// The formula text that file bytes hold: lines joined, cut at character 26.
std::string JoinFormulaLines(std::string_view bytes);
// The bytes of a file holding the formula.
std::string FormulaFileBytes(std::string_view formula);
// The index of the first character outside the alphabet, or npos.
std::size_t FirstIllegalSymbol(std::string_view text);

// Which files a reader takes: regular files only (a window, which must not
// wait on a FIFO or read a device without end), or any file but a folder (a
// command line, where /dev/stdin, a device or a shell's <(...) is a file too,
// read to its end as cat reads it).
enum class FileKinds { Regular, AnyButFolder };

// Reads a whole file's bytes. Returns 0, or the errno value of the failure:
// EISDIR for a folder, EINVAL for another kind not taken, and what opening or
// reading gave (ENOENT, EACCES, EIO...). Never throws for a file's fault.
int ReadWholeFile(const std::string &path, std::string &bytes, FileKinds kinds);
// The same for a regular file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string &path, std::string &bytes);
// What the failure of ReadWholeFile was, in words ("Is a directory").
std::string ReadFailure(int error);

struct FormulaFile {
    enum class Status { Ok, CannotOpen, Illegal } status = Status::Ok;
    std::string text; // the joined text (for Illegal too: the caller decides)
    int error = 0;    // for CannotOpen: the errno value of ReadWholeFile
};
// Reads and joins a formula file, and checks its alphabet.
FormulaFile ReadFormulaFile(const std::string &path, FileKinds kinds = FileKinds::Regular);
