// The message line, line prompts and yes/no questions.
#include "prompts.h"

#include <algorithm>
#include <vector>

#include "keycodes.h"
#include "keys.h"
#include "layout.h"
#include "line_edit.h"
#include "text.h"

namespace quib::console {

using layout::kMessageColumn;

namespace {
// The message line stands on the last row but one of the screen (row 24 at 80 x 25)
// and takes its width.
int messageRow(const Screen& screen) { return layout::layoutOf(screen).messageRow; }
int messageWidth(const Screen& screen) { return layout::layoutOf(screen).messageWidth; }
}  // namespace

namespace {
const char* const yesNoSuffix[2] = {" (y/N)? ", " (Y/n)? "};
const char* const kRefused = " (not in the record's charset)";
}  // namespace

void showMessage(Screen& screen, const std::string& text, const record::Charset& charset) {
    screen.moveCursor(kMessageColumn, messageRow(screen));
    // Cell by cell and kept to the row: a message may carry a file name, whose bytes
    // never move the cursor nor run on into the row below.
    writeShown(screen, text, charset, messageWidth(screen));
}

void clearMessage(Screen& screen) {
    screen.moveCursor(kMessageColumn, messageRow(screen));
    screen.clearToEndOfRow();
}

namespace {

// The cells that a text takes on the message row, as showMessage writes it.
int cellsOf(const std::string& text, const record::Charset& charset) {
    int cells = 0;
    for (const TextChar& c : decodeText(text, charset).chars) {
        if (c.code() == 0) break;
        cells += c.shown.width;
    }
    return cells;
}

// The keys that move the cursor in an answer or erase under it, by their scan codes;
// false for any other, which does nothing.
bool editingKey(LineEdit& answer, int scan) {
    switch (scan) {
        case SCAN_LEFT: answer.left(); return true;
        case SCAN_RIGHT: answer.right(); return true;
        case SCAN_HOME: answer.home(); return true;
        case SCAN_END: answer.end(); return true;
        case SCAN_DELETE: return answer.eraseAt();
        default: return false;
    }
}

// Reads the answer up to Return, as it was begun; false when ESC or Ctrl-C left it.
bool readAnswer(Screen& screen, KeySource& keys, const std::string& question, LineEdit& answer,
                int maximum, const PromptTexts& texts) {
    const int row = messageRow(screen), width = messageWidth(screen);
    const int columns = screen.width();
    screen.moveCursor(kMessageColumn, row);
    writeShown(screen, question, texts.question, width);
    screen.clearToEndOfRow();
    const int start = kMessageColumn + std::min(cellsOf(question, texts.question), width);
    // The answer takes the cells up to the last column but one; the last one is the
    // cursor's when the answer is longer than that.
    const int visible = std::max(0, columns - start);
    TypedKeys typed(keys, texts.answer.kind != record::Charset::Kind::Cp437);
    LineEdit::Drawn drawn{start, start};
    if (!answer.empty()) drawn = answer.draw(screen, row, start, visible);
    for (;;) {
        screen.moveCursor(drawn.cursorColumn, row);
        const TypedKeys::Key key = typed.next();
        if (key.character == 0 && keycode::isReturn(key.code)) break;
        if (key.character == 0 && (key.code == keycode::kEsc || key.code == keycode::kCtrlC)) {
            clearMessage(screen);
            return false;
        }
        std::optional<std::string> bytes;
        ShownChar look;
        if (key.character != 0) {
            bytes = encodeCharacter(key.character, texts.answer);
            look = shownCharOf(key.character);
            if (look.character == 0) continue;  // nothing a cell could show
            if (!bytes) {
                // Said after the answer, until the next key draws the answer again.
                drawn = answer.draw(screen, row, start, visible);
                screen.moveCursor(drawn.endColumn, row);
                writeCells(screen, kRefused, std::max(0, columns - drawn.endColumn));
                continue;
            }
        } else if (key.code == 0) {
            // An extended key: its scan code edits, or is passed over; it never types.
            if (!editingKey(answer, typed.raw())) continue;
            drawn = answer.draw(screen, row, start, visible);
            continue;
        } else if (keycode::isPrintable(key.code)) {
            bytes = std::string(1, char(key.code));
            look = ShownChar{0, uint8_t(key.code), 1};
        } else if (keycode::isErase(key.code)) {
            if (answer.eraseBefore()) drawn = answer.draw(screen, row, start, visible);
            continue;
        } else {
            continue;
        }
        const int size = texts.maximumInBytes ? int(bytes->size()) : 1;
        const int used = texts.maximumInBytes ? answer.bytes() : answer.characters();
        if (used + size > maximum) continue;
        answer.insert(*bytes, look);
        drawn = answer.draw(screen, row, start, visible);
    }
    clearMessage(screen);
    return true;
}

}  // namespace

// ESC and Ctrl-C leave the prompt as an empty line does.
int prompt(Screen& screen, KeySource& keys, const std::string& question, std::string& text,
           int maximum, const PromptTexts& texts) {
    LineEdit answer;
    if (!readAnswer(screen, keys, question, answer, maximum, texts)) answer.clear();
    text = answer.text();
    return answer.characters();
}

// The text given is read as characters of the answer's charset (byte by byte when it
// does not decode in it), the cursor after them, so that what is typed goes on at its
// end; it may hold more than the maximum, which then bounds only what is typed.
std::optional<std::string> editAnswer(Screen& screen, KeySource& keys, const std::string& question,
                                      const std::string& given, int maximum,
                                      const PromptTexts& texts) {
    LineEdit answer;
    for (const TextChar& c : decodeText(given, texts.answer).chars)
        answer.insert(given.substr(c.offset, c.size), c.shown);
    if (!readAnswer(screen, keys, question, answer, std::max(maximum, answer.characters()), texts))
        return std::nullopt;
    return answer.text();
}

ui::YesNo askYesNo(Screen& screen, KeySource& keys, const std::string& question,
                   ui::YesNo defaultAnswer) {
    std::string text = question + yesNoSuffix[defaultAnswer == ui::YesNo::Yes ? 1 : 0];
    if (text.size() > size_t(messageWidth(screen))) text.resize(size_t(messageWidth(screen)));
    std::string answer;
    if (prompt(screen, keys, text, answer, 2) == 0) return defaultAnswer;
    if (answer[0] == 'Y' || answer[0] == 'y') return ui::YesNo::Yes;
    if (answer[0] == 'N' || answer[0] == 'n') return ui::YesNo::No;
    return defaultAnswer;
}

}  // namespace quib::console
