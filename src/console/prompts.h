// The message line (row 24, from column 2): messages, line prompts and yes/no
// questions, over a screen and a key source.
#pragma once

#include <optional>
#include <string>

#include "../record/charset.h"
#include "../ui/display.h"
#include "keys.h"
#include "screen.h"

namespace quib::console {

// Writes the text over what the line holds, without clearing the rest of it; what
// does not fit on the row is cut. The text shows as characters of the charset (a
// message that carries a file name: the terminal's), byte by byte in code page 437.
void showMessage(Screen& screen, const std::string& text,
                 const record::Charset& charset = record::cp437Charset());
void clearMessage(Screen& screen);

// The texts of a prompt: the charset that its question shows in, and the one that its
// answer is typed in. In code page 437 the answer takes the printable ASCII keys; in
// any other the characters typed beyond ASCII too, each as that charset's bytes (a
// wide one in two cells), and one that the charset cannot hold is refused with a word
// after the answer. The most an answer holds counts its bytes (a file name) or its
// characters (a text of the record).
struct PromptTexts {
    record::Charset question;
    record::Charset answer;
    bool maximumInBytes = true;
};

// Asks on the message line and reads an answer of at most maximum characters up to
// Return. Left, Right, Home and End move the cursor in the answer, Backspace (8 and
// 127) erases the character before it and the Delete key the one under it; no other
// key beside the typed characters does anything. ESC or Ctrl-C leaves it as Return on
// an empty line does. An answer longer than the row scrolls to keep the cursor in
// view. The line is cleared at the end. Returns the number of characters typed, which
// answer then holds as bytes.
int prompt(Screen& screen, KeySource& keys, const std::string& question, std::string& answer,
           int maximum, const PromptTexts& texts = {});
// Asks as prompt does with the answer begun as the text given, for the player to
// edit; none when ESC or Ctrl-C left it.
std::optional<std::string> editAnswer(Screen& screen, KeySource& keys, const std::string& question,
                                      const std::string& given, int maximum,
                                      const PromptTexts& texts = {});
// Asks a yes/no question with the default answer shown in its suffix.
ui::YesNo askYesNo(Screen& screen, KeySource& keys, const std::string& question,
                   ui::YesNo defaultAnswer);

}  // namespace quib::console
