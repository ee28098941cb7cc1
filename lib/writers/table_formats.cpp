/*
 * Prints truth tables in six text formats and works out their length beforehand without producing
 * the rows. StyleOf gives the fixed pieces of a format, and the row writers and size calculations
 * both rely on it, so a change to a piece reaches both. TableWriter assembles rows from prepared
 * strings in one buffer, which goes to the sink whenever the next piece might not fit. Callers
 * write the header, then the rows in order from row 0, then call Finish. The Several functions
 * print a table with one value column per formula, returning each row as its own string.
 */
#include "table_formats.h"

#include <algorithm>
#include <cstring>

namespace {

// Size at which text is handed on, 262144 bytes; the constructor or Put enlarges the buffer when a
// single row or text needs more.
constexpr std::size_t BufferSize = std::size_t{1} << 18;
// Caps the suffix table at 2^8 = 256 entries however many variables there are.
constexpr int MaxLowVariables = 8;
// Bytes copied for the start of every row, the longest start and more.
constexpr std::size_t HeadCopy = 16;

// The pieces that every row of a format is made of.
struct Style {
    // Each false text must be at least as long as its true text: the constructor takes the false
    // lengths for the longest row, and TableTextSize subtracts the true length from the false one
    // in unsigned arithmetic.
    std::string_view rowStart, valueTrue, valueFalse, separator, cellTrue, cellFalse, rowEnd;
    std::size_t skipFirst; // bytes of rowStart that the first row leaves out
};

// A row start together with "False" may not exceed HeadCopy bytes, because WriteRows copies
// exactly that many. HTML comes closest, with 8 + 5 = 13 of 16.
Style StyleOf(TableFormat format)
{
    switch (format) {
    case TableFormat::Csv: return {"", "True", "False", ",", "T", "F", "\r\n", 0};
    case TableFormat::Tsv: return {"", "True", "False", "\t", "T", "F", "\n", 0};
    case TableFormat::Markdown: return {"| ", "T", "F", " | ", "T", "F", " |\n", 0};
    case TableFormat::Latex: return {"", "T", "F", " & ", "T", "F", " \\\\\n", 0};
    case TableFormat::Html: return {"<tr><td>", "True", "False", "</td><td>", "T", "F", "</td></tr>\n", 0};
    // The comma between JSON rows belongs to the start of the later row, so no row needs to know
    // whether another follows. Row 0 skips that one byte and starts with the line break.
    case TableFormat::Json: return {",\n[", "true", "false", ", ", "true", "false", "]", 1};
    }
    return {};
}

// A field quoted as RFC 4180 has it, when it holds a separator, a quote or
// a line break.
std::string Quoted(std::string_view title, char separator)
{
    // A quote alone already forces quoting, since it has to be doubled inside a quoted field: a"b
    // becomes "a""b".
    if (title.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(title);
    std::string text = "\"";
    for (char c : title) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + '"';
}

// A bare bar would end the table cell, and formulas use it for "or": a|b becomes a\|b. Backslashes
// are escaped too, so that one standing before a bar cannot cancel the bar's own escape.
std::string MarkdownText(std::string_view title)
{
    std::string text;
    for (char c : title) {
        if (c == '\\' || c == '|') text += '\\';
        text += c;
    }
    return text;
}

std::string LatexText(std::string_view title)
{
    std::string text;
    for (char c : title) {
        // Plain char may be signed, which would make bytes above 127 negative; the range test and
        // the printed number need 0 to 255.
        const auto code = static_cast<unsigned char>(c);
        switch (c) {
        case '#': case '$': case '%': case '&': case '_': case '{': case '}':
            text += '\\';
            text += c;
            break;
        // The empty braces end the command name, so a letter that follows in the title is not read
        // as part of it.
        case '~': text += "\\textasciitilde{}"; break;
        case '^': text += "\\textasciicircum{}"; break;
        case '\\': text += "\\textbackslash{}"; break;
        case '|': text += "\\textbar{}"; break;
        case '<': text += "\\textless{}"; break;
        case '>': text += "\\textgreater{}"; break;
        default:
            // Control characters and bytes beyond ASCII are written by number, so byte 233 gives
            // \symbol{233}.
            if (code < 32 || code > 126) text += "\\symbol{" + std::to_string(code) + "}";
            else text += c;
        }
    }
    return text;
}

// Works on one character at a time, so the ampersand of an entity just written is not escaped
// again.
std::string HtmlText(std::string_view title)
{
    std::string text;
    for (char c : title) {
        switch (c) {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        default: text += c;
        }
    }
    return text;
}

// A JSON string; each byte is the character of the same code (Latin-1).
std::string JsonString(std::string_view title)
{
    static const char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (char c : title) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (code < 32 || code > 126) {
            text += "\\u00";
            text += hex[code >> 4];
            text += hex[code & 15];
        } else {
            text += c;
        }
    }
    return text + '"';
}

// A title as the format writes it.
std::string FormatTitle(TableFormat format, std::string_view title)
{
    switch (format) {
    case TableFormat::Csv: return Quoted(title, ',');
    case TableFormat::Tsv: return Quoted(title, '\t');
    case TableFormat::Markdown: return MarkdownText(title);
    case TableFormat::Latex: return LatexText(title);
    case TableFormat::Html: return HtmlText(title);
    case TableFormat::Json: return JsonString(title);
    }
    return std::string(title);
}

// Every column's title, the value's first, as the format writes a title.
std::vector<std::string> Titles(TableFormat format, const TableColumns &columns)
{
    // The order built here must match the cells of WriteRows: value, then steps and variables, or
    // variables and steps when stepsLast is set. Escaping comes last, so it covers "Value" and the
    // one-letter variable titles as well.
    std::vector<std::string> titles{"Value"};
    if (!columns.stepsLast) titles.insert(titles.end(), columns.steps.begin(), columns.steps.end());
    for (char c : columns.variables) titles.emplace_back(1, c);
    if (columns.stepsLast) titles.insert(titles.end(), columns.steps.begin(), columns.steps.end());
    for (std::string &title : titles) title = FormatTitle(format, title);
    return titles;
}

// Joins parts [from, to) with the text between them; an empty range gives an empty string.
std::string Joined(const std::vector<std::string> &parts, std::size_t from, std::size_t to, std::string_view between)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) text += between;
        text += parts[i];
    }
    return text;
}

