// The terminal type, looked up in terminfo before the screen is taken over. Kept
// apart from the terminal sink because term.h defines a macro for every capability
// name (lines, columns, ...).
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "terminal.h"

namespace quib::console {

std::optional<std::string> terminalTypeUnusable() {
    const char* type = std::getenv("TERM");
    std::string name = type != nullptr ? type : "";
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return "quib does not know the terminal type '" + name +
               "'; set TERM to the type of this terminal.";
    // Without cursor addressing (TERM=dumb) every cell would land on one row.
    const char* move = tigetstr("cup");
    const bool canMove = move != nullptr && move != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    if (!canMove)
        return "quib needs a terminal that can move the cursor; the type '" + name + "' cannot.";
    return std::nullopt;
}

}  // namespace quib::console
