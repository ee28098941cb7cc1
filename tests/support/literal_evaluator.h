// A plain, recursive evaluator that reads the text afresh on every call, as
// simple as the grammar itself. Tests, fuzz targets and benchmarks compare the
// compiled evaluator and the bit-sliced engine against it.
#pragma once

#include "formula/exception.h"
#include "formula/utf8.h"
#include "formula/valuation.h"

#include <span>
#include <string>
#include <string_view>

class LiteralEvaluator {
public:
    static bool Evaluate(std::string_view text, std::span<const TSymbolValue> valuation)
    {
        LiteralEvaluator e(text, valuation);
        e.NextChar();
        return e.Expression();
    }

private:
    LiteralEvaluator(std::string_view text, std::span<const TSymbolValue> valuation)
        : text_(text), valuation_(valuation) {}

    void NextChar()
    {
        do {
            ++pos_;
            ch_ = pos_ <= static_cast<long long>(text_.size()) ? text_[pos_ - 1] : '\0';
        } while (ch_ == ' ' && pos_ <= static_cast<long long>(text_.size()));
    }

    bool LookupValue(char c) const
    {
        for (const TSymbolValue &v : valuation_)
            if (v.Symbol == c) return v.Value;
        return true;
    }

    void Expect(char c)
    {
        if (ch_ == c) {
            NextChar();
            return;
        }
        // A character outside ASCII is named whole where its bytes are UTF-8.
        const auto at = static_cast<std::size_t>(pos_ - 1);
        const std::size_t length = at < text_.size() ? Utf8Length(text_, at) : 0;
        const std::string found = length ? std::string(text_.substr(at, length)) : std::string(1, ch_);
        throw Exception(std::string(1, c) + " expected but " + found + " found at position " + std::to_string(pos_));
    }

    // expression = disjunction [(">" | "=") expression]
    bool Expression()
    {
        bool left = Disjunction();
        while (ch_ == '>' || ch_ == '=') {
            const char op = ch_;
            NextChar();
            const bool right = Expression();
            left = op == '>' ? (!left || right) : (left == right);
        }
        return left;
    }

    // disjunction = conjunction {("|" | "+") conjunction}
    bool Disjunction()
    {
        bool left = Conjunction();
        while (ch_ == '|' || ch_ == '+') {
            const char op = ch_;
            NextChar();
            const bool right = Conjunction();
            left = op == '|' ? (left || right) : (left != right);
        }
        return left;
    }

    // conjunction = factor {"&" factor}
    bool Conjunction()
    {
        bool left = Factor();
        while (ch_ == '&') {
            NextChar();
            const bool right = Factor();
            left = left && right;
        }
        return left;
    }

    // factor = "!" factor | "(" expression ")" | any one character
    bool Factor()
    {
        if (ch_ == '!') {
            NextChar();
            return !Factor();
        }
        if (ch_ == '(') {
            NextChar();
            const bool value = Expression();
            Expect(')');
            return value;
        }
        const bool value = LookupValue(ch_);
        NextChar();
        return value;
    }

    std::string_view text_;
    std::span<const TSymbolValue> valuation_;
    long long pos_ = 0;
    char ch_ = '\0';
};
