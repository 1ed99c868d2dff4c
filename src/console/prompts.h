// The message line (row 24, from column 2): messages, line prompts and yes/no
// questions, over a screen and a key source.
#pragma once

#include <string>

#include "keys.h"
#include "screen.h"

namespace quib::console {

// Writes the text over what the line holds, without clearing the rest of it; what
// does not fit on the row is cut.
void showMessage(Screen& screen, const std::string& text);
void clearMessage(Screen& screen);
// Asks on the message line and reads an answer of at most maximum printable
// characters up to Return, Backspace and Delete erasing; ESC or Ctrl-C leaves it as
// Return on an empty line does. An answer longer than the row shows its end. The
// line is cleared at the end. Returns the number of characters typed, which answer
// then holds.
int prompt(Screen& screen, KeySource& keys, const std::string& question, std::string& answer,
           int maximum);
// Asks a yes/no question with the default 0 (no) or 1 (yes) shown in its suffix;
// returns 1 for yes.
int askYesNo(Screen& screen, KeySource& keys, const std::string& question, int defaultAnswer);

}  // namespace quib::console
