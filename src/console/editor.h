// The comment editor: a text edited in the comment window with the keys of
// keycode::editorKeys, its own keys shown on the message line meanwhile.
#pragma once

#include <optional>
#include <string>

#include "../record/charset.h"
#include "keys.h"
#include "screen.h"

namespace quib::console {

// Runs the editor on text (none for no comment) until ^D, ESC or ^X; text then holds
// the result, which is none only when it was none and the editor was left with ^X.
// The text is shown and typed as characters of the charset: in code page 437 one
// byte a cell, with the printable ASCII keys; in any other the characters typed
// beyond ASCII too, each stored as the charset's bytes, and refused with a word on
// the message line when the charset cannot hold it; in a stateful one (ISO 2022) one
// byte a cell, as in code page 437. The screen's window is the whole
// screen again afterwards.
void editComment(Screen& screen, KeySource& keys, std::optional<std::string>& text,
                 const record::Charset& charset = record::cp437Charset());

}  // namespace quib::console
