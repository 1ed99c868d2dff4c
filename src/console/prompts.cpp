// The message line, line prompts and yes/no questions.
#include "prompts.h"

#include <algorithm>
#include <vector>

#include "keycodes.h"
#include "layout.h"
#include "text.h"

namespace quib::console {

using layout::kMessageColumn;
using layout::kMessageRow;

namespace {
const char* const yesNoSuffix[2] = {" (y/N)? ", " (Y/n)? "};
const char* const kRefused = " (not in the record's charset)";
}  // namespace

void showMessage(Screen& screen, const std::string& text, const record::Charset& charset) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    // Cell by cell and kept to the row: a message may carry a file name, whose bytes
    // never move the cursor nor run on into the row below.
    writeShown(screen, text, charset, layout::kMessageWidth);
}

void clearMessage(Screen& screen) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    screen.clearToEndOfRow();
}

namespace {

// An answer as typed: its characters, each with its bytes and what it shows.
class Answer {
public:
    struct Piece {
        std::string bytes;
        ShownChar shown;
    };
    void add(std::string bytes, ShownChar shown) {
        cells_ += shown.width;
        pieces_.push_back({std::move(bytes), shown});
    }
    void removeLast() {
        cells_ -= pieces_.back().shown.width;
        pieces_.pop_back();
    }
    void clear() {
        pieces_.clear();
        cells_ = 0;
    }
    bool empty() const { return pieces_.empty(); }
    int characters() const { return int(pieces_.size()); }
    int bytes() const {
        int n = 0;
        for (const Piece& p : pieces_) n += int(p.bytes.size());
        return n;
    }
    const Piece& last() const { return pieces_.back(); }
    std::string text() const {
        std::string s;
        for (const Piece& p : pieces_) s += p.bytes;
        return s;
    }
    // Draws the answer from the start column: the whole of it when it fits in the
    // visible cells, else as much of its end as fits; the rest of the row is cleared.
    // The cells it took.
    int draw(Screen& screen, int start, int visible) const {
        std::size_t first = 0;
        int cells = cells_;
        while (cells > visible && first < pieces_.size()) cells -= pieces_[first++].shown.width;
        screen.moveCursor(start, kMessageRow);
        for (std::size_t i = first; i < pieces_.size(); ++i)
            screen.writeShownChar(pieces_[i].shown);
        screen.clearToEndOfRow();
        return cells;
    }

private:
    std::vector<Piece> pieces_;
    int cells_ = 0;
};

// The cells that a text takes on the message row, as showMessage writes it.
int cellsOf(const std::string& text, const record::Charset& charset) {
    int cells = 0;
    for (const TextChar& c : decodeText(text, charset).chars) {
        if (c.code() == 0) break;
        cells += c.shown.width;
    }
    return cells;
}

}  // namespace

int prompt(Screen& screen, KeySource& keys, const std::string& question, std::string& text,
           int maximum, const PromptTexts& texts) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    writeShown(screen, question, texts.question, layout::kMessageWidth);
    screen.clearToEndOfRow();
    const int start =
        kMessageColumn + std::min(cellsOf(question, texts.question), int(layout::kMessageWidth));
    // The answer takes the cells up to the last column but one; the last one is the
    // cursor's when the answer is longer than that.
    const int visible = std::max(0, kColumns - start);
    TypedKeys typed(keys, texts.answer.kind != record::Charset::Kind::Cp437);
    Answer answer;
    int shown = 0;
    for (;;) {
        screen.moveCursor(start + shown, kMessageRow);
        const TypedKeys::Key key = typed.next();
        if (key.character == 0 && keycode::isReturn(key.code)) break;
        // ESC and Ctrl-C leave the prompt as an empty line does.
        if (key.character == 0 && (key.code == keycode::kEsc || key.code == keycode::kCtrlC)) {
            answer.clear();
            break;
        }
        std::optional<std::string> bytes;
        ShownChar look;
        if (key.character != 0) {
            bytes = encodeCharacter(key.character, texts.answer);
            look = shownCharOf(key.character);
            if (look.character == 0) continue;  // nothing a cell could show
            if (!bytes) {
                // Said after the answer, until the next key draws the answer again.
                shown = answer.draw(screen, start, visible);
                screen.moveCursor(start + shown, kMessageRow);
                writeCells(screen, kRefused, std::max(0, kColumns - (start + shown)));
                continue;
            }
        } else if (keycode::isPrintable(key.code)) {
            bytes = std::string(1, char(key.code));
            look = ShownChar{0, uint8_t(key.code), 1};
        } else if (!answer.empty() && keycode::isErase(key.code)) {
            answer.removeLast();
            shown = answer.draw(screen, start, visible);
            continue;
        } else {
            continue;
        }
        const int size = texts.maximumInBytes ? int(bytes->size()) : 1;
        const int used = texts.maximumInBytes ? answer.bytes() : answer.characters();
        if (used + size > maximum) continue;
        answer.add(*bytes, look);
        shown = answer.draw(screen, start, visible);
    }
    clearMessage(screen);
    text = answer.text();
    return answer.characters();
}

ui::YesNo askYesNo(Screen& screen, KeySource& keys, const std::string& question,
                   ui::YesNo defaultAnswer) {
    std::string text = question + yesNoSuffix[defaultAnswer == ui::YesNo::Yes ? 1 : 0];
    if (text.size() > size_t(layout::kMessageWidth)) text.resize(size_t(layout::kMessageWidth));
    std::string answer;
    if (prompt(screen, keys, text, answer, 2) == 0) return defaultAnswer;
    if (answer[0] == 'Y' || answer[0] == 'y') return ui::YesNo::Yes;
    if (answer[0] == 'N' || answer[0] == 'n') return ui::YesNo::No;
    return defaultAnswer;
}

}  // namespace quib::console
