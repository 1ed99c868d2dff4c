// The comment window: wrapping a text into its lines, scrolling them by pages and
// drawing them to the right of the board.
#include "comment.h"

#include <algorithm>

#include "text.h"

namespace quib::console {

using namespace layout;

WrappedText wrapText(const std::string& text, int width, const record::Charset& charset,
                     bool lineBreaks) {
    const int limit = std::clamp(width, 1, kMaxCommentWidth);
    const DecodedText decoded = decodeText(text, charset);
    const std::vector<TextChar>& chars = decoded.chars;
    WrappedText out{{}, text, decoded.shownAs};
    std::string& rewritten = out.text;
    auto at = [&](std::size_t i) { return i < chars.size() ? chars[i].code() : U'\0'; };

    // The line being built, as characters of the text (a soft break stands there as
    // the space it became) and its width in cells; where on it the text after the
    // last soft break starts (0 when there was none on this line), and where the word
    // being read starts.
    struct Piece {
        std::size_t offset, size;
        int width;
    };
    std::vector<Piece> line;
    int cells = 0;
    std::size_t segment = 0, word = 0;
    auto isSpace = [&](const Piece& p) { return p.size == 1 && rewritten[p.offset] == ' '; };
    // Ends the line after its first length characters, the rest starting the next
    // line; false once there are lines enough.
    auto endLine = [&](std::size_t length) {
        std::string bytes;
        for (std::size_t k = 0; k < length; ++k) {
            bytes.append(rewritten, line[k].offset, line[k].size);
            cells -= line[k].width;
        }
        out.lines.push_back(std::move(bytes));
        line.erase(line.begin(), line.begin() + std::ptrdiff_t(length));
        segment = word = 0;
        return out.lines.size() < size_t(kMaxCommentLines);
    };

    for (std::size_t i = at(0) == '\n' && !lineBreaks ? 1 : 0;; ++i) {
        const char32_t c = at(i);
        if (c == '\0') {
            endLine(line.size());
            break;
        }
        if (c == '\t' && lineBreaks) {
            // Blanks to the next tab stop of the line, each a piece of the one byte,
            // which becomes a blank.
            rewritten[chars[i].offset] = ' ';
            const int blanks = std::min(8 - cells % 8, limit - cells);
            for (int k = 0; k < blanks; ++k) line.push_back({chars[i].offset, 1, 1});
            cells += blanks;
            word = line.size();
            if (cells >= limit && !endLine(line.size())) break;
            continue;
        }
        if (c == '\n') {
            const char32_t next = at(i + 1);
            const bool soft = !lineBreaks && at(i - 1) != '\n' && next != '\n' && next != ' ';
            if (!soft) {
                if (!endLine(line.size())) break;
                continue;
            }
            rewritten[chars[i].offset] = ' ';
            while (line.size() > segment + 1 && isSpace(line.back())) {
                cells -= line.back().width;
                line.pop_back();
            }
            line.push_back({chars[i].offset, 1, 1});
            cells += 1;
            segment = word = line.size();
        } else {
            const TextChar& ch = chars[i];
            if (!line.empty() && cells + ch.shown.width > limit &&
                !endLine(word > 0 ? word : line.size()))
                break;
            line.push_back({ch.offset, ch.size, ch.shown.width});
            cells += ch.shown.width;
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
        writeShown(screen, window.line(window.top() + k), window.charset(), kMaxCommentWidth);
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
