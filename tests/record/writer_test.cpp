// The writer: both forms byte for byte, and saving through a temporary file that
// leaves the old file whole when anything fails.
#include "record/writer.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/scripted_keys.h"
#include "console/console_display.h"
#include "console/keys.h"
#include "console/screen.h"
#include "control/dialogues.h"
#include "record_testing.h"

namespace quib::record {
namespace {

using testing::fileBytes;
using testing::FileSizeLimit;
using testing::folderEntries;
using testing::permissions;
using testing::writeText;
using tree::Node;

// Builds trees by hand. Properties are given in list order, as the writer meets them.
struct TreeBuilder {
    tree::NodeCounter counter;
    // Only roots are recorded. Children hang from their parents, so freeing each root in the
    // destructor is enough, and a node must not be freed by a test as well. A copy of the builder
    // would free the same trees again, so helpers take it by reference.
    std::vector<Node*> roots;
    ~TreeBuilder() {
        for (Node* r : roots) tree::freeTree(r);
    }
    Node* root() {
        roots.push_back(tree::newnode(counter));
        return roots.back();
    }
    // Siblings are written in the order they were added here, so the order of these calls decides
    // the order of the variations in the expected text.
    Node* child(Node* parent) {
        Node* n = tree::newnode(counter);
        tree::attachChild(parent, n);
        return n;
    }
};

// Which field counts depends on the type: setProps reads the text for comments and names, and the
// points for everything else. The defaults let a case such as {T_WHITE} stand for a property with
// no value.
struct Prop {
    tree::PropType type;
    std::vector<board::Point> points = {};
    std::string text = "";
};

// Sets the node's list to the properties in the order given (the first one heads it).
void setProps(Node* node, const std::vector<Prop>& props) {
    // Each push puts a property at the head of the node's list, so going through the vector
    // backwards leaves its first entry in front. Going forwards would write the properties in
    // reverse.
    for (auto it = props.rbegin(); it != props.rend(); ++it) {
        tree::Property* p = tree::newProperty(it->type);
        if (p->type == tree::T_COMMENT || p->type == tree::T_NAME) {
            p->text() = it->text;
        } else if (p->type == tree::T_LETTER || p->type == tree::T_MARK) {
            // Letters and marks are filled slot by slot, which keeps the order given: {4,2}, {0,0}
            // is written as M[ec][aa]. The index is not checked here, so a test may give no more
            // points than the list has room for.
            for (std::size_t i = 0; i < it->points.size(); ++i) p->list().points[i] = it->points[i];
        } else {
            // The other types hold a set of points, so the order of adding is lost: {1,0}, {0,1},
            // {0,0} is written as [aa][ab][ba].
            for (const board::Point& pt : it->points) p->addPoint(pt.x, pt.y);
        }
        tree::pushProp(node, p);
    }
}

// The last line gets its newline too, as the long form ends with one after the closing
// parenthesis. The short form ends without one.
std::string lines(const std::vector<std::string>& each) {
    std::string out;
    for (const std::string& l : each) out += l + "\n";
    return out;
}

// The example tree: a commented root with two setup stones, one move after it, and
// two variations from there.
Node* exampleTree(TreeBuilder& b) {
    // The first variation is two moves long and the second only one, so the expected text shows
    // both a sequence going on inside a sub-tree and a sub-tree closed after a single node.
    Node* root = b.root();
    setProps(root,
             {{tree::T_COMMENT, {}, "Opening (joseki)"}, {tree::T_ADDBLACK, {{3, 3}, {15, 15}}}});
    Node* move = b.child(root);
    setProps(move, {{tree::T_BLACK, {{15, 3}}}});
    Node* first = b.child(move);
    setProps(first, {{tree::T_WHITE, {{3, 15}}}});
    setProps(b.child(first), {{tree::T_BLACK, {{2, 2}}}, {tree::T_MARK, {{2, 2}}}});
    setProps(b.child(move), {{tree::T_WHITE, {{16, 16}}}, {tree::T_NAME, {}, "Second"}});
    return root;
}

TEST(Writer, WritesTheExampleInBothForms) {
    TreeBuilder b;
    Node* root = exampleTree(b);
    board::GameState game;
    // The header comes before the root's own properties, which follow in list order. A point is
    // written as column then row, counted from 'a': {15,3} gives "pd" and {3,15} gives "dp".
    EXPECT_EQ(writeText(root, game, false), lines({"(",
                                                   ";",
                                                   "GaMe[1]",
                                                   "VieW[]",
                                                   "SiZe[19]",
                                                   "Comment[Opening \\(joseki\\)]",
                                                   "AddBlack[dd][pp]",
                                                   ";",
                                                   "Black[pd]",
                                                   "(",
                                                   ";",
                                                   "White[dp]",
                                                   ";",
                                                   "Black[cc]",
                                                   "Mark[cc]",
                                                   ")",
                                                   "(",
                                                   ";",
                                                   "White[qq]",
                                                   "Name[Second]",
                                                   ")",
                                                   ")"}));
    EXPECT_EQ(writeText(root, game, true),
              "(;GM[1]VW[]SZ[19]C[Opening \\(joseki\\)]AB[dd][pp];B[pd](;W[dp];B[cc]M[cc])"
              "(;W[qq]N[Second]))");
}

TEST(Writer, WritesAnEmptyTree) {
    TreeBuilder b;
    Node* root = b.root();
    board::GameState game;
    // The header does not depend on the root having properties. The size of 19 comes from a
    // GameState left at its defaults.
    EXPECT_EQ(writeText(root, game, false),
              lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[19]", ")"}));
    EXPECT_EQ(writeText(root, game, true), "(;GM[1]VW[]SZ[19])");
}

// What each property writes, in the short and the long form, on a 9 x 9 board.
TEST(Writer, WritesEachKindOfValue) {
    // On a 9 x 9 board the coordinates run from 0 to 8, so the last three points lie outside it.
    // {17,0} is off the board by its column alone and is written as "ra".
    const std::vector<board::Point> twelve = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},   {5, 5},
                                              {6, 6}, {7, 7}, {8, 8}, {9, 9}, {18, 18}, {17, 0}};
    struct Case {
        const char* what;
        Prop prop;
        std::string shortForm;
        std::string longForm;
    };
    // The board's edge matters only for setup stones: {18,18} vanishes from AddBlack and AddWhite
    // but stays in a move, a letter or a mark. A property left with nothing to write loses its
    // name as well, not just its value.
    const std::vector<Case> cases = {
        {"points off the board are left out",
         {tree::T_ADDBLACK, {{0, 0}, {18, 18}}},
         "AB[aa]",
         "AddBlack[aa]\n"},
        {"a set with no point on the board writes nothing", {tree::T_ADDWHITE, {{18, 18}}}, "", ""},
        {"a move off the board is written as read",
         {tree::T_BLACK, {{18, 18}}},
         "B[ss]",
         "Black[ss]\n"},
        {"an empty set writes nothing", {tree::T_WHITE}, "", ""},
        {"points by column, then by row",
         {tree::T_ADDWHITE, {{1, 0}, {0, 1}, {0, 0}}},
         "AW[aa][ab][ba]",
         "AddWhite[aa][ab][ba]\n"},
        {"emptied points", {tree::T_ADDEMPTY, {{8, 8}}}, "AE[ii]", "AddEmpty[ii]\n"},
        {"an empty comment writes nothing", {tree::T_COMMENT, {}, ""}, "", ""},
        {"an empty name writes nothing", {tree::T_NAME, {}, ""}, "", ""},
        {"brackets, parentheses and backslashes are escaped",
         {tree::T_COMMENT, {}, "a[1] (b) c\\"},
         "C[a\\[1\\] \\(b\\) c\\\\]",
         "Comment[a\\[1\\] \\(b\\) c\\\\]\n"},
        {"newlines in a text stay",
         {tree::T_NAME, {}, "two\nlines"},
         "N[two\nlines]",
         "Name[two\nlines]\n"},
        {"12 letters, also off the board",
         {tree::T_LETTER, twelve},
         "L[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][ss][ra]",
         "Letter[aa][bb][cc][dd][ee][ff][gg][hh][ii][jj][ss][ra]\n"},
        {"marks in their order", {tree::T_MARK, {{4, 2}, {0, 0}}}, "M[ec][aa]", "Mark[ec][aa]\n"},
        {"an empty list writes nothing", {tree::T_MARK}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeBuilder b;
        Node* root = b.root();
        setProps(root, {c.prop});
        board::GameState game;
        // This sets both the size in the header and the edge beyond which setup points are
        // dropped, so it must come before the writes.
        game.boardSize = 9;
        EXPECT_EQ(writeText(root, game, true), "(;GM[1]VW[]SZ[9]" + c.shortForm + ")");
        // The long form in a case brings its own newline, so an empty one leaves no blank line
        // between the header and the closing parenthesis.
        EXPECT_EQ(writeText(root, game, false),
                  lines({"(", ";", "GaMe[1]", "VieW[]", "SiZe[9]"}) + c.longForm + ")\n");
    }
}

// One child continues the sequence; two or more each open a sub-tree, also deep down.
TEST(Writer, WritesVariationsAsSubTrees) {
    TreeBuilder b;
    Node* root = b.root();
    Node* a = b.child(root);
    setProps(a, {{tree::T_BLACK, {{0, 0}}}});
    Node* a1 = b.child(a);
    setProps(a1, {{tree::T_WHITE, {{1, 1}}}});
    setProps(b.child(a1), {{tree::T_BLACK, {{2, 2}}}});
    // This node has no properties and is written as a bare semicolon. With its child it gives
    // "(;;W[dd])": the empty node opens the sub-tree and its only child continues it without
    // another parenthesis.
    Node* a1b = b.child(a1);
    setProps(b.child(a1b), {{tree::T_WHITE, {{3, 3}}}});
    // This second child makes both children of a open sub-trees, so the variations of a1 are
    // nested inside a variation of a, which is itself one of the root's two.
    setProps(b.child(a), {{tree::T_WHITE, {{4, 4}}}});
    Node* c = b.child(root);
    setProps(c, {{tree::T_BLACK, {{5, 5}}}});
    board::GameState game;
    EXPECT_EQ(writeText(root, game, true),
              "(;GM[1]VW[]SZ[19](;B[aa](;W[bb](;B[cc])(;;W[dd]))(;W[ee]))(;B[ff]))");
}

TEST(Writer, WritesTheHeaderOncePerSave) {
    TreeBuilder b;
    Node* root = b.root();
    // Two empty nodes in a row, written as ";;", show that nodes after the root get no header. The
    // same tree is then saved twice, so anything the writer remembered from the first save would
    // change the second text.
    b.child(b.child(root));
    board::GameState game;
    for (int save = 0; save < 2; ++save) {
        EXPECT_EQ(writeText(root, game, true), "(;GM[1]VW[]SZ[19];;)");
    }
}

// A key source that notes the message line each time the program waits for a key.
struct WatchedKeys : console::ScriptedKeys {
    explicit WatchedKeys(console::Screen& s) : screen(s) {}
    int readKey() override {
        // The row is read before the key is handed out, so it holds what the user would see while
        // the program waits.
        std::string row = screen.rowText(24);
        // Trailing blanks are cut so that tests can compare the bare message. For a row of blanks
        // only, find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole row is
        // erased.
        row.erase(row.find_last_not_of(' ') + 1);
        seen.push_back(row);
        return ScriptedKeys::readKey();
    }
    console::Screen& screen;
    std::vector<std::string> seen;
};

// saveGame as the command loop runs it, with the console display on the screen model
// to tell a failure; Enter answers any prompt.
struct Saver {
    // Members are initialised in the order declared: the keys need the screen, and the display
    // needs all the others, so display must stay last.
    console::Screen screen;
    WatchedKeys keys{screen};
    board::GameState game;
    board::PlayState play;
    std::string fileName = "game.sgf";
    console::ConsoleDisplay display{screen, keys, {game, play, fileName}};

