#include "normal_forms.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// ---- Canonical forms ------------------------------------------------------

// Calls EACH(row) for every row whose value is WANTED, in table order.
template <typename Each> void EachRow(const TableEngine &table, bool wanted, Each each)
{
    constexpr std::uint64_t Block = std::uint64_t{1} << 16;
    std::vector<std::uint64_t> bits(Block / 64);
    for (std::uint64_t first = 0; first < table.RowCount(); first += Block) {
        const std::uint64_t count = std::min(Block, table.RowCount() - first);
        table.Compute(first, count, bits.data());
        for (std::uint64_t k = 0; k < count; ++k)
            if (((bits[k / 64] >> (k % 64)) & 1) == wanted) each(first + k);
    }
}

// The literals of every variable, joined by OP: each one as it stands in the
// row (a product that is true there), or negated (a sum that is false there).
void AppendTerm(std::string &text, const TableEngine &table, std::uint64_t row, char op, bool asInRow)
{
    const int n = table.VariableCount();
    for (int i = 0; i < n; ++i) {
        const bool value = ((row >> (n - 1 - i)) & 1) == 0;
        if (i) text += op;
        if (value != asInRow) text += '!';
        text += table.VariableList()[static_cast<std::size_t>(i)];
    }
}

// ---- Negation normal form -------------------------------------------------

// A step of the program as a tree node: its operands' node numbers.
struct Node {
    OpCode code;
    int variable = -1; // for a load: the variable, or -1 for constant true
    int left = -1, right = -1;
};

enum Value : signed char { False = 0, True = 1, Open = -1 }; // Open: not constant

Value Flip(Value v) { return v == Open ? Open : v == True ? False : True; }
Value Of(Value v, bool positive) { return positive ? v : Flip(v); }

struct Tree {
    std::vector<Node> nodes;
    std::vector<Value> value; // per node, for the node as it stands
    int root = -1;
};

Value Combine(OpCode code, Value a, Value b)
{
    switch (code) {
    case OpCode::And: return a == False || b == False ? False : a == True && b == True ? True : Open;
    case OpCode::Or: return a == True || b == True ? True : a == False && b == False ? False : Open;
    case OpCode::Implies: return a == False || b == True ? True : a == True && b == False ? False : Open;
    case OpCode::Xor: return a == Open || b == Open ? Open : Value(a != b);
    default: return a == Open || b == Open ? Open : Value(a == b);
    }
}

Tree BuildTree(const TableEngine &table)
{
    Tree tree;
    const std::vector<Op> &program = table.Formula().Program();
    std::vector<int> stack;
    for (std::size_t i = 0; i < program.size(); ++i) {
        Node node{program[i].code};
        Value value = Open;
        if (node.code == OpCode::Load) {
            node.variable = table.LoadVariables()[i];
            if (node.variable < 0) value = True;
        } else if (node.code == OpCode::Not) {
            node.left = stack.back();
            stack.pop_back();
            value = Flip(tree.value[static_cast<std::size_t>(node.left)]);
        } else {
            node.right = stack.back();
            stack.pop_back();
            node.left = stack.back();
            stack.pop_back();
            value = Combine(node.code, tree.value[static_cast<std::size_t>(node.left)],
                            tree.value[static_cast<std::size_t>(node.right)]);
        }
        tree.nodes.push_back(node);
        tree.value.push_back(value);
        stack.push_back(static_cast<int>(tree.nodes.size()) - 1);
    }
    tree.root = stack.back();
    return tree;
}

// What a node stands for under a polarity, once constants are folded: a
// literal, the same as another (node, polarity), an "and" or "or" of two
// such, or an "or" of two "and"s (an expanded exclusive or or equivalence).
struct Part {
    int node;
    bool positive;
};
struct Shape {
    enum Kind { Literal, Same, And, Or, OrOfAnds } kind;
    Part parts[4]{};
};

Shape ShapeOf(const Tree &tree, Part at)
{
    const Node &node = tree.nodes[static_cast<std::size_t>(at.node)];
    const auto value = [&](Part p) { return Of(tree.value[static_cast<std::size_t>(p.node)], p.positive); };
    const bool p = at.positive;
    if (node.code == OpCode::Load) return {Shape::Literal, {at}};
    if (node.code == OpCode::Not) return {Shape::Same, {{node.left, !p}}};
    const Part a{node.left, true}, b{node.right, true};
    const Part na{node.left, false}, nb{node.right, false};
    // A two-part "and" or "or" drops an operand that is its identity.
    const auto twoParts = [&](Shape::Kind kind, Part x, Part y) -> Shape {
        const Value identity = kind == Shape::And ? True : False;
        if (value(x) == identity) return {Shape::Same, {y}};
        if (value(y) == identity) return {Shape::Same, {x}};
        return {kind, {x, y}};
    };
    switch (node.code) {
    case OpCode::And: return p ? twoParts(Shape::And, a, b) : twoParts(Shape::Or, na, nb);
    case OpCode::Or: return p ? twoParts(Shape::Or, a, b) : twoParts(Shape::And, na, nb);
    case OpCode::Implies: return p ? twoParts(Shape::Or, na, b) : twoParts(Shape::And, a, nb);
    default: break;
    }
    // Exclusive or (equivalence is its negation): with a constant operand, the
    // other one or its negation; else (a&!b)|(!a&b) or (a&b)|(!a&!b).
    const bool odd = (node.code == OpCode::Xor) == p;
    if (value(a) != Open) return {Shape::Same, {{node.right, (value(a) == True) != odd}}};
    if (value(b) != Open) return {Shape::Same, {{node.left, (value(b) == True) != odd}}};
    if (odd) return {Shape::OrOfAnds, {a, nb, na, b}};
    return {Shape::OrOfAnds, {a, b, na, nb}};
}

