// The message line (row 24, from column 2), line prompts and yes/no questions.
#include "console_display.h"

namespace quib::console {

namespace {
constexpr int kMessageRow = 24;
constexpr int kMessageColumn = 2;
}  // namespace

void ConsoleDisplay::showMessage(const std::string& text) {
    screen_.moveCursor(kMessageColumn, kMessageRow);
    screen_.writeText(text);
}

void ConsoleDisplay::clearMessage() {
    screen_.moveCursor(kMessageColumn, kMessageRow);
    screen_.clearToEndOfRow();
}

int ConsoleDisplay::prompt(const std::string& question, std::string& answer, int maximum) {
    screen_.moveCursor(kMessageColumn, kMessageRow);
    screen_.writeText(question);
    screen_.clearToEndOfRow();
    const int start = kMessageColumn + int(question.size());
    answer.clear();
    for (;;) {
        int n = int(answer.size());
        screen_.moveCursor(start + n, kMessageRow);
        int key = keys_.readKey();
        if (key == 10 || key == 13) break;
        if (key >= 32 && key <= 126) {
            if (n < maximum) {
                screen_.writeChar(uint8_t(key));
                answer += char(key);
            }
        } else if (n > 0 && (key == 8 || key == 127)) {
            answer.pop_back();
            screen_.moveCursor(start + n - 1, kMessageRow);
            screen_.writeChar(' ');
        }
    }
    screen_.moveCursor(kMessageColumn, kMessageRow);
    screen_.clearToEndOfRow();
    return int(answer.size());
}

int ConsoleDisplay::askYesNo(const std::string& question, int defaultAnswer) {
    std::string text = question + yesNoSuffix[defaultAnswer ? 1 : 0];
    if (text.size() > 79) text.resize(79);
    std::string answer;
    if (prompt(text, answer, 2) == 0) return defaultAnswer;
    if (answer[0] == 'Y' || answer[0] == 'y') return 1;
    if (answer[0] == 'N' || answer[0] == 'n') return 0;
    return defaultAnswer;
}

}  // namespace quib::console
