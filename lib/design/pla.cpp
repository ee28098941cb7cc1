/*
 * Reads PLA text into a design and writes designs and covers back as PLA text. Reading has two
 * stages: Parse gathers keywords and cubes line by line into a PlaText, then ReadPla checks the
 * names and sorts the cubes into ones, zeros and don't cares by the .type. Keeping these apart
 * lets names and .type stand anywhere before the end line. Writing goes through CubeLines, which
 * merges equal cubes of several outputs into one line, and Head, which needs the final line count.
 */
#include "pla.h"

#include "formula/alphabet.h"

#include <algorithm>
#include <map>
#include <set>

namespace DesignIo {

using Minimise::Term;

namespace {

// Also sets the largest .i that is accepted: 62 names, which keeps each input within the 64 bits
// of a cube's mask.
constexpr std::string_view DefaultInputNames = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int MaxOutputs = 10000;

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    for (std::size_t at = 0;;) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return words;
        // The last word has no blank after it, so the "not found" result is cut down to the end of
        // the text.
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
}

// What the reader has seen so far, and where.
struct PlaText {
    // -1 means that no .i or .o has been seen. The line numbers are kept because the name counts
    // are checked only after the whole text is read.
    int inputs = -1, outputs = -1;
    std::vector<std::string> inputNames, outputNames;
    std::size_t inputNamesLine = 0, outputNamesLine = 0;
    std::string type = "fd";
    struct Cube {
        Term input;
        std::string outputs;
    };
    std::vector<Cube> cubes;
};

// Reads the single argument of a keyword. Allowing at most six digits keeps stoi within the range
// of an int; signs and other characters are refused.
int Count(const std::string &where, const std::vector<std::string> &args, int least, int most)
{
    const std::string what = args.empty() ? std::string() : args[0];
    if (args.size() != 1 || what.empty() || what.size() > 6 || what.find_first_not_of("0123456789") != std::string::npos)
        throw DesignError(where + ": a number is needed");
    const int value = std::stoi(what);
    if (value < least || value > most)
        throw DesignError(where + ": " + what + " is out of range (" + std::to_string(least) + " to " + std::to_string(most) + ")");
    return value;
}

void Keyword(PlaText &pla, const std::string &where, std::size_t line, const std::vector<std::string> &words)
{
    const std::string &key = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    // Cubes already read were measured against the old sizes, so the sizes may not change after
    // them. Before the first cube a repeated .i or .o replaces the earlier one.
    if ((key == ".i" || key == ".o") && !pla.cubes.empty()) throw DesignError(where + ": " + key + " after the first cube");
    if (key == ".i") {
        pla.inputs = Count(where, args, 1, static_cast<int>(DefaultInputNames.size()));
    } else if (key == ".o") {
        pla.outputs = Count(where, args, 1, MaxOutputs);
    } else if ((key == ".ilb" || key == ".ob") && args.empty()) {
        throw DesignError(where + ": " + key + " names no " + (key == ".ilb" ? "inputs" : "outputs"));
    } else if (key == ".ilb") {
        pla.inputNames = args;
        pla.inputNamesLine = line;
    } else if (key == ".ob") {
        pla.outputNames = args;
        pla.outputNamesLine = line;
    } else if (key == ".p") {
        // The number is checked but not kept, and the cube lines are not counted against it.
        Count(where, args, 0, 999999);
    } else if (key == ".type") {
        if (args.size() != 1 || (args[0] != "f" && args[0] != "fd" && args[0] != "fr" && args[0] != "fdr"))
            throw DesignError(where + ": .type is f, fd, fr or fdr");
        pla.type = args[0];
    } else {
        throw DesignError(where + ": " + key + " is not read here (only .i, .o, .ilb, .ob, .p, .type and .e)");
    }
}

void CubeLine(PlaText &pla, const std::string &where, std::string_view line)
{
    if (pla.inputs < 0 || pla.outputs < 0) throw DesignError(where + ": a cube before .i and .o");
    // Blanks may stand anywhere in the line, so the split between inputs and outputs comes from
    // the .i count and not from spacing.
    std::string chars;
    for (char c : line)
        if (c != ' ' && c != '\t') chars += c;
    const std::size_t wanted = static_cast<std::size_t>(pla.inputs + pla.outputs);
    if (chars.size() != wanted)
        throw DesignError(where + ": " + std::to_string(chars.size()) + " characters, but .i and .o make "
                          + std::to_string(wanted));
    // With .i 3 and .o 1 the line "10- 1" gives mask 011, positive 001 and outputs "1", bit 0
    // being the first input.
    PlaText::Cube cube{Term{}, chars.substr(static_cast<std::size_t>(pla.inputs))};
    for (int i = 0; i < pla.inputs; ++i) {
        const char c = chars[static_cast<std::size_t>(i)];
        if (c != '0' && c != '1' && c != '-') throw DesignError(where + ": not an input value (0, 1 or -): " + std::string(1, c));
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (c != '-') cube.input.mask |= bit;
        if (c == '1') cube.input.positive |= bit;
    }
    for (char c : cube.outputs)
        if (c != '0' && c != '1' && c != '-' && c != '~')
            throw DesignError(where + ": not an output value (0, 1, - or ~): " + std::string(1, c));
    pla.cubes.push_back(std::move(cube));
}

PlaText Parse(std::string_view text)
{
    PlaText pla;
    std::size_t number = 0;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a UTF-8 byte order mark
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines count too, so the number matches the line in the text.
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Without a # the search gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        const std::string where = "line " + std::to_string(number);
        // Reading stops here, so nothing after the end line is looked at, not even for faults.
        if (words[0] == ".e" || words[0] == ".end") break;
        if (words[0].starts_with('.')) {
            Keyword(pla, where, number, words);
        } else {
            CubeLine(pla, where, line);
        }
    }
    if (pla.inputs < 0) throw DesignError("the PLA has no .i line");
    if (pla.outputs < 0) throw DesignError("the PLA has no .o line");
    return pla;
}

