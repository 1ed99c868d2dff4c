// The comment window: wrapping a text into its lines, scrolling them by pages and
// drawing them to the right of the board.
#include "comment.h"

#include <algorithm>

namespace quib::console {

using namespace layout;

WrappedText wrapText(const std::string& text, int width) {
    const size_t limit = size_t(std::clamp(width, 1, kMaxCommentWidth));
    WrappedText out{{}, text};
    std::string& rewritten = out.text;
    auto at = [&](size_t i) { return i < rewritten.size() ? rewritten[i] : '\0'; };

    // The line being built; where on it the text after the last soft break starts
    // (0 when there was none on this line), and where the word being read starts.
    std::string line;
    size_t segment = 0, word = 0;
    // Ends the line after its first length characters, the rest starting the next
    // line; false once there are lines enough.
    auto endLine = [&](size_t length) {
        out.lines.push_back(line.substr(0, length));
        line.erase(0, length);
        segment = word = 0;
        return out.lines.size() < size_t(kMaxCommentLines);
    };

    for (size_t i = at(0) == '\n' ? 1 : 0;; ++i) {
        const char c = at(i);
        if (c == '\0') {
            endLine(line.size());
            break;
        }
        if (c == '\n') {
            const char next = at(i + 1);
            const bool soft = at(i - 1) != '\n' && next != '\n' && next != ' ';
            if (!soft) {
                if (!endLine(line.size())) break;
                continue;
            }
            rewritten[i] = ' ';
            while (line.size() > segment + 1 && line.back() == ' ') line.pop_back();
            line += ' ';
            segment = word = line.size();
        } else {
            line += c;
            if (c == ' ') word = line.size();
        }
        if (line.size() == limit && !endLine(word > 0 ? word : line.size())) break;
    }
    return out;
}

void CommentWindow::show(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    top_ = 0;
    shown_ = true;
}

bool CommentWindow::pageDown() {
    if (!shown_) return false;
    if (moreBelow()) top_ += kPageStep;
    return true;
}

bool CommentWindow::pageUp() {
    if (!shown_ || top_ == 0) return false;
    top_ -= kPageStep;
    return true;
}

const std::string& CommentWindow::line(int i) const {
    static const std::string empty;
    return i >= 0 && i < lineCount() ? lines_[size_t(i)] : empty;
}

void drawCommentWindow(Screen& screen, const CommentWindow& window) {
    screen.moveCursor(kMarkerColumn, kCommentTop);
    screen.writeChar(window.moreAbove() ? '-' : ' ');
    screen.moveCursor(kMarkerColumn, kCommentBottom);
    screen.writeChar(window.moreBelow() ? '+' : ' ');
    for (int k = CommentWindow::kShownLines - 1; k >= 0; --k) {
        screen.moveCursor(kCommentLeft, kCommentTop + k);
        writeCells(screen, window.line(window.top() + k), kMaxCommentWidth);
        screen.clearToEndOfRow();
    }
}

void clearCommentWindow(Screen& screen) {
    for (int row = kCommentTop; row <= kCommentBottom; ++row) {
        screen.moveCursor(kCommentLeft, row);
        screen.clearToEndOfRow();
    }
    screen.moveCursor(kMarkerColumn, kCommentTop);
    screen.writeChar(' ');
    screen.moveCursor(kMarkerColumn, kCommentBottom);
    screen.writeChar(' ');
}

}  // namespace quib::console
