// The message line, prompts, yes/no questions, command keys and display options on
// the in-memory console.
#include <gtest/gtest.h>

#include "../support/console_fixture.h"
#include "console/console_display.h"
#include "ui/cursor.h"

namespace quib::console {
namespace {

class ConsoleTest : public quib::testing::ConsoleFixture {};

TEST_F(ConsoleTest, PromptEchoesOnRow24AndClearsTheAnswerOnEnter) {
    keys.type("ab");
    keys.key(8);  // Backspace
    keys.type("cd");
    // Before Enter the row holds the question and the answer typed so far.
    std::string answer;
    keys.key(13);
    screen.moveCursor(2, 24);
    screen.writeText("old message that is longer than the question");
    int n = display.prompt("Load file? ", answer, 48);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(answer, "acd");
    EXPECT_EQ(row(24), "");  // cleared on Enter
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST_F(ConsoleTest, PromptShowsQuestionAndAnswerCellForCell) {
    // The check runs inside the prompt: the script ends at the moment the screen
    // shows the typed text, before Enter.
    keys.type("12");
    std::string answer;
    EXPECT_THROW(display.prompt("Move to node # ?", answer, 5), ScriptedKeys::Exhausted);
    EXPECT_EQ(screen.rowText(24, 1, 20), " Move to node # ?12 ");
    EXPECT_EQ(screen.cursorColumn(), 20);  // where the next character goes
    EXPECT_EQ(screen.cell(2, 24).attribute, 0x07);
}

TEST_F(ConsoleTest, PromptKeepsToItsMaximumAndIgnoresOtherKeys) {
    keys.type("123456");  // the sixth digit is ignored
    keys.key(2);          // a control key that is no erase is ignored
    keys.key(10);         // line feed ends it like Enter
    std::string answer;
    EXPECT_EQ(display.prompt("Move to node # ?", answer, 5), 5);
    EXPECT_EQ(answer, "12345");

    keys.key(8);                 // Backspace on an empty answer does nothing
    keys.key(127);               // nor does DEL
    keys.extended(SCAN_DELETE);  // nor the Delete key
    keys.key(13);
    EXPECT_EQ(display.prompt("Load file? ", answer, 48), 0);

    keys.key(13);
    EXPECT_EQ(display.prompt("Save name? ", answer, 48), 0);
    EXPECT_EQ(answer, "");
}

// Every prompt edits its answer: Left, Right, Home and End move the cursor, which
// the row shows, Backspace (8 and 127) erases before it and Delete under it, and no
// other special key (the arrows up and down, the page keys, Insert, F1) types a
// letter of its scan code.
TEST_F(ConsoleTest, EveryPromptEditsItsAnswer) {
    const struct Case {
        const char* question;
        int maximum;
        ui::Answer kind;
    } prompts[] = {
        {"Save name? ", ui::kFileNameMaximum, ui::Answer::FileName},
        {"Load file? ", ui::kFileNameMaximum, ui::Answer::FileName},
        {"Name: ", 40, ui::Answer::RecordText},
        {"Move to node # ?", 10, ui::Answer::Ascii},
    };
    for (const Case& c : prompts) {
        const int start = 2 + int(std::string(c.question).size());
        std::string answer, seen;
        int cursor = 0;
        keys.type("1245");
        keys.extended(SCAN_LEFT);
        keys.extended(SCAN_LEFT);
        keys.type("3");  // 12345, the cursor before the 4
        keys.then([&] {
            seen = row(24);
            cursor = screen.screenColumn();
        });
        for (int scan : {SCAN_UP, SCAN_DOWN, SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_INSERT, SCAN_F1})
            keys.extended(scan);
        keys.extended(SCAN_HOME);
        keys.extended(SCAN_DELETE);  // 2345
        keys.extended(SCAN_RIGHT);
        keys.key(8);  // 345
        keys.type("0");
        keys.extended(SCAN_END);
        keys.key(127);  // 034
        keys.type("9");
        keys.extended(SCAN_RIGHT);  // at the end already
        keys.key(13);
        EXPECT_EQ(display.prompt(c.question, answer, c.maximum, c.kind), 4) << c.question;
        EXPECT_EQ(answer, "0349") << c.question;
        EXPECT_EQ(seen, " " + std::string(c.question) + "12345") << c.question;
        EXPECT_EQ(cursor, start + 3) << c.question;
    }
}

// A name longer than the row scrolls to keep the cursor in view: Home shows its
// start with the cursor on its first character, End its end again, and a character
// put in the middle goes in there.
TEST_F(ConsoleTest, ALongAnswerScrollsWithTheCursor) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += char('a' + i % 26);
    const std::string question = "Save name? ";
    const int start = 2 + int(question.size());
    const int visible = 80 - start;
    std::string answer, atHome, atEnd, inMiddle;
    int homeCursor = 0, endCursor = 0, middleCursor = 0;
    auto look = [&](std::string& text, int& cursor) {
        keys.then([&] {
            text = screen.rowText(24);
            cursor = screen.screenColumn();
        });
    };
    keys.type(name);
    keys.extended(SCAN_HOME);
    look(atHome, homeCursor);
    keys.extended(SCAN_END);
    look(atEnd, endCursor);
    keys.extended(SCAN_HOME);
    for (int i = 0; i < visible + 5; ++i) keys.extended(SCAN_RIGHT);
    keys.type("#");
    look(inMiddle, middleCursor);
    keys.key(13);
    EXPECT_EQ(display.prompt(question, answer, ui::kFileNameMaximum, ui::Answer::FileName), 101);
    EXPECT_EQ(answer, name.substr(0, size_t(visible + 5)) + "#" + name.substr(size_t(visible + 5)));
    EXPECT_EQ(atHome, " " + question + name.substr(0, size_t(visible)) + " ");
    EXPECT_EQ(homeCursor, start);
    EXPECT_EQ(atEnd, " " + question + name.substr(100 - size_t(visible)) + " ");
    EXPECT_EQ(endCursor, 80);
    // The cursor, after the "#", stands on the last visible cell's character, the
    // row scrolled on by as little as that takes.
    EXPECT_EQ(middleCursor, 79);
    EXPECT_EQ(inMiddle.substr(size_t(start - 1), size_t(visible)),
              answer.substr(7, size_t(visible)));
}

TEST_F(ConsoleTest, AskYesNoAnswers) {
    constexpr ui::YesNo Y = ui::YesNo::Yes, N = ui::YesNo::No;
    struct Case {
        const char* typed;
        ui::YesNo defaultAnswer;
        ui::YesNo result;
    } cases[] = {
        {"", Y, Y},  {"x", Y, Y}, {"n", Y, N},   {"N", Y, N}, {"", N, N},
        {"y", N, Y}, {"Y", N, Y}, {"yes", N, Y}, {"q", N, N}, {"no", Y, N},
    };
    for (const Case& c : cases) {
        keys.type(c.typed);
        keys.key(13);
        EXPECT_EQ(display.askYesNo("Save", c.defaultAnswer), c.result)
            << '"' << c.typed << "\" with default " << int(c.defaultAnswer);
    }
}

TEST_F(ConsoleTest, AskYesNoShowsTheDefaultInItsSuffix) {
    keys.type("n");
    std::string answer;
    EXPECT_THROW(display.askYesNo("Modify tree", ui::YesNo::No), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(24), " Modify tree (y/N)? n");
    keys.type("Y");
    EXPECT_THROW(display.askYesNo("Save", ui::YesNo::Yes), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(24), " Save (Y/n)? Y");
}

TEST_F(ConsoleTest, MessagesAreWrittenWithoutClearing) {
    display.showMessage("Searching...");
    display.showMessage("Hi");
    EXPECT_EQ(row(24), " Hiarching...");
    display.clearMessage();
    EXPECT_EQ(row(24), "");
}

// ESC and Ctrl-C leave every prompt of the message line as Return on an empty line
// does: no characters reach the caller, the line is cleared, and the next key is left
// for whoever reads after the prompt.
TEST_F(ConsoleTest, EscAndCtrlCLeaveAPromptAsAnEmptyLineDoes) {
    struct Case {
        const char* question;
        int maximum;
    } prompts[] = {
        {"Save name? ", ui::kFileNameMaximum},
        {"Load file? ", ui::kFileNameMaximum},
        {"Save screen as? ", ui::kFileNameMaximum},
        {"Name: ", 40},
        {"Move to node # ?", 5},
        {"Quit (y/N)?", 1},
    };
    for (int leave : {27, 3}) {
        for (const Case& c : prompts) {
            std::string answer = "old", seen;
            keys.type("1");
            keys.then([&] { seen = row(24); });
            keys.key(leave);
            keys.key('z');
            EXPECT_EQ(display.prompt(c.question, answer, c.maximum), 0) << c.question << leave;
            EXPECT_EQ(answer, "") << c.question;
            EXPECT_EQ(seen, " " + std::string(c.question) + "1") << c.question;
            EXPECT_EQ(row(24), "") << c.question;
            EXPECT_EQ(keys.readKey(), 'z') << c.question;  // read no further
        }
        // A yes/no question left so takes its default, whatever was typed before.
        keys.type("y");
        keys.key(leave);
        EXPECT_EQ(display.askYesNo("Modify tree", ui::YesNo::No), ui::YesNo::No);
        keys.type("n");
        keys.key(leave);
        EXPECT_EQ(display.askYesNo("Save", ui::YesNo::Yes), ui::YesNo::Yes);
        EXPECT_TRUE(keys.empty());
    }
}

// The file name prompts take names far longer than the row: the row shows the end of
// what is typed, the cursor after it in the last column, and Backspace goes back over
// the whole name, the start of the name coming back into view.
TEST_F(ConsoleTest, AFileNameLongerThanTheRowShowsItsEnd) {
    std::string name;
    for (int i = 0; i < 200; ++i) name += char('a' + i % 26);
    const std::string question = "Save name? ";
    const int start = 2 + int(question.size());  // column 13
    const int visible = 80 - start;              // up to column 79
    std::string answer, seen, seenAfterErasing;
    int cursor = 0, cursorAfterErasing = 0;
    keys.type(name);
    keys.then([&] {
        seen = screen.rowText(24);
        cursor = screen.screenColumn();
    });
    keys.key(13);
    EXPECT_EQ(display.prompt(question, answer, ui::kFileNameMaximum), 200);
    EXPECT_EQ(answer, name);
    EXPECT_EQ(seen, " " + question + name.substr(200 - visible) + " ");
    EXPECT_EQ(cursor, 80);

    // Erasing back to a name that fits shows it from its start, then on to nothing.
    keys.type(name.substr(0, visible + 3));
    for (int i = 0; i < 3; ++i) keys.key(8);
    keys.then([&] {
        seen = screen.rowText(24);
        cursor = screen.screenColumn();
    });
    for (int i = 0; i < visible; ++i) keys.key(127);
    keys.then([&] {
        seenAfterErasing = row(24);
        cursorAfterErasing = screen.screenColumn();
    });
    keys.type("x\r");
    EXPECT_EQ(display.prompt(question, answer, ui::kFileNameMaximum), 1);
    EXPECT_EQ(answer, "x");
    EXPECT_EQ(seen, " " + question + name.substr(0, visible) + " ");
    EXPECT_EQ(cursor, 80);
    EXPECT_EQ(seenAfterErasing, " Save name?");
    EXPECT_EQ(cursorAfterErasing, start);
}

TEST_F(ConsoleTest, PromptsKeepTheirMaximum) {
    struct Case {
        const char* question;
        int maximum;
        int typed;
    } cases[] = {
        {"Load file? ", ui::kFileNameMaximum, ui::kFileNameMaximum + 10},
        {"Name: ", 40, 50},
    };
    for (const Case& c : cases) {
        std::string answer;
        keys.type(std::string(size_t(c.typed), 'n') + "\r");
        EXPECT_EQ(display.prompt(c.question, answer, c.maximum), c.maximum) << c.question;
        EXPECT_EQ(answer, std::string(size_t(c.maximum), 'n')) << c.question;
    }
    // A name of 40 fits on the row and is shown whole.
    keys.type(std::string(40, 'n'));
    std::string answer;
    EXPECT_THROW(display.prompt("Name: ", answer, 40), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(24), " Name: " + std::string(40, 'n'));
}

// A message is kept to its row, and its bytes are cells: a line break in a file
// name neither moves the cursor nor writes into the row below.
TEST_F(ConsoleTest, AMessageStaysOnItsRow) {
    display.showMessage("File not found: " + std::string(100, 'x'));
    EXPECT_EQ(row(24), " File not found: " + std::string(79 - 16, 'x'));
    EXPECT_EQ(row(25), "");
    display.clearMessage();
    display.showMessage("Cannot read a\nb");
    EXPECT_EQ(screen.rowText(24, 2, 16), "Cannot read a\nb");
    EXPECT_EQ(row(25), "");
}

TEST_F(ConsoleTest, CommandKeys) {
    struct Case {
        std::vector<int> keys;
        CommandCode code;
    } cases[] = {
        // One key a line, for the comments beside them.
        // clang-format off
        {{'>'}, CMD_FORWARD},
        {{'0'}, CMD_MOVE},
        {{' '}, CMD_MOVE},
        {{12}, CMD_REDRAW},
        {{'X'}, CMD_VARIATION + 23},  // a capital letter is a variation, never Redraw
        {{'A'}, CMD_VARIATION},
        {{'Z'}, CMD_VARIATION + 25},
        {{27}, CMD_QUIT},
        {{0, 72}, CMD_LAST_BRANCH},
        {{0, 73}, CMD_PREV_COMMENT},
        {{0, 75}, CMD_BACKWARD},
        {{0, 77}, CMD_FORWARD},
        {{0, 80}, CMD_NEXT_BRANCH},
        {{0, 81}, CMD_NEXT_COMMENT},
        {{0, 71}, CMD_BEGINNING},  // Home, as "b"
        {{0, 79}, CMD_END_OF_VARIATION},  // End, as "e"
        {{0, 82}, CMD_UNBOUND},   // Insert is bound to nothing
        {{'@'}, CMD_UNBOUND},
        {{'k'}, CMD_NONE},        // scrolling is done inside getCommand
        {{'j'}, CMD_NONE},
        {{'?', 13}, CMD_NONE},    // the help page, left with Enter
        {{6, 13, 13}, CMD_NONE},  // the capture, with no name given
        {{'&'}, CMD_REDRAW},
        // clang-format on
    };
    tree::NodeCounter counter;
    tree::Node* node = tree::newnode(counter);
    for (const Case& c : cases) {
        for (int k : c.keys) keys.key(k);
        EXPECT_EQ(display.getCommand(node), c.code) << "first key " << c.keys[0];
        EXPECT_TRUE(keys.empty());
    }
    EXPECT_TRUE(display.inverseVideo());  // "&" toggled it
    tree::freeNode(node);
}

TEST_F(ConsoleTest, QuitAsksUnlessTheKeyWasEsc) {
    tree::NodeCounter counter;
    tree::Node* node = tree::newnode(counter);
    struct Case {
        std::vector<int> keys;
        CommandCode code;
    } cases[] = {
        {{'q', 'y', 13}, CMD_QUIT}, {{'q', 'Y', 13}, CMD_NONE}, {{'q', 13}, CMD_NONE},
        {{3, 'y', 13}, CMD_QUIT},   {{3, 'n', 13}, CMD_NONE},
    };
    for (const Case& c : cases) {
        for (int k : c.keys) keys.key(k);
        EXPECT_EQ(display.getCommand(node), c.code);
        EXPECT_TRUE(keys.empty());
    }
    keys.key('q');
    EXPECT_THROW(display.getCommand(node), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(24), " Quit (y/N)?");
    tree::freeNode(node);
}

// The cursor keys give their commands, which the command loop's step of the cursor
// carries out, wrapping around the edge as always.
TEST_F(ConsoleTest, ScoreCommandsMoveTheCursorWithWrapAround) {
    game.boardSize = 9;
    keys.type("7");  // up-left from (0, 0) wraps to (8, 8)
    keys.key(13);
    const CommandCode step = display.getScoreCommand();
    EXPECT_EQ(step, CMD_UP_LEFT);
    stepCursor(play, step, game.boardSize);
    EXPECT_EQ(display.getScoreCommand(), CMD_SCORE);
    EXPECT_EQ(play.cursorX, 8);
    EXPECT_EQ(play.cursorY, 8);
    struct Case {
        std::vector<int> keys;
        CommandCode code;
    } cases[] = {
        {{27}, CMD_QUIT},
        {{'q'}, CMD_QUIT},
        {{12}, CMD_REDRAW},
        {{10}, CMD_SCORE},
        {{' '}, CMD_NONE},
        {{'0'}, CMD_NONE},
        {{3, 0, 72, '>', 13}, CMD_SCORE},  // Ctrl-C and the extended keys are ignored
    };
    for (const Case& c : cases) {
        for (int k : c.keys) keys.key(k);
        EXPECT_EQ(display.getScoreCommand(), c.code);
        EXPECT_TRUE(keys.empty());
    }
}

TEST_F(ConsoleTest, DisplayOptions) {
    const char* value = "ASCINV";
    display.parseOption(value);
    EXPECT_TRUE(display.inverseVideo());
    EXPECT_STREQ(value, "");

    const char* other = "NOPE";
    display.parseOption(other);
    EXPECT_STREQ(other, "NOPE");  // not moved

    // The copy takes exactly 13 characters and leaves the position at their start.
    const char* chars = "ASCCHAR:#O=.o+*|-++++more";
    display.parseOption(chars);
    EXPECT_STREQ(chars, "#O=.o+*|-++++more");
    EXPECT_EQ(std::string(display.tables().glyphTable.begin(), display.tables().glyphTable.end()),
              "#O=.o+*|-++++");
}

TEST_F(ConsoleTest, ShortAsccomValueSwallowsTheNextOptionAndFillsWithNul) {
    // Through the QUIB scan, as at start-up: a short ASCCOM: value followed by
    // another option copies "_ASCINV" into the key table, the rest becomes NUL, and
    // the further option still takes effect.
    const char* value = "junk_ASCCOM:abc_ASCINV";
    const char* p = value;
    while (*p != '\0') {
        while (*p != '\0' && *p != '_') ++p;
        if (*p == '_') ++p;
        if (*p != '\0') display.parseOption(p);
    }
    EXPECT_TRUE(display.inverseVideo());
    std::string table(display.tables().keyTable.begin(), display.tables().keyTable.end());
    EXPECT_EQ(table.substr(0, 10), "abc_ASCINV");
    EXPECT_EQ(table.substr(10), std::string(33, '\0'));
    // A NUL entry binds the key 0: an extended key with another scan code gives the
    // highest such index.
    tree::NodeCounter counter;
    tree::Node* node = tree::newnode(counter);
    keys.extended(82);  // Insert
    EXPECT_EQ(display.getCommand(node), CMD_REDRAW);
    EXPECT_EQ(commandForKey(display.tables(), 'a'), CMD_QUIT);
    EXPECT_EQ(commandForKey(display.tables(), 'c'), CMD_BACKWARD);
    tree::freeNode(node);
}

TEST_F(ConsoleTest, AsciiFillsBothTables) {
    std::string keysAndGlyphs = std::string(43, 'k') + "0123456789abc";
    std::string value = "ASCII:" + keysAndGlyphs;
    const char* p = value.c_str();
    display.parseOption(p);
    EXPECT_EQ(std::string(display.tables().keyTable.begin(), display.tables().keyTable.end()),
              std::string(43, 'k'));
    EXPECT_EQ(std::string(display.tables().glyphTable.begin(), display.tables().glyphTable.end()),
              "0123456789abc");
    EXPECT_EQ(commandForKey(display.tables(), 'k'), CMD_REDRAW);  // the highest index wins
}

}  // namespace
}  // namespace quib::console
