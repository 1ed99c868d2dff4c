// The game information edited in the running program: the view's marker over every
// field, each field edited at the prompt from its old value, emptied and filled, the
// values that the checked fields refuse, the saves that hold what was typed, the edit
// undone, and a name typed in Chinese for a GBK record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../record/record_testing.h"
#include "../support/session_fixture.h"
#include "console/info_fields.h"
#include "console/keys.h"
#include "control/info_edit.h"
#include "tree/annotate.h"
#include "tree/kept_values.h"

namespace quib::control {
namespace {

using console::InfoField;

const std::string kRecord = std::string(QUIB_SOURCE_DIR) + "/tests/support/game_info.sgf";
const std::string kGbk = std::string(QUIB_SOURCE_DIR) + "/tests/support/texts/gbk.sgf";
// Erases any value given at a prompt.
const std::string kErase(80, '\b');

class InfoEditSessionTest : public quib::testing::SessionTest {
protected:
    // Opens the view, marks the field on the row with Down, answers the question to
    // change a record read from a file, and types the keys at the prompt and Return.
    // The view is left with a key that does nothing else.
    void edit(int row, const std::string& atPrompt) {
        editKeepingView(row, atPrompt);
        type(">");
    }
    void editKeepingView(int row, const std::string& atPrompt) {
        keys.type("a");
        for (int i = 0; i <= row; ++i) keys.extended(console::SCAN_DOWN);
        keys.type("\r");
        if (!loop.treeEditable) keys.type("y\r");
        keys.type(atPrompt + "\r");
    }
    void edit(InfoField field, const std::string& atPrompt) { edit(int(field), atPrompt); }
    std::optional<std::string> kept(const char* id) const {
        return tree::keptValue(loop.rootNode, id);
    }
    std::string window(int n) const {
        std::string s = screen.shownText(n, 46, 79);
        return s.erase(s.find_last_not_of(' ') + 1);
    }
    record::testing::TempFolder folder;
};

// The marker shows every field, the empty ones too, in reverse video, and scrolls the
// list; Enter gives the old value to edit, and the view comes back on the field.
TEST_F(InfoEditSessionTest, TheMarkerListsEveryFieldAndEditsTheMarkedOne) {
    startWith({kRecord});
    type(">>");
    std::vector<std::string> first, last;
    uint8_t markedAttribute = 0, otherAttribute = 0;
    std::string question;
    keys.type("a");
    keys.extended(console::SCAN_DOWN);
    keys.then([&] {
        for (int r = 3; r <= 14; ++r) first.push_back(window(r));
        markedAttribute = screen.cell(79, 3).attribute;
        otherAttribute = screen.cell(47, 4).attribute;
    });
    for (int i = 0; i < 30; ++i) keys.extended(console::SCAN_DOWN);  // past the last
    keys.then([&] {
        for (int r = 3; r <= 14; ++r) last.push_back(window(r));
    });
    keys.extended(console::SCAN_UP);
    keys.type("\r");
    keys.type("y\r");  // modify the tree read
    keys.then([&] { question = row(24); });
    keys.type("\r");  // the value given back: no change
    type(">");
    EXPECT_EQ(first, (std::vector<std::string>{
                         " Black: 本因坊秀策",
                         " Black rank: 4d",
                         " White: Inoue Gennan Inseki",
                         " White rank: 8d",
                         " Result: B+2",
                         " Komi: 0",
                         " Handicap: 0",
                         " Date: 1846-09-11,12,14",
                         " Event: Castle game",
                         " Round: 1",
                         " Place: Osaka",
                         "+Rules: Japanese",
                     }));
    EXPECT_EQ(markedAttribute, 0x70);
    EXPECT_EQ(otherAttribute, 0x07);
    // A record with moves has no board size to edit; the format ends the list.
    EXPECT_EQ(last, (std::vector<std::string>{
                        "-Event: Castle game",
                        " Round: 1",
                        " Place: Osaka",
                        " Rules: Japanese",
                        " Time: 3600",
                        " Overtime: 3x60 byo-yomi",
                        " Game name: The ear-reddening game",
                        " Source: quib tests [fixture]",
                        " Annotator: quib",
                        " User: quib-tests",
                        " Copyright: Written for the tests",
                        " Format: 4",
                    }));
    EXPECT_EQ(question, " Copyright: Written for the tests of quib, free to copy");
    EXPECT_EQ(row(3).substr(46), "White's first move.");  // the view left
    EXPECT_FALSE(loop.treeModified);
    EXPECT_EQ(loop.history.undoCount(), 0u);
}

// Each field of an FF[4] record edited from its value, emptied (its property goes)
// and filled again; every edit is a change for Quit.
TEST_F(InfoEditSessionTest, EachFieldEditedEmptiedAndFilled) {
    struct Case {
        InfoField field;
        const char* id;     // none: the game name
        const char* typed;  // after the value given
        const char* edited;
        const char* filled;
    } cases[] = {
        {InfoField::Black, "PB", " Jowa", "本因坊秀策 Jowa", "Shusaku"},
        {InfoField::BlackRank, "BR", "+", "4d+", "7d"},
        {InfoField::White, "PW", " II", "Inoue Gennan Inseki II", "Gennan"},
        {InfoField::WhiteRank, "WR", "+", "8d+", "9p"},
        {InfoField::Result, "RE", ".5", "B+2.5", "W+R"},
        {InfoField::Komi, "KM", ".5", "0.5", "6.5"},
        {InfoField::Handicap, "HA", "\b3", "3", "9"},
        {InfoField::Date, "DT", ",15", "1846-09-11,12,14,15", "2026-12-31"},
        {InfoField::Event, "EV", " II", "Castle game II", "Honinbo"},
        {InfoField::Round, "RO", "0", "10", "2"},
        {InfoField::Place, "PC", ", Japan", "Osaka, Japan", "Edo"},
        {InfoField::Rules, "RU", "\b\b\b\b\b\b\b\bChinese", "Chinese", "AGA"},
        {InfoField::Time, "TM", "0", "36000", "600"},
        {InfoField::Overtime, "OT", "!", "3x60 byo-yomi!", "5x30"},
        {InfoField::GameName, nullptr, "!", "The ear-reddening game!", "Ear"},
        {InfoField::Source, "SO", "!", "quib tests [fixture]!", "Book"},
        {InfoField::Annotator, "AN", "!", "quib!", "Me"},
        {InfoField::User, "US", "!", "quib-tests!", "You"},
        {InfoField::Copyright, "CP", "!", "Written for the tests of quib, free to copy!", "Free"},
    };
    startWith({kRecord});
    auto value = [this](const char* id) {
        if (id != nullptr) return kept(id);
        const tree::Property* gn = tree::findProp(loop.rootNode, tree::T_GAMENAME);
        return gn != nullptr ? std::optional<std::string>(gn->text()) : std::nullopt;
    };
    for (const Case& c : cases) {
        edit(c.field, c.typed);
        EXPECT_EQ(value(c.id), c.edited) << c.typed;
        edit(c.field, kErase);
        EXPECT_EQ(value(c.id), std::nullopt) << c.edited;
        edit(c.field, c.filled);
        EXPECT_EQ(value(c.id), c.filled);
    }
    EXPECT_EQ(loop.history.undoCount(), 3 * std::size(cases));
    EXPECT_TRUE(loop.treeModified);
    // The game name of an FF[4] record is its GN; the root's node line shows it.
    EXPECT_EQ(tree::findProp(loop.rootNode, tree::T_NAME), nullptr);
    EXPECT_EQ(row(16).substr(47), " Node #0: Ear");
    // Quit asks about the changes.
    std::string asked;
    keys.type("qy\r");
    answer(24, asked, "y\r");
    EXPECT_EQ(asked, " Unsaved changes.  Exit without saving (y/N)?");
    EXPECT_TRUE(loop.done);
}

// A value that a checked field refuses is named on the message line and the old value
// stays; ESC leaves a field as it was, where an emptied answer would remove it.
TEST_F(InfoEditSessionTest, RefusedValuesAndACancelKeepTheOldValue) {
    struct Case {
        InfoField field;
        const char* id;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {InfoField::Komi, "KM", "6,5", " Komi: a decimal number, as 6.5, 0 or -3."},
        {InfoField::Handicap, "HA", "1", " Handicap: a whole number from 2 to 9, or nothing."},
        {InfoField::Result, "RE", "B+",
         " Result: B+ or W+ and a number, R, T or F; or 0, Draw, Void or ?."},
        {InfoField::Date, "DT", "31.12.2026",
         " Date: as 2026-12-31, 2026-12 or 2026, a list with commas."},
        {InfoField::Format, "FF", "5", " Format: a whole number from 1 to 4 (4 for FF[4])."},
    };
    startWith({kRecord});
    for (const Case& c : cases) {
        const std::optional<std::string> before = kept(c.id);
        const int rowOf = c.field == InfoField::Format ? 19 : int(c.field);
        editKeepingView(rowOf, kErase + c.typed);
        std::string said;
        answer(24, said, ">");
        EXPECT_EQ(said.substr(0, std::string(c.refusal).size()), c.refusal) << c.typed;
        EXPECT_EQ(kept(c.id), before) << c.typed;
    }
    // HA[0] as read is kept when its value is given back.
    edit(InfoField::Handicap, "");
    EXPECT_EQ(kept("HA"), "0");
    // ESC at the prompt: the view comes back on the field, and a key leaves it.
    keys.type("a");
    keys.extended(console::SCAN_DOWN);
    keys.type("\r" + kErase + "\x1b>");
    run();
    EXPECT_EQ(kept("PB"), "本因坊秀策");
    EXPECT_EQ(loop.history.undoCount(), 0u);
    EXPECT_FALSE(loop.treeModified);
}

// The saved file holds what was typed: an FF[4] record with its GN; a record without
// FF[4] with the short identifiers that it keeps, a new game name as N, and the format
// set to 4 making it FF[4], written as such.
TEST_F(InfoEditSessionTest, TheSavedFileHoldsTheFields) {
    startWith({kRecord});
    edit(InfoField::Komi, kErase + "6.5");
    edit(InfoField::GameName, kErase + "Ear]ly");
    edit(InfoField::Rules, kErase);
    type("w" + folder.file("modern.sgf") + "\r");
    const std::string modern = record::testing::fileBytes(folder.file("modern.sgf"));
    EXPECT_NE(modern.find("\nGN[Ear\\]ly]\n"), std::string::npos) << modern;
    EXPECT_NE(modern.find("KM[6.5]"), std::string::npos);
    EXPECT_EQ(modern.find("RU["), std::string::npos);
    EXPECT_FALSE(loop.treeModified);

    const std::string old = folder.file("old.sgf");
    record::testing::writeFile(old, "(;PlayerBlack[Lee]SZ[9];B[aa])");
    quib::testing::ProgramRun run;
    run.start({old});
    auto editIn = [&run](InfoField field, const std::string& typed) {
        run.keys.type("a");
        for (int i = 0; i <= int(field); ++i) run.keys.extended(console::SCAN_DOWN);
        run.keys.type("\r");
        if (!run.session.loop.treeEditable) run.keys.type("y\r");
        run.type(typed + "\r>");
    };
    editIn(InfoField::Black, kErase + "Cho");
    editIn(InfoField::White, "Kim");
    editIn(InfoField::Komi, " 5.5 ");
    editIn(InfoField::GameName, "Final");
    run.type("w" + folder.file("old-saved.sgf") + "\r");
    const std::string saved = record::testing::fileBytes(folder.file("old-saved.sgf"));
    EXPECT_NE(saved.find("\nName[Final]\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nPB[Cho]\nPW[Kim]\nKM[5.5]\n"), std::string::npos) << saved;
    // The format: 20 rows, less the board size of a record with a move.
    editIn(InfoField(19), "4");
    EXPECT_TRUE(run.session.program.game.modern);
    run.type("w" + folder.file("made-modern.sgf") + "\r");
    const std::string madeModern = record::testing::fileBytes(folder.file("made-modern.sgf"));
    EXPECT_NE(madeModern.find("\nGN[Final]\n"), std::string::npos) << madeModern;
    EXPECT_NE(madeModern.find("FF[4]"), std::string::npos);
    EXPECT_NE(madeModern.find("\nB[aa]"), std::string::npos);
}

// An edit is one change: undone, the field is as read and nothing is left to save;
// redone, it is back.
TEST_F(InfoEditSessionTest, AnEditIsUndoneAndRedone) {
    startWith({kRecord});
    type(">>");
    edit(InfoField::Komi, kErase + "7.5");
    ASSERT_EQ(kept("KM"), "7.5");
    EXPECT_EQ(loop.history.undoCount(), 1u);
    keys.key(26);  // Ctrl-Z
    run();
    EXPECT_EQ(kept("KM"), "0");
    EXPECT_FALSE(loop.treeModified);
    EXPECT_EQ(shown(), 2);
    keys.key(25);  // Ctrl-Y
    run();
    EXPECT_EQ(kept("KM"), "7.5");
    EXPECT_TRUE(loop.treeModified);
}

// A record without moves offers its board size: the board is drawn anew at the size
// typed, a size too small for its stones or out of range is refused, the save holds
// the size and an undo gives the old board back.
TEST_F(InfoEditSessionTest, TheBoardSizeOfARecordWithoutMoves) {
    const std::string path = folder.file("setup.sgf");
    record::testing::writeFile(path, "(;SZ[9]AB[ee])");
    startWith({path});
    const int sizeRow = int(InfoField::BoardSize);
    edit(sizeRow, kErase + "13");
    EXPECT_EQ(program.game.boardSize, 13);
    EXPECT_EQ(at(4, 4), board::BLACK);
    EXPECT_EQ(screen.rowText(3 + 13, 4, 4), "\xC0");  // the frame's corner below row 13
    for (const char* typed : {"20", "1", "4"}) {
        editKeepingView(sizeRow, kErase + typed);
        std::string said;
        answer(24, said, ">");
        EXPECT_EQ(said.substr(0, 12), " Board size:") << typed;
        EXPECT_EQ(program.game.boardSize, 13) << typed;
    }
    type("w" + folder.file("sized.sgf") + "\r");
    EXPECT_NE(record::testing::fileBytes(folder.file("sized.sgf")).find("SiZe[13]"),
              std::string::npos);
    keys.key(26);
    run();
    EXPECT_EQ(program.game.boardSize, 9);
    EXPECT_EQ(screen.rowText(3 + 9, 4, 4), "\xC0");
    EXPECT_TRUE(loop.treeModified);
}

// A player's name typed in Chinese for a GBK record is kept in GBK and saved so.
TEST_F(InfoEditSessionTest, AGbkRecordsNameTypedInChinese) {
    startWith({kGbk});
    edit(InfoField::Black, kErase + "\xE5\x9B\xB4\xE6\xA3\x8B");  // 围棋
    EXPECT_EQ(kept("PB"), "\xCE\xA7\xC6\xE5");
    std::string shown;
    keys.type("a");
    keys.then([&] { shown = window(3); });
    type(">");
    EXPECT_EQ(shown.substr(0, 14), " Black: 围棋");
    type("w" + folder.file("gbk.sgf") + "\r");
    EXPECT_NE(record::testing::fileBytes(folder.file("gbk.sgf")).find("PB[\xCE\xA7\xC6\xE5]"),
              std::string::npos);
}

// The values the checked fields take and refuse, beside the session's one of each.
TEST(InfoRefusal, TheCheckedFormats) {
    struct Case {
        InfoField field;
        std::vector<const char*> taken, refused;
    } cases[] = {
        {InfoField::Komi,
         {"6.5", "-3", "+0.5", "0", " 5.5 ", ""},
         {"6,5", "abc", "+", ".", ".5", "7.", "1e3"}},
        {InfoField::Handicap, {"2", "9", ""}, {"0", "1", "10", "2.5", "two"}},
        {InfoField::Result,
         {"B+R", "W+3.5", "B+Resign", "W+T", "B+Time", "W+F", "B+Forfeit", "0", "Draw", "Void",
          "?"},
         {"B+", "X+R", "B+3x", "Draw!", "B+-3", "W+r", "b+R"}},
        {InfoField::Date,
         {"2026-12-31", "2026-12", "2026", "1846-09-11,12,14", "1996-05,06", "1996,1997",
          "1996-12-27,28,1997-01-03,04", "2026-12-30,12-31"},
         {"2026-13-01", "26-12-31", "2026/12/31", "12-31", "2026-12-32", "2026,12", "2026-1-5",
          "2026-12-31,", ","}},
        {InfoField::Format, {"4", "1", ""}, {"5", "0", "FF4"}},
        {InfoField::Black, {"any text", "B+"}, {}},
    };
    for (const Case& c : cases) {
        for (const char* v : c.taken)
            EXPECT_EQ(infoRefusal(nullptr, c.field, v), std::nullopt) << v;
        for (const char* v : c.refused)
            EXPECT_NE(infoRefusal(nullptr, c.field, v), std::nullopt) << v;
    }
}

}  // namespace
}  // namespace quib::control
