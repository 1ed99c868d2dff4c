// The command line, the QUIB options and the ways out of start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../support/session_fixture.h"
#include "control/fatal.h"

namespace quib::control {
namespace {

// Runs the command-line parser, the environment options and the fatal exit against the session
// fixture's program and display. Calls that return are checked through the fields they leave in
// the program or the display's video state. Calls that end the process run inside EXPECT_EXIT, in
// a child process, so their exit status and error text can be matched while the test itself goes
// on. A test that parses an existing file closes the stream the parser opened.
class StartupTest : public quib::testing::SessionTest {
protected:
    // Builds an argument vector as main receives it: the program name first, a null pointer last
    // and not counted. The pointers lead into the strings of stored_, so both are members and stay
    // valid after the return, until the next call replaces them.
    void parse(std::vector<std::string> args) {
        args.insert(args.begin(), "quib");
        stored_ = args;
        argv_.clear();
        for (std::string& a : stored_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
        parseArguments(program, session.display, int(stored_.size()), argv_.data());
    }
    // A file that exists, in the test's temporary folder.
    std::string existing(const std::string& name) {
        std::string path = ::testing::TempDir() + name;
        std::ofstream(path) << "(;)\n";
        return path;
    }
    std::vector<std::string> stored_;
    std::vector<char*> argv_;
};

TEST_F(StartupTest, NoArgumentsMeansNoFile) {
    parse({});
    EXPECT_EQ(program.inputFile, stdin);
    EXPECT_EQ(program.fileCount, 0);
    EXPECT_EQ(program.currentFileName, "");
    EXPECT_FALSE(program.mailMode);
    EXPECT_FALSE(program.shortFormat);
}

TEST_F(StartupTest, FlagsAndFiles) {
    std::string a = existing("a.sgf");
    parse({"-s", a, "later-missing.sgf", "-m", "reply.sgf"});
    EXPECT_TRUE(program.shortFormat);
    EXPECT_TRUE(program.mailMode);
    EXPECT_STREQ(program.mailFileName, "reply.sgf");
    EXPECT_EQ(program.fileCount, 2);  // a later file that does not exist is accepted
    EXPECT_STREQ(program.fileNames[1], "later-missing.sgf");
    EXPECT_EQ(program.currentFileName, a);
    ASSERT_NE(program.inputFile, nullptr);
    EXPECT_NE(program.inputFile, stdin);
    std::fclose(program.inputFile);
}

TEST_F(StartupTest, TheValueOfMIsTakenWhateverItLooksLike) {
    std::string a = existing("b.sgf");
    // The first "-m" takes "-s" as its value, the path is then the one file, and the second "-m"
    // takes "second.sgf".
    parse({"-m", "-s", a, "-m", "second.sgf"});
    EXPECT_TRUE(program.mailMode);
    EXPECT_FALSE(program.shortFormat);                 // "-s" was the mail file's name
    EXPECT_STREQ(program.mailFileName, "second.sgf");  // a repeated option replaces the value
    EXPECT_EQ(program.fileCount, 1);
    std::fclose(program.inputFile);
}

TEST_F(StartupTest, NineteenNinetyNineFilesAreAcceptedButNotTwoHundred) {
    std::string a = existing("c.sgf");
    // The same path 199 times: repeated names are counted one by one, so a single real file is
    // enough to reach the limit.
    std::vector<std::string> files(199, a);
    parse(files);
    EXPECT_EQ(program.fileCount, 199);
    std::fclose(program.inputFile);
    files.push_back(a);
    EXPECT_EXIT(parse(files), ::testing::ExitedWithCode(2), "ERROR: Too many files specified");
}

TEST_F(StartupTest, UsageErrors) {
    std::string a = existing("d.sgf");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"-x"}, "Bad option"},
        {{"-"}, "Bad option"},
        {{"-ms", a}, "Bad option"},
        {{a, "-m"}, "String expected on option"},
        {{"missing.sgf", a}, "File not found"},
        {{::testing::TempDir(), a}, "File not found"},  // a folder is no record
    };
    for (const Case& c : cases) {
        // Anchored at both ends, so the message and the usage text must be all that is written to
        // standard error. Dots and brackets are escaped because this is a regular expression.
        std::string expected =
            std::string("^\nERROR: ") + c.message +
            "\n\n                   QUIB 2\\.1\n\nUsage: quib \\[opts\\] \\[files\\]\n"
            "\\[opts\\] is any of:\n-m filename        mail mode\\.  Autosave on quit\\.\n"
            "-s                 use short format when saving\\.\n\n$";
        EXPECT_EXIT(parse(c.args), ::testing::ExitedWithCode(2), expected) << c.message;
    }
}

TEST_F(StartupTest, FatalErrorWritesTwentyFourNewlinesAndTheMessage) {
    EXPECT_EXIT(fatalError("Memory allocation failure (newnode)"), ::testing::ExitedWithCode(1),
                "^\n{24}Memory allocation failure \\(newnode\\)\n$");
}

TEST_F(StartupTest, EnvironmentOptions) {
    struct Case {
        const char* value;
        bool inverse;
    } cases[] = {
        {"", false},          {"ASCINV", false},          // no "_" in front of it
        {"_ASCINV", true},    {"junk_ASCINVjunk", true},  // text around the keyword is ignored
        {"__x_ASCINV", true}, {"_NOPE", false},
    };
    // Change Video ("&") turns inverse video back off between the cases.
    auto normalVideo = [this] {
        // The key is a toggle: sent while video is normal, it would turn inverse on.
        if (!session.display.inverseVideo()) return;
        keys.type("&");
        session.display.getCommand(nullptr);
    };
    for (const Case& c : cases) {
        normalVideo();
        // Each case must start from normal video, or a true left by the case before could pass for
        // its own result.
        ASSERT_FALSE(session.display.inverseVideo());
        setenv("QUIB", c.value, 1);
        readEnvironmentOptions(session.display);
        EXPECT_EQ(session.display.inverseVideo(), c.inverse) << '"' << c.value << '"';
    }
    // An unset variable is a different input from the empty string of the first case; this also
    // keeps the value from later tests in the process.
    unsetenv("QUIB");
    normalVideo();
    readEnvironmentOptions(session.display);
    EXPECT_FALSE(session.display.inverseVideo());
}

}  // namespace
}  // namespace quib::control