// Lengths and whether the top is an "or", per node and polarity, bottom-up.
struct Measure {
    std::vector<std::uint64_t> length[2];
    std::vector<bool> isOr[2];
};

std::uint64_t Add(std::uint64_t a, std::uint64_t b)
{
    return a > ~std::uint64_t{0} - b ? ~std::uint64_t{0} : a + b;
}

Measure MeasureTree(const Tree &tree)
{
    Measure m;
    for (int p = 0; p < 2; ++p) {
        m.length[p].resize(tree.nodes.size());
        m.isOr[p].resize(tree.nodes.size());
    }
    const auto length = [&](Part x, bool inAnd) {
        const std::uint64_t l = m.length[x.positive][static_cast<std::size_t>(x.node)];
        return inAnd && m.isOr[x.positive][static_cast<std::size_t>(x.node)] ? Add(l, 2) : l;
    };
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        for (int p = 0; p < 2; ++p) {
            if (tree.value[i] != Open) continue;
            const Shape s = ShapeOf(tree, {static_cast<int>(i), p == 1});
            std::uint64_t l = 0;
            bool isOr = false;
            switch (s.kind) {
            case Shape::Literal: l = p ? 1 : 2; break;
            case Shape::Same:
                l = length(s.parts[0], false);
                isOr = m.isOr[s.parts[0].positive][static_cast<std::size_t>(s.parts[0].node)];
                break;
            case Shape::And: l = Add(Add(length(s.parts[0], true), length(s.parts[1], true)), 1); break;
            case Shape::Or: l = Add(Add(length(s.parts[0], false), length(s.parts[1], false)), 1), isOr = true; break;
            case Shape::OrOfAnds:
                for (const Part &part : s.parts) l = Add(l, length(part, true));
                l = Add(l, 3), isOr = true;
                break;
            }
            m.length[p][i] = l;
            m.isOr[p][i] = isOr;
        }
    }
    return m;
}

// Writes the tree without recursion: a stack of parts still to write, and
// of texts between them.
std::string WriteTree(const Tree &tree, const Measure &m, std::string_view variables, std::uint64_t length)
{
    struct Item {
        Part part;
        bool inAnd;
        std::string_view text; // a text to write, when part.node < 0
    };
    std::string out;
    out.reserve(length);
    std::vector<Item> todo{{{tree.root, true}, false, {}}};
    const auto visit = [](Part part, bool inAnd) { return Item{part, inAnd, {}}; };
    const auto text = [](std::string_view t) { return Item{{-1, true}, false, t}; };
    while (!todo.empty()) {
        const Item item = todo.back();
        todo.pop_back();
        if (item.part.node < 0) {
            out += item.text;
            continue;
        }
        const Shape s = ShapeOf(tree, item.part);
        const bool bracket = item.inAnd && m.isOr[item.part.positive][static_cast<std::size_t>(item.part.node)];
        if (s.kind == Shape::Literal) {
            if (!item.part.positive) out += '!';
            out += variables[static_cast<std::size_t>(tree.nodes[static_cast<std::size_t>(item.part.node)].variable)];
            continue;
        }
        if (s.kind == Shape::Same) {
            todo.push_back(visit(s.parts[0], item.inAnd));
            continue;
        }
        // Pushed in reverse: the last to write goes first.
        if (bracket) todo.push_back(text(")"));
        if (s.kind == Shape::OrOfAnds) {
            todo.push_back(visit(s.parts[3], true)), todo.push_back(text("&")), todo.push_back(visit(s.parts[2], true));
            todo.push_back(text("|"));
            todo.push_back(visit(s.parts[1], true)), todo.push_back(text("&")), todo.push_back(visit(s.parts[0], true));
        } else {
            const bool inAnd = s.kind == Shape::And;
            todo.push_back(visit(s.parts[1], inAnd));
            todo.push_back(text(inAnd ? "&" : "|"));
            todo.push_back(visit(s.parts[0], inAnd));
        }
        if (bracket) todo.push_back(text("("));
    }
    return out;
}

} // namespace

std::string ConstantText(const TableEngine &table, bool value)
{
    const char v = table.VariableList().at(0);
    return std::string(1, v) + (value ? "|!" : "&!") + v;
}

std::string CanonicalDnf(const TableEngine &table)
{
    std::string text;
    EachRow(table, true, [&](std::uint64_t row) {
        if (!text.empty()) text += '|';
        AppendTerm(text, table, row, '&', true);
    });
    return text.empty() ? ConstantText(table, false) : text;
}

std::string CanonicalCnf(const TableEngine &table)
{
    std::string text;
    const bool several = [&] {
        int falseRows = 0;
        EachRow(table, false, [&](std::uint64_t) { ++falseRows; });
        return falseRows > 1;
    }();
    EachRow(table, false, [&](std::uint64_t row) {
        if (!text.empty()) text += '&';
        if (several && table.VariableCount() > 1) text += '(';
        AppendTerm(text, table, row, '|', false);
        if (several && table.VariableCount() > 1) text += ')';
    });
    return text.empty() ? ConstantText(table, true) : text;
}

std::optional<std::string> NegationNormalForm(const TableEngine &table, std::uint64_t *length)
{
    const Tree tree = BuildTree(table);
    const Value value = tree.value[static_cast<std::size_t>(tree.root)];
    if (value != Open) return ConstantText(table, value == True);
    const Measure m = MeasureTree(tree);
    const std::uint64_t size = m.length[1][static_cast<std::size_t>(tree.root)];
    if (length) *length = size;
    if (size > MaxNormalFormLength) return std::nullopt;
    return WriteTree(tree, m, table.VariableList(), size);
}
