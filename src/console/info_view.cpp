// The game information view of the console: the fields that the record has, as the
// comment window shows them, until a key leaves it; Up, Down and Enter turn it into
// the list of every field that may be edited, the empty ones too, with a marker, and
// Enter on a marked field gives it to the command loop to edit.
#include <algorithm>

#include "console_display.h"
#include "game_info.h"
#include "keycodes.h"
#include "text.h"

namespace quib::console {

using namespace layout;

namespace {

int rowOf(const std::vector<InfoField>& fields, int field) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (int(fields[i]) == field) return int(i);
    return 0;
}

}  // namespace

// The first key that is no scrolling nor marking leaves the view, doing nothing else,
// and the window shows again what it showed before. The cursor keys of the view are
// the arrows alone: the key table's cursor keys leave it, as they always did.
ui::CommandCode ConsoleDisplay::showGameInfo(tree::Node* current, int marked) {
    const tree::Node* root = current;
    while (root != nullptr && root->parent != nullptr) root = root->parent;
    const CommentWindow saved = comment_;
    const std::vector<InfoField> fields = editableFields(root);
    int at = -1;  // the row marked, none until Up, Down or Enter
    if (marked >= 0) {
        at = rowOf(fields, marked);
        drawMarkedFields(root, fields, at);
    } else {
        const Area area = layoutOf(screen_).comment;
        GameInfoLines info = gameInfoLines(root, textCharset(), area.width);
        comment_.show(std::move(info.lines), info.shownAs);
        comment_.setShownLines(area.rows);
        drawCommentWindow(screen_, comment_);
    }
    ui::CommandCode result = ui::CMD_NONE;
    for (;;) {
        placeCursor(context_.play.cursorX, context_.play.cursorY);
        const int key = keys_.readKey();
        int step = 0;
        if (key == 0) {
            // An extended key is one key: its scan code goes with it.
            const int scan = keys_.readKey();
            if (scan != SCAN_UP && scan != SCAN_DOWN) break;
            step = scan == SCAN_UP ? -1 : 1;
        } else if (keycode::isReturn(key)) {
            if (at >= 0) {
                result = ui::CommandCode(ui::CMD_INFO_FIELD + int(fields[std::size_t(at)]));
                break;
            }
        } else {
            const ui::CommandCode c = commandForKey(tables_, key);
            if (c != ui::CMD_COMMENT_DOWN && c != ui::CMD_COMMENT_UP) break;
            const bool down = c == ui::CMD_COMMENT_DOWN;
            if (at < 0) {
                if (down ? comment_.pageDown() : comment_.pageUp())
                    drawCommentWindow(screen_, comment_);
                continue;
            }
            step = down ? comment_.pageStep() : -comment_.pageStep();
        }
        // The first of these keys marks the first field.
        at = at < 0 ? 0 : std::clamp(at + step, 0, int(fields.size()) - 1);
        drawMarkedFields(root, fields, at);
    }
    comment_ = saved;
    // A field to edit leaves the list in view while its prompt asks.
    if (result != ui::CMD_NONE) return result;
    if (comment_.shown()) {
        drawCommentWindow(screen_, comment_);
    } else {
        clearCommentWindow(screen_);
    }
    return result;
}

// Each row holds "Label: value", cut at the window's width; the marked row is in
// reverse video across the window. The texts show in the record's charset when all of
// them decode in it, else byte by byte, as the fields of the view do.
void ConsoleDisplay::drawMarkedFields(const tree::Node* root, const std::vector<InfoField>& fields,
                                      int marked) {
    const Layout layout = layoutOf(screen_);
    const Area area = layout.comment;
    const int rows = area.rows;
    const int count = int(fields.size());
    infoTop_ = std::min(infoTop_, marked);
    infoTop_ = std::max(infoTop_, marked - rows + 1);
    infoTop_ = std::clamp(infoTop_, 0, std::max(0, count - rows));
    std::vector<std::string> lines;
    record::Charset shownAs = textCharset();
    for (InfoField f : fields) {
        lines.push_back(std::string(infoFieldName(f).label) + ": " +
                        infoFieldValue(root, f, context_.game));
        if (shownCharset(lines.back(), shownAs) != shownAs) shownAs = record::cp437Charset();
    }
    screen_.moveCursor(layout.markerColumn(), area.top);
    screen_.writeChar(infoTop_ > 0 ? '-' : ' ');
    screen_.moveCursor(layout.markerColumn(), area.bottom());
    screen_.writeChar(infoTop_ + rows < count ? '+' : ' ');
    const uint8_t reverse = inverseVideo_ ? 0x07 : 0x70;
    for (int k = 0; k < rows; ++k) {
        const int i = infoTop_ + k;
        screen_.moveCursor(area.left, area.top + k);
        if (i == marked) screen_.setAttribute(reverse);
        if (i < count) writeShown(screen_, lines[std::size_t(i)], shownAs, area.width);
        if (i == marked)
            while (screen_.screenColumn() <= area.right()) screen_.writeChar(' ');
        screen_.setAttribute(normalAttribute());
        // The rest of the window's row; a game list beside it stays.
        if (layout.gameList.none()) {
            screen_.clearToEndOfRow();
        } else {
            while (screen_.screenColumn() <= area.right()) screen_.writeChar(' ');
        }
    }
}

}  // namespace quib::console
