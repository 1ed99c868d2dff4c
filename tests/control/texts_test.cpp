// Records in other languages in a whole program run: the charset that each record's
// texts are read in, the characters that its first comment and its names show on
// the screen model, and a save that gives back every text byte for byte. The
// records are the project's own (tests/support/texts, in UTF-8, GBK, Shift_JIS,
// EUC-KR and Windows-1251); the corpus of real records adds its files of encodings
// when it is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../record/record_testing.h"
#include "../support/program_run.h"
#include "control/session.h"
#include "record/charset.h"
#include "record/writer.h"
#include "tree/annotate.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

const std::string kTexts = std::string(QUIB_SOURCE_DIR) + "/tests/support/texts/";

// One program run on a record, on the in-memory screen.
class RecordRun : public quib::testing::ProgramRun {
public:
    explicit RecordRun(const std::string& path) { start({path}); }
    // Shows the first node in pre-order that has a comment, as the next-comment
    // command finds it; false when no node has one.
    bool showFirstComment() {
        if (tree::findProp(session.loop.currentNode, tree::T_COMMENT) == nullptr) type("}");
        return tree::findProp(session.loop.currentNode, tree::T_COMMENT) != nullptr;
    }
    // The characters of the comment window, row after row.
    std::string commentShown() const {
        std::string s;
        for (int row = 3; row <= 14; ++row) s += screen.shownText(row, 47, 79);
        return s;
    }
    // The window's cells that show a character of a text.
    int characterCells() const {
        int n = 0;
        for (int row = 3; row <= 14; ++row)
            for (int x = 47; x <= 79; ++x) n += screen.cell(x, row).character != 0;
        return n;
    }
    std::string row(int n, int from = 1) const {
        std::string s = screen.shownText(n, from);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

std::string withoutBlanks(std::string s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

// Every text of the tree in pre-order (comments, names and kept properties), as bytes;
// an empty one is left out, as a save leaves it out.
std::vector<std::string> textsOf(const tree::Node* root) {
    std::vector<std::string> texts;
    for (const tree::Node* n = root; n != nullptr;) {
        for (const tree::Property* p = n->properties; p != nullptr; p = p->next) {
            const std::string* t = p->textIf();
            if (t != nullptr && (p->type == tree::T_KEPT || !t->empty())) texts.push_back(*t);
        }
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n != nullptr && n != root && n->nextSibling == nullptr) n = n->parent;
        n = (n == nullptr || n == root) ? nullptr : n->nextSibling;
    }
    return texts;
}

// Reads the file, saves its tree in each form and reads that again: every text comes
// back with the same bytes, in the same place.
void expectTextsKept(const std::string& path) {
    board::GameState game;
    tree::NodeCounter counter;
    ::testing::internal::CaptureStderr();
    tree::Node* root = record::testing::readText(record::testing::fileBytes(path), game, counter);
    ::testing::internal::GetCapturedStderr();
    if (root == nullptr) return;
    const std::vector<std::string> before = textsOf(root);
    for (bool shortFormat : {false, true}) {
        record::testing::TempFolder folder;
        const std::string saved = folder.file("saved.sgf");
        board::GameState saving = game;
        ASSERT_EQ(record::saveGame(saved, root, saving, shortFormat), record::SaveResult::Saved);
        board::GameState again;
        tree::Node* back =
            record::testing::readText(record::testing::fileBytes(saved), again, counter);
        std::vector<std::string> after = textsOf(back);
        // A save puts a node's kept properties after its own and reverses their order;
        // the texts are compared as a set of each node's texts.
        std::sort(after.begin(), after.end());
        std::vector<std::string> want = before;
        std::sort(want.begin(), want.end());
        EXPECT_TRUE(after == want) << (shortFormat ? "short form" : "long form");
        tree::freeTree(back);
    }
    tree::freeTree(root);
}

struct Fixture {
    const char* file;
    const char* charset;   // the name of the charset found
    std::string comment;   // the first comment, in UTF-8
    std::string firstRow;  // what the comment window's first row shows
    std::string nodeLine;  // row 16 from column 48 with that comment shown
};

const std::vector<Fixture> kFixtures = {
    {"utf8.sgf", "UTF-8",
     "黒の一手目は右上の小目。白は左下の星に打ちました。表のソは二字目が\\です。",
     "黒の一手目は右上の小目。白は左下", " Node #1: 右上の小目"},
    {"gbk.sgf", "GBK", "黑棋第一手下在右上角的星位，白棋应对。", "黑棋第一手下在右上角的星位，白棋",
     " Node #1: 星位"},
    {"shift_jis.sgf", "CP932", "表のソとポは二字目が\\と]です。黒は右上の小目に打ちました。",
     "表のソとポは二字目が\\と]です。黒", " Node #1: 小目"},
    {"euc_kr.sgf", "CP949", "흑이 우상귀 화점에 두었습니다.", "흑이 우상귀 화점에 두었습니다.",
     " Node #1: 화점"},
    {"windows_1251.sgf", "WINDOWS-1251", "Чёрные сыграли в правый верхний угол.",
     "Чёрные сыграли в правый верхний", " Node #1: Хоси"},
    {"no_ca_utf8.sgf", "UTF-8", "Größe spät: ça va.", "Größe spät: ça va.", " Node #1:"},
};

TEST(Texts, RecordsShowTheirTextsAsCharacters) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        RecordRun run(kTexts + f.file);
        EXPECT_EQ(run.session.program.charset.name, f.charset);
        ASSERT_TRUE(run.showFirstComment());
        EXPECT_EQ(run.row(3, 47), f.firstRow);
        EXPECT_EQ(withoutBlanks(run.commentShown()), withoutBlanks(f.comment));
        EXPECT_EQ(run.commentShown().find("\xEF\xBF\xBD"), std::string::npos);
        EXPECT_EQ(run.row(16, 48), f.nodeLine);
        expectTextsKept(kTexts + f.file);
    }
}

