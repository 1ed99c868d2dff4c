// The help pages and the screen capture: what the console does by itself for '?' and
// Ctrl-F, without a command reaching the command loop.
#pragma once

#include "commands.h"
#include "keys.h"
#include "screen.h"

namespace quib::console {

// Shows the keys page, with the keys of the tables, and after any key but Return the
// comment editor's page, and after any key but Return there the page of the search,
// the move numbers and the editing keys of the prompts; the screen is then as it was.
void showHelp(Screen& screen, KeySource& keys, const KeyTables& tables);
// Asks for a file name and appends the screen to that file as 25 lines of text, in
// UTF-8 or, when utf8 is false, in plain look-alikes of the drawing characters.
void captureScreen(Screen& screen, KeySource& keys, bool utf8);

}  // namespace quib::console
