// Help screens and the screen capture.
#include "help.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "../ui/display.h"
#include "../ui/version.h"
#include "cp437.h"
#include "keycodes.h"
#include "layout.h"
#include "prompts.h"

namespace quib::console {

namespace {

// The keys page: the title on rows 2 to 4, then a line per key from row 5 down:
// commands 0 to 16 and two lines more in the left column, commands 17 to 32 and
// three lines more in the right one; the hint on the message row.
constexpr int kFirstKeyRow = 5;
constexpr int kLeftColumn = 9;
constexpr int kRightColumn = 47;
constexpr int kHintColumn = 22;
// The editor page's lines, from this place down.
constexpr int kEditorPageColumn = 11;
constexpr int kEditorPageRow = 4;

const char* const editorHelpLines[] = {
    "                Comment Editor Help",
    "",
    " Cursor control as in emacs:",
    "    ^P: Previous line         ^N: Next line",
    "    ^B: Back one character    ^F: Forward one character",
    "",
    " Press ^D or ESC to exit and save your comment",
    " Press ^X to exit and discard any changes you have made",
    "",
    "  (Comments longer than the comment window scroll",
    "   in the editor as the cursor moves through them)",
    "",
    "               Hit any key to return",
};

// The page of the keys added for everyday use: the text search, the move numbers of
// the jump prompt, the editing keys of the prompts, the keys of the game information
// and the engine's keys.
void showEveryDayPage(Screen& screen, const KeyTables& tables) {
    screen.clearWindow();
    int line = kEditorPageRow;
    auto put = [&](const std::string& text) {
        screen.moveCursor(kEditorPageColumn, line++);
        screen.writeText(text);
    };
    put("                   More Keys");
    put("");
    put(std::string(" ") + char(keycode::kFind) + ": Find a text in the comments and node names");
    put(std::string(" ") + char(keycode::kFindAgain) + ": Find the same text again");
    put(std::string(" ") + char(tables.keyTable[CMD_GOTO_NODE]) +
        " then m and a number: Jump to that move of the line");
    put(std::string(" ") + char(keycode::kSaveShown) + ": Save to the file shown, at once");
    put(std::string(" ") + char(keycode::kHints) +
        ": Hints: last move, variations; again: move numbers; again: off");
    put(" In every question on the bottom line:");
    put("    Left, Right: Move the cursor   Home, End: To the start, the end");
    put("    Backspace: Erase before it     Delete: Erase under it");
    put(std::string(" In the game information (") + char(keycode::kGameInfo) +
        "): Up, Down: Mark a field");
    put("    Enter: Edit the marked field   Any other key: Leave");
    put(" A larger terminal shows more: a longer, wider comment window, the");
    put(" game tree from 29 rows and the games of a file from 145 columns.");
    put(" Boards of n x n over 19 need 2n+42 x n+6 cells (52 x 52: 146 x 58).");
    auto key = [](int k) { return std::string(1, char(k)); };
    put(" The engine (QUIB_ENGINE, else GNU Go):");
    put("    " + key(keycode::kHint) + ": Its move (in scoring: its dead stones)   " +
        key(keycode::kReply) + ": Its move played");
    put("    " + key(keycode::kReview) + ": Review the line (again: stop)   " +
        key(keycode::kReviewNext) + ": Next biggest change");
    put("    " + key(keycode::kReviewWrite) + ": The review's figures into the comments");
    put("               Hit any key to return");
}

template <std::size_t N>
void showPage(Screen& screen, const char* const (&lines)[N]) {
    screen.clearWindow();
    int line = kEditorPageRow;
    for (const char* text : lines) {
        screen.moveCursor(kEditorPageColumn, line++);
        screen.writeText(text);
    }
}

// The plain stand-in of a byte in a capture outside UTF-8 locales: the frame as the
// line-drawing set shows it, other bytes as on the terminal.
char captureLookalike(unsigned char byte) {
    switch (byte) {
        case 0xB3: return '|';
        case 0xC4: return '-';
        case 0xDA:
        case 0xBF:
        case 0xC0:
        case 0xD9:
        case 0xC2:
        case 0xC3: return '+';
        default: return asciiLookalike(byte);
    }
}

// One captured row: its characters up to the last non-blank one (at least column 1),
// as text of the characters shown.
std::string capturedRow(const Screen& screen, int row, bool utf8) {
    int last = screen.width();
    while (last > 1 && screen.cell(last, row).blank()) --last;
    if (utf8) return screen.shownText(row, 1, last);
    std::string bytes;
    for (int column = 1; column <= last; ++column) {
        const Cell& c = screen.cell(column, row);
        bytes += c.character != 0 ? characterLookalike(c.character) : captureLookalike(c.byte);
    }
    return bytes;
}

// The capture file, opened for appending, or none. Only a regular file is taken, new
// or old: a FIFO would hold the program until someone reads it, and a device or a
// terminal is no place for a screen image. O_NONBLOCK keeps the open itself from
// waiting on a FIFO that has no reader.
std::FILE* openCaptureFile(const std::string& name) {
    int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                    0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) ::close(fd);
    return file;
}

}  // namespace