// The root's game name is its node name; the variation list shows the children's.
TEST(Texts, NamesShowAsCharacters) {
    RecordRun run(kTexts + "utf8.sgf");
    EXPECT_EQ(run.row(16, 48), " Node #0: 名人戦 第1局");
    EXPECT_EQ(run.row(17, 47), "A:右上の小目");
    run.type(">");
    EXPECT_EQ(run.row(17, 47), "A:星");
    EXPECT_EQ(run.row(18, 47), "B:三々");
    // The path by its end: its last components that fit.
    const std::string path = kTexts + "utf8.sgf", shown = run.row(1, 46);
    EXPECT_LE(shown.size(), 34u);
    EXPECT_GE(shown.size(), std::string("texts/utf8.sgf").size());
    EXPECT_EQ(path.substr(path.size() - shown.size() - 1), "/" + shown);
}

// A record whose texts are not in the charset its CA names is shown byte by byte, as
// one in code page 437 is; a CA that names nothing known does the same.
TEST(Texts, TextsThatDoNotDecodeShowAsBytes) {
    record::testing::TempFolder folder;
    struct Case {
        const char* what;
        std::string record;
        const char* charset;
    };
    const std::vector<Case> cases = {
        {"GBK under CA[UTF-8]", "(;CA[UTF-8]C[\xCE\xA7\xC6\xE5])", "UTF-8"},
        {"an unknown CA", "(;CA[klingon]C[\xE5\x9B\xB4])", "CP437"},
        {"Latin-1 without CA", "(;C[sp\xE4t])", "CP437"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record::testing::writeFile(folder.file("r.sgf"), c.record);
        RecordRun run(folder.file("r.sgf"));
        EXPECT_EQ(run.session.program.charset.name, c.charset);
        EXPECT_EQ(run.characterCells(), 0);
        const std::string text =
            tree::findProp(run.session.loop.currentNode, tree::T_COMMENT)->text();
        EXPECT_EQ(run.screen.rowText(3, 47, 46 + int(text.size())), text);
    }
}

// An edit in a GBK record: the characters typed in UTF-8 are saved as GBK, beside the
// record's own bytes, which stay as they were.
TEST(Texts, AnEditIsSavedInTheRecordsCharset) {
    record::testing::TempFolder folder;
    RecordRun run(kTexts + "gbk.sgf");
    run.type(">");  // node 1, commented
    // Edit the comment: at its end, 围 and a Hangul syllable that GBK has not.
    run.type("cy\r\xE5\x9B\xB4\xED\x95\x9C!\x04");
    run.type("w" + folder.file("out.sgf") + "\r");
    const std::string saved = record::testing::fileBytes(folder.file("out.sgf"));
    const std::string comment =
        "\xBA\xDA\xC6\xE5\xB5\xDA\xD2\xBB\xCA\xD6\xCF\xC2\xD4\xDA"
        "\xD3\xD2\xC9\xCF\xBD\xC7\xB5\xC4\xD0\xC7\xCE\xBB\xA3\xAC"
        "\xB0\xD7\xC6\xE5\xD3\xA6\xB6\xD4\xA1\xA3";
    // An FF[4] record: its identifiers, in the long form too.
    EXPECT_NE(saved.find("\nC[" + comment + "\xCE\xA7!]"), std::string::npos) << saved;
    // The rest of the record's texts are there as they were read.
    const std::string game = record::testing::fileBytes(kTexts + "gbk.sgf");
    const std::string name =
        game.substr(game.find("GN[") + 3, game.find(']', game.find("GN[")) - game.find("GN[") - 3);
    EXPECT_NE(saved.find("\nGN[" + name + "]"), std::string::npos);
    EXPECT_NE(saved.find("CA[GBK]"), std::string::npos);
}

// A name typed for a node of a GBK record is kept and saved in GBK; a file whose name
// is typed in UTF-8 loads, and its name shows as characters.
TEST(Texts, NamesAndFileNamesAreTypedAsCharacters) {
    record::testing::TempFolder folder;
    RecordRun run(kTexts + "gbk.sgf");
    run.type("ny\r\xE5\x9B\xB4\xE6\xA3\x8B\r");  // the root's name: 围棋
    EXPECT_EQ(run.row(16, 48), " Node #0: 围棋");
    // The name shown is the root's GN, which the name typed replaces.
    EXPECT_EQ(tree::shownName(run.session.loop.rootNode)->type, tree::T_GAMENAME);
    EXPECT_EQ(tree::shownName(run.session.loop.rootNode)->text(), "\xCE\xA7\xC6\xE5");
    const std::string named = folder.file("\xE5\x90\x8D\xE4\xBA\xBA.sgf");  // 名人.sgf
    run.type("w" + named + "\r");
    EXPECT_NE(record::testing::fileBytes(named).find("\nGN[\xCE\xA7\xC6\xE5]"), std::string::npos);
    // Loaded by its name typed in UTF-8.
    run.type("#" + named + "\r");
    EXPECT_EQ(run.session.program.currentFileName, named);
    EXPECT_EQ(run.row(16, 48), " Node #0: 围棋");
    // The first 34 cells of the name: the folder's ASCII path, then 名 and 人 in two
    // cells each, then ".sgf", as far as they fit.
    std::string expected;
    int cells = 0;
    for (const std::string& c : [&] {
             std::vector<std::string> chars;
             for (char b : folder.path + "/") chars.push_back(std::string(1, b));
             for (const char* c : {"名", "人", ".", "s", "g", "f"}) chars.push_back(c);
             return chars;
         }()) {
        const int width = c.size() > 1 ? 2 : 1;
        if (cells + width > 34) break;
        expected += c;
        cells += width;
    }
    EXPECT_EQ(run.row(1, 46), expected);
}

std::string utf16le(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        std::size_t n = record::utf8Sequence(utf8, i, c);
        i += n;
        if (c >= 0x10000) {
            char32_t hi = 0xD800 + ((c - 0x10000) >> 10), lo = 0xDC00 + ((c - 0x10000) & 0x3FF);
            out += {char(hi & 0xFF), char(hi >> 8), char(lo & 0xFF), char(lo >> 8)};
        } else {
            out += {char(c & 0xFF), char(c >> 8)};
        }
    }
    return out;
}