// The header of every format but JSON, over the titles T as the format writes them.
std::string TitleRow(TableFormat format, const std::vector<std::string> &t)
{
    const std::size_t cols = t.size();
    switch (format) {
    // The CSV header closes with a comma that the rows do not have; the size functions measure the
    // header text itself and so count it.
    case TableFormat::Csv: return Joined(t, 0, cols, ",") + ",\r\n";
    case TableFormat::Tsv: return Joined(t, 0, cols, "\t") + "\n";
    case TableFormat::Markdown: {
        std::string rule = "|";
        for (std::size_t i = 0; i < cols; ++i) rule += "---|";
        return "| " + Joined(t, 0, cols, " | ") + " |\n" + rule + "\n";
    }
    case TableFormat::Latex:
        return "\\begin{tabular}{" + std::string(cols, 'c') + "}\n" + Joined(t, 0, cols, " & ")
               + " \\\\\n\\hline\n";
    case TableFormat::Html:
        return "<table>\n<thead>\n<tr><th>" + Joined(t, 0, cols, "</th><th>") + "</th></tr>\n</thead>\n<tbody>\n";
    case TableFormat::Json: break;
    }
    return {};
}

std::string Header(TableFormat format, const TableColumns &columns)
{
    const std::vector<std::string> t = Titles(format, columns);
    switch (format) {
    case TableFormat::Json: {
        const std::size_t steps = columns.steps.size(), n = columns.variables.size();
        // Index 0 is "Value", which the JSON header leaves out. With 2 steps placed before 3
        // variables, the steps start at 1 and the variables at 3; with the steps last, the
        // variables start at 1 and the steps at 4.
        const std::size_t variablesAt = columns.stepsLast ? 1 : 1 + steps, stepsAt = columns.stepsLast ? 1 + n : 1;
        std::string text = "{\"variables\": [" + Joined(t, variablesAt, variablesAt + n, ", ") + "], ";
        // Steps that were asked for but turned out empty still print as an empty list.
        if (steps > 0 || columns.stepsAsked)
            text += "\"steps\": [" + Joined(t, stepsAt, stepsAt + steps, ", ") + "], ";
        return text + "\"rows\": [";
    }
    default: return TitleRow(format, t);
    }
}