void showHelp(Screen& screen, KeySource& keys, const KeyTables& tables) {
    CellGrid saved;
    screen.saveScreen(saved);
    const auto& key = tables.keyTable;
    screen.clearWindow();
    screen.moveCursor(34, 2);
    screen.writeFormatted("QUIB Version %s", kVersion);
    screen.moveCursor(13, 3);
    screen.writeText("A viewer and editor of Go game records in the Smart-Go format");
    // The second credit line names the keys that stand beside the command table.
    screen.moveCursor(12, 4);
    screen.writeText("a: game info  Home/End: start/end of line  Ctrl-Z/Ctrl-Y: undo/redo");
    int row = kFirstKeyRow;
    screen.moveCursor(kLeftColumn, row++);
    screen.writeFormatted("%c or ESC: Quit quib", key[CMD_QUIT]);
    for (int i = CMD_FORWARD; i <= CMD_WRITE; ++i) {
        screen.moveCursor(kLeftColumn, row++);
        screen.writeFormatted("%c: %s", key[size_t(i)], commandDescriptions[i]);
    }
    screen.moveCursor(kLeftColumn, row++);
    screen.writeText("Ctrl-F: Save image of screen");
    screen.moveCursor(kLeftColumn, row++);
    screen.writeFormatted("Uppercase letters %s", commandDescriptions[CMD_VARIATION]);
    row = kFirstKeyRow;
    for (int i = CMD_SET_BLACK; i <= CMD_NEXT_FILE; ++i) {
        screen.moveCursor(kRightColumn, row++);
        screen.writeFormatted("%c: %s", key[size_t(i)], commandDescriptions[i]);
    }
    screen.moveCursor(kRightColumn, row++);
    screen.writeFormatted("Space or %c: %s", key[CMD_MOVE], commandDescriptions[CMD_MOVE]);
    screen.moveCursor(kRightColumn, row++);
    screen.writeText("Ctrl-L: Refresh display");
    screen.moveCursor(kRightColumn, row++);
    for (int i = CMD_DOWN_LEFT; i <= CMD_UP_RIGHT; ++i) screen.writeChar(key[size_t(i)]);
    screen.writeText(": Cursor movement");
    screen.moveCursor(kHintColumn, layout::kMessageRow);
    screen.writeText("Hit return to return, any key to continue");
    // Each page but the last leaves on Return and goes on at any other key.
    if (!keycode::isReturn(keys.readKey())) {
        showPage(screen, editorHelpLines);
        if (!keycode::isReturn(keys.readKey())) {
            showEveryDayPage(screen, tables);
            keys.readKey();
        }
    }
    screen.restoreScreen(saved);
}

// Appends the screen as it was when Ctrl-F was pressed. A file that cannot be opened
// or written is reported, so that a capture is never lost without a word.
void captureScreen(Screen& screen, KeySource& keys, bool utf8) {
    Screen image = screen;
    std::string name;
    bool written = false;
    const record::Charset terminal = utf8 ? record::utf8Charset() : record::cp437Charset();
    if (prompt(screen, keys, "Save screen as? ", name, ui::kFileNameMaximum,
               {terminal, terminal, true}) > 0) {
        if (std::FILE* f = openCaptureFile(name)) {
            for (int row = 1; row <= image.height(); ++row) {
                std::string line = capturedRow(image, row, utf8) + "\n";
                std::fwrite(line.data(), 1, line.size(), f);
            }
            written = std::ferror(f) == 0;
            written = (std::fclose(f) == 0) && written;
        }
    }
    if (!written) {
        std::string answer;
        prompt(screen, keys, "Error opening file.  Hit return.", answer, 1);
    }
}

}  // namespace quib::console
