// The message line, line prompts and yes/no questions.
#include "prompts.h"

#include <algorithm>

#include "keycodes.h"
#include "layout.h"

namespace quib::console {

using layout::kMessageColumn;
using layout::kMessageRow;

namespace {
const char* const yesNoSuffix[2] = {" (y/N)? ", " (Y/n)? "};
}  // namespace

void showMessage(Screen& screen, const std::string& text) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    // Cell by cell and kept to the row: a message may carry a file name, whose bytes
    // never move the cursor nor run on into the row below.
    writeCells(screen, text, layout::kMessageWidth);
}

void clearMessage(Screen& screen) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    screen.clearToEndOfRow();
}

namespace {

// Shows the end of an answer too long for its row: its last visible characters from
// the start column, the cursor standing after them in the last column.
void drawAnswerEnd(Screen& screen, int start, const std::string& answer, int visible) {
    screen.moveCursor(start, kMessageRow);
    writeCells(screen, answer.substr(answer.size() - size_t(visible)), visible);
}

}  // namespace

int prompt(Screen& screen, KeySource& keys, const std::string& question, std::string& answer,
           int maximum) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    screen.writeText(question);
    screen.clearToEndOfRow();
    const int start = kMessageColumn + int(question.size());
    // The answer takes the cells up to the last column but one; the last one is the
    // cursor's when the answer is longer than that.
    const int visible = std::max(0, kColumns - start);
    answer.clear();
    for (;;) {
        const int n = int(answer.size());
        screen.moveCursor(start + std::min(n, visible), kMessageRow);
        const int key = keys.readKey();
        if (keycode::isReturn(key)) break;
        // ESC and Ctrl-C leave the prompt as an empty line does.
        if (key == keycode::kEsc || key == keycode::kCtrlC) {
            answer.clear();
            break;
        }
        if (keycode::isPrintable(key)) {
            if (n >= maximum) continue;
            answer += char(key);
            if (n < visible) {
                screen.writeChar(uint8_t(key));
            } else {
                drawAnswerEnd(screen, start, answer, visible);
            }
        } else if (n > 0 && keycode::isErase(key)) {
            answer.pop_back();
            if (n <= visible) {
                screen.moveCursor(start + n - 1, kMessageRow);
                screen.writeChar(' ');
            } else {
                drawAnswerEnd(screen, start, answer, visible);
            }
        }
    }
    clearMessage(screen);
    return int(answer.size());
}

int askYesNo(Screen& screen, KeySource& keys, const std::string& question, int defaultAnswer) {
    std::string text = question + yesNoSuffix[defaultAnswer ? 1 : 0];
    if (text.size() > size_t(layout::kMessageWidth)) text.resize(size_t(layout::kMessageWidth));
    std::string answer;
    if (prompt(screen, keys, text, answer, 2) == 0) return defaultAnswer;
    if (answer[0] == 'Y' || answer[0] == 'y') return 1;
    if (answer[0] == 'N' || answer[0] == 'n') return 0;
    return defaultAnswer;
}

}  // namespace quib::console