std::string_view Footer(TableFormat format)
{
    switch (format) {
    case TableFormat::Latex: return "\\end{tabular}\n";
    case TableFormat::Html: return "</tbody>\n</table>\n";
    case TableFormat::Json: return "\n]}\n";
    default: return "";
    }
}

// Appends the low COUNT bits of BITS as cells, highest bit first, a set bit being false. With
// count 2 and bits 1 the cells are true, false. Each cell brings its separator in front, so the
// text can directly follow a value or other cells.
void AppendCells(std::string &text, std::uint64_t bits, int count, const Style &style)
{
    for (int p = count - 1; p >= 0; --p) {
        text += style.separator;
        text += ((bits >> p) & 1) ? style.cellFalse : style.cellTrue;
    }
}

// How many of rows [0, rows) have bit b of their number set.
unsigned __int128 RowsWithBit(std::uint64_t rows, int b)
{
    // The bit is clear for the first half of each period and set for the second. For 7 rows and b
    // = 1 the period is 4: one full period gives 2, the remaining 3 rows give 3 - 2 = 1, together
    // rows 2, 3 and 6. The shift by b + 1 requires b to be at most 62.
    const std::uint64_t period = std::uint64_t{1} << (b + 1), half = std::uint64_t{1} << b;
    const std::uint64_t rest = rows % period;
    return static_cast<unsigned __int128>(rows / period) * half + (rest > half ? rest - half : 0);
}

} // namespace

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<TableFormat> TableFormatNamed(std::string_view name)
{
    static const std::pair<std::string_view, TableFormat> names[] = {
        {"csv", TableFormat::Csv},   {"tsv", TableFormat::Tsv},   {"markdown", TableFormat::Markdown},
        {"latex", TableFormat::Latex}, {"html", TableFormat::Html}, {"json", TableFormat::Json},
    };
    for (const auto &[n, format] : names)
        if (n == name) return format;
    return std::nullopt;
}

// Counts every cell as true first, then adds the extra length of the false ones. CSV with one
// variable, no steps and 2 rows, 1 true: header 10, rows 2 * 7 = 14, one "False" 1, two cells 2,
// in all 27 bytes. ROWS counts from row 0, and trueStepCells is the total over all step columns.
std::uint64_t TableTextSize(TableFormat format, const TableColumns &columns, std::uint64_t rows,
                            std::uint64_t trueRows, std::uint64_t trueStepCells)
{
    using Big = unsigned __int128;
    const Style s = StyleOf(format);
    const Big n = columns.variables.size(), k = columns.steps.size(), r = rows;
    // Variable i is false in the rows whose bit n-1-i is set.
    Big falseVariableCells = 0;
    for (int b = 0; b < static_cast<int>(n); ++b) falseVariableCells += RowsWithBit(rows, b);
    Big size = Header(format, columns).size() + Footer(format).size();
    size += r * (s.rowStart.size() + s.valueTrue.size() + (k + n) * s.separator.size() + s.rowEnd.size());
    size += (r - trueRows) * (s.valueFalse.size() - s.valueTrue.size());
    size += (r * k + n * r) * s.cellTrue.size();
    size += (r * k - trueStepCells + falseVariableCells) * (s.cellFalse.size() - s.cellTrue.size());
    if (rows > 0) size -= s.skipFirst;
    // The sum is kept in 128 bits so that a length beyond 64 bits is noticed and reported as the
    // largest value instead of wrapping.
    constexpr auto Largest = ~std::uint64_t{0};
    return size > Largest ? Largest : static_cast<std::uint64_t>(size);
}

