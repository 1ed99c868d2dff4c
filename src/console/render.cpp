// Board and status rendering: the frame, coordinates, points, node line, variation
// list, command list, move line and status line.
#include <algorithm>

#include "../tree/annotate.h"
#include "../tree/replay.h"
#include "../tree/traverse.h"
#include "console_display.h"
#include "cp437.h"
#include "text.h"

namespace quib::console {

using namespace layout;

namespace {

constexpr uint8_t kHighlightAttribute = 0x60;
// Markup shows the stone under it by its attribute: over a black stone the cell is
// reversed, as solid as the stone's own glyph; over a white stone it is bright; over
// an empty point it is as any point. A dimmed point is dark grey.
constexpr uint8_t kOnBlackAttribute = 0x70, kOnBlackInverseAttribute = 0x07;
constexpr uint8_t kOnWhiteAttribute = 0x0F, kOnWhiteInverseAttribute = 0x7F;
constexpr uint8_t kDimAttribute = 0x08, kDimInverseAttribute = 0x78;
// The last move, when the board hints mark it: underlined and bright, as a monochrome
// display shows this attribute.
constexpr uint8_t kLastMoveAttribute = 0x09, kLastMoveInverseAttribute = 0x79;

MarkupGlyph glyphOf(tree::MarkupKind kind) {
    switch (kind) {
        case tree::MarkupKind::Circle: return kCircleGlyph;
        case tree::MarkupKind::Square: return kSquareGlyph;
        case tree::MarkupKind::Cross: return kCrossGlyph;
        default: return kTriangleGlyph;
    }
}

bool starLine(int i) { return i == 3 || i == 9 || i == 15; }

int decimalDigits(int32_t n) {
    int digits = 0;
    do {
        ++digits;
        n /= 10;
    } while (n != 0);
    return digits;
}

}  // namespace

void ConsoleDisplay::clearScreen() { screen_.clearWindow(); }

void ConsoleDisplay::clearToNormal() {
    screen_.setAttribute(normalAttribute());
    screen_.clearWindow();
}

// The cursor stays on the part of the board shown.
void ConsoleDisplay::placeCursor(int x, int y) {
    const int last = shownSize(context_.game.boardSize) - 1;
    screen_.moveCursor(pointColumn(std::min(x, last)), pointRow(std::min(y, last)));
}

int ConsoleDisplay::shownSize(int size) const {
    return layoutFor(screen_.width(), screen_.height(), size).board;
}

bool ConsoleDisplay::shows(int x, int y) const {
    const int shown = layoutOf(screen_).board;
    return x < shown && y < shown;
}

// An FF[4] record's star points follow its board's size; other records keep the
// 19 x 19 pattern from the top left on every board.
uint8_t ConsoleDisplay::emptyGlyph(int x, int y) const {
    const board::GameState& game = context_.game;
    const bool star =
        game.modern ? board::isStarPoint(x, y, board::namedSize(game)) : starLine(x) && starLine(y);
    return tables_.glyphTable[star ? G_STAR : G_EMPTY];
}

void ConsoleDisplay::drawPoint(const board::Board& board, int x, int y) {
    if (!shows(x, y)) return;
    uint8_t glyph;
    switch (board::boardGet(board, x, y)) {
        case board::BLACK: glyph = tables_.glyphTable[G_BLACK]; break;
        case board::WHITE: glyph = tables_.glyphTable[G_WHITE]; break;
        case board::NEUTRAL: glyph = tables_.glyphTable[G_NEUTRAL]; break;
        case board::BLACK_AREA: glyph = tables_.glyphTable[G_BLACK_AREA]; break;
        case board::WHITE_AREA: glyph = tables_.glyphTable[G_WHITE_AREA]; break;
        default: glyph = emptyGlyph(x, y); break;
    }
    screen_.moveCursor(pointColumn(x), pointRow(y));
    screen_.writeChar(glyph);
}

void ConsoleDisplay::highlightPoint(const board::Board& board, int x, int y) {
    screen_.setAttribute(kHighlightAttribute);
    drawPoint(board, x, y);
    screen_.setAttribute(normalAttribute());
}

void ConsoleDisplay::drawLabel(int x, int y, char c) {
    if (!shows(x, y)) return;
    screen_.moveCursor(pointColumn(x), pointRow(y));
    screen_.writeChar(uint8_t(c));
}

void ConsoleDisplay::drawMarkup(const board::Board& board, int x, int y, tree::MarkupKind kind,
                                std::string_view label) {
    if (!shows(x, y)) return;
    switch (kind) {
        case tree::MarkupKind::Dimmed:
            screen_.setAttribute(inverseVideo_ ? kDimInverseAttribute : kDimAttribute);
            drawPoint(board, x, y);
            screen_.setAttribute(normalAttribute());
            return;
        case tree::MarkupKind::BlackTerritory:
        case tree::MarkupKind::WhiteTerritory: {
            // As the count shows the territory, over what the point holds.
            board::Board territory;
            board::boardSet(
                territory, x, y,
                kind == tree::MarkupKind::BlackTerritory ? board::BLACK_AREA : board::WHITE_AREA);
            drawPoint(territory, x, y);
            return;
        }
        case tree::MarkupKind::LastMove:
            screen_.setAttribute(inverseVideo_ ? kLastMoveInverseAttribute : kLastMoveAttribute);
            if (label.empty()) {
                drawPoint(board, x, y);
            } else {
                writeLabel(x, y, label);
            }
            screen_.setAttribute(normalAttribute());
            return;
        default: break;
    }
    switch (board::boardGet(board, x, y)) {
        case board::BLACK:
            screen_.setAttribute(inverseVideo_ ? kOnBlackInverseAttribute : kOnBlackAttribute);
            break;
        case board::WHITE:
            screen_.setAttribute(inverseVideo_ ? kOnWhiteInverseAttribute : kOnWhiteAttribute);
            break;
        default: break;
    }
    if (kind == tree::MarkupKind::Label) {
        writeLabel(x, y, label);
    } else {
        screen_.moveCursor(pointColumn(x), pointRow(y));
        const MarkupGlyph glyph = glyphOf(kind);
        screen_.writeShownChar(ShownChar{kCp437[glyph.byte], glyph.byte, 1});
    }
    screen_.setAttribute(normalAttribute());
}

int ConsoleDisplay::labelColumn(int x) const {
    return x == layoutOf(screen_).board - 1 ? pointColumn(x) - 1 : pointColumn(x);
}

// One character in the point's cell; two in the point's cell and the blank to its
// right, or on the last column in the blank to its left and the point's cell. A board
// of one column has no blank for a second.
void ConsoleDisplay::writeLabel(int x, int y, std::string_view label) {
    ShownChar shown[2];
    int n = labelChars(label, shown);
    if (n == 0) shown[n++] = ShownChar{0, '?', 1};
    if (layoutOf(screen_).board < 2) n = 1;
    screen_.moveCursor(n == 2 ? labelColumn(x) : pointColumn(x), pointRow(y));
    for (int i = 0; i < n; ++i) screen_.writeShownChar(shown[i]);
}

void ConsoleDisplay::eraseMarkup(const board::Board& board, const tree::MarkupPoint& markup) {
    if (!shows(markup.x, markup.y)) return;
    drawPoint(board, markup.x, markup.y);
    ShownChar shown[2];
    if (markup.label.empty() || labelChars(markup.label, shown) < 2 || layoutOf(screen_).board < 2)
        return;
    // The blank that the second cell took.
    const int column = labelColumn(markup.x);
    screen_.moveCursor(column == pointColumn(markup.x) ? column + 1 : column, pointRow(markup.y));
    screen_.writeChar(' ');
}

// A point has one cell a character: a wide character does not fit it, except that a
// full-width letter, digit or sign shows as its ASCII form.
int ConsoleDisplay::labelChars(std::string_view label, ShownChar (&shown)[2]) const {
    TextReader reader(label, shownCharset(label, textCharset()));
    int n = 0;
    for (TextChar c; n < 2 && reader.next(c);) {
        const char32_t code = c.code();
        if (code == ' ') {
            if (n == 0) continue;
            break;  // a blank after the first character ends what is shown
        }
        if (c.shown.width == 1) {
            shown[n++] = c.shown;
        } else if (code >= 0xFF01 && code <= 0xFF5E) {
            shown[n++] = ShownChar{0, uint8_t(code - 0xFEE0), 1};
        } else {
            break;
        }
    }
    if (n == 0 && label.find_first_not_of(' ') != std::string_view::npos) shown[n++] = {0, '?', 1};
    return n;
}

void ConsoleDisplay::drawBoard(board::Board& board) {
    screen_.setBoardSize(context_.game.boardSize);
    const Layout l = layoutOf(screen_);
    const int n = l.board, named = board::namedSize(context_.game);
    const auto& g = tables_.glyphTable;
    // The whole screen is drawn again, on the terminal too, so Redraw also mends a
    // screen that other output has spoilt.
    if (terminal_ != nullptr) terminal_->invalidate();
    clearToNormal();
    // A board larger than the part shown has points that no cell shows.
    board::boardClear(board, context_.game.boardSize);
    for (int i = n - 1; i >= 0; --i) {
        // Row i: its numbers and the frame's sides, the second number followed by the
        // separator of the right side.
        screen_.moveCursor(kNumberColumn, pointRow(i));
        screen_.writeFormatted("%2d", named - i);
        screen_.writeChar(g[G_VERTICAL]);
        screen_.moveCursor(frameRight(n), pointRow(i));
        screen_.writeChar(g[G_VERTICAL]);
        screen_.writeFormatted("%2d", named - i);
        screen_.writeChar(g[G_VERTICAL]);
        // Column i: its letters and the frame above and below it.
        screen_.moveCursor(pointColumn(i), kLetterRow);
        screen_.writeText(columnName(i));
        screen_.moveCursor(pointColumn(i) - 1, kFrameTop);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.moveCursor(pointColumn(i) - 1, frameBottom(n));
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.moveCursor(pointColumn(i), letterRowBelow(n));
        screen_.writeText(columnName(i));
        for (int j = n - 1; j >= 0; --j) {
            board::boardSet(board, i, j, board::EMPTY);
            drawPoint(board, i, j);
        }
    }
    screen_.moveCursor(kFrameLeft, kFrameTop);
    screen_.writeChar(g[G_TOP_LEFT]);
    screen_.moveCursor(frameRight(n), kFrameTop);
    screen_.writeChar(g[G_TOP_RIGHT]);
    screen_.moveCursor(kFrameLeft, frameBottom(n));
    screen_.writeChar(g[G_BOTTOM_LEFT]);
    screen_.moveCursor(frameRight(n), frameBottom(n));
    screen_.writeChar(g[G_BOTTOM_RIGHT]);

    laidOut_ = {l.width, l.height};
    screen_.moveCursor(l.side(kCommandColumn), l.commandRow);
    screen_.writeText("Commands:");
    screen_.moveCursor(l.side(kCommandKeysColumn), l.commandRow);
    for (int c = 0; c < kKeysShown; ++c) {
        if (c == kKeysOnFirstRow) screen_.moveCursor(l.side(kCommandKeysColumn), l.commandRow + 1);
        screen_.writeChar(tables_.keyTable[size_t(c)]);
    }
    screen_.moveCursor(l.side(kHelpHintColumn), l.commandRow + 1);
    screen_.writeText("(? for help)");

    // A file name is in the charset of the terminal it was typed on.
    screen_.moveCursor(l.side(kFileNameColumn), kFileNameRow);
    writeShown(screen_, context_.currentFileName, terminalCharset(), kFileNameWidth);
    drawGameList();
}

void ConsoleDisplay::drawTreeView(const tree::Node* node) {
    const Area area = layoutOf(screen_).treeView;
    if (area.none()) return;
    const auto& g = tables_.glyphTable;
    TreeGlyphs glyphs{g[G_BLACK], g[G_WHITE], g[G_EMPTY], g[G_HORIZONTAL], g[G_VERTICAL]};
    // The junctions of the line-drawing set go with its lines, plain signs with others.
    const bool boxes = g[G_HORIZONTAL] == 0xC4 && g[G_VERTICAL] == 0xB3;
    glyphs.turnDown = boxes ? 0xC2 : '+';
    glyphs.branch = boxes ? 0xC3 : '+';
    glyphs.lastBranch = g[G_BOTTOM_LEFT];
    treeView_.layOut(node, area.width, area.rows, glyphs);
    console::drawTreeView(screen_, area, treeView_, normalAttribute(), inverseVideo_ ? 0x07 : 0x70);
}

void ConsoleDisplay::drawGameList() {
    console::drawGameList(screen_, layoutOf(screen_).gameList, gameList_, textCharset());
}

void ConsoleDisplay::showGames(const std::vector<ui::GameEntry>& games, int shown) {
    gameList_.show(games, shown);
    drawGameList();
}

const tree::Node* ConsoleDisplay::nodeAtCell(int column, int row) const {
    const Area area = layoutOf(screen_).treeView;
    if (!area.holds(column, row)) return nullptr;
    return treeView_.nodeAt(column - area.left, row - area.top);
}

int ConsoleDisplay::gameAtCell(int column, int row) const {
    const Area area = layoutOf(screen_).gameList;
    if (!area.holds(column, row)) return -1;
    return gameList_.gameAt(row - area.top, area.rows);
}

void ConsoleDisplay::showNodeInfo(tree::Node* node) {
    variationTop_ = 0;
    drawNodeInfo(node);
}

void ConsoleDisplay::drawNodeInfo(tree::Node* node) {
    if (node == nullptr) return;
    const record::Charset charset = textCharset();
    const Layout l = layoutOf(screen_);
    screen_.moveCursor(l.side(kNodeColumn), l.nodeRow);
    screen_.writeFormatted(" Node #%d: ", int(node->number));
    if (const tree::Property* name = tree::shownName(node))
        writeShown(screen_, name->text(), charset, kNodeNameWidth - decimalDigits(node->number));
    screen_.clearToEndOfRow();

    // The list scrolls no further than to show the last child on its last row.
    const int children = tree::countChildren(node);
    if (variationTop_ < 0) {
        variationTop_ = 0;
    } else {
        int last = std::max(children - kVariationRows, 0);
        if (variationTop_ > last) variationTop_ = int16_t(last);
    }

    tree::Node* child = tree::nthChild(node, variationTop_);
    int i = 0;
    for (; child != nullptr && i < kVariationRows; ++i, child = child->nextSibling) {
        screen_.moveCursor(l.side(kVariationColumn), l.variationTop + i);
        // A letter picks each of the first 26; the later ones, which only "." and ","
        // reach, are shown by their numbers, so that no sign of a command stands there.
        const int index = variationTop_ + i;
        const int tagCells = index < 26 ? 2 : 2 + decimalDigits(index + 1);
        if (index < 26) {
            screen_.writeFormatted("%c:", 'A' + index);
        } else {
            screen_.writeFormatted("#%d:", index + 1);
        }
        screen_.clearToEndOfRow();
        if (const tree::Property* name = tree::shownName(child))
            writeShown(screen_, name->text(), charset, kVariationNameWidth + 2 - tagCells);
    }
    for (; i < kVariationRows; ++i) {
        screen_.moveCursor(l.side(kVariationColumn), l.variationTop + i);
        screen_.clearToEndOfRow();
    }
    screen_.moveCursor(l.markerColumn(), l.variationBottom());
    screen_.writeChar(child != nullptr ? '+' : ' ');
    screen_.moveCursor(l.markerColumn(), l.variationTop);
    screen_.writeChar(variationTop_ != 0 ? '-' : ' ');
    drawTreeView(node);
}

void ConsoleDisplay::showMoveInfo(const ui::MoveInfo& info) {
    const int x = info.x, y = info.y, moveNumber = int(info.moveNumber);
    const Layout l = layoutOf(screen_);
    screen_.moveCursor(kMessageColumn, l.messageRow);
    const char* player = info.mover == board::Colour::Black ? "Black" : "White";
    if (moveNumber <= 0 || (x < 0 && x != tree::PASS_POINT && x != tree::OFF_BOARD_POINT)) {
        screen_.clearToEndOfRow();
    } else {
        if (x == tree::PASS_POINT) {
            screen_.writeFormatted("%s #%d pass  ", player, moveNumber);
        } else if (x == tree::OFF_BOARD_POINT) {
            screen_.writeFormatted("%s #%d off the board  ", player, moveNumber);
        } else {
            screen_.writeFormatted("%s #%d at '%s%d'  ", player, moveNumber, columnName(x).c_str(),
                                   board::namedSize(context_.game) - y);
        }
        // Two blanks do not cover the tail of a line whose number had more digits (a
        // jump from move 100 to move 1): the rest up to the status line is blanked.
        while (screen_.screenColumn() < l.side(kStatusColumn)) screen_.writeChar(' ');
    }
    drawStatusLine(info);
}

void ConsoleDisplay::drawStatusLine(const ui::MoveInfo& info) {
    const bool blackToMove = info.toMove == board::Colour::Black;
    const char blackLeft = blackToMove ? '>' : ' ', blackRight = blackToMove ? '<' : ' ';
    const char whiteLeft = blackToMove ? ' ' : '>', whiteRight = blackToMove ? ' ' : '<';
    const Layout l = layoutOf(screen_);
    screen_.moveCursor(l.side(kStatusColumn), l.messageRow);
    screen_.writeChar(uint8_t(blackLeft));
    screen_.writeChar(' ');
    screen_.writeChar(tables_.glyphTable[G_BLACK]);
    screen_.writeFormatted(": %d %c    %c ", int(info.captures.black), blackRight, whiteLeft);
    screen_.writeChar(tables_.glyphTable[G_WHITE]);
    screen_.writeFormatted(": %d %c", int(info.captures.white), whiteRight);
    screen_.clearToEndOfRow();
}

}  // namespace quib::console
