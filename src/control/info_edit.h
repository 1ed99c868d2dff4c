// The game information edited: the check of a value typed for a field, with the word
// that refuses it, and the value written into the root of the record (an empty one
// takes the field's property away). The command loop asks for the value and makes
// each edit one change of its history.
#pragma once

#include <optional>
#include <string>

#include "../board/board.h"
#include "../console/info_fields.h"
#include "../tree/node.h"

namespace quib::control {

// Why the field does not take the value (blanks around it dropped), or none when it
// does. Komi is a decimal number; Handicap a whole number from 2 to 9; Result B+ or W+
// with a number, R, T or F (or Resign, Time, Forfeit), or 0, Draw, Void or ?; Date a
// date of FF[4] (2026-12-31, 2026-12 or 2026), or a list of them with the shortened
// forms that go on from the one before (2026-12-30,31); Board size a whole number
// from 2 to the largest board the screen shows whole (19 at 80 x 25), as long as every stone and
// mark of the tree lies on that board; Format a whole number from 1 to 4. An empty value is taken
// by every field but the board size, and the other fields take any text.
std::optional<std::string> infoRefusal(const tree::Node* root, console::InfoField field,
                                       const std::string& value,
                                       int largestBoard = board::kMaxSize);

// Makes the value the field's in the root: the kept property with the field's
// identifier, as read (the short one, in any record); the game name of an FF[4] record
// as its GN, of any other as the name the root shows; the board size of the game. An
// empty value removes the property. A Format of 4 makes the game an FF[4] one.
void setInfoField(tree::Node* root, console::InfoField field, const std::string& value,
                  board::GameState& game);

// The value without the blanks around it.
std::string trimmedValue(const std::string& value);

}  // namespace quib::control
