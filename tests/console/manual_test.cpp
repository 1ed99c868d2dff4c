// The manual page against the program's key tables: every key of the command table
// and of the comment editor has its entry in the page, and the page lists no key
// that does nothing; and against the help text: the page's options are the program's.
//
// A key counts as listed only where the page lists keys: as a bold word of the tag
// of a tagged paragraph (the line after ".TP", written with .B or .BR) in the
// section COMMAND KEYS or COMMENT EDITOR. A key that is only mentioned in running
// text, such as the "e" of "see", does not count.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_display.h"
#include "console/keycodes.h"
#include "control/program.h"
#include "ui/version.h"

namespace quib::console {
namespace {

// The arguments of a request line such as `.BR "a b" c`, as roff splits them: at
// blanks, a double-quoted argument keeping its blanks ("" inside quotes is one ").
std::vector<std::string> requestArguments(const std::string& line) {
    std::vector<std::string> args;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        std::string arg;
        if (line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    arg += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < line.size() && line[i] != ' ') arg += line[i++];
        }
        args.push_back(arg);
    }
    return args;
}

// The text that an argument shows, for the escapes that the page uses in key names.
// Any other escape stays as written, so that it can match no key.
std::string shownText(const std::string& arg) {
    static const std::map<std::string, std::string> escapes = {
        {"\\(ha", "^"}, {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}, {"\\(aq", "'"}};
    std::string out;
    for (size_t i = 0; i < arg.size();) {
        bool replaced = false;
        for (const auto& [escape, text] : escapes) {
            if (arg.compare(i, escape.size(), escape) == 0) {
                out += text;
                i += escape.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += arg[i++];
    }
    return out;
}

// The keys that the page lists, by section: the bold words of each tag.
std::map<std::string, std::set<std::string>> listedKeys(std::istream& page) {
    std::map<std::string, std::set<std::string>> keys;
    std::string section, line;
    bool tagNext = false;
    while (std::getline(page, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            section.clear();
            for (const std::string& word : requestArguments(line))
                section += (section.empty() ? "" : " ") + shownText(word);
            tagNext = false;
            continue;
        }
        if (line == ".TP") {
            tagNext = true;
            continue;
        }
        if (!tagNext) continue;
        tagNext = false;
        // .B makes every argument bold; .BR and .BI the first, third and so on; .RB the
        // others.
        size_t first, step;
        if (line.rfind(".B ", 0) == 0) {
            first = 0;
            step = 1;
        } else if (line.rfind(".BR ", 0) == 0 || line.rfind(".BI ", 0) == 0) {
            first = 0;
            step = 2;
        } else if (line.rfind(".RB ", 0) == 0) {
            first = 1;
            step = 2;
        } else {
            continue;  // a tag without bold words lists no key
        }
        const std::vector<std::string> args = requestArguments(line);
        for (size_t i = first; i < args.size(); i += step) keys[section].insert(shownText(args[i]));
    }
    return keys;
}

class ManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream page(std::string(QUIB_SOURCE_DIR) + "/doc/quib.1");
        ASSERT_TRUE(page) << "no manual page doc/quib.1";
        keys = listedKeys(page);
    }
    std::map<std::string, std::set<std::string>> keys;
};

TEST(ManualParserTest, ReadsTheKeysOfATagAndNotThoseOfRunningText) {
    std::istringstream page(
        ".SH \"COMMAND KEYS\"\n"
        "Press e to see.\n"
        ".TP\n"
        ".BR > \" or Right arrow\"\n"
        "Forward; see\n"
        ".B q\n"
        ".TP\n"
        ".BR Space \" or \" 0\n"
        "Move.\n"
        ".TP\n"
        ".B \\(ha \"Ctrl\\-L\"\n"
        ".TP\n"
        "plain tag\n"
        ".SH OTHER\n"
        ".TP\n"
        ".B z\n");
    auto found = listedKeys(page);
    EXPECT_EQ(found["COMMAND KEYS"], (std::set<std::string>{">", "Space", "0", "^", "Ctrl-L"}));
    EXPECT_EQ(found["OTHER"], (std::set<std::string>{"z"}));
}

