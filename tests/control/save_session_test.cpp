// Saves as the player meets them: a file changed on disk since it was read, or a name
// that now leads to another file, is replaced only after a yes, in mail mode too; a
// file saved by quib is saved again without a question; a whole copy that an
// interrupted save left beside a record is named when the record is opened.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/other_user.h"
#include "../support/session_fixture.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

// The record "(;C[read])" as quib writes it in the long form.
constexpr const char* kSaved = "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\nComment[read]\n)\n";
constexpr const char* kTheirs = "(;C[written by another program meanwhile])\n";

class SaveSessionTest : public quib::testing::SessionTest {
protected:
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::string changedQuestion(const std::string& name) {
        return " " + name + " changed on disk since it was read.  Overwrite (y/N)?";
    }
    // A short folder name, so that the names typed at the prompts fit on the row.
    void SetUp() override {
        char name[] = "/tmp/qsXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(SaveSessionTest, AFileChangedOnDiskIsReplacedOnlyAfterAYes) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    startWith({game});
    file("game.sgf", kTheirs);
    std::string question;
    keys.type("w" + game + "\r");
    answer(24, question, "n\r");
    EXPECT_EQ(question, changedQuestion(game));
    EXPECT_EQ(bytes(game), kTheirs);
    EXPECT_FALSE(loop.done);

    keys.type("w" + game + "\r");
    answer(24, question, "y\r");
    EXPECT_EQ(question, changedQuestion(game));
    EXPECT_EQ(bytes(game), kSaved);
    // The file is now as quib left it: saved again without a question (a question
    // would wait for a key that is not there).
    type("w" + game + "\r");
    EXPECT_EQ(bytes(game), kSaved);
    // Changed again by another program, it is asked about again; saved under another
    // name, the tree asks nothing there.
    file("game.sgf", kTheirs);
    keys.type("w" + game + "\r");
    answer(24, question, "\r");  // Enter is the no
    EXPECT_EQ(question, changedQuestion(game));
    EXPECT_EQ(bytes(game), kTheirs);
    type("w" + dir_ + "/copy.sgf\r");
    EXPECT_EQ(bytes(dir_ + "/copy.sgf"), kSaved);
}

// The name read is swapped for a link to another file after reading: the save asks,
// and a no leaves the other file and the link as they were.
TEST_F(SaveSessionTest, ANameSwappedForALinkIsAskedAbout) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    const std::string other = file("other.sgf", kTheirs);
    startWith({game});
    fs::remove(game);
    fs::create_symlink(other, game);
    std::string question;
    keys.type("w" + game + "\r");
    answer(24, question, "n\r");
    EXPECT_EQ(question, changedQuestion(game));
    EXPECT_EQ(bytes(other), kTheirs);
    EXPECT_TRUE(fs::is_symlink(game));
    // Replaced by another file under the same name, or removed, it is asked about too.
    fs::remove(game);
    file("game.sgf", "(;C[read])\n");
    keys.type("w" + game + "\r");
    answer(24, question, "n\r");
    EXPECT_EQ(question, changedQuestion(game));
    fs::remove(game);
    keys.type("w" + game + "\r");
    answer(24, question, "y\r");
    EXPECT_EQ(question, changedQuestion(game));
    EXPECT_EQ(bytes(game), kSaved);
}