    SaveResult save(const std::string& name, Node* root, bool shortFormat = true) {
        // One Enter is queued for each save, whether or not a prompt comes. A save without a
        // prompt leaves it unread, so an empty key queue afterwards tells that a prompt took it.
        keys.type("\r");
        // The call answers only yes or no, so every kind of refusal shows up here as Failed. The
        // tests tell the causes apart by the message line.
        return control::saveOrReport(name, root, game, shortFormat, display) ? SaveResult::Saved
                                                                             : SaveResult::Failed;
    }
};

TEST(SaveGame, WritesTheFileAndLeavesNothingElse) {
    testing::TempFolder folder;
    TreeBuilder b;
    Node* root = exampleTree(b);
    Saver saver;
    std::string path = folder.file("out.sgf");
    ASSERT_EQ(saver.save(path, root, false), SaveResult::Saved);
    EXPECT_EQ(fileBytes(path), writeText(root, saver.game, false));
    // An entry is added at each wait for a key, so an empty list means that the save never stopped
    // to ask.
    EXPECT_TRUE(saver.keys.seen.empty());  // no prompt
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"out.sgf"});
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file must have mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissions(path), 0666 & ~mask);
}

TEST(SaveGame, ReplacesAFileKeepingItsPermissions) {
    testing::TempFolder folder;
    TreeBuilder b;
    Node* root = exampleTree(b);
    std::string path = folder.file("old.sgf");
    testing::writeFile(path,
                       "old contents, longer than the new ones will be ......................");
    // With a mask of 022 a newly made file would get 0644, so finding 0640 after the save shows
    // that the mode came from the file replaced.
    chmod(path.c_str(), 0640);
    Saver saver;
    ASSERT_EQ(saver.save(path, root), SaveResult::Saved);
    EXPECT_EQ(fileBytes(path), writeText(root, saver.game, true));
    EXPECT_EQ(permissions(path), mode_t(0640));
    EXPECT_EQ(folderEntries(folder.path), std::vector<std::string>{"old.sgf"});
}

