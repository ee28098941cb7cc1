/*
 * Turns table text into a design and a design back into table text. RecordSplitter walks the text
 * once and hands each finished record to a callback in ReadTable: the first becomes the header,
 * from which ColumnKinds sorts the columns, and later ones pass through ReadRow into numbered
 * rows. The rows are then sorted, because AddRows finds repeated rows as neighbours before it
 * files them under the outputs' ones, zeros and don't cares. DesignCsv goes the other way. Both
 * directions share one numbering: the first variable is the highest bit of the row number.
 */
#include "table_file.h"

#include "formula/alphabet.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace DesignIo {

namespace {

// One line of the table (more than one when a quoted field holds a break):
// its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields;
    std::size_t line = 1;
};

// Splits text into records as RFC 4180 has it: SEPARATOR between fields, a
// quoted field may hold separators, line breaks and doubled quotes; a record
// ends at LF, CR LF or CR. Blank lines are left out. Each record goes to
// the caller as it ends, so that a large table is never held as fields.
class RecordSplitter {
public:
    using OnRecord = std::function<void(const Record &)>;
    // The text is held as a view, so its characters must outlive the call to Split.
    RecordSplitter(std::string_view text, char separator, OnRecord onRecord)
        : text_(text), separator_(separator), onRecord_(std::move(onRecord)) {}

    void Split()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // While a quote is open, separators and breaks are plain text, so this test has to
            // come before the others.
            if (quoted_) {
                Quoted(c);
            } else if (c == '"' && field_.empty() && !fieldQuoted_) {
                // A quote opens a quoted field only as its first character; in ab"c it is kept as
                // text. fieldQuoted_ stays set after the closing quote, so that an empty quoted
                // field cannot be opened a second time.
                quoted_ = fieldQuoted_ = true;
                ++at_;
            } else if (c == separator_) {
                EndField();
                ++at_;
            } else if (c == '\r' || c == '\n') {
                // The break is counted first, since EndRecord stamps line_ on the record that
                // follows.
                SkipBreak();
                EndRecord();
            } else {
                field_ += c;
                ++at_;
            }
        }
        if (quoted_) throw DesignError("line " + std::to_string(record_.line) + ": a quoted field is not closed");
        // The last record may lack a line break. fieldQuoted_ saves a lone "" at the end of the
        // text, which has neither characters nor earlier fields.
        if (!field_.empty() || fieldQuoted_ || !record_.fields.empty()) EndRecord();
    }

private:
    void Quoted(char c)
    {
        if (c == '"') {
            // A doubled quote adds one quote and steps over both characters; a single one closes
            // the field. So "a""b" gives a"b.
            const bool doubled = at_ + 1 < text_.size() && text_[at_ + 1] == '"';
            if (doubled) field_ += '"';
            quoted_ = doubled;
            at_ += doubled ? 2 : 1;
            return;
        }
        // CR LF counts once, at its LF; a CR counts by itself only when no LF follows. The break's
        // characters stay in the field as they are.
        if (c == '\n' || (c == '\r' && (at_ + 1 == text_.size() || text_[at_ + 1] != '\n'))) ++line_;
        field_ += c;
        ++at_;
    }
    void SkipBreak()
    {
        at_ += text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
        ++line_;
    }
    void EndField()
    {
        record_.fields.push_back(std::move(field_));
        // A moved-from string holds an unspecified value, so it is cleared before the next field
        // is gathered.
        field_.clear();
        fieldQuoted_ = false;
    }
    void EndRecord()
    {
        // Judged before EndField, which adds a field even for a blank line. A line of one
        // separator is not blank: it has two empty fields.
        const bool blank = record_.fields.empty() && field_.empty() && !fieldQuoted_;
        EndField();
        if (!blank) onRecord_(record_);
        record_.fields.clear();
        record_.line = line_;
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0, line_ = 1;
    bool quoted_ = false, fieldQuoted_ = false;
    std::string field_;
    Record record_;
    OnRecord onRecord_;
};

enum class Kind { Variable, Output, Ignored };

// Gives one kind per header field, in column order, so the result can be indexed like a record's
// fields. Titles are compared exactly as written: a and A do not clash.
std::vector<Kind> ColumnKinds(const Record &header)
{
    std::vector<Kind> kinds;
    std::set<std::string> seen;
    for (const std::string &title : header.fields) {
        if (title.empty()) {
            kinds.push_back(Kind::Ignored);
            continue;
        }
        if (!seen.insert(title).second) throw DesignError("line 1: two columns titled " + title);
        kinds.push_back(title.size() == 1 && VariableChars.contains(title[0]) ? Kind::Variable : Kind::Output);
    }
    if (std::count(kinds.begin(), kinds.end(), Kind::Variable) == 0)
        throw DesignError("line 1: no variable column (a column titled by one letter or digit)");
    if (std::count(kinds.begin(), kinds.end(), Kind::Output) == 0)
        throw DesignError("line 1: no output column (a column with a longer title, such as Value)");
    return kinds;
}