TableWriter::TableWriter(TableFormat format, TableColumns columns, CsvSink sink)
    : format_(format), columns_(std::move(columns)), sink_(std::move(sink)), buffer_(BufferSize, '\0')
{
    const Style s = StyleOf(format_);
    skipFirst_ = s.skipFirst;
    headTrue_ = std::string(s.rowStart) + std::string(s.valueTrue);
    headFalse_ = std::string(s.rowStart) + std::string(s.valueFalse);
    headTrueSize_ = headTrue_.size();
    headFalseSize_ = headFalse_.size();
    // The padding lets WriteRows read HeadCopy bytes even when it starts skipFirst_ bytes in. The
    // real lengths must be taken before this, as size() no longer tells them.
    headTrue_.resize(HeadCopy + skipFirst_ + 1, '\0');
    headFalse_.resize(HeadCopy + skipFirst_ + 1, '\0');
    stepTrue_ = std::string(s.separator) + std::string(s.cellTrue);
    stepFalse_ = std::string(s.separator) + std::string(s.cellFalse);
    // When steps come last the row end has to follow them, so it is kept apart; otherwise it is
    // already part of each suffix.
    if (columns_.stepsLast) rowEnd_ = s.rowEnd;
    // The last variables change fastest: their cells and the row's end come
    // from a table indexed by the low bits of the row number.
    const int n = static_cast<int>(columns_.variables.size());
    lowCount_ = std::min(n, MaxLowVariables);
    for (std::uint64_t low = 0; low < (std::uint64_t{1} << lowCount_); ++low) {
        // Suffixes can differ in length, as JSON's "true" and "false" do, so each offset is
        // stored. The extra offset after the loop gives the last suffix its end.
        suffixAt_.push_back(suffixes_.size());
        AppendCells(suffixes_, low, lowCount_, s);
        if (!columns_.stepsLast) suffixes_ += s.rowEnd;
    }
    suffixAt_.push_back(suffixes_.size());
    longest_ = headFalseSize_ + (columns_.steps.size() + static_cast<std::size_t>(n)) * stepFalse_.size()
               + s.rowEnd.size();
    if (longest_ > buffer_.size()) buffer_.resize(longest_);
}

// Does not flush: text still buffered is lost unless Finish or Flush was called before.
TableWriter::~TableWriter() = default;

bool TableWriter::Put(std::string_view text)
{
    // A text that does not fit first empties the buffer, so used_ is 0 by the time the buffer has
    // to grow for a text larger than all of it.
    if (used_ + text.size() > buffer_.size() && !Flush()) return false;
    if (text.size() > buffer_.size()) buffer_.resize(text.size());
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
    return !failed_;
}

bool TableWriter::WriteHeader()
{
    return Put(Header(format_, columns_));
}

// Prepares the cells of the variables above the low ones. They stay the same for 2^lowCount_
// consecutive rows; with up to 8 variables the prefix is empty.
void TableWriter::RebuildPrefix(std::uint64_t high)
{
    prefix_.clear();
    AppendCells(prefix_, high, static_cast<int>(columns_.variables.size()) - lowCount_, StyleOf(format_));
    prefixHigh_ = high;
}

bool TableWriter::WriteRows(std::uint64_t first, std::uint64_t count, const std::uint64_t *values,
                            const std::uint64_t *steps)
{
    const std::uint64_t lowMask = (std::uint64_t{1} << lowCount_) - 1;
    const std::size_t stepCount = columns_.steps.size();
    // Length in words of one step's bits, and so the distance between steps: for 100 rows it is 2,
    // and step 1 starts at steps[2]. The caller must lay out STEPS by this call's count. Bits are
    // indexed from FIRST, not from row 0.
    const std::size_t words = (count + 63) / 64;
    for (std::uint64_t j = 0; j < count && !failed_; ++j) {
        const std::uint64_t row = first + j;
        if ((row >> lowCount_) != prefixHigh_) RebuildPrefix(row >> lowCount_);
        // The copies below are unchecked, so room for the longest row and the fixed head copy is
        // secured here. After a flush a row fits in any case, because the constructor made the
        // buffer at least longest_ bytes.
        if (used_ + longest_ + HeadCopy > buffer_.size() && !Flush()) return false;
        char *out = buffer_.data() + used_;
        const std::size_t word = j / 64, bit = j % 64;
        // The head is copied whole, padding included; only its length counts.
        const bool value = (values[word] >> bit) & 1;
        // Depends on the row number, not on the call, so a table split over several calls drops
        // the JSON comma just once.
        const std::size_t skip = row == 0 ? skipFirst_ : 0;
        std::memcpy(out, (value ? headTrue_ : headFalse_).data() + skip, HeadCopy);
        out += (value ? headTrueSize_ : headFalseSize_) - skip;
        const auto putSteps = [&] {
            for (std::size_t k = 0; k < stepCount; ++k) {
                const std::string &cell = (steps[k * words + word] >> bit) & 1 ? stepTrue_ : stepFalse_;
                std::memcpy(out, cell.data(), cell.size());
                out += cell.size();
            }
        };
        if (!columns_.stepsLast) putSteps();
        std::memcpy(out, prefix_.data(), prefix_.size());
        out += prefix_.size();
        const std::size_t low = row & lowMask;
        std::memcpy(out, suffixes_.data() + suffixAt_[low], suffixAt_[low + 1] - suffixAt_[low]);
        out += suffixAt_[low + 1] - suffixAt_[low];
        if (columns_.stepsLast) {
            putSteps();
            std::memcpy(out, rowEnd_.data(), rowEnd_.size());
            out += rowEnd_.size();
        }
        used_ = static_cast<std::size_t>(out - buffer_.data());
    }
    return !failed_;
}

