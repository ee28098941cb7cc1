#include "writer.h"

#include <array>
#include <string_view>

namespace {

enum class Assoc { Left, Right, None };

// How one operation is written: BEFORE, the left operand, MIDDLE, the right
// operand, AFTER (a unary one has only the right operand). LEVEL is how
// tightly it binds as an operand; an operand binding less tightly than
// OPERAND_LEVEL is bracketed.
struct OpStyle {
    std::string_view before, middle, after;
    int level = 0, operandLevel = 0;
    Assoc assoc = Assoc::Left;
};

constexpr int Atom = 100;

// Which operations of a target-side tree there are: the logical ones from
// Not on, and a bracket that a wrapper forces.
enum Slot { NotSlot, AndSlot, OrSlot, XorSlot, ImpliesSlot, EquivalentSlot, GroupSlot, SlotCount };

// When two different operations meet: Free brackets only by precedence and
// associativity, SameLevel also where they bind alike, Any wherever they meet.
enum class Mixing { Free, SameLevel, Any };

struct Style {
    std::array<OpStyle, SlotCount> ops;
    bool impliesAsOr = false;        // x>y as (!x|y)
    bool equivalentAsNotXor = false; // x=y as !(x+y)
    Mixing mixing = Mixing::Free;
    std::string_view trueText, falseText;
    bool notCompared = false; // "!x == y" bracketed as "(!x) == y", as compilers advise
};

constexpr OpStyle Group{"(", "", ")", Atom, 0, Assoc::Left};

// Textbook notations: not > and > or, xor > implies (from the right) > iff.
constexpr Style Textbook(std::string_view n, std::string_view a, std::string_view o, std::string_view x,
                         std::string_view i, std::string_view e, std::string_view t, std::string_view f)
{
    return Style{{OpStyle{n, "", "", 5, 5, Assoc::Left}, OpStyle{"", a, "", 4, 4, Assoc::Left},
                  OpStyle{"", o, "", 3, 3, Assoc::Left}, OpStyle{"", x, "", 3, 3, Assoc::Left},
                  OpStyle{"", i, "", 2, 2, Assoc::Right}, OpStyle{"", e, "", 1, 1, Assoc::Left}, Group},
                 false, false, Mixing::SameLevel, t, f};
}

const Style &StyleOf(Notation notation)
{
    static const Style zorvane{{OpStyle{"!", "", "", 4, 4, Assoc::Left}, OpStyle{"", "&", "", 3, 3, Assoc::Left},
                                OpStyle{"", "|", "", 2, 2, Assoc::Left}, OpStyle{"", "+", "", 2, 2, Assoc::Left},
                                OpStyle{"", ">", "", 1, 1, Assoc::Right}, OpStyle{"", "=", "", 1, 1, Assoc::Right},
                                Group},
                               false, false, Mixing::Free, "", ""};
    static const Style unicode = Textbook("¬", " ∧ ", " ∨ ", " ⊕ ", " → ", " ↔ ", "⊤", "⊥");
    static const Style latex = Textbook("\\neg ", " \\land ", " \\lor ", " \\oplus ", " \\rightarrow ",
                                        " \\leftrightarrow ", "\\top", "\\bot");
    static const Style words = Textbook("not ", " and ", " or ", " xor ", " implies ", " iff ", "true", "false");
    // C: ! > == != > && > ||; every mix and chain of comparisons bracketed, as
    // compilers advise.
    static const Style c{{OpStyle{"!", "", "", 10, 10, Assoc::Left}, OpStyle{"", " && ", "", 2, 2, Assoc::Left},
                          OpStyle{"", " || ", "", 1, 1, Assoc::Left}, OpStyle{"", " != ", "", 6, 6, Assoc::None},
                          OpStyle{}, OpStyle{"", " == ", "", 6, 6, Assoc::None}, Group},
                         true, false, Mixing::Any, "1", "0", true};
    // Python: comparisons > not > and > or; comparisons chain, so never meet unbracketed.
    static const Style python{{OpStyle{"not ", "", "", 3, 3, Assoc::Left},
                               OpStyle{"", " and ", "", 2, 2, Assoc::Left},
                               OpStyle{"", " or ", "", 1, 1, Assoc::Left},
                               OpStyle{"", " != ", "", 4, 4, Assoc::None}, OpStyle{},
                               OpStyle{"", " == ", "", 4, 4, Assoc::None}, Group},
                              true, false, Mixing::Free, "True", "False"};
    // Verilog: ~ (on a primary: ~(~a)) > & > ^ > |.
    static const Style verilog{{OpStyle{"~", "", "", 10, Atom, Assoc::Left}, OpStyle{"", " & ", "", 3, 3, Assoc::Left},
                                OpStyle{"", " | ", "", 1, 1, Assoc::Left}, OpStyle{"", " ^ ", "", 2, 2, Assoc::Left},
                                OpStyle{}, OpStyle{}, Group},
                               true, true, Mixing::Free, "1'b1", "1'b0"};
    // VHDL: not takes a primary; and, or, xor bind alike and never mix.
    static const Style vhdl{{OpStyle{"not ", "", "", 9, Atom, Assoc::Left},
                             OpStyle{"", " and ", "", 1, 1, Assoc::Left}, OpStyle{"", " or ", "", 1, 1, Assoc::Left},
                             OpStyle{"", " xor ", "", 1, 1, Assoc::Left}, OpStyle{}, OpStyle{}, Group},
                            true, true, Mixing::SameLevel, "'1'", "'0'"};
    static const Style smtlib{{OpStyle{"(not ", "", ")", Atom, 0, Assoc::Left},
                               OpStyle{"(and ", " ", ")", Atom, 0, Assoc::Left},
                               OpStyle{"(or ", " ", ")", Atom, 0, Assoc::Left},
                               OpStyle{"(xor ", " ", ")", Atom, 0, Assoc::Left},
                               OpStyle{"(=> ", " ", ")", Atom, 0, Assoc::Left},
                               OpStyle{"(= ", " ", ")", Atom, 0, Assoc::Left}, Group},
                              false, false, Mixing::Free, "true", "false"};
    switch (notation) {
    case Notation::Unicode: return unicode;
    case Notation::Latex: return latex;
    case Notation::Words: return words;
    case Notation::C: return c;
    case Notation::Python: return python;
    case Notation::Verilog: return verilog;
    case Notation::Vhdl: return vhdl;
    case Notation::Smtlib: return smtlib;
    default: return zorvane;
    }
}

// The name a variable gets: a digit cannot start a name in code, the
// wrappers' own names f and y are taken, and VHDL does not tell a from A.
std::string NameOf(char variable, Notation to)
{
    const std::string plain(1, variable);
    switch (to) {
    case Notation::Zorvane: case Notation::Unicode: case Notation::Latex: case Notation::Words: return plain;
    default: break;
    }
    if (variable >= '0' && variable <= '9') return "v" + plain;
    if (to == Notation::Vhdl && variable >= 'A' && variable <= 'Z') return plain + "_up";
    const bool wrapped = to == Notation::Verilog || to == Notation::Vhdl || to == Notation::Smtlib;
    if (wrapped && (variable == 'f' || (variable == 'y' && to != Notation::Smtlib))) return plain + "_in";
    return plain;
}

// The tree in the target's own operations: a leaf is a text, and implication
// and equivalence become what the target has instead of them.
struct TargetNode {
    int slot = -1; // -1 for a leaf
    std::uint32_t left = 0, right = 0, leaf = 0;
};

class TargetTree {
public:
    TargetTree(const LogicTree &tree, const Style &style, Notation to) : style_(style)
    {
        const std::string variables = tree.Variables();
        const std::string v = variables.empty() ? std::string("?") : NameOf(variables[0], to);
        const bool zorvane = to == Notation::Zorvane;
        const std::uint32_t trueLeaf = AddText(zorvane ? "(" + v + "|!" + v + ")" : std::string(style.trueText));
        const std::uint32_t falseLeaf = AddText(zorvane ? "(" + v + "&!" + v + ")" : std::string(style.falseText));
        std::array<std::uint32_t, 256> names{};
        for (char c : variables) {
            const std::string name = NameOf(c, to);
            names[static_cast<unsigned char>(c)] = AddText(name);
            if (name.size() > 1) renamed_[name] = c;
        }
        std::vector<std::uint32_t> at(tree.nodes.size());
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
            const LogicNode &n = tree.nodes[i];
            const std::uint32_t l = at[n.left], r = at[n.right];
            switch (n.op) {
            case Logic::Variable: at[i] = Leaf(names[static_cast<unsigned char>(n.variable)]); break;
            case Logic::True: at[i] = Leaf(trueLeaf); break;
            case Logic::False: at[i] = Leaf(falseLeaf); break;
            case Logic::Not: at[i] = Add(NotSlot, 0, r); break;
            case Logic::And: at[i] = Add(AndSlot, l, r); break;
            case Logic::Or: at[i] = Add(OrSlot, l, r); break;
            case Logic::Xor: at[i] = Add(XorSlot, l, r); break;
            case Logic::Implies:
                at[i] = style.impliesAsOr ? Add(GroupSlot, 0, Add(OrSlot, Add(NotSlot, 0, l), r))
                                          : Add(ImpliesSlot, l, r);
                break;
            case Logic::Equivalent:
                at[i] = style.equivalentAsNotXor ? Add(NotSlot, 0, Add(XorSlot, l, r)) : Add(EquivalentSlot, l, r);
                break;
            }
        }
    }