// '1', '0', or for an output also '-' (don't care); 0 for none of them.
char ValueOf(std::string_view cell, bool output)
{
    // Only spaces are trimmed. A cell of nothing but spaces becomes empty and so matches no value.
    const std::size_t first = cell.find_first_not_of(' ');
    cell = first == std::string_view::npos ? std::string_view{} : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    std::string lower(cell);
    for (char &c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "1" || lower == "t" || lower == "true") return '1';
    if (lower == "0" || lower == "f" || lower == "false") return '0';
    if (output && (lower == "-" || lower == "x")) return '-';
    // This is the null character, not '0', so ReadRow can tell a bad cell from a zero.
    return 0;
}

// One row as read: its number, its outputs' values and where it stands.
struct Row {
    std::uint64_t number = 0;
    std::string values;
    std::size_t line = 0;
};

// Builds the row number from the variable cells, and a string with one character per output in the
// order in which ReadTable lists the outputs. With variables a, b, c the cells T, F, T give 4 + 1
// = 5.
Row ReadRow(const Record &record, const Record &header, const std::vector<Kind> &kinds, int n)
{
    const std::string where = "line " + std::to_string(record.line);
    if (record.fields.size() > kinds.size())
        throw DesignError(where + ": " + std::to_string(record.fields.size()) + " values, but the header has "
                          + std::to_string(kinds.size()) + " columns");
    Row row{0, {}, record.line};
    int variable = 0;
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        // Skipped before the check for a missing value: the header Value,a,b, has a fourth,
        // untitled column that a row such as 1,0,1 need not fill.
        if (kinds[c] == Kind::Ignored) continue;
        const auto column = [&] { return where + ", column " + std::to_string(c + 1) + " (" + header.fields[c] + ")"; };
        if (c >= record.fields.size()) throw DesignError(column() + ": no value");
        const bool output = kinds[c] == Kind::Output;
        const char value = ValueOf(record.fields[c], output);
        if (value == 0)
            throw DesignError(column() + ": not a value: " + record.fields[c]
                              + (output ? " (1, 0, T, F, True, False, or -, X for don't care)"
                                        : " (1, 0, T, F, True or False)"));
        if (output) {
            row.values += value;
        } else if (value == '1') {
            row.number |= std::uint64_t{1} << (n - 1 - variable);
        }
        // Only variable columns advance the bit position, so outputs may stand between them.
        variable += !output;
    }
    return row;
}

} // namespace

namespace {

// The rows read, sorted by number, as the design's cubes: a row given more
// than once takes, per output, its one value, or don't care where a copy
// says so beside a one or a zero (the warning of DontCaresWin's rule goes
// to WARNINGS); a one beside a zero is an error naming the two lines.
void AddRows(const std::vector<Row> &rows, Minimise::Design &design, std::vector<std::string> *warnings)
{
    const int n = static_cast<int>(design.variables.size());
    // Gathered over the whole table, so that an output gets at most one warning however many of
    // its rows were settled this way.
    std::vector<bool> onesWon(design.outputs.size()), zerosWon(design.outputs.size());
    // Each pass takes one run of equal row numbers, from rows[r] up to but not including
    // rows[next]; this relies on the sorting in ReadTable.
    for (std::size_t r = 0, next = 0; r < rows.size(); r = next) {
        std::string values = rows[r].values;
        std::vector<std::size_t> line(design.outputs.size(), rows[r].line); // where each value was given
        for (next = r + 1; next < rows.size() && rows[next].number == rows[r].number; ++next)
            for (std::size_t o = 0; o < values.size(); ++o) {
                const char again = rows[next].values[o];
                // A don't care does not replace a one or zero yet. It is looked for after the run,
                // so that copies reading 1, -, 0 still end in the error and not in a don't care.
                if (again == values[o] || again == '-') continue;
                if (values[o] != '-')
                    throw DesignError("line " + std::to_string(std::max(rows[next].line, line[o])) + ": the row of line "
                                      + std::to_string(std::min(rows[next].line, line[o])) + " again, with other values");
                // Reached only from a don't care: the first one or zero takes over together with
                // its line, which a later conflict will name.
                values[o] = again, line[o] = rows[next].line;
            }
        const Minimise::Term cube = BlockCube(rows[r].number, 0, n);
        for (std::size_t o = 0; o < design.outputs.size(); ++o) {
            Minimise::OutputSpec &output = design.outputs[o];
            const char value = values[o];
            if (value != '-') {
                // The merged value no longer shows whether a copy said don't care, so the run is
                // searched again: 1 then - and - then 1 both end among the don't cares.
                const bool dontCare = std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(r), rows.begin() + static_cast<std::ptrdiff_t>(next),
                                                  [&](const Row &copy) { return copy.values[o] == '-'; });
                if (dontCare) {
                    (value == '1' ? onesWon : zerosWon)[o] = true;
                    output.dontCares.push_back(cube);
                    continue;
                }
            }
            (value == '1' ? output.ones : value == '0' ? output.zeros : output.dontCares).push_back(cube);
        }
    }
    for (std::size_t o = 0; o < design.outputs.size(); ++o)
        if (warnings && (onesWon[o] || zerosWon[o]))
            warnings->push_back(DontCaresWinWarning(design.outputs[o].name, onesWon[o], zerosWon[o]));
}

} // namespace

