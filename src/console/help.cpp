// Help screens and the screen capture, both run by getCommand without a command
// reaching the command loop.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "console_display.h"
#include "cp437.h"

namespace quib::console {

namespace {

const char* const editorHelpLines[13] = {
    "                Comment Editor Help",
    "",
    " Cursor control as in emacs:",
    "    ^P: Previous line         ^N: Next line",
    "    ^B: Back one character    ^F: Forward one character",
    "",
    " Press ^D or ESC to exit and save your comment",
    " Press ^X to exit and discard any changes you have made",
    "",
    "  (Warning:  comments longer than the comment window",
    "             will be truncated if edited)",
    "",
    "               Hit any key to return",
};

// The plain stand-in of a byte in a capture outside UTF-8 locales: the frame as the
// line-drawing set shows it, other bytes as on the terminal.
char captureLookalike(unsigned char byte) {
    switch (byte) {
        case 0xB3: return '|';
        case 0xC4: return '-';
        case 0xDA: case 0xBF: case 0xC0: case 0xD9: return '+';
        default: return asciiLookalike(byte);
    }
}

// One captured row: its characters up to the last non-blank one (at least column 1),
// as text of the characters shown.
std::string capturedRow(const Screen& screen, int row, bool utf8) {
    int last = kColumns;
    while (last > 1 && screen.cell(last, row).byte == ' ') --last;
    std::string bytes = screen.rowText(row, 1, last);
    if (utf8) return cp437ToUtf8(bytes);
    for (char& c : bytes) c = captureLookalike(static_cast<unsigned char>(c));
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

void ConsoleDisplay::showHelp() {
    CellGrid saved;
    screen_.saveScreen(saved);
    const auto& keys = tables.keyTable;
    screen_.clearWindow();
    screen_.moveCursor(34, 2);
    screen_.writeFormatted("QUIB Version %s", "2.1");
    screen_.moveCursor(13, 3);
    screen_.writeText("A viewer and editor of Go game records in the Smart-Go format");
    screen_.moveCursor(12, 4);
    screen_.writeText("for the terminal: replay, annotate, score and save your games");
    screen_.moveCursor(9, 5);
    screen_.writeFormatted("%c or ESC: Quit quib", keys[0]);
    for (int i = 1; i <= 16; ++i) {
        screen_.moveCursor(9, 5 + i);
        screen_.writeFormatted("%c: %s", keys[i], commandDescriptions[i]);
    }
    screen_.moveCursor(9, 22);
    screen_.writeText("Ctrl-F: Save image of screen");
    screen_.moveCursor(9, 23);
    screen_.writeFormatted("Uppercase letters %s", commandDescriptions[44]);
    for (int i = 17; i <= 32; ++i) {
        screen_.moveCursor(47, i - 12);
        screen_.writeFormatted("%c: %s", keys[i], commandDescriptions[i]);
    }
    screen_.moveCursor(47, 21);
    screen_.writeFormatted("Space or %c: %s", keys[41], commandDescriptions[41]);
    screen_.moveCursor(47, 22);
    screen_.writeText("Ctrl-L: Refresh display");
    screen_.moveCursor(47, 23);
    for (int i = 33; i <= 40; ++i) screen_.writeChar(keys[i]);
    screen_.writeText(": Cursor movement");
    screen_.moveCursor(22, 24);
    screen_.writeText("Hit return to return, any key to continue");
    int key = keys_.readKey();
    if (key != 13 && key != 10) {
        screen_.clearWindow();
        for (int j = 0; j < 13; ++j) {
            screen_.moveCursor(11, 4 + j);
            screen_.writeText(editorHelpLines[j]);
        }
        keys_.readKey();
    }
    screen_.restoreScreen(saved);
}

// Appends the screen as it was when Ctrl-F was pressed. A file that cannot be opened
// or written is reported, so that a capture is never lost without a word.
void ConsoleDisplay::captureScreen() {
    Screen image = screen_;
    std::string name;
    bool written = false;
    if (prompt("Save screen as? ", name, 32) > 0) {
        if (std::FILE* f = openCaptureFile(name)) {
            for (int row = 1; row <= kRows; ++row) {
                std::string line = capturedRow(image, row, terminal == nullptr || terminal->utf8()) + "\n";
                std::fwrite(line.data(), 1, line.size(), f);
            }
            written = std::ferror(f) == 0;
            written = (std::fclose(f) == 0) && written;
        }
    }
    if (!written) {
        std::string answer;
        prompt("Error opening file.  Hit return.", answer, 1);
    }
}

}  // namespace quib::console
