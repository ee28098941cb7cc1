// Random formula texts for differential tests: well-formed formulas, soups of
// formula tokens, and texts with characters from outside the alphabet. The
// seed comes from ZORVANE_SEED when set, so a failing run can be repeated.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

inline std::uint64_t TestSeed()
{
    if (const char *s = std::getenv("ZORVANE_SEED")) return std::strtoull(s, nullptr, 10);
    return std::random_device{}();
}

class RandomFormula {
public:
    explicit RandomFormula(std::uint64_t seed) : rng_(seed) {}

    // A formula the syntax checker would mostly accept, over `vars` variables.
    std::string WellFormed(int vars, int depth)
    {
        if (depth <= 0 || Pick(4) == 0) return std::string(1, Variable(vars));
        switch (Pick(4)) {
        case 0: return std::string("!").append(WellFormed(vars, depth - 1));
        case 1: return std::string("(").append(WellFormed(vars, depth - 1)).append(")");
        default: {
            static const char ops[] = "&|+>=";
            std::string s = WellFormed(vars, depth - 1);
            s += Pick(8) == 0 ? " " : "";
            s += ops[Pick(5)];
            s += Pick(8) == 0 ? " " : "";
            return s + WellFormed(vars, depth - 1);
        }
        }
    }

    // Formula characters in any order.
    std::string TokenSoup(int length, int vars)
    {
        static const char tokens[] = "!&|+>=()  ";
        std::string s;
        for (int i = 0; i < length; ++i)
            s += Pick(2) ? Variable(vars) : tokens[Pick(sizeof tokens - 1)];
        return s;
    }

    // Any bytes at all, mostly formula characters.
    std::string AnyBytes(int length, int vars)
    {
        std::string s = TokenSoup(length, vars);
        for (char &c : s)
            if (Pick(6) == 0) c = static_cast<char>(Pick(256));
        return s;
    }

    // One of the three kinds, chosen at random.
    std::string Any(int vars)
    {
        switch (Pick(3)) {
        case 0: return WellFormed(vars, 1 + Pick(6));
        case 1: return TokenSoup(Pick(24), vars);
        default: return AnyBytes(Pick(24), vars);
        }
    }

    char Variable(int vars)
    {
        static const char names[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        return names[Pick(static_cast<unsigned>(vars))];
    }

    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }

private:
    std::mt19937_64 rng_;
};
