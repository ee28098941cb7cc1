// The ordinary way to evaluate a formula for many rows, as the benchmarks'
// main baseline: the text is parsed once into a tree of nodes, then the tree
// is walked for every row, each operand looked up in the row's value table.
// Same grammar and meaning as CompiledFormula (see formula/valuation.h).
// Parsing and walking recurse, so it is meant for formulas of ordinary depth.
#pragma once

#include "formula/exception.h"
#include "formula/valuation.h"

#include <memory>
#include <string>
#include <string_view>

class TreeEvaluator {
public:
    // Never raises: a text that fails keeps its message, as CompiledFormula does.
    explicit TreeEvaluator(std::string_view text) : text_(text)
    {
        try {
            NextChar();
            root_ = Expression();
        } catch (const Exception &e) {
            error_ = e.Message();
            root_.reset();
        }
        text_ = {};
    }

    bool Ok() const { return error_.empty(); }
    const std::string &Error() const { return error_; }

    // Requires Ok().
    bool Evaluate(const ValueTable &values) const { return Walk(*root_, values); }

private:
    enum class Kind { Operand, Not, And, Or, Xor, Implies, Equivalent };

    struct Node {
        Kind kind;
        unsigned char symbol = 0; // for Operand
        std::unique_ptr<Node> left, right;
    };
    using NodePtr = std::unique_ptr<Node>;

    static NodePtr Make(Kind kind, NodePtr left, NodePtr right = nullptr)
    {
        return NodePtr(new Node{kind, 0, std::move(left), std::move(right)});
    }

    static bool Walk(const Node &node, const ValueTable &values)
    {
        switch (node.kind) {
        case Kind::Operand: return values[node.symbol];
        case Kind::Not: return !Walk(*node.left, values);
        case Kind::And: return Walk(*node.left, values) && Walk(*node.right, values);
        case Kind::Or: return Walk(*node.left, values) || Walk(*node.right, values);
        case Kind::Xor: return Walk(*node.left, values) != Walk(*node.right, values);
        case Kind::Implies: return !Walk(*node.left, values) || Walk(*node.right, values);
        case Kind::Equivalent: return Walk(*node.left, values) == Walk(*node.right, values);
        }
        return false;
    }

    // The next character that is not a space; NUL past the end.
    void NextChar()
    {
        do {
            ++pos_;
            ch_ = pos_ <= text_.size() ? text_[pos_ - 1] : '\0';
        } while (ch_ == ' ' && pos_ <= text_.size());
    }

    // expression = disjunction [(">" | "=") expression]
    NodePtr Expression()
    {
        NodePtr left = Disjunction();
        if (ch_ != '>' && ch_ != '=') return left;
        const Kind kind = ch_ == '>' ? Kind::Implies : Kind::Equivalent;
        NextChar();
        return Make(kind, std::move(left), Expression());
    }

    // disjunction = conjunction {("|" | "+") conjunction}
    NodePtr Disjunction()
    {
        NodePtr left = Conjunction();
        while (ch_ == '|' || ch_ == '+') {
            const Kind kind = ch_ == '|' ? Kind::Or : Kind::Xor;
            NextChar();
            left = Make(kind, std::move(left), Conjunction());
        }
        return left;
    }

    // conjunction = factor {"&" factor}
    NodePtr Conjunction()
    {
        NodePtr left = Factor();
        while (ch_ == '&') {
            NextChar();
            left = Make(Kind::And, std::move(left), Factor());
        }
        return left;
    }

    // factor = "!" factor | "(" expression ")" | any one character
    NodePtr Factor()
    {
        if (ch_ == '!') {
            NextChar();
            return Make(Kind::Not, Factor());
        }
        if (ch_ == '(') {
            NextChar();
            NodePtr inner = Expression();
            if (ch_ != ')')
                throw Exception(") expected but " + std::string(1, ch_) + " found at position "
                                + std::to_string(pos_));
            NextChar();
            return inner;
        }
        NodePtr operand = Make(Kind::Operand, nullptr);
        operand->symbol = static_cast<unsigned char>(ch_);
        NextChar();
        return operand;
    }

    std::string_view text_; // while parsing
    std::size_t pos_ = 0;   // 1-based position of ch_
    char ch_ = '\0';
    NodePtr root_;
    std::string error_;
};