bool TableWriter::Finish()
{
    // The result of Put can be ignored, since a failure stays in failed_ and Flush reports it.
    Put(Footer(format_));
    return Flush();
}

bool TableWriter::Flush()
{
    // After one failure the sink is not called again and buffered text is dropped, so every later
    // Flush returns false.
    if (!failed_ && used_ > 0 && !sink_(buffer_.data(), used_)) failed_ = true;
    used_ = 0;
    return !failed_;
}

std::string SeveralHeader(TableFormat format, const SeveralFormulas &columns)
{
    std::vector<std::string> t;
    for (const std::string &title : columns.titles) t.push_back(FormatTitle(format, title));
    // The formula titles come first; this count marks where the variables begin, which JSON needs
    // for its two lists.
    const std::size_t values = t.size();
    for (char c : columns.variables) t.push_back(FormatTitle(format, std::string(1, c)));
    if (format != TableFormat::Json) return TitleRow(format, t);
    return "{\"formulas\": [" + Joined(t, 0, values, ", ") + "], \"variables\": [" + Joined(t, values, t.size(), ", ")
           + "], \"rows\": [";
}

// VALUES holds one entry per formula title, in the same order. The first variable is the highest
// bit of ROW: with 3 variables, row 4 has only the first one false.
std::string SeveralRow(TableFormat format, const SeveralFormulas &columns, std::uint64_t row,
                       const std::vector<bool> &values)
{
    const Style s = StyleOf(format);
    std::string text(s.rowStart.substr(row == 0 ? s.skipFirst : 0));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += s.separator;
        text += values[i] ? s.valueTrue : s.valueFalse;
    }
    const std::size_t n = columns.variables.size();
    for (std::size_t i = 0; i < n; ++i) {
        text += s.separator;
        text += (row >> (n - 1 - i)) & 1 ? s.cellFalse : s.cellTrue;
    }
    return text += s.rowEnd;
}

std::string_view SeveralFooter(TableFormat format) { return Footer(format); }

std::uint64_t SeveralTextSize(TableFormat format, const SeveralFormulas &columns, const std::vector<std::uint64_t> &trueRows)
{
    // The full table has 2^n rows; the shift needs fewer than 64 variables.
    return SeveralTextSize(format, columns, trueRows, std::uint64_t{1} << columns.variables.size());
}

std::uint64_t SeveralTextSize(TableFormat format, const SeveralFormulas &columns,
                              const std::vector<std::uint64_t> &trueRows, std::uint64_t rows)
{
    using Big = unsigned __int128;
    const Style s = StyleOf(format);
    const Big n = columns.variables.size(), k = columns.titles.size(), r = rows;
    Big size = SeveralHeader(format, columns).size() + Footer(format).size() - (r > 0 ? s.skipFirst : 0);
    size += r * (s.rowStart.size() + (k + n - 1) * s.separator.size() + s.rowEnd.size());
    // Needs one count per title, none above ROWS, because r - t is unsigned. The separators were
    // already counted from the number of titles.
    for (std::uint64_t t : trueRows) size += Big{t} * s.valueTrue.size() + (r - t) * s.valueFalse.size();
    // Variable i is false in the rows whose bit n-1-i is set.
    for (int b = 0; b < static_cast<int>(n); ++b) {
        const Big falseCells = RowsWithBit(rows, b);
        size += falseCells * s.cellFalse.size() + (r - falseCells) * s.cellTrue.size();
    }
    constexpr auto Largest = ~std::uint64_t{0};
    return size > Largest ? Largest : static_cast<std::uint64_t>(size);
}
