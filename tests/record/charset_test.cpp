// The charset of a record: the names that CA gives, what the texts say without it,
// and records in UTF-16 and with a UTF-8 byte-order mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/charset.h"
#include "record_testing.h"

namespace quib::record {
namespace {

using testing::describe;
using testing::readText;

TEST(Charset, NamesAreComparedWithoutCaseAndWithTheirAliases) {
    struct Case {
        const char* name;
        Charset::Kind kind;
        const char* iconv;  // the name iconv reads it by; empty for none known
    };
    const Case cases[] = {
        {"UTF-8", Charset::Kind::Utf8, "UTF-8"},
        {"utf8", Charset::Kind::Utf8, "UTF-8"},
        {" Utf_8", Charset::Kind::Utf8, "UTF-8"},
        {"GB2312", Charset::Kind::Legacy, "GBK"},
        {"EUC-CN", Charset::Kind::Legacy, "GBK"},
        {"gbk", Charset::Kind::Legacy, "GBK"},
        {"CP936", Charset::Kind::Legacy, "GBK"},
        {"GB18030", Charset::Kind::Legacy, "GB18030"},
        {"Big5", Charset::Kind::Legacy, "BIG5"},
        {"EUC-KR", Charset::Kind::Legacy, "CP949"},
        {"ks_c_5601-1987", Charset::Kind::Legacy, "CP949"},
        {"Shift_JIS", Charset::Kind::Legacy, "CP932"},
        {"SJIS", Charset::Kind::Legacy, "CP932"},
        {"MS_KANJI", Charset::Kind::Legacy, "CP932"},
        {"euc-jp", Charset::Kind::Legacy, "EUC-JP"},
        {"ISO-8859-1", Charset::Kind::Legacy, "ISO-8859-1"},
        {"ISO_8859-1:1987", Charset::Kind::Legacy, "ISO-8859-1"},
        {"latin1", Charset::Kind::Legacy, "ISO-8859-1"},
        {"iso8859-15", Charset::Kind::Legacy, "ISO-8859-15"},
        {"ISO-8859-11", Charset::Kind::Legacy, "ISO-8859-11"},
        {"windows-1251", Charset::Kind::Legacy, "WINDOWS-1251"},
        {"CP1252", Charset::Kind::Legacy, "WINDOWS-1252"},
        {"KOI8-R", Charset::Kind::Legacy, "KOI8-R"},
        {"macintosh", Charset::Kind::Legacy, "MACINTOSH"},
        {"foo", Charset::Kind::Cp437, ""},
        {"", Charset::Kind::Cp437, ""},
        {"UTF-16", Charset::Kind::Cp437, ""},  // texts are bytes; a UTF-16 file is told apart
        {"ISO-2022-JP", Charset::Kind::Legacy, "ISO-2022-JP"},
        {"iso-2022-kr", Charset::Kind::Legacy, "ISO-2022-KR"},
        {"ISO-2022-CN", Charset::Kind::Legacy, "ISO-2022-CN"},
    };
    for (const Case& c : cases) {
        std::optional<Charset> named = charsetNamed(c.name);
        if (*c.iconv == '\0') {
            EXPECT_FALSE(named) << c.name;
            continue;
        }
        ASSERT_TRUE(named) << c.name;
        EXPECT_EQ(named->kind, c.kind) << c.name;
        EXPECT_EQ(named->name, c.iconv) << c.name;
    }
}

TEST(Charset, Utf8IsWellFormedOrNot) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"plain", true},
        {"sp\xC3\xA4t", true},
        {"\xE5\x9B\xB4\xE6\xA3\x8B", true},
        {"\xF0\xA0\x80\x80", true},   // U+20000
        {"sp\xE4t", false},           // Latin-1
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE5\x9B", false},          // cut short
        {"\xB4", false},              // a lone continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(isUtf8(c.bytes), c.utf8) << c.bytes;
    char32_t ch = 0;
    EXPECT_EQ(utf8Sequence("\xE5\x9B\xB4", 0, ch), 3u);
    EXPECT_EQ(ch, U'\x56F4');
    EXPECT_EQ(utf8Sequence("\xF0\x9F\x98\x80", 0, ch), 4u);
    EXPECT_EQ(ch, U'\x1F600');
}

