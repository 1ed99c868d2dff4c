// The key codes that the program acts on, by name: control keys as a terminal in raw
// mode sends them, and the editing keys. Every part of the console reads a key
// against these names, never against a bare number.
#pragma once

#include <array>

namespace quib::console::keycode {

constexpr int kCtrlB = 2;
constexpr int kCtrlC = 3;
constexpr int kCtrlD = 4;
constexpr int kCtrlF = 6;
constexpr int kBackspace = 8;
constexpr int kLineFeed = 10;
constexpr int kCtrlL = 12;
constexpr int kEnter = 13;
constexpr int kCtrlN = 14;
constexpr int kCtrlP = 16;
constexpr int kCtrlX = 24;
constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;
constexpr int kEsc = 27;
constexpr int kDelete = 127;

// Not a key: the terminal changed its size, and the screen model with it. Outside the
// range of bytes and scan codes, so that no key table and no prompt takes it for one.
constexpr int kResize = 0x7FFE0000;

// True for the two codes of the Return key.
constexpr bool isReturn(int key) { return key == kEnter || key == kLineFeed; }
// True for the two codes that erase the character before the cursor.
constexpr bool isErase(int key) { return key == kBackspace || key == kDelete; }
// Typed characters: the printable ASCII range.
constexpr bool isPrintable(int key) { return key >= 32 && key <= 126; }

// The keys of the comment editor, as its help page and the manual name them.
struct NamedKey {
    int code;
    const char* name;
    const char* action;
};
inline constexpr std::array<NamedKey, 10> editorKeys{{
    {kCtrlP, "^P", "previous line (also the Up arrow)"},
    {kCtrlN, "^N", "next line (also the Down arrow)"},
    {kCtrlB, "^B", "back one character (also the Left arrow)"},
    {kCtrlF, "^F", "forward one character (also the Right arrow)"},
    {kCtrlD, "^D", "done: leave and keep the comment"},
    {kEsc, "ESC", "leave and keep the comment, as ^D"},
    {kCtrlX, "^X", "leave and discard the changes"},
    {kEnter, "Enter", "end the line"},
    {kBackspace, "Backspace", "erase the character before the cursor"},
    {kDelete, "Delete", "erase the character before the cursor, as Backspace"},
}};

// Shows the game information. The key stands outside the command table: where the
// table binds it to a command (through QUIB), it gives that command instead.
constexpr int kGameInfo = 'a';
// The text search and its repetition, beside the table as the game information is.
constexpr int kFind = '/';
constexpr int kFindAgain = '\\';
// Saving the record shown to its own file, and the board hints, beside the table too.
constexpr int kSaveShown = 'o';
constexpr int kHints = '*';

// The engine's keys, beside the command table as the game information's is: its move
// for the side to move shown (in the scoring dialogue, its dead stones taken), and
// its move played.
constexpr int kHint = 'h';
constexpr int kReply = 't';
// The engine's review of the line shown: started or stopped, the next biggest change,
// and the figures written into the comments.
constexpr int kReview = '%';
constexpr int kReviewNext = '=';
constexpr int kReviewWrite = '$';

// The keys that give commands beside the command table, as the manual lists them:
// the fixed keys of the command reader, the extended keys and the keys added to them.
inline constexpr std::array<const char*, 28> keysBesideTheTable{{
    "Space",      "?",        "Ctrl-F",     "Ctrl-L",  "ESC",       "Ctrl-C", "Right arrow",
    "Left arrow", "Up arrow", "Down arrow", "Page Up", "Page Down", "Home",   "End",
    "a",          "Ctrl-Z",   "Ctrl-Y",     "A",       "Z",         "/",      "\\",
    "h",          "t",        "o",          "*",       "%",         "=",      "$",
}};

}  // namespace quib::console::keycode