// A UTF-16 record is shown, its texts as characters, and never changed or written:
// the message line says why.
TEST(Texts, AUtf16RecordIsReadOnly) {
    record::testing::TempFolder folder;
    const std::string path = folder.file("utf16.sgf");
    record::testing::writeFile(path, utf16le(record::testing::fileBytes(kTexts + "utf8.sgf")));
    const std::string before = record::testing::fileBytes(path);
    RecordRun run(path);
    EXPECT_TRUE(run.session.loop.readThroughConversion);
    EXPECT_EQ(run.session.program.charset, record::utf8Charset());
    // The message line up to the status line, as the program reads the next key.
    std::string message;
    auto next = [&] {
        message.clear();
        run.keys.then([&] {
            message = run.screen.shownText(24, 1, 45);
            message.erase(message.find_last_not_of(' ') + 1);
        });
        run.type("<");
    };
    next();
    EXPECT_EQ(message, " UTF-16 record: read-only.");
    run.type(">");
    EXPECT_EQ(run.row(3, 47), "黒の一手目は右上の小目。白は左下");
    // A change is refused with the same words, and so is a save.
    for (const char* keys : {" ", "n", "c", "w"}) {
        run.type(keys);
        next();
        EXPECT_EQ(message, " UTF-16 record: read-only.") << keys;
        run.type(">");
    }
    EXPECT_FALSE(run.session.loop.treeModified);
    EXPECT_EQ(record::testing::fileBytes(path), before);
}