TEST(Charset, OfARecordFromItsCaOrItsTexts) {
    struct Case {
        const char* what;
        std::string record;
        Charset charset;
    };
    const Charset gbk{Charset::Kind::Legacy, "GBK"};
    const std::vector<Case> cases = {
        {"CA names it", "(;CA[GB2312]C[\xCE\xA7\xC6\xE5])", gbk},
        {"CA in lower case, escaped", "(;CA[gb\\2312];C[x])", gbk},
        {"CA wins over UTF-8 texts", "(;CA[GBK]C[\xE5\x9B\xB4])", gbk},
        {"a CA that names nothing known", "(;CA[foo]C[\xE5\x9B\xB4])", cp437Charset()},
        {"CA[UTF-8]", "(;CA[UTF-8]C[plain])", utf8Charset()},
        {"UTF-8 texts without CA", "(;C[sp\xC3\xA4t])", utf8Charset()},
        {"a UTF-8 name deep in the tree", "(;C[a];B[aa](;W[bb]N[x])(;W[cc]N[\xE6\xA3\x8B]))",
         utf8Charset()},
        {"a UTF-8 kept property", "(;PB[\xE4\xBA\x95\xE5\xB1\xB1];B[aa])", utf8Charset()},
        {"ASCII only", "(;C[plain];B[aa]N[name])", cp437Charset()},
        {"one text that is not UTF-8", "(;C[\xE5\x9B\xB4];W[aa]C[sp\xE4t])", cp437Charset()},
        {"CA of a later node counts for nothing", "(;C[\xE4];CA[UTF-8])", cp437Charset()},
    };
    for (const Case& c : cases) {
        board::GameState game;
        tree::NodeCounter counter;
        tree::Node* root = readText(c.record, game, counter);
        EXPECT_EQ(recordCharset(root), c.charset) << c.what;
        tree::freeTree(root);
    }
    EXPECT_EQ(recordCharset(nullptr), cp437Charset());
}

// A line of many nodes is looked at without recursion.
TEST(Charset, OfADeepRecord) {
    std::string record = "(;C[a]";
    for (int i = 0; i < 200000; ++i) record += ";B[aa]";
    record += ";C[\xE6\xA3\x8B])";
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* root = readText(record, game, counter);
    EXPECT_EQ(recordCharset(root), utf8Charset());
    tree::freeTree(root);
}

