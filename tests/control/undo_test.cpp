// Undo and redo as the player uses them: every kind of change taken back and made
// again, each checked against a run of the program that never made it (the same
// screen cell by cell, the same saved file, the same cut buffer and node counter),
// several changes in order, the saved state and the Quit question, and the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../record/record_testing.h"
#include "../support/program_run.h"
#include "../support/scripted_keys.h"
#include "../support/tree_fixtures.h"
#include "console/keycodes.h"
#include "console/screen.h"
#include "control/session.h"

namespace quib::control {
namespace {

using record::testing::describe;
using record::testing::fileBytes;
using record::testing::TempFolder;

// What the player sees when the program waits for a key, and what lies behind it.
struct Seen {
    console::CellGrid cells;
    int column = 0, row = 0;  // the cursor
    std::vector<std::string> rows;
    int node = -1;
    std::string tree, buffer;
    int32_t counter = 0;
    board::Colour toMove = board::Colour::Black;
    bool modified = false;
};

// The rows that differ, for the message of a failed comparison.
std::string differences(const Seen& a, const Seen& b) {
    std::string out;
    for (size_t i = 0; i < a.rows.size(); ++i)
        if (a.cells.cells[i] != b.cells.cells[i] || a.rows[i] != b.rows[i])
            out += "row " + std::to_string(i + 1) + ":\n  [" + a.rows[i] + "]\n  [" + b.rows[i] +
                   "]\n";
    return out;
}

void expectSame(const Seen& a, const Seen& b, const std::string& what) {
    EXPECT_TRUE(a.cells == b.cells) << what << "\n" << differences(a, b);
    EXPECT_EQ(a.column, b.column) << what;
    EXPECT_EQ(a.row, b.row) << what;
    EXPECT_EQ(a.node, b.node) << what;
    EXPECT_EQ(a.tree, b.tree) << what;
    EXPECT_EQ(a.buffer, b.buffer) << what;
    EXPECT_EQ(a.counter, b.counter) << what;
    EXPECT_EQ(a.toMove, b.toMove) << what;
    EXPECT_EQ(a.modified, b.modified) << what;
}

// One run of the program on its own in-memory console and scripted keys.
class ProgramRun : public quib::testing::ProgramRun {
public:
    explicit ProgramRun(std::vector<std::string> args) { start(std::move(args)); }
    // The screen as it stands when the program reads the next key, which does nothing.
    Seen look() {
        Seen s;
        keys.then([&] {
            screen.saveScreen(s.cells);
            s.column = screen.cursorColumn();
            s.row = screen.cursorRow();
            for (int r = 1; r <= console::kRows; ++r) s.rows.push_back(screen.rowText(r));
        });
        type("~");
        const CommandLoop& loop = session.loop;
        s.node = loop.currentNode->number;
        s.tree = describe(loop.rootNode);
        s.buffer = describe(loop.cutBuffer.node);
        s.counter = session.program.counter.nextNodeNumber;
        s.toMove = session.program.play.toMove;
        s.modified = loop.treeModified;
        return s;
    }
    // The bytes that Write saves into the file.
    std::string saved(const std::string& path) {
        type("w" + path + "\r");
        return fileBytes(path);
    }
    // The message line as the next key finds it, left of the status line, right-trimmed.
    std::string messageLine() {
        std::string s = look().rows[23].substr(0, 46);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    CommandLoop& loop = session.loop;
};

const std::string kUndo(1, char(console::keycode::kCtrlZ));
const std::string kRedo(1, char(console::keycode::kCtrlY));
// Undo and redo show the node rebuilt, as Redraw does; a setup stone alone is drawn
// without a rebuild, which leaves the move line as it was.
const std::string kRedraw(1, char(console::keycode::kCtrlL));

// Nodes in pre-order: 0 the root, 1 B C3, 2 W D6 (letters a, b, a mark, a name), 3 B F4,
// 4 W G3.
const char* const kGame =
    "(;SZ[9]C[root]AB[ee];B[cc]C[first](;W[dd]L[aa][bb]M[gg]N[main];B[ff])"
    "(;W[gg]))";
// A root with a comment and three variations, the second with a continuation.
const char* const kBranches = "(;SZ[9]C[r](;B[aa])(;B[bb];W[cc])(;B[dd]))";

struct UndoCase {
    const char* what;
    const char* record;  // none: the program starts on an empty tree
    const char* setup;   // keys before the change, in every run
    const char* change;  // the keys of the change, "Modify tree" answered
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.what; }

class UndoTest : public ::testing::TestWithParam<UndoCase> {
protected:
    std::vector<std::string> args(const UndoCase& c) {
        if (c.record == nullptr) return {};
        std::string path = folder.file("game.sgf");
        record::testing::writeFile(path, c.record);
        return {path};
    }
    TempFolder folder;
};

// The change undone gives what a run that never made it shows and saves; redone, what
// a run that made it shows, once it has redrawn the screen, and saves.
TEST_P(UndoTest, UndoneAsNeverMadeAndRedoneAsMade) {
    const UndoCase& c = GetParam();
    auto never = std::make_unique<ProgramRun>(args(c));
    auto made = std::make_unique<ProgramRun>(args(c));
    ProgramRun undone(args(c));
    never->type(c.setup);
    made->type(std::string(c.setup) + c.change + kRedraw);
    undone.type(std::string(c.setup) + c.change);
    const size_t changesBefore = never->loop.history.undoCount();
    ASSERT_EQ(undone.loop.history.undoCount(), changesBefore + 1) << "the change was kept";

    const Seen withChange = made->look();
    const Seen without = never->look();
    undone.type(kUndo);
    expectSame(undone.look(), without, std::string(c.what) + ", undone");
    // The change is seen: the comparison above is not one of equal runs.
    EXPECT_FALSE(withChange.cells == without.cells && withChange.tree == without.tree &&
                 withChange.buffer == without.buffer)
        << c.what;
    EXPECT_EQ(undone.loop.history.undoCount(), changesBefore);
    EXPECT_EQ(undone.loop.history.redoCount(), 1u);
    EXPECT_EQ(undone.saved(folder.file("undone.sgf")), never->saved(folder.file("never.sgf")))
        << c.what;

    undone.type(kRedo);
    expectSame(undone.look(), made->look(), std::string(c.what) + ", redone");
    EXPECT_EQ(undone.saved(folder.file("redone.sgf")), made->saved(folder.file("made.sgf")))
        << c.what;
    EXPECT_EQ(undone.loop.history.redoCount(), 0u);
}

const UndoCase undoCases[] = {
    {"a move below a node with variations", kGame, ">3", " y\r"},
    {"a move at the end of a line", kGame, "e3", " y\r"},
    {"a move into the empty root", nullptr, "66", "0"},
    {"a move below the move in the root", nullptr, "02", "0"},
    {"a pass", kGame, "e", "py\r"},
    {"a setup stone taken away", kGame, "", "zy\r"},
    {"a black setup stone", kGame, ">6", "zy\r"},
    {"a white stone over a black one", kGame, ">", "xy\r"},
    {"a mark", kGame, ">>", "my\r"},
    {"the last mark taken away", kGame, ">>333", "my\r"},
    {"a letter on the move", kGame, ">>", "ly\r"},
    {"a letter taken away", kGame, ">>777", "ly\r"},
    {"a name", kGame, ">", "ny\rJoseki\r"},
    {"a name replaced", kGame, ">>", "ny\rSide\r"},
    {"a new comment", kGame, ">>", "cy\rNew words\x04"},
    {"a comment edited", kGame, ">", "cy\r more\x04"},
    {"a variation", kGame, ">", "vy\r"},
    {"a cut", kGame, ">>", "!y\r"},
    {"a cut of the root", kGame, "3", "!y\r"},
    {"a cut over the buffer", kGame, "e!y\r<", "!"},
    {"a paste above the children", kGame, "e!y\r<", "^"},
    {"a paste at a leaf", kGame, ">>!y\re", "^"},
    {"a delete in a line", kGame, ">>", "dy\r"},
    {"a delete between variations", kBranches, "B", "dy\r"},
    {"a delete of a leaf", kGame, "e", "dy\r"},
    {"a delete of the root", kGame, "", "dy\r"},
    {"a delete of a root with variations", kBranches, "", "dy\r"},
    {"the comment that scoring keeps", kGame, "e", "s\r\ry\r\r"},
    {"the result that scoring writes", kGame, "e", "s\rn\ry\ry\r"},
};

INSTANTIATE_TEST_SUITE_P(EveryChange, UndoTest, ::testing::ValuesIn(undoCases),
                         [](const ::testing::TestParamInfo<UndoCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

class UndoSession : public ::testing::Test {
protected:
    std::string file(const std::string& bytes) {
        std::string path = folder.file("game" + std::to_string(++files_) + ".sgf");
        record::testing::writeFile(path, bytes);
        return path;
    }
    TempFolder folder;

private:
    int files_ = 0;
};

// Changes of every kind, with moves about the tree between them, undone one by one:
// each gives back the state just before it, and redone the state just after it.
TEST_F(UndoSession, SeveralChangesUndoneInOrderAndRedone) {
    ProgramRun run({file(kGame)});
    struct Step {
        const char* moveAbout;
        const char* change;
    } steps[] = {
        {">3", " y\r"},      // White D6 above the variations of node 1: node 5
        {"", "m"},           // a mark on it
        {"", "nA\r"},        // a name
        {"", "v"},           // a third variation below it: node 6
        {"", "cWords\x04"},  // a comment
        {"C66", " "},        // Black F6 into the empty variation
        {"<", "!"},          // node 5 cut, with all below it
        {"", "^"},           // and pasted back below node 1
        {"", "d"},           // node 5 deleted, its children in its place
        {"", "z"},           // a black setup stone
        {"b", "!"},          // the root cut
        {"", " "},           // a move into the new root
    };
    std::vector<Seen> before, after;
    for (const Step& s : steps) {
        run.type(s.moveAbout);
        before.push_back(run.look());
        run.type(s.change + kRedraw);
        after.push_back(run.look());
    }
    ASSERT_EQ(run.loop.history.undoCount(), std::size(steps));
    for (size_t i = std::size(steps); i-- > 0;) {
        run.type(kUndo);
        expectSame(run.look(), before[i], "undone: step " + std::to_string(i));
    }
    run.type(kUndo);
    EXPECT_EQ(run.messageLine(), " Nothing to undo.");
    for (size_t i = 0; i < std::size(steps); ++i) {
        run.type(kRedo);
        expectSame(run.look(), after[i], "redone: step " + std::to_string(i));
    }
    run.type(kRedo);
    EXPECT_EQ(run.messageLine(), " Nothing to redo.");
}

// Back at the tree last saved nothing is unsaved, so Quit asks only its own
// question; one change past it, the unsaved changes are asked about again.
TEST_F(UndoSession, UndoToTheSavedStateQuitsWithoutAQuestion) {
    const std::string path = file(kGame);
    ProgramRun run({path});
    run.type(">3 y\rm");
    run.type("w" + folder.file("out.sgf") + "\r");
    EXPECT_FALSE(run.loop.treeModified);
    run.type("nName\r");
    EXPECT_TRUE(run.loop.treeModified);
    run.type(kUndo);
    EXPECT_FALSE(run.loop.treeModified);
    run.type(kUndo);  // before the save: unsaved again
    EXPECT_TRUE(run.loop.treeModified);
    run.type(kRedo);
    run.type("qy\r");
    EXPECT_TRUE(run.loop.done) << "no question after the Quit question";

    // The tree as read counts as saved too, until a save moves the point.
    ProgramRun read({path});
    read.type(">3 y\rv");
    read.type(kUndo + kUndo);
    EXPECT_FALSE(read.loop.treeModified);
    read.type(kRedo);
    std::string seen;
    read.keys.type("qy\r");
    read.keys.then([&] { seen = read.screen.rowText(24); });
    read.type("\r");  // no: the program goes on
    EXPECT_EQ(seen.substr(0, 44), " Unsaved changes.  Exit without saving (y/N)");
    EXPECT_FALSE(read.loop.done);
}

// In mail mode, undoing every change leaves nothing to save: Quit leaves at once,
// with the status of a game not sent.
TEST_F(UndoSession, MailModeUndoneToTheTreeReadSavesNothing) {
    const std::string mail = folder.file("mail.sgf");
    ProgramRun run({"-m", mail, file(kGame)});
    run.type("3 ");
    EXPECT_TRUE(run.loop.treeModified);
    run.type(kUndo);
    EXPECT_FALSE(run.loop.treeModified);
    run.type("qy\r");
    EXPECT_TRUE(run.loop.done);
    EXPECT_EQ(run.session.program.exitStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(mail));
}

// A new change after an undo drops the changes undone: there is nothing to redo, and
// the tree holds the new change only, numbered as the one undone was.
TEST_F(UndoSession, AChangeAfterUndoDropsRedo) {
    ProgramRun run({});
    run.type("0");   // Black A19 into the root
    run.type("2 ");  // White A18 in node 1
    run.type(kUndo);
    EXPECT_EQ(run.loop.history.redoCount(), 1u);
    run.type("6 ");  // White B18 instead, as node 1 again
    EXPECT_EQ(run.loop.history.redoCount(), 0u);
    EXPECT_EQ(run.loop.currentNode->number, 1);
    run.type(kRedo);
    EXPECT_EQ(run.messageLine(), " Nothing to redo.");
    EXPECT_EQ(describe(run.loop.rootNode), "B[aa] | -W[bb]");
    run.type(kUndo + kUndo);
    EXPECT_EQ(describe(run.loop.rootNode), ".");
    run.type(kRedo + kRedo);
    EXPECT_EQ(describe(run.loop.rootNode), "B[aa] | -W[bb]");
}

// Nothing to undo: at the start, in a record that may not be changed, and after
// another file or game was read, whose tree starts a history of its own. The
// message stands on the message line until the next key.
TEST_F(UndoSession, NothingToUndoIsSaid) {
    ProgramRun fresh({});
    fresh.type(kUndo);
    EXPECT_EQ(fresh.messageLine(), " Nothing to undo.");
    EXPECT_EQ(fresh.messageLine(), "");

    ProgramRun large({file("(;SZ[25];B[aa])")});
    large.type(" ");  // refused: the record is read-only
    EXPECT_EQ(large.loop.history.undoCount(), 0u);
    large.type(kUndo);
    EXPECT_EQ(large.messageLine(), " Nothing to undo.");

    ProgramRun files({file(kGame), file(kBranches)});
    files.type(">3 y\r");
    files.type("fy\r");  // the next file, the changes dropped
    const std::string read = describe(files.loop.rootNode);
    EXPECT_EQ(read, "C[r] | -B[aa] | -B[bb] | --W[cc] | -B[dd]");
    EXPECT_EQ(files.loop.history.undoCount(), 0u);
    files.type(kUndo);
    EXPECT_EQ(files.messageLine(), " Nothing to undo.");
    EXPECT_EQ(describe(files.loop.rootNode), read);

    ProgramRun games({file("(;C[one])(;C[two])")});
    games.type("vy\r");
    games.type("fy\r");  // the second game of the file
    games.type(kUndo);
    EXPECT_EQ(games.messageLine(), " Nothing to undo.");
    EXPECT_EQ(describe(games.loop.rootNode), "C[two]");
}

// The cut buffer survives a new file, and so does what undo does with it: a subtree
// cut in one file and pasted into the next goes back to the buffer on undo.
TEST_F(UndoSession, APasteFromAnotherFileGoesBackToTheBuffer) {
    ProgramRun run({file(kGame), file(kBranches)});
    run.type(">>!y\r");
    run.type("fy\r");
    const std::string cut = describe(run.loop.cutBuffer.node), read = describe(run.loop.rootNode);
    ASSERT_EQ(record::testing::countNodes(run.loop.cutBuffer.node), 2);
    run.type("^");
    EXPECT_EQ(run.loop.cutBuffer.node, nullptr);
    run.type(kUndo);
    EXPECT_EQ(describe(run.loop.cutBuffer.node), cut);
    EXPECT_EQ(describe(run.loop.rootNode), read);
    EXPECT_FALSE(run.loop.treeModified);
    run.type(kRedo);
    EXPECT_EQ(run.loop.cutBuffer.node, nullptr);
    EXPECT_EQ(record::testing::countNodes(run.loop.rootNode), 7);
}

// On a long line the view keeps positions along it; a move put in near the root
// moves every later node one deeper, and its undo moves them back: the end of the
// line then shows what a run that never made the move shows, and so does the redo.
TEST_F(UndoSession, TheViewForgetsWhatItKeptBelowAChangeUndoneOrRedone) {
    std::string line = "(;SZ[19]";
    for (int i = 0; i < 1500; ++i) {
        const int p = (i * 7) % 361;
        line += std::string(i % 2 ? ";W[" : ";B[") + char('a' + p / 19) + char('a' + p % 19) + "]";
    }
    line += ")";
    const std::string path = file(line);
    ProgramRun never({path}), undone({path}), made({path});
    never.type("eb>3e");
    made.type("eb>3 y\reb>e");
    undone.type("eb>3 y\reb>");
    undone.type(kUndo + "e");
    expectSame(undone.look(), never.look(), "the end of the line, the move undone");
    undone.type("b>");
    undone.type(kRedo + "e");
    expectSame(undone.look(), made.look(), "the end of the line, the move redone");
}

// A cut root pasted below the new root, and both undone: it is the root again, with
// no parent left from the paste, and cutting it again makes a new root once more.
TEST_F(UndoSession, ARootCutPastedAndBothUndoneIsTheRootAgain) {
    ProgramRun run({});
    run.type("0!^");  // Black A19 into the root, the root cut, pasted below the new one
    EXPECT_EQ(describe(run.loop.rootNode), ". | -B[aa]");
    run.type(kUndo + kUndo);
    tree::Node* root = run.loop.rootNode;
    EXPECT_EQ(describe(root), "B[aa]");
    EXPECT_EQ(root->parent, nullptr);
    run.type("!");
    EXPECT_EQ(run.loop.cutBuffer.node, root);
    EXPECT_EQ(describe(run.loop.rootNode), ".");
    EXPECT_EQ(run.loop.currentNode, run.loop.rootNode);
    run.type(kUndo);
    EXPECT_EQ(run.loop.rootNode, root);
    EXPECT_EQ(run.loop.cutBuffer.node, nullptr);
}

// Commands that change nothing are no change to take back: the undo after them
// takes back the change before them.
TEST_F(UndoSession, CommandsThatChangeNothingAreNotKept) {
    ProgramRun run({});
    run.type("0");      // Black A19 into the root
    run.type("0");      // the point is taken: refused
    run.type("^");      // an empty buffer: nothing pasted
    run.type("c\x18");  // the comment editor left without saving
    EXPECT_EQ(run.loop.history.undoCount(), 1u);
    run.type(kUndo);
    EXPECT_EQ(describe(run.loop.rootNode), ".");
}

// A cut of a line of many moves, kept by the history while a second cut fills the
// buffer, and released when a new file clears the history: nothing is copied and
// nothing recurses along the line.
TEST_F(UndoSession, ALongLineCutAndDroppedWithTheHistory) {
    std::string line = "(;SZ[9]";
    for (int i = 0; i < 100000; ++i) line += i % 2 ? ";W[]" : ";B[]";
    line += ")";
    ProgramRun run({file(line), file(kBranches)});
    run.type(">!y\r");  // the whole line but the root
    EXPECT_EQ(record::testing::countNodes(run.loop.cutBuffer.node), 100000);
    run.type("!");  // the root: the line stays in the history
    run.type(kUndo + kUndo + kRedo + kRedo);
    EXPECT_EQ(record::testing::countNodes(run.loop.cutBuffer.node), 1);
    run.type("fy\r");  // the history goes, with the line it held
    EXPECT_EQ(run.loop.history.undoCount(), 0u);
}

using fixture::linksHold;

// Changes, moves about the tree, undos and redos in a random order (fixed seeds):
// every link holds after each key, undoing all that is left to undo gives back the
// tree read with its buffer and numbering, and redoing all gives the tree from
// before those undos.
TEST_F(UndoSession, RandomChangesUndoneAndRedoneToTheEnds) {
    const std::vector<std::string> keys = {
        ">", "<", "}", "A", "B", "C", "b", "e", "1", "3",    "7",      "9",   "6",   " ",  " ",
        "p", "z", "x", "m", "l", "v", "!", "^", "d", "nN\r", "cC\x04", kUndo, kUndo, kRedo};
    const std::string path = file(kGame);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        ProgramRun run({path});
        run.type(" y\r");  // permission, and a first change
        run.type(kUndo);
        const std::string readTree = describe(run.loop.rootNode);
        const int32_t readCounter = run.session.program.counter.nextNodeNumber;
        std::mt19937 random(seed);
        for (int i = 0; i < 150; ++i) {
            run.type(keys[random() % keys.size()]);
            ASSERT_TRUE(linksHold(run.loop.rootNode)) << "seed " << seed << ", key " << i;
            ASSERT_TRUE(linksHold(run.loop.cutBuffer.node)) << "seed " << seed << ", key " << i;
        }
        const std::string lastTree = describe(run.loop.rootNode);
        const std::string lastBuffer = describe(run.loop.cutBuffer.node);
        const int32_t lastCounter = run.session.program.counter.nextNodeNumber;
        const size_t changes = run.loop.history.undoCount();
        for (size_t i = 0; i < changes; ++i) run.type(kUndo);
        EXPECT_EQ(describe(run.loop.rootNode), readTree) << "seed " << seed;
        EXPECT_EQ(run.loop.cutBuffer.node, nullptr) << "seed " << seed;
        EXPECT_EQ(run.session.program.counter.nextNodeNumber, readCounter) << "seed " << seed;
        EXPECT_FALSE(run.loop.treeModified) << "seed " << seed;
        for (size_t i = 0; i < changes; ++i) run.type(kRedo);
        EXPECT_EQ(describe(run.loop.rootNode), lastTree) << "seed " << seed;
        EXPECT_EQ(describe(run.loop.cutBuffer.node), lastBuffer) << "seed " << seed;
        EXPECT_EQ(run.session.program.counter.nextNodeNumber, lastCounter) << "seed " << seed;
        ASSERT_TRUE(linksHold(run.loop.rootNode)) << "seed " << seed;
    }
}

// Ctrl-Z and Ctrl-Y undo and redo while no key of the table takes them; a table of
// the QUIB variable that binds them gives them its own commands.
TEST(UndoKeys, OutsideTheKeyTableUnlessItBindsThem) {
    console::Screen screen;
    console::ScriptedKeys keys;
    Session session(screen, keys);
    keys.key(console::keycode::kCtrlZ);
    keys.key(console::keycode::kCtrlY);
    EXPECT_EQ(session.display.getCommand(nullptr), ui::CMD_UNDO);
    EXPECT_EQ(session.display.getCommand(nullptr), ui::CMD_REDO);

    // The default table with Forward on Ctrl-Z and Backward on Ctrl-Y.
    std::string table = "_ASCCOM:q";
    table += char(console::keycode::kCtrlZ);
    table += char(console::keycode::kCtrlY);
    table += ".,eb}{][gkijuwzxv!lm#^cdns&prf123467890X";
    setenv("QUIB", table.c_str(), 1);
    readEnvironmentOptions(session.display);
    unsetenv("QUIB");
    keys.key(console::keycode::kCtrlZ);
    keys.key(console::keycode::kCtrlY);
    keys.type("><");  // bound to nothing now
    EXPECT_EQ(session.display.getCommand(nullptr), ui::CMD_FORWARD);
    EXPECT_EQ(session.display.getCommand(nullptr), ui::CMD_BACKWARD);
    EXPECT_EQ(session.display.getCommand(nullptr), ui::CMD_UNBOUND);
    EXPECT_EQ(session.display.getCommand(nullptr), ui::CMD_UNBOUND);
}

}  // namespace
}  // namespace quib::control
