// The rules that a record names (its RU): how a finished game is counted, which
// repetition of a position a new move may not make, and what White gets for the
// handicap stones. Every reader of rule names goes through the one table here.
#pragma once

#include <cstdint>
#include <string_view>

namespace quib::board {

enum class Counting : uint8_t {
    Territory,  // territory plus prisoners
    Area,       // stones on the board plus territory
};

enum class Superko : uint8_t {
    None,         // only the ko just taken may not be retaken at once
    Positional,   // no earlier position of the line may come back
    Situational,  // nor the same position with the same player to move
};

enum class Compensation : uint8_t {
    None,
    PerStone,       // a point to White for each handicap stone
    AfterTheFirst,  // a point to White for each handicap stone but the first
};

struct Rules {
    Counting counting = Counting::Territory;
    Superko superko = Superko::None;
    Compensation compensation = Compensation::None;
    bool operator==(const Rules&) const = default;
};

// The rules of the name, read without case and blanks ("New Zealand" is "nz" too);
// a name the table does not hold, or none, gives territory counting and the basic
// ko, as a game without rules is counted.
Rules rulesNamed(std::string_view name);

// The handicap of an HA value: a whole number, blanks around it allowed; 0 for one
// that does not read, and for 0 and 1, which mean no handicap.
int readHandicap(std::string_view value);

// The points that White gets for a handicap of so many stones under the rules.
int handicapCompensation(const Rules& rules, int handicap);

}  // namespace quib::board
