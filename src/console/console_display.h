// The display on the text console: the 21 display operations drawn on the screen
// model and read from a key source. The same object runs on the terminal (the sink
// mirrors the model) and in tests (the model alone, with scripted keys).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../board/board.h"
#include "../tree/node.h"
#include "../ui/display.h"
#include "keys.h"
#include "screen.h"
#include "terminal.h"

namespace quib::console {

// The console speaks the display port's command codes.
using namespace ui;

// The command keys and the drawing characters, in one block so that the option
// "ASCII:" can fill both as one field of 56 characters.
struct KeyTables {
    std::array<uint8_t, kCommandCount> keyTable;
    std::array<uint8_t, kGlyphCount> glyphTable;
    KeyTables();
};

extern const char* const commandDescriptions[kCommandCount + 2];
extern const char* const yesNoSuffix[2];
// Column names on screen: the letters without I.
extern const char columnLetters[];

// Moves the board cursor for one of the eight cursor commands, each step wrapping
// around the edge of a size x size board; other commands change nothing.
void stepCursor(board::PlayState& play, CommandCode command, int size);

// What the console reads of the program's state to draw it.
struct DisplayContext {
    board::GameState& game;
    board::PlayState& play;
    const std::string& currentFileName;
};

class ConsoleDisplay : public ui::Display {
public:
    ConsoleDisplay(Screen& screen, KeySource& keys, DisplayContext context);

    // Display operations, in slot order.
    void open() override;
    void close() override;
    void refresh() override;
    void drawPoint(const board::Board& board, int x, int y) override;
    void showText(std::string& text) override;
    void clearText() override;
    void drawBoard(board::Board& board) override;
    void clearScreen() override;
    CommandCode getCommand(tree::Node* current) override;
    void showNodeInfo(tree::Node* node) override;
    void showMoveInfo(int x, int y, int moveNumber, int mover) override;
    void parseOption(const char*& pos) override;
    void showMessage(const std::string& text) override;
    void clearMessage() override;
    int prompt(const std::string& question, std::string& answer, int maximum) override;
    void placeCursor(int x, int y) override;
    void highlightPoint(const board::Board& board, int x, int y) override;
    void drawLabel(int x, int y, char c) override;
    CommandCode getScoreCommand() override;
    void editComment(std::optional<std::string>& text) override;
    int askYesNo(const std::string& question, int defaultAnswer) override;

    // Keys to commands.
    CommandCode keyToCommand(int key) const;
    // The command of an extended key (0 then a scan code, which it reads), or 0.
    CommandCode extendedKeyCommand(int key);

    // Board and status rendering.
    void drawNodeInfo(tree::Node* node);
    void drawStatusLine();
    void clearToNormal();
    void putLimited(const std::string& text, int n);
    uint8_t emptyGlyph(int x, int y) const;
    uint8_t normalAttribute() const { return inverseVideo ? 0x70 : 0x07; }

    // The comment window.
    void wrapText(std::string& text, int width);
    void drawComment(int top);
    void scrollCommentDown();
    void scrollCommentUp();
    const std::string& commentLine(int i) const;

    // Help screens and the screen capture.
    void showHelp();
    void captureScreen();

    KeyTables tables;
    bool inverseVideo = false;
    int16_t variationTop = 0;

    static constexpr int kCommentLines = 300;
    std::array<std::string, kCommentLines> commentLines;
    int16_t commentLineCount = 0;
    int16_t commentTop = 0;
    bool commentShown = false;

    Screen& screen() { return screen_; }
    // The terminal that mirrors the screen, when there is one: refresh paints it and
    // close gives it back.
    Terminal* terminal = nullptr;

private:
    void moveBoardCursor(CommandCode c);
    int editorKey();

    Screen& screen_;
    KeySource& keys_;
    DisplayContext context_;
};

}  // namespace quib::console
