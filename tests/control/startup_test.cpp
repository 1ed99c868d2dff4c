// The command line, the QUIB options and the ways out of start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/session_fixture.h"
#include "control/config.h"
#include "control/fatal.h"

namespace quib::control {
namespace {

// Runs parseArguments() on the fixture's own program and display, so each test reads the outcome
// from the fields of program. Command lines that end the process go through EXPECT_EXIT, which
// runs them in a child process: the exit status and the error stream are checked there, and the
// fields in the test itself stay as they were.
class StartupTest : public quib::testing::SessionTest {
protected:
    // Puts the program's name in front as argv[0] and hands over argc without the closing null
    // pointer, as main() would get them. May be called again in one test; the strings and pointers
    // of the call before are then replaced, so nothing that points into the old arguments may be
    // used after it.
    void parse(std::vector<std::string> args) {
        args.insert(args.begin(), "quib");
        stored_ = args;
        argv_.clear();
        // data() gives writable, null-terminated characters inside stored_, which must not change
        // size while argv_ is in use.
        for (std::string& a : stored_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
        parseArguments(program, session.display, int(stored_.size()), argv_.data());
    }
    // A file that exists, in the test's temporary folder.
    std::string existing(const std::string& name) {
        std::string path = ::testing::TempDir() + name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a test opens the file.
        std::ofstream(path) << "(;)\n";
        return path;
    }
    // Owns the characters that argv_ points to; a member rather than a local of parse(), so that
    // they outlast the call and the tests can still read names from program.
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
    // Options and files may be mixed: -m is still an option after two file names. Only the first
    // file is opened.
    parse({"-s", a, "later-missing.sgf", "-m", "reply.sgf"});
    EXPECT_TRUE(program.shortFormat);
    EXPECT_TRUE(program.mailMode);
    EXPECT_STREQ(program.mailFileName, "reply.sgf");
    EXPECT_EQ(program.fileCount, 2);  // a later file that does not exist is accepted
    EXPECT_STREQ(program.fileNames[1], "later-missing.sgf");
    EXPECT_EQ(program.currentFileName, a);
    ASSERT_NE(program.inputFile, nullptr);
    EXPECT_NE(program.inputFile, stdin);
    // The parser leaves the first file open for reading, so a test that names one closes it
    // itself.
    std::fclose(program.inputFile);
}

TEST_F(StartupTest, TheValueOfMIsTakenWhateverItLooksLike) {
    std::string a = existing("b.sgf");
    // Read from the left: -m takes "-s", then comes the file, then -m takes "second.sgf". That
    // leaves one file and no -s option.
    parse({"-m", "-s", a, "-m", "second.sgf"});
    EXPECT_TRUE(program.mailMode);
    EXPECT_FALSE(program.shortFormat);                 // "-s" was the mail file's name
    EXPECT_STREQ(program.mailFileName, "second.sgf");  // a repeated option replaces the value
    EXPECT_EQ(program.fileCount, 1);
    std::fclose(program.inputFile);
}

TEST_F(StartupTest, NineteenNinetyNineFilesAreAcceptedButNotTwoHundred) {
    std::string a = existing("c.sgf");
    // The same file 199 times over: names are counted, not distinct files, so one existing file is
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
    // The missing file and the folder each stand before a file that exists: the first name must
    // open, and a good second one does not make up for it. "-ms" shows that single-letter options
    // cannot be joined.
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
        // A regular expression, hence the escaped dots and brackets. With "^" and "$" it covers
        // the whole error output: a blank line, the message, then the full usage text.
        std::string expected =
            std::string("^\nERROR: ") + c.message +
            "\n\n                   QUIB 2\\.1\n\nUsage: quib \\[opts\\] \\[files\\]\n"
            "\\[opts\\] is any of:\n-m filename        mail mode\\.  Autosave on quit\\.\n"
            "-s                 use short format when saving\\.\n\n$";
        EXPECT_EXIT(parse(c.args), ::testing::ExitedWithCode(2), expected) << c.message;
    }
}

TEST_F(StartupTest, DoubleDashEndsTheOptions) {
    std::string a = existing("e.sgf");
    // Only the first "--" ends the options. The five names after it are files, a second "--" among
    // them, and the four after the first need not exist.
    parse({"-s", "--", a, "-m", "--", "-h", "-"});
    EXPECT_TRUE(program.shortFormat);
    EXPECT_FALSE(program.mailMode);
    ASSERT_EQ(program.fileCount, 5);
    EXPECT_STREQ(program.fileNames[1], "-m");
    EXPECT_STREQ(program.fileNames[2], "--");
    EXPECT_STREQ(program.fileNames[3], "-h");
    EXPECT_STREQ(program.fileNames[4], "-");
    EXPECT_EQ(program.currentFileName, a);
    std::fclose(program.inputFile);

    // The value of -m is taken before "--" can end anything.
    parse({"-m", "--", "-s", a});
    EXPECT_STREQ(program.mailFileName, "--");
    EXPECT_TRUE(program.shortFormat);
    // One file, not six: each parse counts from the start, though program still held five files
    // from the call above.
    EXPECT_EQ(program.fileCount, 1);
    std::fclose(program.inputFile);

    // After "--" a name that looks like an option is still looked for as a file.
    EXPECT_EXIT(parse({"--", "-x"}), ::testing::ExitedWithCode(2), "ERROR: File not found\n");
}

TEST_F(StartupTest, HelpAndVersionAreTheFirstOfThemThatTheCommandLineAsks) {
    using enum Information;
    // The scan goes from left to right, steps over files and the value of -m, and ends at the
    // first request, at "--" or at a bad option. So "-V --help" asks for the version, and "-x
    // --help" for nothing.
    struct Case {
        std::vector<std::string> args;
        Information asked;
    } cases[] = {
        {{"-h"}, Help},
        {{"--help"}, Help},
        {{"-V"}, Version},
        {{"--version"}, Version},
        {{"-s", "game.sgf", "-m", "reply.sgf", "--version"}, Version},
        {{"-V", "--help"}, Version},
        {{}, None},
        {{"-m", "--help"}, None},  // the mail file is named --help
        {{"--", "--help"}, None},  // a file
        {{"-x", "--help"}, None},  // the bad option stands
        {{"--helpme"}, None},
        {{"-hV"}, None},
        {{"-v"}, None},
    };
    for (const Case& c : cases) {
        // A copy, since the case is const and argv needs writable characters.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "quib");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(informationAsked(int(args.size()), argv.data()), c.asked)
            << ::testing::PrintToString(c.args);
    }
}

TEST_F(StartupTest, HelpListsEveryOptionAndTheFileAndVersionIsOneLine) {
    // Collects what writeInformation() writes in a memory stream and returns it as a string.
    auto written = [](Information asked) {
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        EXPECT_TRUE(writeInformation(asked, out));
        // The buffer and its size are only sure to be up to date after a flush or close, so the
        // stream is closed before they are read. The buffer then belongs to the caller, who frees
        // it.
        std::fclose(out);
        std::string text(buffer, size);
        std::free(buffer);
        return text;
    };
    const std::string help = written(Information::Help);
    // The leading newline in most of these makes the option stand at the start of a line, not just
    // somewhere in the text.
    for (const char* line :
         {"\nUsage: quib [opts] [files]\n", "\n-m filename ", "\n-s ", "\n-h, --help ",
          "\n-V, --version ", "\n-- ", "$XDG_CONFIG_HOME/quib/config", "~/.config/quib/config"})
        EXPECT_NE(help.find(line), std::string::npos) << line << " in\n" << help;
    EXPECT_EQ(help.find("ERROR"), std::string::npos);
    // rfind() from position 0 can only match at the very start, so this checks that the text
    // begins with the title.
    EXPECT_EQ(help.rfind("                   QUIB 2.1\n\n", 0), 0u) << help;
    EXPECT_EQ(written(Information::Version), "quib 2.1\n");

    // The in-memory run answers them too, without a word on the error stream.
    EXPECT_EXIT(parse({"-s", "--help"}), ::testing::ExitedWithCode(0), "^$");
    // The request comes before the bad option, so the status is 0 and not the 2 of a usage error.
    EXPECT_EXIT(parse({"-V", "-x"}), ::testing::ExitedWithCode(0), "^$");
}

TEST_F(StartupTest, FatalErrorWritesTwentyFourNewlinesAndTheMessage) {
    // The status is 1, apart from the 2 of usage errors. The anchors make it exactly 24 newlines.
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
        // The key toggles, so typing it while the video is normal would turn inverse on.
        if (!session.display.inverseVideo()) return;
        keys.type("&");
        // Reading a command is what makes the display take the typed key.
        session.display.getCommand(nullptr);
    };
    for (const Case& c : cases) {
        // Without this, a case that expects inverse video could pass on what the case before it
        // left behind.
        normalVideo();
        ASSERT_FALSE(session.display.inverseVideo());
        setenv("QUIB", c.value, 1);
        readEnvironmentOptions(session.display);
        EXPECT_EQ(session.display.inverseVideo(), c.inverse) << '"' << c.value << '"';
    }
    // A variable that is not set is a case of its own, apart from the empty value in the table.
    unsetenv("QUIB");
    normalVideo();
    readEnvironmentOptions(session.display);
    EXPECT_FALSE(session.display.inverseVideo());
}

// The configuration file, in a folder of the test's own named by XDG_CONFIG_HOME.
class ConfigTest : public quib::testing::SessionTest {
protected:
    // QUIB and QUIB_ENGINE are cleared because they win over the file, and the tester's own values
    // would hide what a test writes. The process id in the folder's name keeps test processes
    // running side by side apart.
    void SetUp() override {
        // Copied into a string at once, as the setenv() below may invalidate the pointer.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
        home_ = ::testing::TempDir() + "quib-config-" + std::to_string(getpid());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ + "/quib");
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        unsetenv("QUIB");
        unsetenv("QUIB_ENGINE");
    }
    void TearDown() override {
        // If the variable was not set before, it comes back empty, which configPath() treats the
        // same way.
        setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
        unsetenv("QUIB");
        unsetenv("QUIB_ENGINE");
        std::filesystem::remove_all(home_);
    }
    std::string path() const { return home_ + "/quib/config"; }
    void write(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    // Hides the fixture's scripted keys of the same name: in these tests keys() is the display's
    // key table as text.
    std::string keys() const {
        const auto& t = session.display.tables().keyTable;
        return std::string(t.begin(), t.end());
    }
    std::string glyphs() const {
        const auto& t = session.display.tables().glyphTable;
        return std::string(t.begin(), t.end());
    }

    // Must match the built-in table, since a start without a configuration file is compared with
    // it. It has 43 characters, the number an ASCCOM line needs; the two strings below differ from
    // it only in the second and third.
    static constexpr const char* kDefaultKeys = "q><.,eb}{][gkijuwzxv!lm#^cdns&prf123467890X";
    // The default keys with + and - for Forward and Back, and with = and _.
    static constexpr const char* kPlusKeys = "q+-.,eb}{][gkijuwzxv!lm#^cdns&prf123467890X";
    // The "_" also shows that inside a key table in QUIB it is a key and does not begin the next
    // option.
    static constexpr const char* kEqualsKeys = "q=_.,eb}{][gkijuwzxv!lm#^cdns&prf123467890X";
    std::string home_;
    std::string oldConfigHome_;
};

TEST_F(ConfigTest, OptionsOfTheFileTakeEffect) {
    write(std::string("# keys and glyphs of my own\n"
                      "  ASCCOM:") +
          kPlusKeys +
          "\n"
          "\n"
          "ASCCHAR:\\x2b\\x2BO=bw.+|-_++\r\n"  // escapes, and a line end of another system
          "\tASCINV  \n"
          "QUIB_ENGINE=gnugo --mode gtp\n");
    start({});
    EXPECT_EQ(program.diagnostics.text(), "");
    EXPECT_EQ(keys(), kPlusKeys);
    // The escapes, with hex digits in either case, give the first two "+", which makes 13
    // characters in all. The carriage return at the line's end is not counted.
    EXPECT_EQ(glyphs(), "++O=bw.+|-_++");  // an underscore is one more character
    EXPECT_TRUE(session.display.inverseVideo());
    EXPECT_EQ(program.config.setting("QUIB_ENGINE"), "gnugo --mode gtp");
    EXPECT_EQ(program.config.setting("NOT_THERE_AT_ALL"), std::nullopt);
}

TEST_F(ConfigTest, TheEnvironmentWinsOptionByOption) {
    // The file sets all four options and the environment only the keys and the engine, so glyphs
    // and inverse video must still come from the file.
    write(std::string("ASCCOM:") + kPlusKeys +
          "\nASCCHAR:XO=bw.+|-++++\nASCINV\nQUIB_ENGINE=file\n");
    setenv("QUIB", (std::string("_ASCCOM:") + kEqualsKeys).c_str(), 1);
    setenv("QUIB_ENGINE", "environment", 1);
    start({});
    EXPECT_EQ(keys(), kEqualsKeys);
    EXPECT_EQ(glyphs(), "XO=bw.+|-++++");
    EXPECT_TRUE(session.display.inverseVideo());
    EXPECT_EQ(program.config.setting("QUIB_ENGINE"), "environment");
    // What QUIB names is QUIB's, as the display reads it: after any "_".
    EXPECT_EQ(environmentKeys("x_ASCII:abc_ASCINV_ASCCOM_ASCCHAR:"),
              (std::set<std::string>{"ASCII", "ASCINV", "ASCCHAR"}));
}

// The mouse reports unless QUIB or the file says NOMOUSE; nothing else turns it off.
TEST_F(ConfigTest, TheMouseIsOnUnlessAnOptionTurnsItOff) {
    struct Case {
        const char* file;
        const char* quib;
        bool mouse;
    } cases[] = {
        {"", nullptr, true},
        {"ASCINV\n", "_ASCCHAR:XO=bw.+|-++++", true},
        {"NOMOUSE\n", nullptr, false},
        {"", "_ASCINV_NOMOUSE", false},
        {"NOMOUSE now\n", nullptr, true},  // a line that does not read
    };
    for (const Case& c : cases) {
        write(c.file);
        if (c.quib != nullptr) setenv("QUIB", c.quib, 1);
        // A new run for each case, so that no mouse setting carries over from the one before.
        quib::testing::ProgramRun run;
        run.start({});
        EXPECT_EQ(run.session.display.mouseWanted(), c.mouse) << c.file << "|" << c.quib;
        unsetenv("QUIB");
    }
}

TEST_F(ConfigTest, ALineThatDoesNotReadIsNamedAndPassedOver) {
    write(std::string("ASCNIV\n"
                      "ASCINV now\n"
                      "ASCCOM:q><.,\n"
                      "ASCCHAR\n"
                      "ASCCHAR:\\xZ+O=bw.+|-++++\n"
                      "ASCCHAR:XO=bw.+|-+++\\x00\n"
                      "QUIB_ENGINE\n"
                      "\x1b[31mred\n"
                      ":ASCINV\n"
                      "   # a comment\n"
                      "ASCCOM:") +
          kPlusKeys + "\n");
    start({});
    const std::string p = path();
    EXPECT_EQ(program.diagnostics.text(),
              p + ":1: Unknown option \"ASCNIV\"\n" +                      //
                  p + ":2: \"ASCINV\" takes no value\n" +                  //
                  p + ":3: \"ASCCOM:\" needs 43 characters, not 5\n" +     //
                  p + ":4: \"ASCCHAR\" needs \":\" and 13 characters\n" +  //
                  p + ":5: \"\\x\" needs two hex digits\n" +               //
                  p + ":6: \"\\x00\" is no key and no character\n" +       //
                  p + ":7: \"QUIB_ENGINE\" needs \"=\" and its value\n" +  //
                  p + ":8: Unknown option \"\\x1b[31mred\"\n" +            //
                  p + ":9: Unknown option \":ASCINV\"\n");
    // The ASCCOM line that failed earlier does not keep a later one from counting.
    EXPECT_EQ(keys(), kPlusKeys);  // the line that reads
    const console::KeyTables defaults;
    EXPECT_EQ(glyphs(), std::string(defaults.glyphTable.begin(), defaults.glyphTable.end()));
    EXPECT_FALSE(session.display.inverseVideo());
}

TEST_F(ConfigTest, AFileThatCannotBeReadIsNamedOnceAndNoFileIsNothing) {
    start({});
    EXPECT_EQ(program.diagnostics.text(), "");
    EXPECT_EQ(keys(), kDefaultKeys);

    // A folder in the file's place exists but cannot be read as a file.
    std::filesystem::create_directory(path());
    EXPECT_EQ(readConfig(path()).messages, std::vector<std::string>{"Cannot read " + path()});
    std::filesystem::remove(path());
    // A FIFO is refused at once: nothing writes to it, and the start does not wait.
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    EXPECT_EQ(readConfig(path()).messages,
              std::vector<std::string>{"Not a regular file: " + path()});
    std::filesystem::remove(path());
    // One byte over the limit: kMaxConfigBytes - 6 signs and the 7 characters of the newline and
    // ASCINV. The option at the end must not be taken from a file that is refused.
    write(std::string(kMaxConfigBytes - 6, '#') + "\nASCINV");
    EXPECT_EQ(readConfig(path()).messages, std::vector<std::string>{"File too large: " + path()});
    EXPECT_TRUE(readConfig(path()).options.empty());
}

TEST_F(ConfigTest, TheMessagesComeBeforeAUsageError) {
    write("NOPE\n");
    // No "$" at the end, as the usage text follows the error.
    EXPECT_EXIT(start({"-x"}), ::testing::ExitedWithCode(2),
                "^" + path() + ":1: Unknown option \"NOPE\"\n\nERROR: Bad option\n");
}

TEST_F(ConfigTest, ThePathOfTheFile) {
    // A folder in XDG_CONFIG_HOME counts only if it is absolute; an empty or relative one falls
    // back to HOME. With HOME empty or not set as well, the path is empty.
    struct Case {
        const char* configHome;  // none: not set
        const char* home;
        std::string path;
    } cases[] = {
        {"/etc/mine", "/home/u", "/etc/mine/quib/config"},
        {nullptr, "/home/u", "/home/u/.config/quib/config"},
        {"", "/home/u", "/home/u/.config/quib/config"},
        {"relative", "/home/u", "/home/u/.config/quib/config"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    const char* oldHome = std::getenv("HOME");
    // Copied before the loop changes HOME, after which the pointer may no longer be read; below it
    // only tells whether HOME was set. XDG_CONFIG_HOME is left to TearDown().
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    for (const Case& c : cases) {
        c.configHome ? setenv("XDG_CONFIG_HOME", c.configHome, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(configPath(), c.path) << (c.configHome ? c.configHome : "(unset)");
    }
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace quib::control