// The .ilb names when they are distinct variable characters, one per input.
bool UsableNames(const std::vector<std::string> &names)
{
    std::set<std::string> seen;
    return std::all_of(names.begin(), names.end(), [&seen](const std::string &name) {
        return name.size() == 1 && VariableChars.contains(name[0]) && seen.insert(name).second;
    });
}

// Called once parsing is over, because .ilb may come before .i and .ob before .o.
void CheckNameCount(std::size_t names, int wanted, std::size_t line, const char *key, const char *what)
{
    if (names != static_cast<std::size_t>(wanted))
        throw DesignError("line " + std::to_string(line) + ": " + key + " names " + std::to_string(names) + " " + what
                          + ", but there are " + std::to_string(wanted));
}

// The name of output I of COUNT when none is given.
std::string DefaultOutputName(std::size_t i, std::size_t count)
{
    // A lone output is called Value; several are f0, f1 and so on. These names are distinct, so a
    // clash of output names can come only from an .ob line.
    return count == 1 ? "Value" : "f" + std::to_string(i);
}

// A character that would end a name, or the line, when read back ("#" starts a comment).
bool NotInAName(char c)
{
    return c == ' ' || c == '\t' || c == '#' || c == '\r' || c == '\n';
}

std::string OutputName(const std::string &name, std::size_t i, std::size_t count)
{
    if (name.empty()) return DefaultOutputName(i, count);
    std::string written = name;
    std::replace_if(written.begin(), written.end(), NotInAName, '_');
    return written;
}

std::string InputPart(const Term &term, int n)
{
    std::string part;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        // The reverse of what CubeLine does with the input characters: a variable outside the mask
        // is -, otherwise its positive bit decides between 1 and 0.
        part += (term.mask & bit) == 0 ? '-' : (term.positive & bit) ? '1' : '0';
    }
    return part;
}

