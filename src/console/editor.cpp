// The comment editor: a 12 x 33 grid in the text window to the right of the board.
#include "console_display.h"

namespace quib::console {

// TODO(editor)
void ConsoleDisplay::editComment(std::optional<std::string>&) {}

}  // namespace quib::console
