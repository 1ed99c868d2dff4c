// The comment editor: a text edited in the comment window with the keys of
// keycode::editorKeys, its own keys shown on the message line meanwhile.
#pragma once

#include <optional>
#include <string>

#include "keys.h"
#include "screen.h"

namespace quib::console {

// Runs the editor on text (none for no comment) until ^D, ESC or ^X; text then holds
// the result, which is none only when it was none and the editor was left with ^X.
// The screen's window is the whole screen again afterwards.
void editComment(Screen& screen, KeySource& keys, std::optional<std::string>& text);

}  // namespace quib::console