// The lines from .i to .p, for LINES cube lines.
std::string Head(const Minimise::Design &design, std::size_t lines)
{
    std::string head = ".i " + std::to_string(design.variables.size()) + "\n.o "
                       + std::to_string(design.outputs.size()) + "\n.ilb";
    for (char v : design.variables) head += std::string(" ") + v;
    head += "\n.ob";
    for (std::size_t i = 0; i < design.outputs.size(); ++i)
        head += " " + OutputName(design.outputs[i].name, i, design.outputs.size());
    return head + "\n.p " + std::to_string(lines) + "\n";
}

// Lines of cubes and their output characters, a cube once, in order of first use.
class CubeLines {
public:
    explicit CubeLines(std::size_t outputs) : outputs_(outputs) {}
    // Sets one output's character on the line of CUBE, adding the line at its first use with ~ for
    // all outputs. A later mark for the same cube and output replaces the earlier one.
    void Mark(const Term &cube, std::size_t output, char value)
    {
        // Mask and positive together identify a cube. The value offered is the index the new line
        // will get, and try_emplace ignores it when the cube is already there.
        const auto [it, added] = index_.try_emplace({cube.mask, cube.positive}, lines_.size());
        if (added) lines_.push_back({cube, std::string(outputs_, '~')});
        lines_[it->second].second[output] = value;
    }
    std::string Text(int n) const
    {
        std::string text;
        for (const auto &[cube, values] : lines_) text += InputPart(cube, n) + " " + values + "\n";
        return text;
    }
    std::size_t Count() const { return lines_.size(); }

private:
    std::size_t outputs_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> index_;
    std::vector<std::pair<Term, std::string>> lines_;
};

} // namespace

PlaDesign ReadPla(std::string_view text)
{
    const PlaText pla = Parse(text);
    PlaDesign read;
    Minimise::Design &design = read.design;
    if (!pla.inputNames.empty()) CheckNameCount(pla.inputNames.size(), pla.inputs, pla.inputNamesLine, ".ilb", "inputs");
    if (!pla.outputNames.empty()) CheckNameCount(pla.outputNames.size(), pla.outputs, pla.outputNamesLine, ".ob", "outputs");
    if (!pla.inputNames.empty() && UsableNames(pla.inputNames)) {
        for (const std::string &name : pla.inputNames) design.variables += name;
    } else {
        // Reached without .ilb or when its names cannot serve as variables. In the second case the
        // notice pairs each given name with its substitute; the count check above ensures that
        // there are equally many.
        design.variables = DefaultInputNames.substr(0, static_cast<std::size_t>(pla.inputs));
        if (!pla.inputNames.empty()) {
            read.notice = "the input names are not distinct letters or digits: the inputs are named ";
            for (std::size_t i = 0; i < design.variables.size(); ++i)
                read.notice += (i ? ", " : "") + pla.inputNames[i] + " as " + design.variables[i];
        }
    }
    // The type decides which characters count. With fr or fdr the zeros are listed, and rows that
    // no cube mentions are don't cares; with f or fd they are zeros.
    const bool offGiven = pla.type == "fr" || pla.type == "fdr";
    const bool dontCareGiven = pla.type == "fd" || pla.type == "fdr";
    const auto outputs = static_cast<std::size_t>(pla.outputs);
    std::set<std::string> names;
    for (std::size_t o = 0; o < outputs; ++o) {
        const std::string name = pla.outputNames.empty() ? DefaultOutputName(o, outputs) : pla.outputNames[o];
        if (!names.insert(name).second) throw DesignError("line " + std::to_string(pla.outputNamesLine) + ": two outputs named " + name);
        design.outputs.push_back({name, {}, {}, {}, offGiven ? Minimise::Rest::DontCare : Minimise::Rest::Zero});
    }
    for (const PlaText::Cube &cube : pla.cubes) {
        for (std::size_t o = 0; o < outputs; ++o) {
            Minimise::OutputSpec &output = design.outputs[o];
            const char c = cube.outputs[o];
            // Characters the type gives no meaning to are passed over, and the row falls to the
            // output's rest. Under fr a - therefore still ends as a don't care, while under f it
            // becomes a zero. A ~ says nothing under any type.
            if (c == '1') output.ones.push_back(cube.input);
            if (c == '0' && offGiven) output.zeros.push_back(cube.input);
            if (c == '-' && dontCareGiven) output.dontCares.push_back(cube.input);
        }
    }
    // Done after all cubes are in, because the overlap may be between cubes of different lines.
    for (Minimise::OutputSpec &output : design.outputs)
        if (std::optional<std::string> warning = DontCaresWin(output)) read.warnings.push_back(std::move(*warning));
    return read;
}

