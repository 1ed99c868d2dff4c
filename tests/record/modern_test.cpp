// FF[4] records come back as FF[4] records: each record of the table is read, maybe
// changed as a command would change it, saved in both forms and read back by quib and
// by the tests' own FF[4] reader, which must find nothing wrong and the meaning that
// the case names. The same records without FF[4] are saved as they always were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../support/ff4_reader.h"
#include "record/collection.h"
#include "record_testing.h"
#include "tree/annotate.h"
#include "tree/modern_marks.h"

namespace quib::record {
namespace {

namespace ff4 = quib::testing::ff4;
using testing::describe;
using testing::DescribeOptions;
using testing::readText;
using testing::writeText;

struct ModernCase {
    const char* what;
    std::string record;
    // What the FF[4] reader must find in each save.
    std::function<void(const ff4::Game&)> meaning;
    // A change made before the save, as a command makes it; none: saved as read.
    std::function<void(tree::Node* root)> edit = nullptr;
};

// The values of the property in the node, or {"<none>"}.
std::vector<std::string> valuesOf(const ff4::Game& g, std::size_t node, const std::string& id) {
    if (node >= g.nodes.size()) return {"<no node>"};
    const ff4::Property* p = g.nodes[node].find(id);
    return p != nullptr ? p->values : std::vector<std::string>{"<none>"};
}

int countOf(const ff4::Game& g, std::size_t node, const std::string& id) {
    int n = 0;
    for (const ff4::Property& p : g.nodes[node].properties) n += p.id == id;
    return n;
}

// Soft breaks (escaped LF and CR LF), then the line ends CR LF, LF CR, CR CR LF, a
// lone CR and LF, and an escaped bracket.
const std::string kBreaks = "one\\\ntwo\\\r\nthree\r\nfour\n\rfive\r\r\nsix\rseven\nend \\]";

const std::vector<ModernCase> kCases = {
    {"GN alone stays GN", "(;FF[4]GN[Round 1];B[pd])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "GN"), std::vector<std::string>{"Round 1"});
         EXPECT_EQ(countOf(g, 0, "N"), 0);
         EXPECT_EQ(valuesOf(g, 1, "B"), std::vector<std::string>{"pd"});
     }},
    {"GN beside N: each once", "(;FF[4]N[Root]GN[The Game])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "GN"), std::vector<std::string>{"The Game"});
         EXPECT_EQ(valuesOf(g, 0, "N"), std::vector<std::string>{"Root"});
     }},
    {"an empty GN is kept", "(;FF[4]GN[])",
     [](const ff4::Game& g) { EXPECT_EQ(valuesOf(g, 0, "GN"), std::vector<std::string>{""}); }},
    {"two AP in the root stay two", "(;FF[4]AP[a:1]AP[b:2])",
     [](const ff4::Game& g) {
         ASSERT_EQ(g.repeated[0], std::vector<std::string>{"AP"});
         EXPECT_EQ(countOf(g, 0, "AP"), 2);
     }},
    {"naming the root changes its GN where it has no N", "(;FF[4]GN[old])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "GN"), std::vector<std::string>{"new"});
         EXPECT_EQ(countOf(g, 0, "N"), 0);
     },
     [](tree::Node* root) { tree::setName(root, "new"); }},
    {"naming the root changes its N where it has one", "(;FF[4]N[n]GN[g])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "GN"), std::vector<std::string>{"g"});
         EXPECT_EQ(valuesOf(g, 0, "N"), std::vector<std::string>{"new"});
     },
     [](tree::Node* root) { tree::setName(root, "new"); }},
    {"soft breaks and every kind of line end keep their bytes",
     "(;FF[4]C[" + kBreaks + "];B[pd]N[a\r\nb])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "C"), std::vector<std::string>{kBreaks});
         EXPECT_EQ(ff4::textOf(valuesOf(g, 0, "C")[0]),
                   "onetwothree\r\nfour\n\rfive\r\r\nsix\rseven\nend ]");
         EXPECT_EQ(valuesOf(g, 1, "N"), std::vector<std::string>{"a\r\nb"});
     }},
    {"zero bytes are kept", std::string("(;FF[4]C[a\0b\\\nc]GN[g\0])", 22),
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "C"), std::vector<std::string>{std::string("a\0b\\\nc", 6)});
         EXPECT_EQ(valuesOf(g, 0, "GN"), std::vector<std::string>{std::string("g\0", 2)});
     }},
    {"a comment changed is written with LF and escapes", "(;FF[4]C[old\r\n\\]];B[pd]C[x\ry])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "C"), std::vector<std::string>{"new\nline \\] \\\\"});
         EXPECT_EQ(valuesOf(g, 1, "C"), std::vector<std::string>{"x\ry"});
     },
     [](tree::Node* root) { tree::setComment(root, "new\nline ] \\"); }},
    {"a text given back unchanged keeps its bytes", "(;FF[4]C[one\r\ntwo\\\nthree]N[a\rb])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "C"), std::vector<std::string>{"one\r\ntwo\\\nthree"});
         EXPECT_EQ(valuesOf(g, 0, "N"), std::vector<std::string>{"c"});
     },
     [](tree::Node* root) {
         tree::setComment(root, std::string("one\ntwo\nthree"));
         tree::setName(root, "c");
     }},
    {"letters and crosses added and removed", "(;FF[4]SZ[9]LB[cc:A][dd:a];B[ee]MA[ff])",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "LB"), (std::vector<std::string>{"dd:a", "aa:b", "bb:c"}));
         EXPECT_EQ(valuesOf(g, 0, "MA"), std::vector<std::string>{"cc"});
         EXPECT_EQ(valuesOf(g, 1, "MA"), std::vector<std::string>{"<none>"});
         EXPECT_EQ(valuesOf(g, 1, "LB"), std::vector<std::string>{"gg:a"});
         EXPECT_EQ(countOf(g, 0, "L") + countOf(g, 0, "M") + countOf(g, 1, "L"), 0);
     },
     [](tree::Node* root) {
         using tree::MarkupKind;
         tree::toggleModernMark(root, MarkupKind::Label, 0, 0);
         tree::toggleModernMark(root, MarkupKind::Label, 1, 1);
         tree::toggleModernMark(root, MarkupKind::Cross, 2, 2);  // in place of the label A
         tree::toggleModernMark(root->firstChild, MarkupKind::Cross, 5, 5);
         tree::toggleModernMark(root->firstChild, MarkupKind::Label, 6, 6);
     }},
    {"the long form's identifiers",
     "(;FF[4]SZ[9]AB[cc][gg]AW[cg]AE[ee]C[x];B[gc]N[n](;W[dd])(;W[ff]))",
     [](const ff4::Game& g) {
         EXPECT_EQ(valuesOf(g, 0, "GM"), std::vector<std::string>{"1"});
         EXPECT_EQ(valuesOf(g, 0, "SZ"), std::vector<std::string>{"9"});
         EXPECT_EQ(valuesOf(g, 0, "AB"), (std::vector<std::string>{"cc", "gg"}));
         EXPECT_EQ(valuesOf(g, 0, "AW"), std::vector<std::string>{"cg"});
         EXPECT_EQ(valuesOf(g, 0, "C"), std::vector<std::string>{"x"});
         EXPECT_EQ(valuesOf(g, 1, "N"), std::vector<std::string>{"n"});
         ASSERT_EQ(g.nodes.size(), 4u);
         EXPECT_EQ(g.nodes[1].children.size(), 2u);
         EXPECT_EQ(valuesOf(g, 3, "W"), std::vector<std::string>{"ff"});
     }},
    {"a move off the board is kept as written", "(;FF[4]SZ[9];B[cc];W[rs];B[dd])",
     [](const ff4::Game& g) {
         ASSERT_EQ(g.nodes.size(), 4u);
         EXPECT_EQ(valuesOf(g, 2, "W"), std::vector<std::string>{"rs"});
         EXPECT_EQ(valuesOf(g, 3, "B"), std::vector<std::string>{"dd"});
     }},
};