std::string utf16(const std::u32string& text, bool big) {
    std::string out;
    auto unit = [&](char32_t u) {
        out += char(big ? u >> 8 : u & 0xFF);
        out += char(big ? u & 0xFF : u >> 8);
    };
    for (char32_t c : text) {
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// A record in UTF-16, with or without its byte-order mark, reads as the same record
// in UTF-8 does; the reader says that it read UTF-16.
TEST(Charset, Utf16RecordsReadThroughConversion) {
    const std::u32string text =
        U"(;GN[\x540D\x4EBA\x6226]C[Z\x00FCrich \U00020000!]\r\n;B[pd]C[\x56F4\x68CB])";
    const std::string asUtf8 =
        "(;GN[\xE5\x90\x8D\xE4\xBA\xBA\xE6\x88\xA6]C[Z\xC3\xBCrich \xF0\xA0\x80\x80!]\r\n;B[pd]"
        "C[\xE5\x9B\xB4\xE6\xA3\x8B])";
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* expected = readText(asUtf8, game, counter);
    const std::string want = describe(expected);
    tree::freeTree(expected);
    struct Case {
        const char* what;
        std::string bytes;
        bool utf16;
    };
    const std::vector<Case> cases = {
        {"little-endian with its mark", "\xFF\xFE" + utf16(text, false), true},
        {"big-endian with its mark", "\xFE\xFF" + utf16(text, true), true},
        {"little-endian without a mark", utf16(text, false), true},
        {"big-endian without a mark", utf16(text, true), true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + asUtf8, false},
        {"UTF-8", asUtf8, false},
    };
    for (const Case& c : cases) {
        testing::TempFolder folder;
        testing::writeFile(folder.file("r.sgf"), c.bytes);
        std::FILE* f = std::fopen(folder.file("r.sgf").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        Reader reader(counter);
        tree::Node* root = reader.readGame(f).root;
        std::fclose(f);
        EXPECT_EQ(describe(root), want) << c.what;
        EXPECT_EQ(reader.readAsUtf16(), c.utf16) << c.what;
        tree::freeTree(root);
    }
}

// A record whose properties are ASCII and whose texts hold UTF-16 bytes is no UTF-16
// record, however many zero bytes its texts have: its game is read as bytes.
TEST(Charset, AnAsciiRecordWithUtf16TextsIsReadAsBytes) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::string("h\0a\0l\0l\0o\0", 10);
    const std::string bytes = "(;FF[4]CA[UTF-16LE]C[" + text + "];B[pd])";
    tree::NodeCounter counter;
    testing::TempFolder folder;
    testing::writeFile(folder.file("r.sgf"), bytes);
    std::FILE* f = std::fopen(folder.file("r.sgf").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Reader reader(counter);
    tree::Node* root = reader.readGame(f).root;
    std::fclose(f);
    EXPECT_FALSE(reader.readAsUtf16());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(tree::findProp(root, tree::T_COMMENT), nullptr);
    // Zero bytes are never stored in a text; every other byte is.
    EXPECT_EQ(tree::findProp(root, tree::T_COMMENT)->text().size(), text.size() / 2);
    ASSERT_NE(root->firstChild, nullptr);
    tree::freeTree(root);
}

// The reads of a large UTF-16 record end where they end: before a surrogate pair,
// after it, or between its two halves. Nothing is lost there; a surrogate without its
// partner becomes U+FFFD.
TEST(Charset, Utf16ConversionAcrossReads) {
    for (int shift = 0; shift < 4; ++shift) {
        std::u32string text = U"(;C[";
        text += std::u32string(size_t(32766 - 4 + shift / 2), U'x');  // the block ends near here
        for (int i = 0; i < 3000; ++i) text += U'\U00020BB7';
        text += U"\xD800]N[lone])";  // a high surrogate with no partner
        std::string bytes = "\xFF\xFE" + utf16(text, false);
        if (shift % 2 == 1) bytes.erase(0, 2);  // with and without the mark
        testing::TempFolder folder;
        testing::writeFile(folder.file("r.sgf"), bytes);
        std::FILE* f = std::fopen(folder.file("r.sgf").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        tree::NodeCounter counter;
        Reader reader(counter);
        tree::Node* root = reader.readGame(f).root;
        std::fclose(f);
        ASSERT_NE(root, nullptr);
        const tree::Property* c = tree::findProp(root, tree::T_COMMENT);
        ASSERT_NE(c, nullptr);
        std::string want(32766 - 4 + size_t(shift / 2), 'x');
        for (int i = 0; i < 3000; ++i) want += "\xF0\xA0\xAE\xB7";
        want += "\xEF\xBF\xBD";
        // Compared without printing: the texts are long.
        EXPECT_EQ(c->text().size(), want.size()) << "shift " << shift;
        EXPECT_TRUE(c->text() == want) << "shift " << shift;
        EXPECT_EQ(tree::findProp(root, tree::T_NAME)->text(), "lone");
        EXPECT_TRUE(reader.readAsUtf16());
        tree::freeTree(root);
    }
}

}  // namespace
}  // namespace quib::record
