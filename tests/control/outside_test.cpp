// What comes from outside while the program runs: records that are refused at Load
// and when moving between files, and the reader's diagnostics, which wait until the
// display is closed.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/session_fixture.h"
#include "control/kept_messages.h"

namespace quib::control {
namespace {

TEST(KeptMessages, KeepsLinesUntilWrittenOutAndCountsAFlood) {
    KeptMessages kept;
    kept.keep("first");
    kept.keep("second");
    EXPECT_EQ(kept.text(), "first\nsecond\n");

    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    kept.writeTo(out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, size), "first\nsecond\n");
    std::free(buffer);
    EXPECT_EQ(kept.text(), "");  // written once only

    // A flood keeps whole lines up to the limit and counts the others, whether its
    // lines come one by one or as a run of the reader's warnings.
    const std::string line = "Error - property w/o node in data\n";
    const long lines = long(KeptMessages::kLimit / line.size()) + 1000;
    const long keptLines = long(KeptMessages::kLimit / line.size());
    std::string expected;
    for (long i = 0; i < keptLines; ++i) expected += line;
    expected += "(" + std::to_string(lines - keptLines) + " more lines like these)\n";
    for (bool asWarnings : {false, true}) {
        SCOPED_TRACE(asWarnings);
        KeptMessages flood;
        if (asWarnings) {
            record::Warnings warnings;
            warnings.add(record::Warning::PropertyWithoutNode, lines);
            flood.keep(warnings);
        } else {
            for (long i = 0; i < lines; ++i) flood.keep(line.substr(0, line.size() - 1));
        }
        const std::string text = flood.text();
        EXPECT_EQ(text.size(), expected.size());
        EXPECT_TRUE(text == expected) << text.substr(text.size() - 200);
    }
}

class OutsideTest : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "quib-outside-" + std::to_string(getpid());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string dir_;
};

// A FIFO named at Load or as the next file is refused with the message and Return;
// the tree shown stays.
TEST_F(OutsideTest, ARecordThatIsNoRegularFileIsRefusedWithAMessage) {
    const std::string a = file("a.sgf", "(;C[first])"), fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    startWith({a, fifo});
    tree::Node* root = loop.rootNode;
    std::string seen;
    keys.type("#" + fifo + "\r");
    answer(24, seen, "\r");
    EXPECT_EQ(seen, " Not a regular file: " + fifo + "  Hit return.");
    EXPECT_EQ(loop.rootNode, root);
    keys.type("f");
    answer(24, seen, "\r");
    EXPECT_EQ(seen, " Not a regular file: " + fifo + "  Hit return.");
    EXPECT_EQ(loop.rootNode, root);
    EXPECT_EQ(program.fileIndex, 1);
    EXPECT_EQ(program.inputFile, nullptr);
}

// Diagnostics of the records read at start and at Load are kept, not written.
TEST_F(OutsideTest, TheReadersDiagnosticsAreKept) {
    const std::string a = file("a.sgf", "(C[x];B[aa])"), b = file("b.sgf", "(B[aa]W[bb];B[cc])");
    startWith({a});
    EXPECT_EQ(program.diagnostics.text(), "Error - property w/o node in data\n");
    type("#" + b + "\r");
    EXPECT_EQ(program.currentFileName, b);
    EXPECT_EQ(program.diagnostics.text(),
              "Error - property w/o node in data\n"
              "Error - property w/o node in data\n"
              "Error - property w/o node in data\n");
}

// Those of a collection: every game is read when the file is, each once, and a game
// shown anew is read again.
TEST_F(OutsideTest, TheWarningsOfACollectionAreKeptAsItsGamesAreRead) {
    const std::string both = file("both.sgf", "(;B[aa])\n(C[x];W[bb])\n");
    startWith({both});
    EXPECT_EQ(program.diagnostics.text(), "Error - property w/o node in data\n");
    type("f");
    EXPECT_NE(tree::findProp(loop.rootNode, tree::T_WHITE), nullptr);
    EXPECT_EQ(program.diagnostics.text(),
              "Error - property w/o node in data\n"
              "Error - property w/o node in data\n");
}

}  // namespace
}  // namespace quib::control
