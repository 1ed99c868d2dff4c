// Board and status rendering: the frame, coordinates, points, node line, variation
// list, command list, move line and status line.
#include "console_display.h"

namespace quib::console {

void ConsoleDisplay::open() { screen_.setTextMode(); }

void ConsoleDisplay::close() {
    screen_.restoreAttribute();
    if (terminal != nullptr) terminal->restore();
}

// The terminal also paints before each key read; refresh brings it up to date now.
void ConsoleDisplay::refresh() {
    if (terminal != nullptr) terminal->paint();
}

void ConsoleDisplay::clearScreen() { screen_.clearWindow(); }

void ConsoleDisplay::clearToNormal() {
    screen_.setAttribute(normalAttribute());
    screen_.clearWindow();
}

void ConsoleDisplay::placeCursor(int x, int y) { screen_.moveCursor(2 * x + 5, y + 3); }

// TODO(render): frame, coordinates, command list and file name.
void ConsoleDisplay::drawBoard(board::Board& board) {
    clearToNormal();
    board::boardClear(board, context_.game.boardSize);
}

void ConsoleDisplay::drawPoint(const board::Board&, int, int) {}
void ConsoleDisplay::highlightPoint(const board::Board&, int, int) {}
void ConsoleDisplay::drawLabel(int, int, char) {}
void ConsoleDisplay::showNodeInfo(tree::Node* node) {
    variationTop = 0;
    drawNodeInfo(node);
}
void ConsoleDisplay::drawNodeInfo(tree::Node*) {}
void ConsoleDisplay::showMoveInfo(int, int, int, int) {}
void ConsoleDisplay::drawStatusLine() {}
void ConsoleDisplay::putLimited(const std::string&, int) {}
uint8_t ConsoleDisplay::emptyGlyph(int, int) const { return tables.glyphTable[5]; }

}  // namespace quib::console