// The records of encodings in the corpus: each reads; its first comment shows no
// replacement character; its first comment beyond ASCII shows as the characters of
// its charset where the charset is known and the comment is in it, byte by byte
// otherwise; and a save keeps every text byte for byte.
TEST(Texts, CorpusRecordsOfEncodings) {
    const fs::path folder = fs::path(QUIB_CORPUS_DIR).lexically_normal() / "07-encodings";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "corpus not found at " << folder.string() << ": corpus text tests skipped";
    // The charset found for each record, and how its first comment beyond ASCII shows.
    enum Shown { Characters, Bytes, NoneBeyondAscii };
    struct Expect {
        const char* charset;
        Shown shown;
    };
    const std::map<std::string, Expect> expected = {
        {"libsgfcpp__encoding-chinese-gb18030.sgf", {"GB18030", Characters}},
        {"libsgfcpp__encoding-chinese-gbk.sgf", {"GBK", Characters}},
        // Shift states: its texts are ASCII bytes, read as escape sequences say.
        {"libsgfcpp__encoding-japanese-iso2022jp.sgf", {"ISO-2022-JP", NoneBeyondAscii}},
        {"libsgfcpp__encoding-japanese-macos.sgf", {"CP932", Characters}},
        {"libsgfcpp__encoding-japanese-shiftjis.sgf", {"CP932", Characters}},
        {"libsgfcpp__encoding-simplifiedchinese-gb2312.sgf", {"GBK", Characters}},
        {"libsgfcpp__encoding-simplifiedchinese-macos.sgf", {"GBK", Characters}},
        {"libsgfcpp__encoding-traditionalchinese-big5.sgf", {"BIG5", Characters}},
        {"libsgfcpp__encoding-traditionalchinese-macos.sgf", {"BIG5", Characters}},
        {"libsgfcpp__encoding-utf16-nobom.sgf", {"UTF-8", Characters}},
        {"libsgfcpp__encoding-utf16-withbom.sgf", {"UTF-8", Characters}},
        {"libsgfcpp__encoding-utf8-nobom.sgf", {"UTF-8", Characters}},
        {"libsgfcpp__encoding-utf8-withbom.sgf", {"UTF-8", Characters}},
        {"libsgfcpp__encoding-western-isolatin1.sgf", {"ISO-8859-1", Characters}},
        {"libsgfcpp__encoding-western-isolatin9.sgf", {"ISO-8859-15", Characters}},
        {"libsgfcpp__encoding-western-macosroman.sgf", {"MACINTOSH", Characters}},
        {"libsgfcpp__encoding-western-windowslatin1.sgf", {"WINDOWS-1252", Characters}},
        {"littlego__encoding-detection-fails.sgf", {"ISO-8859-3", NoneBeyondAscii}},
        {"littlego__encoding-multiple.sgf", {"UTF-8", NoneBeyondAscii}},
        {"littlego__encoding-unsupported.sgf", {"CP437", NoneBeyondAscii}},
        {"sabaki-sgf__chinese.sgf", {"GBK", Characters}},
        {"sabaki-sgf__fox_go_server.sgf", {"UTF-8", NoneBeyondAscii}},
        {"sabaki-sgf__fox_go_server_japanese.sgf", {"UTF-8", Characters}},
        {"sabaki-sgf__japanese.sgf", {"CP932", Characters}},
        // Its texts are UTF-8 of U+FFFD under CA[MS_KANJI]: they are not Shift_JIS.
        {"sabaki-sgf__japanese_bad.sgf", {"CP932", Bytes}},
        {"sabaki-sgf__korean.sgf", {"CP949", Characters}},
        {"sabaki-sgf__utf16le.sgf", {"UTF-8", NoneBeyondAscii}},
        {"sabaki-sgf__utf8bom.sgf", {"UTF-8", NoneBeyondAscii}},
        {"sgfc__mixed-encoding-result.sgf", {"UTF-8", Characters}},
        // CA[UTF-16LE] over texts of bytes: no charset quib knows.
        {"sgfc__mixed-encoding.sgf", {"CP437", Bytes}},
        // CA[UTF-8], yet its texts are GBK.
        {"yenw__2017.09.23_vs_CGI_65495949.sgf", {"UTF-8", NoneBeyondAscii}},
    };
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto it = expected.find(file);
        if (it == expected.end()) {
            ADD_FAILURE() << "no expectation for the file";
            continue;
        }
        ::testing::internal::CaptureStderr();
        RecordRun run((folder / file).string());
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.session.program.charset.name, it->second.charset);
        if (run.showFirstComment()) {
            EXPECT_EQ(run.commentShown().find("\xEF\xBF\xBD"), std::string::npos);
        }
        // The first comment with a byte above 127, in pre-order.
        tree::Node* found = nullptr;
        for (tree::Node* n = run.session.loop.rootNode; n != nullptr && found == nullptr;) {
            const tree::Property* c = tree::findProp(n, tree::T_COMMENT);
            if (c != nullptr && !std::all_of(c->text().begin(), c->text().end(),
                                             [](char b) { return (b & 0x80) == 0; }))
                found = n;
            n = tree::nextInOrder(n);
            if (n == run.session.loop.rootNode) break;
        }
        EXPECT_EQ(found == nullptr, it->second.shown == NoneBeyondAscii);
        if (found != nullptr) {
            run.session.loop.show(found);
            const std::string shown = run.commentShown();
            EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << shown;
            if (it->second.shown == Characters) {
                EXPECT_GT(run.characterCells(), 0) << shown;
            } else {
                EXPECT_EQ(run.characterCells(), 0) << shown;
            }
        }
        expectTextsKept((folder / file).string());
    }
}

}  // namespace
}  // namespace quib::control