std::vector<std::string> ChangedOutputNames(const Minimise::Design &design)
{
    std::vector<std::string> notes;
    for (const Minimise::OutputSpec &output : design.outputs)
        if (std::any_of(output.name.begin(), output.name.end(), NotInAName))
            notes.push_back("the output " + output.name + " is written as "
                            + OutputName(output.name, 0, design.outputs.size()) + " (a PLA name holds no space or #)");
    return notes;
}

std::string CoverPla(const Minimise::DesignCover &cover, const Minimise::Design &design, const std::string &comment)
{
    const int n = static_cast<int>(design.variables.size());
    const std::size_t outputs = cover.outputs.size();
    CubeLines lines(outputs);
    for (std::size_t o = 0; o < outputs; ++o) {
        // A term shared by several outputs gets one line with a 1 under each of them.
        for (const int use : cover.outputs[o].uses) lines.Mark(cover.terms[static_cast<std::size_t>(use)], o, '1');
        // A constant one is the cube that fixes nothing, a line of dashes. A constant zero adds no
        // line, and neither does an output without a constant.
        if (cover.outputs[o].constant == true) lines.Mark(Term{}, o, '1');
    }
    std::string body = lines.Text(n);
    // The input part holds just 0, 1 and -, so replacing in the whole body touches output
    // characters alone. No .type is written, and under the default fd a 0 adds nothing to an
    // output.
    std::replace(body.begin(), body.end(), '~', '0');
    return (comment.empty() ? "" : "# " + comment + "\n") + Head(design, lines.Count()) + body + ".e\n";
}

std::string DesignPla(const Minimise::Design &design)
{
    CubeLines lines(design.outputs.size());
    for (std::size_t o = 0; o < design.outputs.size(); ++o) {
        const Minimise::OutputSpec &output = design.outputs[o];
        std::vector<Term> rest;
        // The text is written as type fr, where unlisted rows read back as don't cares. A rest of
        // ones or zeros must therefore be spelled out, while a rest of don't cares needs no lines.
        if (output.rest != Minimise::Rest::DontCare) {
            std::vector<Term> listed = output.ones;
            listed.insert(listed.end(), output.zeros.begin(), output.zeros.end());
            // Don't cares are kept out of the rest but never marked, so they read back as don't
            // cares by being absent. For a single one at 11 and a rest of zeros the lines are "11
            // 1", "0- 0" and "10 0".
            listed.insert(listed.end(), output.dontCares.begin(), output.dontCares.end());
            rest = Complement(listed);
        }
        for (const Term &cube : output.ones) lines.Mark(cube, o, '1');
        for (const Term &cube : output.zeros) lines.Mark(cube, o, '0');
        // These cubes share no row with the listed ones, so they cannot overwrite a mark made
        // above for this output.
        for (const Term &cube : rest) lines.Mark(cube, o, output.rest == Minimise::Rest::One ? '1' : '0');
    }
    return Head(design, lines.Count()) + ".type fr\n" + lines.Text(static_cast<int>(design.variables.size())) + ".e\n";
}

} // namespace DesignIo