    const std::map<std::string, char> &Renamed() const { return renamed_; }

    // In order, with an explicit stack: phase 0 before the left operand, 1
    // between the operands, 2 after the right one.
    std::string Text() const
    {
        struct Frame {
            std::uint32_t node;
            int phase;
            bool bracketed;
        };
        std::string text;
        std::vector<Frame> stack{{static_cast<std::uint32_t>(nodes_.size() - 1), 0, false}};
        while (!stack.empty()) {
            Frame &frame = stack.back();
            const TargetNode &n = nodes_[frame.node];
            if (n.slot < 0) {
                text += texts_[n.leaf];
                stack.pop_back();
                continue;
            }
            const OpStyle &op = style_.ops[n.slot];
            const bool unary = n.slot == NotSlot || n.slot == GroupSlot;
            if (frame.phase == 0) {
                if (frame.bracketed) text += '(';
                text += op.before;
                frame.phase = unary ? 2 : 1;
                const std::uint32_t child = unary ? n.right : n.left;
                stack.push_back({child, 0, Brackets(n, child, !unary)});
            } else if (frame.phase == 1) {
                text += op.middle;
                frame.phase = 2;
                stack.push_back({n.right, 0, Brackets(n, n.right, false)});
            } else {
                text += op.after;
                if (frame.bracketed) text += ')';
                stack.pop_back();
            }
        }
        return text;
    }

private:
    std::uint32_t AddText(std::string text)
    {
        texts_.push_back(std::move(text));
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }
    std::uint32_t Leaf(std::uint32_t text)
    {
        nodes_.push_back({-1, 0, 0, text});
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }
    std::uint32_t Add(int slot, std::uint32_t left, std::uint32_t right)
    {
        nodes_.push_back({slot, left, right, 0});
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }

