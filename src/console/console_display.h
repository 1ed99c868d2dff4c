// The display on the text console: the display port's operations drawn on the
// screen model and read from a key source. The same object runs on the terminal
// (the sink mirrors the model) and in tests (the model alone, with scripted keys).
// The parts that need no display state live beside it: the key tables and the
// commands of keys (commands.h), the comment window's value (comment.h), the message
// line (prompts.h), the comment editor (editor.h), the help pages and the capture
// (help.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../board/board.h"
#include "../record/charset.h"
#include "../tree/node.h"
#include "../ui/display.h"
#include "commands.h"
#include "comment.h"
#include "game_list.h"
#include "info_fields.h"
#include "keys.h"
#include "layout.h"
#include "prompts.h"
#include "screen.h"
#include "terminal.h"
#include "tree_view.h"

namespace quib::console {

// Column names on screen: the letters without I, one for each of the first 25
// columns; from the 26th on two of them, "AA" to "AZ" and "BA" on, the second in the
// blank cell after the point.
inline constexpr char columnLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
inline constexpr int kColumnLetters = 25;
inline std::string columnName(int x) {
    if (x < kColumnLetters) return std::string(1, columnLetters[x]);
    const int later = x - kColumnLetters;
    return {columnLetters[later / kColumnLetters], columnLetters[later % kColumnLetters]};
}

// What the console reads of the program's state to draw it, and never writes: the
// board size, the cursor, the file name, and the charset of the record shown, that of
// its comments and names (code page 437 when none is given).
struct DisplayContext {
    const board::GameState& game;
    const board::PlayState& play;
    // The file name row as it is shown.
    const std::string& currentFileName;
    const record::Charset* charset = nullptr;
};

class ConsoleDisplay : public ui::Display {
public:
    ConsoleDisplay(Screen& screen, KeySource& keys, DisplayContext context);

    // Display operations.
    void open() override;
    void close() override;
    void refresh() override;
    void drawPoint(const board::Board& board, int x, int y) override;
    void showText(std::string& text) override;
    void showUnchanged(const std::string& text) override;
    void clearText() override;
    void drawBoard(board::Board& board) override;
    void clearScreen() override;
    ui::CommandCode getCommand(tree::Node* current) override;
    ui::Click clicked() const override { return clicked_; }
    void showNodeInfo(tree::Node* node) override;
    void showMoveInfo(const ui::MoveInfo& info) override;
    void parseOption(const char*& pos) override;
    void showMessage(const std::string& text) override;
    void clearMessage() override;
    int prompt(const std::string& question, std::string& answer, int maximum,
               ui::Answer kind = ui::Answer::Ascii) override;
    void placeCursor(int x, int y) override;
    // The whole board where the screen has the room for it, else its 19 x 19 corner.
    int shownSize(int size) const override;
    void highlightPoint(const board::Board& board, int x, int y) override;
    void drawLabel(int x, int y, char c) override;
    ui::CommandCode getScoreCommand() override;
    bool keyWaiting() override { return keys_.keyWaiting(); }
    void setIdle(std::function<bool()> work) override { idle_ = std::move(work); }
    void editComment(std::optional<std::string>& text) override;
    ui::YesNo askYesNo(const std::string& question, ui::YesNo defaultAnswer) override;
    void drawMarkup(const board::Board& board, int x, int y, tree::MarkupKind kind,
                    std::string_view label) override;
    void eraseMarkup(const board::Board& board, const tree::MarkupPoint& markup) override;
    tree::HintLevel hintLevel() const override { return hintLevel_; }
    std::optional<std::string> editAnswer(const std::string& question, const std::string& given,
                                          int maximum, ui::Answer kind) override;
    // The game information view (info_view.cpp).
    ui::CommandCode showGameInfo(tree::Node* current, int marked) override;
    void showGames(const std::vector<ui::GameEntry>& games, int shown) override;

