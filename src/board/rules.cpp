/*
 * Turns the rule name and the handicap text of a record into values for counting. A name is folded
 * to a key and looked up in one constant table, where several names share a rule set; the handicap
 * is read apart from it, and handicapCompensation joins the two into points for White. No state is
 * kept and no error reported: text that does not read yields a default.
 */
#include "rules.h"

#include <array>
#include <string>

namespace quib::board {

namespace {

struct RuleName {
    std::string_view name;  // lower case, without blanks
    Rules rules;
};

constexpr Rules kChinese{Counting::Area, Superko::Positional, Compensation::PerStone};
constexpr Rules kAga{Counting::Area, Superko::Situational, Compensation::AfterTheFirst};
constexpr Rules kNewZealand{Counting::Area, Superko::Situational, Compensation::None};
constexpr Rules kJapanese{Counting::Territory, Superko::None, Compensation::None};

// Entries are compared with a folded key, so one written with a capital or a blank would never
// match.
constexpr std::array<RuleName, 13> kRuleNames{{
    {"chinese", kChinese},
    {"cn", kChinese},
    {"china", kChinese},
    {"aga", kAga},
    {"american", kAga},
    {"nz", kNewZealand},
    {"newzealand", kNewZealand},
    {"japanese", kJapanese},
    {"jp", kJapanese},
    {"japan", kJapanese},
    {"korean", kJapanese},
    {"kr", kJapanese},
    {"korea", kJapanese},
}};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

Rules rulesNamed(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (blank(c)) continue;
        key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    for (const RuleName& entry : kRuleNames)
        if (entry.name == key) return entry.rules;
    return Rules{};
}

int readHandicap(std::string_view value) {
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    constexpr std::size_t kMaxDigits = 3;  // more stones than any board holds
    // Tested before any arithmetic, so stones cannot pass 999; leading zeros count as digits, and
    // "0004" gives 0.
    if (value.empty() || value.size() > kMaxDigits) return 0;
    int stones = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        stones = stones * 10 + (c - '0');
    }
    return stones < 2 ? 0 : stones;
}

int handicapCompensation(const Rules& rules, int handicap) {
    if (handicap < 2) return 0;
    switch (rules.compensation) {
        case Compensation::None: return 0;
        case Compensation::PerStone: return handicap;
        // Four stones give 3 here, but 4 under PerStone.
        case Compensation::AfterTheFirst: return handicap - 1;
    }
    return 0;
}

}  // namespace quib::board
