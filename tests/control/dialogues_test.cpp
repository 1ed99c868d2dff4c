// The dialogues beside the command loop: the comment editor and the name prompt on a
// node read from a small record, and the texts of a refused move, on the in-memory
// console. A node is described by its properties in list order, the most recently
// added first.
#include "control/dialogues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../record/record_testing.h"
#include "../support/console_fixture.h"
#include "console/keycodes.h"

namespace quib::control {
namespace {

using console::keycode::kCtrlD;
using console::keycode::kCtrlX;
using record::testing::describe;
using record::testing::readText;

class DialogueTest : public quib::testing::ConsoleFixture {
protected:
    ~DialogueTest() override { tree::freeTree(root); }
    tree::Node* read(const std::string& record) {
        root = readText(record, game, counter);
        return root;
    }
    std::string props() const { return describe(root); }

    tree::NodeCounter counter;
    tree::Node* root = nullptr;
};

// The comment editor on the node's comment: ^X leaves it as it was, ^D keeps what
// the editor holds, a new comment comes first in the list.
TEST_F(DialogueTest, EditNodeComment) {
    struct Case {
        const char* record;
        std::vector<int> keys;
        const char* after;
    } cases[] = {
        {"(;B[aa])", {kCtrlX}, "B[aa]"},
        {"(;B[aa])", {kCtrlD}, "C[] B[aa]"},
        {"(;B[aa])", {'h', 'i', kCtrlD}, "C[hi] B[aa]"},
        {"(;C[old]B[aa])", {'!', kCtrlX}, "B[aa] C[old]"},
        {"(;C[old]B[aa])", {'!', kCtrlD}, "B[aa] C[old!]"},
        {"(;C[one]C[two])", {'!', kCtrlD}, "C[two!] C[one]"},
    };
    for (const Case& c : cases) {
        read(c.record);
        for (int k : c.keys) keys.key(k);
        editNodeComment(root, display);
        EXPECT_TRUE(keys.empty()) << c.record;
        EXPECT_EQ(props(), c.after) << c.record;
        tree::freeTree(root);
        root = nullptr;
    }
}

TEST_F(DialogueTest, NameNodeAsksForAtMostFortyCharacters) {
    struct Case {
        const char* record;
        std::string typed;
        std::string after;
    } cases[] = {
        {"(;B[aa])", "Joseki", "N[Joseki] B[aa]"},
        {"(;N[first]B[aa])", "second", "B[aa] N[second]"},  // one name property
        {"(;N[first])", "", "N[]"},                         // an empty line, an empty name
        {"(;)", std::string(45, 'x'), "N[" + std::string(40, 'x') + "]"},
    };
    for (const Case& c : cases) {
        read(c.record);
        std::string question;
        keys.then([&] { question = row(24); });
        keys.type(c.typed + "\r");
        nameNode(root, display);
        EXPECT_EQ(question, " Name:");
        EXPECT_EQ(props(), c.after) << c.record;
        EXPECT_EQ(row(24), "");
        tree::freeTree(root);
        root = nullptr;
    }
}

// A refused move is told in the comment window; a legal one shows nothing.
TEST_F(DialogueTest, RefusedMovesAreToldInTheCommentWindow) {
    struct Case {
        board::MoveCheck check;
        const char* shown;
    } cases[] = {
        {board::MoveCheck::Occupied, "There's already a piece there."},
        {board::MoveCheck::Suicide, "That move is suicide."},
        {board::MoveCheck::Legal, ""},
    };
    for (const Case& c : cases) {
        display.clearText();
        showRefusal(display, c.check);
        EXPECT_EQ(row(3, 47), c.shown);
    }
}

// A folder cannot be replaced by a record.
TEST_F(DialogueTest, AFailedSaveWaitsForReturn) {
    read("(;B[aa])");
    std::string question;
    keys.then([&] { question = row(24); });
    keys.type("\r");
    EXPECT_EQ(saveOrReport(::testing::TempDir(), root, game, false, display),
              record::SaveResult::Failed);
    EXPECT_EQ(question, " Error saving file.  Hit return.");
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(row(24), "");
}

}  // namespace
}  // namespace quib::control