TEST(ModernRecords, SaveAsFf4ThatMeansWhatTheRecordMeant) {
    for (const ModernCase& c : kCases) {
        SCOPED_TRACE(c.what);
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(c.record, game, counter);
        ASSERT_NE(root, nullptr);
        if (c.edit) c.edit(root);
        for (bool shortFormat : {false, true}) {
            SCOPED_TRACE(shortFormat ? "short form" : "long form");
            board::GameState saving = game;
            const std::string written = writeText(root, saving, shortFormat);
            const ff4::Game read = ff4::read(written);
            EXPECT_TRUE(read.errors.empty()) << read.errors[0] << "\n" << written;
            EXPECT_EQ(ff4::newRepeat(ff4::read(c.record), read), "") << written;
            c.meaning(read);
            board::GameState again;
            tree::Node* back = readText(written, again, counter);
            EXPECT_EQ(describe(back, DescribeOptions{.textBytes = true}),
                      describe(root, DescribeOptions{true, game.boardSize, true}));
            tree::freeTree(back);
        }
        tree::freeTree(root);
    }
}

// Twelve letters "a" to "l" at most: a thirteenth changes nothing, and a letter
// taken away is the next one given.
TEST(ModernRecords, TwelveLettersOnANodeAndNoMore) {
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* root = readText("(;FF[4]SZ[19]LB[aa:x])", game, counter);
    for (int i = 0; i < tree::kModernLetters; ++i)
        ASSERT_EQ(tree::toggleModernMark(root, tree::MarkupKind::Label, i, 1),
                  tree::MarkChange::Added);
    const std::string full = writeText(root, game, true);
    EXPECT_NE(full.find("LB[aa:x][ab:a][bb:b]"), std::string::npos) << full;
    EXPECT_NE(full.find("[lb:l]"), std::string::npos) << full;
    EXPECT_EQ(tree::toggleModernMark(root, tree::MarkupKind::Label, 5, 5), tree::MarkChange::None);
    EXPECT_EQ(writeText(root, game, true), full);
    EXPECT_EQ(tree::toggleModernMark(root, tree::MarkupKind::Label, 3, 1),
              tree::MarkChange::Removed);
    EXPECT_EQ(tree::toggleModernMark(root, tree::MarkupKind::Label, 5, 5), tree::MarkChange::Added);
    EXPECT_NE(writeText(root, game, true).find("[ff:d]"), std::string::npos);
    tree::freeTree(root);
}

