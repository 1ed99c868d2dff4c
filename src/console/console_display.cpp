// The console display's reading of commands, its options, the comment window and the
// message line; the drawing of the board and its surroundings is in render.cpp.
#include "console_display.h"

#include "../ui/cursor.h"
#include "editor.h"
#include "help.h"
#include "keycodes.h"
#include "mouse.h"
#include "prompts.h"

namespace quib::console {

ConsoleDisplay::ConsoleDisplay(Screen& screen, KeySource& keys, DisplayContext context)
    : screen_(screen), keys_(keys), context_(context) {}

void ConsoleDisplay::open() { screen_.setTextMode(); }

void ConsoleDisplay::close() {
    screen_.restoreAttribute();
    if (terminal_ != nullptr) terminal_->restore();
}

// The terminal also paints before each key read; refresh brings it up to date now.
void ConsoleDisplay::refresh() {
    if (terminal_ != nullptr) terminal_->paint();
}

// The help page, the capture, the scrolling of the variation list and of the comment
// window and the change of video are done here; the other keys give their command.
CommandCode ConsoleDisplay::getCommand(tree::Node* current) {
    // A screen whose size changed while a question, the editor or a help page had
    // the keys is laid out anew before the next command.
    if (laidOut_ != std::pair{screen_.width(), screen_.height()}) return CMD_REDRAW;
    placeCursor(context_.play.cursorX, context_.play.cursorY);
    // Background work runs only while a command is awaited: never under a question,
    // the editor or a help page, whose rows it would write over.
    keys_.idle = idle_;
    int key = keys_.readKey();
    keys_.idle = nullptr;
    if (key == keycode::kResize) return CMD_REDRAW;
    if (const std::optional<MouseEvent> mouse = mouseEventOf(key))
        return mouseCommand(*mouse, current);
    if (key == 0) {
        // An extended key that is no command goes on as the key 0, which a NUL in
        // the key table binds.
        CommandCode c = commandForScanCode(keys_.readKey());
        if (c != CMD_UNBOUND) return c;
    }
    if (key >= 'A' && key <= 'Z') return CommandCode(CMD_VARIATION + (key - 'A'));
    switch (key) {
        case ' ': return CMD_MOVE;
        case keycode::kCtrlF: captureScreen(screen_, keys_, utf8Terminal()); return CMD_NONE;
        case keycode::kCtrlL: return CMD_REDRAW;
        case '?': showHelp(screen_, keys_, tables_); return CMD_NONE;
        default: break;
    }
    CommandCode c = commandForKey(tables_, key);
    // Undo and redo have keys of their own, which a key bound in the table overrides.
    if (c == CMD_UNBOUND && key == keycode::kCtrlZ) return CMD_UNDO;
    if (c == CMD_UNBOUND && key == keycode::kCtrlY) return CMD_REDO;
    // So do the text search and its repetition.
    if (c == CMD_UNBOUND && key == keycode::kFind) return CMD_FIND;
    if (c == CMD_UNBOUND && key == keycode::kFindAgain) return CMD_FIND_AGAIN;
    if (c == CMD_UNBOUND && key == keycode::kSaveShown) return CMD_SAVE_SHOWN;
    if (c == CMD_UNBOUND && key == keycode::kHints) {
        hintLevel_ = tree::nextHintLevel(hintLevel_);
        return CMD_HINTS;
    }
    // And the engine's keys.
    if (c == CMD_UNBOUND && key == keycode::kHint) return CMD_HINT;
    if (c == CMD_UNBOUND && key == keycode::kReply) return CMD_REPLY;
    if (c == CMD_UNBOUND && key == keycode::kReview) return CMD_REVIEW;
    if (c == CMD_UNBOUND && key == keycode::kReviewNext) return CMD_REVIEW_NEXT;
    if (c == CMD_UNBOUND && key == keycode::kReviewWrite) return CMD_REVIEW_WRITE;
    switch (c) {
        case CMD_TREE_DOWN:
            ++variationTop_;
            drawNodeInfo(current);
            return CMD_NONE;
        case CMD_TREE_UP:
            --variationTop_;
            drawNodeInfo(current);
            return CMD_NONE;
        case CMD_QUIT: {
            if (key == keycode::kEsc) return CMD_QUIT;
            std::string answer;
            prompt("Quit (y/N)?", answer, 1);
            return (!answer.empty() && answer[0] == 'y') ? CMD_QUIT : CMD_NONE;
        }
        case CMD_COMMENT_DOWN:
            if (comment_.pageDown()) drawCommentWindow(screen_, comment_);
            return CMD_NONE;
        case CMD_COMMENT_UP:
            if (comment_.pageUp()) drawCommentWindow(screen_, comment_);
            return CMD_NONE;
        case CMD_CHANGE_VIDEO: inverseVideo_ = !inverseVideo_; return CMD_REDRAW;
        case CMD_UNBOUND:
            // The game information's key, unless the table binds it.
            if (key != keycode::kGameInfo) return c;
            return showGameInfo(current, -1);
        default: return c;
    }
}

CommandCode ConsoleDisplay::mouseCommand(const MouseEvent& event, tree::Node* current) {
    if (event.kind == MouseEvent::Kind::WheelUp) return CMD_BACKWARD;
    if (event.kind == MouseEvent::Kind::WheelDown) return CMD_FORWARD;
    const ClickPlace place =
        clickPlace(layout::layoutOf(screen_), event.column, event.row, variationTop_,
                   current != nullptr ? tree::countChildren(current) : 0);
    clicked_ = {};
    switch (place.kind) {
        case ClickPlace::Kind::Point: clicked_.point = place.point; return CMD_CLICK;
        case ClickPlace::Kind::Variation: return CommandCode(CMD_VARIATION + place.variation);
        case ClickPlace::Kind::CommentUpper:
            if (comment_.pageUp()) drawCommentWindow(screen_, comment_);
            return CMD_NONE;
        case ClickPlace::Kind::CommentLower:
            if (comment_.pageDown()) drawCommentWindow(screen_, comment_);
            return CMD_NONE;
        case ClickPlace::Kind::Elsewhere: break;
    }
    clicked_ = viewAt(event.column, event.row, current);
    if (clicked_.node == nullptr && clicked_.game < 0) return CMD_NONE;
    return CMD_CLICK;
}

ui::Click ConsoleDisplay::viewAt(int column, int row, tree::Node*) const {
    ui::Click click;
    click.node = const_cast<tree::Node*>(nodeAtCell(column, row));
    click.game = gameAtCell(column, row);
    return click;
}

CommandCode ConsoleDisplay::getScoreCommand() {
    const board::PlayState& play = context_.play;
    placeCursor(play.cursorX, play.cursorY);
    for (;;) {
        int key = keys_.readKey();
        if (const std::optional<MouseEvent> mouse = mouseEventOf(key)) {
            if (mouse->kind != MouseEvent::Kind::Click) continue;
            const ClickPlace place =
                clickPlace(layout::layoutOf(screen_), mouse->column, mouse->row, 0, 0);
            if (place.kind != ClickPlace::Kind::Point) continue;
            clicked_ = {};
            clicked_.point = place.point;
            return CMD_CLICK;
        }
        if (key == keycode::kEsc || key == tables_.keyTable[CMD_QUIT]) return CMD_QUIT;
        if (key == keycode::kCtrlL) return CMD_REDRAW;
        if (keycode::isReturn(key)) return CMD_SCORE;
        if (key == keycode::kHint && commandForKey(tables_, key) == CMD_UNBOUND) return CMD_HINT;
        if (key == ' ' || key == tables_.keyTable[CMD_MOVE]) return CMD_NONE;
        CommandCode c = commandForKey(tables_, key);
        if (c >= CMD_DOWN_LEFT && c <= CMD_UP_RIGHT) return c;
    }
}

void ConsoleDisplay::parseOption(const char*& pos) {
    if (std::optional<tree::HintLevel> level = readHintOption(pos)) {
        hintLevel_ = *level;
        return;
    }
    readDisplayOption(pos, tables_, inverseVideo_, mouse_);
}

record::Charset ConsoleDisplay::textCharset() const {
    if (!utf8Terminal() || context_.charset == nullptr) return record::cp437Charset();
    return *context_.charset;
}

// The comment window's width and height are those of the screen's layout.
void ConsoleDisplay::showText(std::string& text) {
    const layout::Area area = layout::layoutOf(screen_).comment;
    WrappedLines wrapped = wrapLines(text, area.width, textCharset(), context_.game.modern);
    makeSoftBreaksSpaces(text, wrapped);
    comment_.show(std::move(wrapped.lines), wrapped.shownAs);
    comment_.setShownLines(area.rows);
    drawCommentWindow(screen_, comment_);
}

void ConsoleDisplay::showUnchanged(const std::string& text) {
    const layout::Area area = layout::layoutOf(screen_).comment;
    WrappedLines wrapped = wrapLines(text, area.width, textCharset(), context_.game.modern);
    comment_.show(std::move(wrapped.lines), wrapped.shownAs);
    comment_.setShownLines(area.rows);
    drawCommentWindow(screen_, comment_);
}

void ConsoleDisplay::clearText() {
    comment_.hide();
    clearCommentWindow(screen_);
}

void ConsoleDisplay::editComment(std::optional<std::string>& text) {
    console::editComment(screen_, keys_, text, textCharset());
}

void ConsoleDisplay::showMessage(const std::string& text) {
    console::showMessage(screen_, text, terminalCharset());
}

void ConsoleDisplay::clearMessage() { console::clearMessage(screen_); }

PromptTexts ConsoleDisplay::promptTexts(ui::Answer kind) const {
    PromptTexts texts{terminalCharset(), record::cp437Charset(), true};
    if (kind == ui::Answer::RecordText) texts = {terminalCharset(), textCharset(), false};
    if (kind == ui::Answer::FileName) texts.answer = terminalCharset();
    return texts;
}

int ConsoleDisplay::prompt(const std::string& question, std::string& answer, int maximum,
                           ui::Answer kind) {
    return console::prompt(screen_, keys_, question, answer, maximum, promptTexts(kind));
}

std::optional<std::string> ConsoleDisplay::editAnswer(const std::string& question,
                                                      const std::string& given, int maximum,
                                                      ui::Answer kind) {
    return console::editAnswer(screen_, keys_, question, given, maximum, promptTexts(kind));
}

ui::YesNo ConsoleDisplay::askYesNo(const std::string& question, ui::YesNo defaultAnswer) {
    return console::askYesNo(screen_, keys_, question, defaultAnswer);
}

}  // namespace quib::console