    // The terminal that mirrors the screen, or none (as in tests): refresh paints it,
    // drawBoard has it paint every cell anew, close gives it back, and a screen
    // capture is written in UTF-8 unless it says otherwise.
    void attachTerminal(Terminal* terminal) { terminal_ = terminal; }

    // The state the console keeps between operations, for reading.
    const KeyTables& tables() const { return tables_; }
    bool inverseVideo() const { return inverseVideo_; }
    const CommentWindow& comment() const { return comment_; }
    // False when the options turned the mouse off ("NOMOUSE").
    bool mouseWanted() const { return mouse_; }
    // The first child shown in the variation list.
    int variationTop() const { return variationTop_; }
    // The tree view and the game list as last drawn; each is drawn where the screen's
    // layout has room for it.
    const TreeView& treeView() const { return treeView_; }
    const GameList& gameList() const { return gameList_; }
    // The node of the tree view, and the game of the game list, that a screen cell
    // shows (1-based, as the screen counts): none, and -1, outside them.
    const tree::Node* nodeAtCell(int column, int row) const;
    int gameAtCell(int column, int row) const;
    // True when the terminal shows characters (a UTF-8 one, or none, as in tests).
    bool utf8Terminal() const { return terminal_ == nullptr || terminal_->utf8(); }
    // The charset that the record's texts are shown in: the record's own on a UTF-8
    // terminal, code page 437 on any other, where texts show byte by byte as ever.
    record::Charset textCharset() const;
    // The charset of what the terminal shows and sends: UTF-8 or code page 437. File
    // names and the messages that carry them are in it.
    record::Charset terminalCharset() const {
        return utf8Terminal() ? record::utf8Charset() : record::cp437Charset();
    }

private:
    void drawNodeInfo(tree::Node* node);
    // The editable fields of the record, one a row, the marked one in reverse video,
    // scrolled so that it shows.
    void drawMarkedFields(const tree::Node* root, const std::vector<InfoField>& fields, int marked);
    PromptTexts promptTexts(ui::Answer kind) const;
    // The command of a mouse event: the wheel steps, a click on a point or a view
    // gives CMD_CLICK, one on a variation goes there, one in the comment window's
    // upper or lower half scrolls it.
    CommandCode mouseCommand(const MouseEvent& event, tree::Node* current);
    // What a view beside the board shows at the cell: the tree view and the list of
    // games answer here with their node or game.
    ui::Click viewAt(int column, int row, tree::Node* current) const;
    void drawTreeView(const tree::Node* node);
    void drawGameList();
    void drawStatusLine(const ui::MoveInfo& info);
    void clearToNormal();
    // True when the point lies on the part of the board shown.
    bool shows(int x, int y) const;
    uint8_t emptyGlyph(int x, int y) const;
    // What a label shows: its first two characters from the first that is not a
    // blank, of one cell each (a wide one ends it); the count is 0 to 2.
    int labelChars(std::string_view label, ShownChar (&shown)[2]) const;
    // The column of the first cell of a label of two cells at column x: the point's
    // own, or on the last column the blank to its left. The other is the blank beside.
    int labelColumn(int x) const;
    // A label of two characters on the board's point, its cells in the attribute set.
    void writeLabel(int x, int y, std::string_view label);
    uint8_t normalAttribute() const { return inverseVideo_ ? 0x70 : 0x07; }

    Screen& screen_;
    KeySource& keys_;
    std::function<bool()> idle_;  // given to the keys while a command is awaited
    DisplayContext context_;
    Terminal* terminal_ = nullptr;

    KeyTables tables_;
    bool inverseVideo_ = false;
    tree::HintLevel hintLevel_ = tree::HintLevel::Off;
    bool mouse_ = true;
    ui::Click clicked_;
    int16_t variationTop_ = 0;
    CommentWindow comment_;
    // The first field shown while one is marked.
    int infoTop_ = 0;
    TreeView treeView_;
    GameList gameList_;
    // The size of screen that the last whole drawing laid out.
    std::pair<int, int> laidOut_{kColumns, kRows};
};

}  // namespace quib::console