// The records of the table without FF[4] are written as they always were: GN as N,
// the long form with its long names.
TEST(ModernRecords, RecordsWithoutFf4AreWrittenAsBefore) {
    struct Case {
        std::string record, shortForm, longForm;
    };
    const std::vector<Case> cases = {
        {"(;GN[Round 1];B[pd])", "(;GM[1]VW[]SZ[19]N[Round 1];B[pd])",
         "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\nName[Round 1]\n;\nBlack[pd]\n)\n"},
        {"(;FF[3]N[Root]GN[The Game])", "(;GM[1]VW[]SZ[19]N[The Game]N[Root]FF[3])",
         "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\nName[The Game]\nName[Root]\nFF[3]\n)\n"},
        {"(;GN[])", "(;GM[1]VW[]SZ[19])", "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\n)\n"},
        {"(;SZ[9];W[rs])", "(;GM[1]VW[]SZ[9];W[rs])",
         "(\n;\nGaMe[1]\nVieW[]\nSiZe[9]\n;\nWhite[rs]\n)\n"},
        {std::string("(;C[a\r\nb\0c\\\nd\n\re])", 17), "(;GM[1]VW[]SZ[19]C[a\nbc\nd\n\ne])",
         "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\nComment[a\nbc\nd\n\ne]\n)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(c.record, game, counter);
        board::GameState saving = game;
        EXPECT_EQ(writeText(root, saving, true), c.shortForm);
        EXPECT_EQ(writeText(root, saving, false), c.longForm);
        tree::freeTree(root);
    }
}

// Text before the game on its line, and a double byte-order mark: the save gives
// the text back with the game on a line of its own (after the marks), and quib, the
// FF[4] reader and a second save find the same game. This holds for every record.
TEST(ModernRecords, TextBeforeTheGameIsWrittenBackBeforeItsLine) {
    struct Case {
        std::string record, savedStart;
    };
    const std::string marks = "\xEF\xBB\xBF\xEF\xBB\xBF";
    const std::vector<Case> cases = {
        {"x(;FF[4]GM[1]C[hi];B[pd])", "x\n("},
        {"Game: (;FF[4]C[hi];B[pd])", "Game: \n("},
        {"x(;GM[1]C[hi];B[pd])", "x\n("},
        {"notes\r\nx(;FF[4]C[hi];B[pd])", "notes\r\nx\n("},
        {marks + "(;FF[4]C[hi];B[pd])", marks + "("},
    };
    testing::TempFolder folder;
    // Reads the file as quib does: its first game's description, none without one, and
    // what it read.
    auto readFile = [&](const std::string& path, RecordRead& read) {
        tree::NodeCounter counter;
        Reader reader(counter);
        reader.resetReader();
        std::FILE* input = std::fopen(path.c_str(), "rb");
        read = readRecordFile(reader, input, path, board::kMaxSize, counter);
        std::fclose(input);
        const tree::Node* root = read.first.root;
        // The order of a node's properties turns at each save: the nodes and the
        // root's comment tell the game.
        const tree::Property* comment =
            root != nullptr ? tree::findProp(root, tree::T_COMMENT) : nullptr;
        return root == nullptr ? "none"
                               : std::to_string(testing::countNodes(root)) + " nodes, C[" +
                                     (comment != nullptr ? comment->text() : "") + "]";
    };
    for (const Case& c : cases) {
        for (bool shortFormat : {false, true}) {
            SCOPED_TRACE(c.record + (shortFormat ? " short" : " long"));
            const std::string path = folder.file("r.sgf");
            testing::writeFile(path, c.record);
            RecordRead read;
            const std::string tree = readFile(path, read);
            ASSERT_EQ(tree, "2 nodes, C[hi]");
            for (int save = 0; save < 2; ++save) {
                // The game shown is the one read with the file, saved in its place.
                tree::Node* root = std::exchange(read.first.root, nullptr);
                ASSERT_NE(root, nullptr);
                board::GameState saving;
                saving.boardSize = read.first.boardSize;
                saving.modern = read.first.modern;
                ASSERT_EQ(saveGame(path, root, saving, shortFormat,
                                   surroundingsOf(read.file, 0, shortFormat)),
                          record::SaveResult::Saved);
                tree::freeTree(root);
                const std::string saved = testing::fileBytes(path);
                EXPECT_EQ(saved.substr(0, c.savedStart.size()), c.savedStart) << saved;
                if (c.record.find("FF[4]") != std::string::npos) {
                    const ff4::Game back = ff4::read(saved);
                    EXPECT_TRUE(back.errors.empty()) << saved;
                    EXPECT_EQ(valuesOf(back, 0, "C"), std::vector<std::string>{"hi"});
                    EXPECT_EQ(valuesOf(back, 1, "B"), std::vector<std::string>{"pd"});
                }
                EXPECT_EQ(readFile(path, read), tree);
            }
            tree::freeTree(read.first.root);
        }
    }
}

}  // namespace
}  // namespace quib::record
