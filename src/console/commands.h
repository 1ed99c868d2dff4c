// Keys and commands: the key and glyph tables, the command each key stands for, and the
// display options of the QUIB variable that replace the tables.
// All of it is pure: no screen and no key source.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "../ui/display.h"

namespace quib::console {

// The console speaks the display port's command codes.
using namespace ui;

// Indices into the glyph table.
enum Glyph {
    G_BLACK = 0,
    G_WHITE,
    G_NEUTRAL,
    G_BLACK_AREA,
    G_WHITE_AREA,
    G_EMPTY,
    G_STAR,
    G_VERTICAL,
    G_HORIZONTAL,
    G_TOP_LEFT,
    G_TOP_RIGHT,
    G_BOTTOM_LEFT,
    G_BOTTOM_RIGHT,
};

// The command keys and the drawing characters, in one block so that the option
// "ASCII:" can fill both as one field of 56 characters.
struct KeyTables {
    std::array<uint8_t, kCommandCount> keyTable;
    std::array<uint8_t, kGlyphCount> glyphTable;
    KeyTables();
};

// What each command does, as the help page says it; then the empty text of "nothing
// to do" and the text of the variation keys.
extern const char* const commandDescriptions[kCommandCount + 2];

// The command of a plain key: ESC and Ctrl-C quit; otherwise the command bound to the
// key in the key table, the highest index when several are, or CMD_UNBOUND.
CommandCode commandForKey(const KeyTables& tables, int key);
// The command of an extended key's scan code (the arrows, the page keys, Home and
// End), or CMD_UNBOUND.
CommandCode commandForScanCode(int scan);

// Reads one display option at pos in the QUIB value ("ASCII:", "ASCCOM:", "ASCCHAR:",
// "ASCINV", "NOMOUSE") into the tables, the video mode and the wish for the mouse;
// pos moves past the keyword only, so that the scan of the value goes on inside a
// copied field. Other text changes nothing.
void readDisplayOption(const char*& pos, KeyTables& tables, bool& inverseVideo, bool& mouse);
// Reads the option of the board hints, "HINTS:" and a digit (0 off, 1 the last move
// and the variations, 2 the move numbers too; a larger digit is 2), moving pos past
// its keyword; none for any other text, pos unmoved.
std::optional<tree::HintLevel> readHintOption(const char*& pos);

}  // namespace quib::console