// As root, a save onto a link that another user planted in a sticky folder that anyone
// may write is refused as the kernel refuses to follow it, with its cause on the
// message line: the file it leads to and the link stay as they were.
TEST_F(SaveSessionTest, ALinkPlantedInAStickyFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
    quib::testing::ProtectedSymlinks rule;
    if (!rule.on()) GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::string sticky = dir_ + "/s";
    ASSERT_EQ(mkdir(sticky.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const std::string precious = file("root.sgf", kTheirs);
    const std::string planted = sticky + "/g.sgf";
    ASSERT_EQ(quib::testing::asOtherUser(
                  [&] { return symlink(precious.c_str(), planted.c_str()) == 0 ? 0 : 1; }),
              0);
    startWith({file("game.sgf", "(;C[read])\n")});
    std::string message;
    keys.type("w" + planted + "\r");
    answer(24, message, "\r");
    EXPECT_EQ(message, " Error saving file: Permission denied.  Hit return.");
    EXPECT_EQ(bytes(precious), kTheirs);
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(fs::read_symlink(planted), precious);
    EXPECT_FALSE(loop.done);
}

// A file read through a link is the file the link leads to: unchanged, it is saved
// without a question, and the link stays a link.
TEST_F(SaveSessionTest, AFileReadThroughALinkIsSavedWithoutAQuestion) {
    const std::string real = file("real.sgf", "(;C[read])\n");
    fs::create_symlink("real.sgf", dir_ + "/link.sgf");
    startWith({dir_ + "/link.sgf"});
    type("w" + dir_ + "/link.sgf\r");
    EXPECT_EQ(bytes(real), kSaved);
    EXPECT_TRUE(fs::is_symlink(dir_ + "/link.sgf"));
    type("w" + real + "\r");  // the same file under its own name
    EXPECT_EQ(bytes(real), kSaved);
}

// Mail mode's save on leaving asks as well; a no keeps the program running, a yes
// saves and leaves.
TEST_F(SaveSessionTest, MailModeAsksBeforeReplacingAChangedFile) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    startWith({"-m", game, game});
    type("v");
    file("game.sgf", kTheirs);
    std::string question;
    keys.type("qy\r\r");  // quit, yes; Enter saves
    answer(24, question, "n\r");
    EXPECT_EQ(question, changedQuestion(game));
    EXPECT_FALSE(loop.done);
    EXPECT_EQ(bytes(game), kTheirs);
    keys.type("qy\r\r");
    answer(24, question, "y\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
    EXPECT_NE(bytes(game).find("Comment[read]"), std::string::npos);
}

// A whole copy beside the record, as a crash in a save in place leaves it: opening
// the record names it, and the copy is left as it is.
TEST_F(SaveSessionTest, AnInterruptedSaveIsNamedAtTheNextOpen) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    const std::string copy = file("game.sgf.quib-save", "(;C[the whole old game])\n");
    startWith({game});
    // The message stands on the message line while the first key is read, and gives
    // way to the move line after it (Ctrl-L redraws).
    std::string message;
    answer(24, message, "\x0c");
    EXPECT_EQ(message, (" An interrupted save left a whole copy in " + copy).substr(0, 80));
    EXPECT_EQ(row(24).find("interrupted"), std::string::npos);
    EXPECT_EQ(bytes(copy), "(;C[the whole old game])\n");
    // Through a link the copy lies beside the file the link leads to, and is named by
    // its full path.
    fs::create_symlink(game, dir_ + "/link.sgf");
    type("#" + dir_ + "/link.sgf\r");
    answer(24, message, "\x0c");
    EXPECT_EQ(message, (" An interrupted save left a whole copy in " + copy).substr(0, 80));
    // Without a copy beside it nothing is said.
    fs::remove(copy);
    type("#" + game + "\r");
    answer(24, message, "\x0c");
    EXPECT_EQ(message.find("interrupted"), std::string::npos);
}

// A save onto a file that is there, other than the one shown, asks first: a no leaves
// it whole and the changes counted, a yes replaces it and says so until the next key.
// The file shown, a file saved before and a new name are saved without a question.
TEST_F(SaveSessionTest, AnotherFileThatIsThereIsReplacedOnlyAfterAYes) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    const std::string other = file("other.sgf", kTheirs);
    startWith({game});
    type("vy\r");  // a change (Modify tree: yes), so that a save that did not happen leaves it
                   // counted
    std::string question;
    keys.type("w" + other + "\r");
    answer(24, question, "n\r");
    EXPECT_EQ(question, " " + other + " exists.  Overwrite (y/N)?");
    EXPECT_EQ(bytes(other), kTheirs);
    EXPECT_TRUE(loop.treeModified);

    std::string message;
    keys.type("w" + other + "\r");
    answer(24, question, "y\r");
    answer(24, message, "%");
    EXPECT_EQ(question, " " + other + " exists.  Overwrite (y/N)?");
    EXPECT_EQ(message, " Saved " + other);
    EXPECT_NE(bytes(other).find("Comment[read]"), std::string::npos);
    EXPECT_FALSE(loop.treeModified);
    std::string after;
    answer(24, after, "%");
    EXPECT_EQ(after.find("Saved"), std::string::npos);  // gone after the next key

    for (const std::string& name : {game, other, dir_ + "/new.sgf"}) {
        keys.type("w" + name + "\r");
        answer(24, message, "%");
        EXPECT_EQ(message, " Saved " + name);
    }
    keys.type("w" + dir_ + "/new.sgf\r");
    answer(24, message, "%");
    EXPECT_EQ(message, " Saved " + dir_ + "/new.sgf");
}