    // Whether CHILD, the left (LEFT) or right operand of PARENT, is bracketed.
    bool Brackets(const TargetNode &parent, std::uint32_t child, bool left) const
    {
        const TargetNode &c = nodes_[child];
        if (c.slot < 0) return false;
        const OpStyle &p = style_.ops[parent.slot], &own = style_.ops[c.slot];
        if (own.level < p.operandLevel) return true;
        const bool parentUnary = parent.slot == NotSlot || parent.slot == GroupSlot;
        const bool childBinary = c.slot != NotSlot && c.slot != GroupSlot;
        if (style_.notCompared && c.slot == NotSlot && (parent.slot == XorSlot || parent.slot == EquivalentSlot))
            return true;
        if (parentUnary || !childBinary) return false;
        if (own.level == p.operandLevel) {
            if (c.slot != parent.slot && style_.mixing != Mixing::Free) return true;
            return p.assoc != (left ? Assoc::Left : Assoc::Right);
        }
        return style_.mixing == Mixing::Any && c.slot != parent.slot;
    }

    const Style &style_;
    std::vector<TargetNode> nodes_;
    std::vector<std::string> texts_;
    std::map<std::string, char> renamed_;
};

std::string Joined(const std::string &variables, Notation to, std::string_view before, std::string_view after,
                   std::string_view between)
{
    std::string text;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (i > 0) text += between;
        text += before;
        text += NameOf(variables[i], to);
        text += after;
    }
    return text;
}

// The unit that Verilog, VHDL and SMT-LIB need around the expression.
std::string Wrapped(const std::string &expression, const std::string &variables, Notation to)
{
    switch (to) {
    case Notation::Verilog:
        return "module f(" + Joined(variables, to, "input ", "", ", ") + ", output y);\n  assign y = " + expression
               + ";\nendmodule";
    case Notation::Vhdl:
        return "library ieee;\nuse ieee.std_logic_1164.all;\n\nentity f is\n  port ("
               + Joined(variables, to, "", "", ", ")
               + " : in std_logic; y : out std_logic);\nend entity f;\n\narchitecture rtl of f is\nbegin\n  y <= "
               + expression + ";\nend architecture rtl;";
    case Notation::Smtlib:
        return Joined(variables, to, "(declare-const ", " Bool)", "\n") + "\n(define-fun f () Bool " + expression + ")";
    default: return expression;
    }
}

} // namespace

Written WriteNotation(const LogicTree &tree, Notation to)
{
    const TargetTree target(tree, StyleOf(to), to);
    return {Wrapped(target.Text(), tree.Variables(), to), target.Renamed()};
}