// A symbolic link stays a link; the file it points to is replaced, or made when it is
// not there yet.
TEST(SaveGame, ReplacesTheFileALinkPointsTo) {
    testing::TempFolder folder;
    TreeBuilder b;
    Node* root = exampleTree(b);
    std::filesystem::create_directory(folder.file("games"));
    testing::writeFile(folder.file("games/real.sgf"), "old");
    chmod(folder.file("games/real.sgf").c_str(), 0600);
    // The link texts are relative, so they are resolved from the folder that holds the link and
    // not from the working directory. link2.sgf reaches the real file in two steps, and both links
    // must survive.
    std::filesystem::create_symlink("games/real.sgf", folder.file("link.sgf"));
    std::filesystem::create_symlink("link.sgf", folder.file("link2.sgf"));
    // The file named here does not exist yet, but its folder does, so the save can create it
    // there.
    std::filesystem::create_symlink("games/new.sgf", folder.file("dangling.sgf"));
    Saver saver;
    const std::string expected = writeText(root, saver.game, true);

    ASSERT_EQ(saver.save(folder.file("link2.sgf"), root), SaveResult::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.sgf")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link2.sgf")));
    EXPECT_EQ(fileBytes(folder.file("games/real.sgf")), expected);
    EXPECT_EQ(permissions(folder.file("games/real.sgf")), mode_t(0600));

    ASSERT_EQ(saver.save(folder.file("dangling.sgf"), root), SaveResult::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("dangling.sgf")));
    EXPECT_EQ(fileBytes(folder.file("games/new.sgf")), expected);
    EXPECT_EQ(folderEntries(folder.file("games")),
              (std::vector<std::string>{"new.sgf", "real.sgf"}));
}

