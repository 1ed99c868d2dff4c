// The message line, line prompts and yes/no questions.
#include "prompts.h"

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
    screen.writeText(text);
}

void clearMessage(Screen& screen) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    screen.clearToEndOfRow();
}

int prompt(Screen& screen, KeySource& keys, const std::string& question, std::string& answer,
           int maximum) {
    screen.moveCursor(kMessageColumn, kMessageRow);
    screen.writeText(question);
    screen.clearToEndOfRow();
    const int start = kMessageColumn + int(question.size());
    answer.clear();
    for (;;) {
        int n = int(answer.size());
        screen.moveCursor(start + n, kMessageRow);
        int key = keys.readKey();
        if (keycode::isReturn(key)) break;
        if (keycode::isPrintable(key)) {
            if (n < maximum) {
                screen.writeChar(uint8_t(key));
                answer += char(key);
            }
        } else if (n > 0 && keycode::isErase(key)) {
            answer.pop_back();
            screen.moveCursor(start + n - 1, kMessageRow);
            screen.writeChar(' ');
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
