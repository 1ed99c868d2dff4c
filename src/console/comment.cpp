// The comment window: wrapping a text into its lines, scrolling them by pages and
// drawing them to the right of the board.
#include "comment.h"

#include <algorithm>

#include "text.h"

namespace quib::console {

using namespace layout;

WrappedText wrapText(const std::string& text, int width, const record::Charset& charset,
                     bool lineBreaks) {
    WrappedText out{{}, text, {}};
    WrappedLines wrapped = wrapLines(text, width, charset, lineBreaks);
    makeSoftBreaksSpaces(out.text, wrapped);
    out.lines = std::move(wrapped.lines);
    out.shownAs = std::move(wrapped.shownAs);
    return out;
}

void makeSoftBreaksSpaces(std::string& text, const WrappedLines& wrapped) {
    for (std::size_t at : wrapped.blanks) text[at] = ' ';
}

WrappedLines wrapLines(std::string_view text, int width, const record::Charset& charset,
                       bool lineBreaks) {
    const int limit = std::clamp(width, 1, kMaxCommentWidth);
    WrappedLines out{{}, shownCharset(text, charset)};
    TextReader reader(text, out.shownAs);
    // The character read and the one after it, and the code of the one before: a
    // newline is a soft break or a hard one by its neighbours. A code of 0 stands for
    // the end of the text, and for nothing before its start.
    TextChar current, after;
    bool haveCurrent = false, haveAfter = reader.next(after);
    char32_t before = U'\0';
    auto code = [&] { return haveCurrent ? current.code() : U'\0'; };
    auto advance = [&] {
        before = code();
        haveCurrent = haveAfter;
        if (haveAfter) {
            current = after;
            haveAfter = reader.next(after);
        }
    };

    // The line being built, as characters of the text (a soft break stands there as
    // the space it became) and its width in cells; where on it the text after the
    // last soft break starts (0 when there was none on this line), and where the word
    // being read starts.
    struct Piece {
        std::size_t offset, size;
        int width;
        bool blank = false;  // a soft break or a tab, shown as a space
    };
    std::vector<Piece> line;
    int cells = 0;
    std::size_t segment = 0, word = 0;
    auto isSpace = [&](const Piece& p) {
        return p.blank || (p.size == 1 && text[p.offset] == ' ');
    };
    // Ends the line after its first length characters, the rest starting the next
    // line; false once there are lines enough.
    auto endLine = [&](std::size_t length) {
        std::string bytes;
        for (std::size_t k = 0; k < length; ++k) {
            if (line[k].blank) {
                bytes += ' ';
            } else {
                bytes.append(text.substr(line[k].offset, line[k].size));
            }
            cells -= line[k].width;
        }
        out.lines.push_back(std::move(bytes));
        line.erase(line.begin(), line.begin() + std::ptrdiff_t(length));
        segment = word = 0;
        return out.lines.size() < size_t(kMaxCommentLines);
    };

    advance();
    // One newline at the very start is skipped.
    if (code() == '\n' && !lineBreaks) advance();
    for (;; advance()) {
        const char32_t c = code();
        if (c == '\0') {
            endLine(line.size());
            break;
        }
        if (c == '\t' && lineBreaks) {
            // Blanks to the next tab stop of the line, each a piece of the one byte,
            // which becomes a blank.
            out.blanks.push_back(current.offset);
            const int blanks = std::min(8 - cells % 8, limit - cells);
            for (int k = 0; k < blanks; ++k) line.push_back({current.offset, 1, 1, true});
            cells += blanks;
            word = line.size();
            if (cells >= limit && !endLine(line.size())) break;
            continue;
        }
        if (c == '\n') {
            const char32_t next = haveAfter ? after.code() : U'\0';
            const bool soft = !lineBreaks && before != '\n' && next != '\n' && next != ' ';
            if (!soft) {
                if (!endLine(line.size())) break;
                continue;
            }
            out.blanks.push_back(current.offset);
            while (line.size() > segment + 1 && isSpace(line.back())) {
                cells -= line.back().width;
                line.pop_back();
            }
            line.push_back({current.offset, 1, 1, true});
            cells += 1;
            segment = word = line.size();
        } else {
            if (!line.empty() && cells + current.shown.width > limit &&
                !endLine(word > 0 ? word : line.size()))
                break;
            line.push_back({current.offset, current.size, current.shown.width});
            cells += current.shown.width;
            if (c == ' ') word = line.size();
        }
        if (cells >= limit && !endLine(word > 0 ? word : line.size())) break;
    }
    return out;
}

void CommentWindow::show(std::vector<std::string> lines, const record::Charset& charset) {
    lines_ = std::move(lines);
    charset_ = charset;
    top_ = 0;
    shown_ = true;
}

bool CommentWindow::pageDown() {
    if (!shown_) return false;
    if (moreBelow()) top_ += pageStep();
    return true;
}

bool CommentWindow::pageUp() {
    if (!shown_ || top_ == 0) return false;
    top_ = std::max(top_ - pageStep(), 0);
    return true;
}

const std::string& CommentWindow::line(int i) const {
    static const std::string empty;
    return i >= 0 && i < lineCount() ? lines_[size_t(i)] : empty;
}

namespace {

// The window's rows are blanked to the end of the row, or on a screen wide enough
// for the game list, to the column before it.
void clearRest(Screen& screen, const Layout& layout) {
    if (layout.gameList.none()) {
        screen.clearToEndOfRow();
        return;
    }
    for (int n = layout.gameList.left - screen.screenColumn(); n > 0; --n) screen.writeChar(' ');
}

}  // namespace

void drawCommentWindow(Screen& screen, const CommentWindow& window) {
    const Layout layout = layoutOf(screen);
    const Area area = layout.comment;
    screen.moveCursor(layout.markerColumn(), area.top);
    screen.writeChar(window.moreAbove() ? '-' : ' ');
    screen.moveCursor(layout.markerColumn(), area.bottom());
    screen.writeChar(window.moreBelow() ? '+' : ' ');
    for (int k = std::min(window.shownLines(), area.rows) - 1; k >= 0; --k) {
        screen.moveCursor(area.left, area.top + k);
        writeShown(screen, window.line(window.top() + k), window.charset(), area.width);
        clearRest(screen, layout);
    }
}

void clearCommentWindow(Screen& screen) {
    const Layout layout = layoutOf(screen);
    const Area area = layout.comment;
    for (int row = area.top; row <= area.bottom(); ++row) {
        screen.moveCursor(area.left, row);
        clearRest(screen, layout);
    }
    screen.moveCursor(layout.markerColumn(), area.top);
    screen.writeChar(' ');
    screen.moveCursor(layout.markerColumn(), area.bottom());
    screen.writeChar(' ');
}

}  // namespace quib::console
