// The table of rule names, and what a handicap gives White under each rule.
#include <gtest/gtest.h>

#include "board/rules.h"

namespace quib::board {
namespace {

// The whole name has to match once case and blanks are set aside: "Chinese rules" and "chinese-"
// are not taken for Chinese. A name that is not known gives the default Rules, the same value the
// Japanese and Korean names give.
TEST(RuleNames, ReadWithoutCaseAndBlanks) {
    const Rules chinese{Counting::Area, Superko::Positional, Compensation::PerStone};
    const Rules aga{Counting::Area, Superko::Situational, Compensation::AfterTheFirst};
    const Rules newZealand{Counting::Area, Superko::Situational, Compensation::None};
    const Rules territory{};
    struct Case {
        const char* name;
        Rules rules;
    } cases[] = {
        {"Chinese", chinese},
        {"CN", chinese},
        {" china ", chinese},
        {"AGA", aga},
        {"american", aga},
        {"NZ", newZealand},
        {"New Zealand", newZealand},
        {"NEW\tZEALAND", newZealand},
        {"Japanese", territory},
        {"JP", territory},
        {"japan", territory},
        {"Korean", territory},
        {"KR", territory},
        {"Korea", territory},
        {"", territory},
        {"Ing", territory},
        {"Chinese rules", territory},
        {"chinese-", territory},
    };
    for (const Case& c : cases) EXPECT_EQ(rulesNamed(c.name), c.rules) << c.name;
}

// Zero stands for no handicap as well as for text that is refused. A single stone also reads as 0,
// and so do a decimal, a negative number and one as large as 9999.
TEST(Handicap, ReadAndCompensated) {
    struct Read {
        const char* value;
        int stones;
    } reads[] = {{"2", 2},   {" 9 ", 9}, {"0", 0}, {"1", 0},    {"", 0},
                 {"3.0", 0}, {"-4", 0},  {"x", 0}, {"9999", 0}, {"25", 25}};
    for (const Read& r : reads) EXPECT_EQ(readHandicap(r.value), r.stones) << r.value;

    // For four stones, PerStone gives 4 points, AfterTheFirst 3 and None 0. The handicap is passed
    // as a number without going through readHandicap, so AfterTheFirst must itself cope with 1,
    // giving 0.
    struct Given {
        const char* rules;
        int handicap, points;
    } given[] = {{"Chinese", 4, 4},  {"AGA", 4, 3},     {"AGA", 2, 1}, {"NZ", 4, 0},
                 {"Japanese", 4, 0}, {"Chinese", 0, 0}, {"AGA", 1, 0}, {"", 9, 0}};
    for (const Given& g : given)
        EXPECT_EQ(handicapCompensation(rulesNamed(g.rules), g.handicap), g.points)
            << g.rules << " " << g.handicap;
}

}  // namespace
}  // namespace quib::board
