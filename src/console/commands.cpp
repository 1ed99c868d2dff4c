// Keys and commands: the default tables, the key-to-command mapping and the display
// options.
#include "commands.h"

#include <cstring>

#include "keycodes.h"
#include "keys.h"

namespace quib::console {

namespace {

// The position of a character is the code of the command it gives: 'q' at 0 quits, '>' at 1 moves
// forward, 'X' at 42 redraws. Inserting or reordering one shifts the binding of those after it.
constexpr char kDefaultKeys[] =
    "q><.,eb}{][gkijuwzxv!lm#^cdns&prf12346789"
    "0X";
// In the order of the Glyph enum. A missing entry at the end would compile and become NUL, as no
// assertion counts these.
constexpr uint8_t kDefaultGlyphs[kGlyphCount] = {0xFE, 'O',  '=',  '.',  0xF8, 0xFA, '.',
                                                 0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9};
// sizeof counts the closing NUL, hence the minus 1. With fewer keys than commands, the
// constructor's memcpy could read past the string.
static_assert(sizeof kDefaultKeys - 1 == kCommandCount);

}  // namespace

KeyTables::KeyTables() {
    std::memcpy(keyTable.data(), kDefaultKeys, kCommandCount);
    std::memcpy(glyphTable.data(), kDefaultGlyphs, kGlyphCount);
}

// Indexed by command code, so the order must match kDefaultKeys; a forgotten text would shift the
// later ones and leave a null pointer at the end.
const char* const commandDescriptions[kCommandCount + 2] = {
    "Quit quib",
    "Move forward",
    "Move backward",
    "Next node",
    "Previous node",
    "End of the current variation",
    "Beginning of file",
    "Next comment",
    "Previous comment",
    "Next variation branch",
    "Last variation branch",
    "Jump to a specific node number",
    "Scroll the comment window down",
    "Scroll the comment window up",
    "Scroll the tree window down",
    "Scroll the tree window up",
    "Write Smart-Go file",
    "Set black stone",
    "Set white stone",
    "Make variation",
    "Cut tree into buffer",
    "Add letter",
    "Add mark",
    "Load new file",
    "Paste buffer in",
    "Edit comment",
    "Delete current node",
    "Name the current node",
    "Score the game",
    "Change video",
    "Pass",
    "Reverse through files",
    "Forward through files",
    "Cursor down left",
    "Cursor down",
    "Cursor down right",
    "Cursor left",
    "Cursor right",
    "Cursor up left",
    "Cursor up",
    "Cursor up right",
    "Make a move",
    "Redraw screen",
    "",
    "visit variations",
};

CommandCode commandForKey(const KeyTables& tables, int key) {
    // Tested before the table, so that quitting stays possible when an option has replaced every
    // key.
    if (key == keycode::kEsc || key == keycode::kCtrlC) return CMD_QUIT;
    // Searching downwards makes the highest index win. After "ASCCOM:q>" entries 2 to 42 are NUL,
    // so key 0 gives command 42.
    for (int i = kCommandCount - 1; i >= 0; --i)
        if (tables.keyTable[size_t(i)] == key) return CommandCode(i);
    return CMD_UNBOUND;
}

CommandCode commandForScanCode(int scan) {
    switch (scan) {
        case SCAN_UP: return CMD_LAST_BRANCH;
        case SCAN_PAGE_UP: return CMD_PREV_COMMENT;
        case SCAN_LEFT: return CMD_BACKWARD;
        case SCAN_RIGHT: return CMD_FORWARD;
        case SCAN_DOWN: return CMD_NEXT_BRANCH;
        case SCAN_PAGE_DOWN: return CMD_NEXT_COMMENT;
        case SCAN_HOME: return CMD_BEGINNING;
        case SCAN_END: return CMD_END_OF_VARIATION;
        default: return CMD_UNBOUND;
    }
}

void readDisplayOption(const char*& pos, KeyTables& tables, bool& inverseVideo, bool& mouse) {
    // Copies up to n characters over a table; when the value ends first the rest of
    // the table becomes NUL. pos is not moved past the copied text.
    auto copyField = [](const char* from, uint8_t* to, int n) {
        // Only a NUL or the full count ends the copy; a separator or a further option in the value
        // is copied like other text.
        int i = 0;
        for (; i < n && from[i] != '\0'; ++i) to[i] = uint8_t(from[i]);
        for (; i < n; ++i) to[i] = 0;
    };
    auto starts = [&pos](const char* keyword) {
        return std::strncmp(pos, keyword, std::strlen(keyword)) == 0;
    };
    if (starts("ASCII:")) {
        pos += 6;
        // One field spans both tables: characters 0 to 42 are keys, 43 to 55 glyphs. A value of 45
        // characters sets all the keys and two glyphs, and the other eleven glyphs become NUL.
        uint8_t field[kCommandCount + kGlyphCount];
        copyField(pos, field, kCommandCount + kGlyphCount);
        std::memcpy(tables.keyTable.data(), field, kCommandCount);
        std::memcpy(tables.glyphTable.data(), field + kCommandCount, kGlyphCount);
    } else if (starts("ASCCOM:")) {
        pos += 7;
        copyField(pos, tables.keyTable.data(), kCommandCount);
    } else if (starts("ASCCHAR:")) {
        pos += 8;
        copyField(pos, tables.glyphTable.data(), kGlyphCount);
    } else if (starts("ASCINV")) {
        pos += 6;
        inverseVideo = true;
    } else if (starts("NOMOUSE")) {
        pos += 7;
        mouse = false;
    }
}

std::optional<tree::HintLevel> readHintOption(const char*& pos) {
    if (std::strncmp(pos, "HINTS:", 6) != 0) return std::nullopt;
    pos += 6;
    // A missing digit still counts as the option being read, so parseOption does not try the
    // display options on it.
    if (*pos < '0' || *pos > '9') return tree::HintLevel::Off;
    return *pos == '0'   ? tree::HintLevel::Off
           : *pos == '1' ? tree::HintLevel::Moves
                         : tree::HintLevel::Numbers;
}

}  // namespace quib::console