TEST_F(ManualTest, ListsEveryKeyOfTheCommandTable) {
    const KeyTables tables;
    const std::set<std::string>& listed = keys["COMMAND KEYS"];
    for (int c = 0; c < kCommandCount; ++c) {
        const std::string key(1, char(tables.keyTable[size_t(c)]));
        EXPECT_TRUE(listed.count(key)) << "the key '" << key << "' of \"" << commandDescriptions[c]
                                       << "\" has no entry under COMMAND KEYS";
    }
}

// The keys beside the table: the fixed keys of the command reader, the extended keys
// and the keys added to them (the game information, Home and End, undo and redo).
TEST_F(ManualTest, ListsEveryKeyBesideTheCommandTable) {
    const std::set<std::string>& listed = keys["COMMAND KEYS"];
    for (const char* key : keycode::keysBesideTheTable)
        EXPECT_TRUE(listed.count(key)) << "the key '" << key << "' has no entry under COMMAND KEYS";
}

// A single character listed under COMMAND KEYS is a key of the table, one beside it
// ("?" for help, "a" for the game information) or a capital letter (a variation): a
// key that no table holds any more cannot stay listed.
TEST_F(ManualTest, ListsNoCommandKeyThatTheTablesLack) {
    const KeyTables tables;
    std::set<uint8_t> table(tables.keyTable.begin(), tables.keyTable.end());
    for (const std::string key : keycode::keysBesideTheTable)
        if (key.size() == 1) table.insert(uint8_t(key[0]));
    ASSERT_FALSE(keys["COMMAND KEYS"].empty());
    for (const std::string& key : keys["COMMAND KEYS"]) {
        if (key.size() != 1) continue;
        const uint8_t c = uint8_t(key[0]);
        EXPECT_TRUE(table.count(c) || (c >= 'A' && c <= 'Z'))
            << "the page lists '" << key << "', which no command has";
    }
}

TEST_F(ManualTest, ListsExactlyTheKeysOfTheCommentEditor) {
    std::set<std::string> names;
    for (const keycode::NamedKey& k : keycode::editorKeys) names.insert(k.name);
    EXPECT_EQ(keys["COMMENT EDITOR"], names);
}

// The options of the help text ("-h, --help   show this text.") are the bold words
// beginning with "-" of the tags under OPTIONS, no more and no fewer.
TEST_F(ManualTest, ListsTheOptionsOfTheHelpText) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    ASSERT_TRUE(control::writeInformation(control::Information::Help, out));
    std::fclose(out);
    std::istringstream help(std::string(buffer, size));
    std::free(buffer);
    std::set<std::string> options;
    for (std::string line; std::getline(help, line);) {
        if (line.empty() || line[0] != '-') continue;
        std::istringstream words(line.substr(0, line.find("  ")));
        for (std::string word; words >> word;) {
            if (word.back() == ',') word.pop_back();
            if (word[0] == '-') options.insert(word);
        }
    }
    EXPECT_EQ(options,
              (std::set<std::string>{"-m", "-s", "-h", "--help", "-V", "--version", "--"}));
    std::set<std::string> listed;
    for (const std::string& word : keys["OPTIONS"])
        if (word[0] == '-') listed.insert(word);
    EXPECT_EQ(listed, options);
}

// The title line names the version that the help page and the usage text show.
TEST(ManualVersionTest, TheTitleNamesTheProgramsVersion) {
    std::ifstream page(std::string(QUIB_SOURCE_DIR) + "/doc/quib.1");
    std::string line;
    while (std::getline(page, line) && line.rfind(".TH ", 0) != 0) {}
    EXPECT_NE(line.find(std::string("\"quib ") + ui::kVersion + "\""), std::string::npos) << line;
}

}  // namespace
}  // namespace quib::console