Minimise::Design ReadTable(std::string_view text, std::vector<std::string> *warnings)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a UTF-8 byte order mark
    // Only the first line decides the separator; a tab further down changes nothing.
    const std::string_view headerLine = text.substr(0, text.find_first_of("\r\n"));
    std::optional<Record> header;
    std::vector<Kind> kinds;
    Minimise::Design design;
    std::vector<Row> rows;
    // Runs at the end of each record. The first one fills header, kinds and the design's columns,
    // which ReadRow needs for the later ones.
    const auto take = [&](const Record &record) {
        if (header) {
            rows.push_back(ReadRow(record, *header, kinds, static_cast<int>(design.variables.size())));
            return;
        }
        // A copy, since the splitter clears and refills its own record.
        header = record;
        kinds = ColumnKinds(record);
        for (std::size_t c = 0; c < kinds.size(); ++c) {
            if (kinds[c] == Kind::Variable) design.variables += record.fields[c];
            if (kinds[c] == Kind::Output) design.outputs.push_back({record.fields[c], {}, {}, {}, Minimise::Rest::DontCare});
        }
    };
    RecordSplitter(text, headerLine.find('\t') != std::string_view::npos ? '\t' : ',', take).Split();
    // Reached for empty text and also for blank lines alone, which the splitter does not pass on.
    if (!header) throw DesignError("the table is empty: no header line");
    // Brings the copies of a row together for AddRows; being stable, it leaves them in file order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.number < b.number; });
    AddRows(rows, design, warnings);
    return design;
}

namespace {

// A title quoted as RFC 4180 has it when it holds a comma, a quote or a break.
std::string CsvField(const std::string &title)
{
    if (title.find_first_of(",\"\r\n") == std::string::npos) return title;
    std::string text = "\"";
    for (char c : title) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + '"';
}

// Refuses names that ReadTable would not give back: it ignores an untitled column, takes a
// one-character variable title for a variable, and raises an error on a repeated title.
void CheckOutputNames(const Minimise::Design &design)
{
    std::set<std::string> seen;
    for (const Minimise::OutputSpec &output : design.outputs) {
        if (output.name.empty()) throw DesignError("an output has no name");
        if (output.name.size() == 1 && VariableChars.contains(output.name[0]))
            throw DesignError("the output " + output.name + " would read back as a variable: give it a longer name");
        if (!seen.insert(output.name).second) throw DesignError("two outputs named " + output.name);
    }
}

} // namespace

std::string DesignCsv(const Minimise::Design &design)
{
    const int n = static_cast<int>(design.variables.size());
    // Tested first, because the table and the time to write it double with each variable.
    if (n > MaxWrittenVariables)
        throw DesignError("a table of " + std::to_string(n) + " variables is too large to write row by row (at most "
                          + std::to_string(MaxWrittenVariables) + ")");
    CheckOutputNames(design);
    std::string text;
    for (const Minimise::OutputSpec &output : design.outputs) text += CsvField(output.name) + ",";
    for (char v : design.variables) text += std::string(1, v) + ",";
    text += "\r\n";
    std::vector<std::string> values;
    for (const Minimise::OutputSpec &output : design.outputs) values.push_back(RowValues(output, n));
    const std::uint64_t rows = std::uint64_t{1} << n;
    for (std::uint64_t r = 0; r < rows; ++r) {
        // Counts down from 2^n - 1: with two variables the rows are 3, 2, 1, 0, written T,T then
        // T,F then F,T then F,F.
        const std::uint64_t row = rows - 1 - r;
        std::string line;
        for (const std::string &value : values)
            line += value[row] == '1' ? "True," : value[row] == '0' ? "False," : "X,";
        // The highest bit goes first, which matches the header's order of variables and the
        // numbering in ReadRow.
        for (int v = n - 1; v >= 0; --v) line += (row >> v) & 1 ? "T," : "F,";
        // Overwrites the comma after the last variable, so a row has one field fewer than the
        // header, whose last column is untitled.
        line.back() = '\r';
        text += line + "\n";
    }
    return text;
}

} // namespace DesignIo