// Every way a save can fail: the message names the cause and waits for Enter on the
// message line, the result is 1, and the folder holds what it held before, byte for
// byte.
TEST(SaveGame, FailsWithAMessageAndLeavesTheOldFileWhole) {
    testing::TempFolder folder;
    TreeBuilder b;
    Node* root = exampleTree(b);
    Node* deep = root;
    // Each node hangs from the one before, forming a second variation of the root. In the long
    // form a node takes 47 bytes, so the 5000 come to about 235,000, far over the limit of 4096.
    for (int i = 0; i < 5000; ++i) {  // a tree far larger than the file size limit below
        deep = b.child(deep);
        setProps(deep, {{tree::T_COMMENT, {}, "a comment that makes the file large"}});
    }
    const std::string old = "the old game, which must survive\n";
    testing::writeFile(folder.file("keep.sgf"), old);
    std::filesystem::create_directory(folder.file("a folder"));
    // keep.sgf is a plain file, so a path that goes on below it cannot be resolved. The failure
    // comes from following the link, not from the name given to the save.
    std::filesystem::create_symlink("keep.sgf/x", folder.file("through-a-file"));

    struct Case {
        const char* what;
        std::string name;
        std::string cause;
        bool limitSize = false;
    };
    // The causes are the system's own error texts. Only the last case gets as far as writing, and
    // it aims at the existing file, which makes it the one that puts the old contents at risk.
    const std::vector<Case> cases = {
        {"a folder that does not exist", folder.file("missing/game.sgf"),
         "No such file or directory"},
        {"a file used as a folder", folder.file("keep.sgf/game.sgf"), "Not a directory"},
        {"a link through a file", folder.file("through-a-file"), "Not a directory"},
        {"a folder as the target", folder.file("a folder"), "Is a directory"},
        {"writing fails", folder.file("keep.sgf"), "File too large", true},
    };
    const std::vector<std::string> before = folderEntries(folder.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Saver for each case starts with no keys queued and no messages noted, so the
        // checks below see this save alone.
        Saver saver;
        SaveResult result;
        if (c.limitSize) {
            // The limit belongs to this block, so it covers the save and not the checks or the
            // cases that follow.
            FileSizeLimit limit(4096);
            result = saver.save(c.name, root, false);
        } else {
            result = saver.save(c.name, root, false);
        }
        EXPECT_EQ(result, SaveResult::Failed);
        // Comparing the whole list also proves that there was exactly one prompt.
        EXPECT_EQ(saver.keys.seen,
                  std::vector<std::string>{" Error saving file: " + c.cause + ".  Hit return."});
        EXPECT_TRUE(saver.keys.empty());
        EXPECT_EQ(fileBytes(folder.file("keep.sgf")), old);
        // A temporary file left behind by a failed save would show up as an extra name here.
        EXPECT_EQ(folderEntries(folder.path), before);
        EXPECT_TRUE(folderEntries(folder.file("a folder")).empty());
    }
    // The same tree saves once nothing is in the way.
    Saver saver;
    // This is the target and tree of the case that failed on size, so its success shows that the
    // limit alone caused that failure.
    EXPECT_EQ(saver.save(folder.file("keep.sgf"), root, false), SaveResult::Saved);
    EXPECT_EQ(fileBytes(folder.file("keep.sgf")), writeText(root, saver.game, false));
}

}  // namespace
}  // namespace quib::record