// One question a save: where the file that is there has also changed since quib wrote
// it, that question is asked in the place of the other, and a yes saves.
TEST_F(SaveSessionTest, AChangedFileThatIsThereIsAskedAboutOnce) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    const std::string other = dir_ + "/other.sgf";
    startWith({game});
    type("w" + other + "\r");  // new: no question
    file("other.sgf", kTheirs);
    std::string question, message;
    keys.type("w" + other + "\r");
    answer(24, question, "y\r");
    answer(24, message, "%");
    EXPECT_EQ(question, changedQuestion(other));
    EXPECT_EQ(message, " Saved " + other);
    EXPECT_EQ(bytes(other), kSaved);
}

// The save key saves the record shown to its own file at once, with no question; a
// record without a file asks for a name, which then becomes its own: row 1 names it
// and the next save key asks nothing.
TEST_F(SaveSessionTest, TheSaveKeySavesToTheFileShown) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    startWith({game});
    type("vy\r");
    std::string message;
    keys.type("o");
    answer(24, message, "%");
    EXPECT_EQ(message, " Saved " + game);
    EXPECT_NE(bytes(game).find("GaMe[1]"), std::string::npos);  // written by quib
    EXPECT_FALSE(loop.treeModified);
}

TEST_F(SaveSessionTest, TheSaveKeyAsksANameForARecordWithoutAFile) {
    startWith({});
    const std::string name = dir_ + "/fresh.sgf";
    std::string question, message;
    keys.type("o");
    answer(24, question, name + "\r");
    answer(24, message, "%");
    EXPECT_EQ(question, " Save name?");
    EXPECT_EQ(message, " Saved " + name);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_NE(row(1).find("fresh.sgf"), std::string::npos);
    // Its own file now: saved again at once, even after another program wrote it only
    // when asked.
    type("v");
    keys.type("o");
    answer(24, message, "%");
    EXPECT_EQ(message, " Saved " + name);
    EXPECT_NE(bytes(name).find("VieW"), std::string::npos);
}

// A name that is taken asks before it is replaced, as Write does; a no leaves the
// record without a file.
TEST_F(SaveSessionTest, TheSaveKeyAsksBeforeTakingANameThatIsThere) {
    startWith({});
    std::string question;
    const std::string taken = file("taken.sgf", kTheirs);
    keys.type("o" + taken + "\r");
    answer(24, question, "n\r");
    EXPECT_EQ(question, " " + taken + " exists.  Overwrite (y/N)?");
    EXPECT_EQ(bytes(taken), kTheirs);
    EXPECT_EQ(row(1).find("taken.sgf"), std::string::npos);
}

// Mail mode saves as before: Write onto another file asks nothing and says nothing,
// and the save key leaves the save to the leaving.
TEST_F(SaveSessionTest, MailModeSavesAsBefore) {
    const std::string game = file("game.sgf", "(;C[read])\n");
    const std::string other = file("other.sgf", kTheirs);
    startWith({"-m", dir_ + "/reply.sgf", game});
    std::string message;
    keys.type("w" + other + "\r");
    answer(24, message, "%");
    EXPECT_EQ(message.find("Saved"), std::string::npos);
    EXPECT_NE(bytes(other).find("Comment[read]"), std::string::npos);
    keys.type("o");
    answer(24, message, "%");
    EXPECT_EQ(message, " Mail mode: the reply is saved on leaving.");
    EXPECT_FALSE(fs::exists(dir_ + "/reply.sgf"));
}

}  // namespace
}  // namespace quib::control
