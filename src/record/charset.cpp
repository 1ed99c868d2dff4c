#include "charset.h"

#include <array>

namespace quib::record {

namespace {

// A name as it is compared: upper case, without '-', '_', blanks and dots, and
// without a ":year" suffix ("ISO_8859-1:1987").
std::string comparable(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ':') break;
        if (c == '-' || c == '_' || c == ' ' || c == '.' || c == '\t') continue;
        // Letters are raised by arithmetic, not by toupper, so the result does not depend on the
        // locale that runProgram sets. KS_C_5601-1987 becomes KSC56011987, which the table reads
        // as CP949.
        out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return out;
}

// charsetNamed compares the name exactly with an already reduced key, so an entry spelt with a
// dash or a small letter would never match.
struct Alias {
    std::string_view name;   // comparable form
    std::string_view iconv;  // "UTF-8" for UTF-8 itself
};

// The names that records use, with the iconv name each is read by.
constexpr Alias kAliases[] = {
    {"UTF8", "UTF-8"},
    {"CSUTF8", "UTF-8"},
    // Simplified Chinese.
    {"GB2312", "GBK"},
    {"EUCCN", "GBK"},
    {"GB231280", "GBK"},
    {"CSGB2312", "GBK"},
    {"CHINESE", "GBK"},
    {"GBK", "GBK"},
    {"CP936", "GBK"},
    {"MS936", "GBK"},
    {"WINDOWS936", "GBK"},
    {"XGBK", "GBK"},
    {"GB18030", "GB18030"},
    // Traditional Chinese.
    {"BIG5", "BIG5"},
    {"CNBIG5", "BIG5"},
    {"CSBIG5", "BIG5"},
    {"XXBIG5", "BIG5"},
    {"CP950", "CP950"},
    {"BIG5HKSCS", "BIG5-HKSCS"},
    {"EUCTW", "EUC-TW"},
    // Korean.
    {"EUCKR", "CP949"},
    {"CSEUCKR", "CP949"},
    {"KSC5601", "CP949"},
    {"KSC56011987", "CP949"},
    {"KOREAN", "CP949"},
    {"CP949", "CP949"},
    {"UHC", "CP949"},
    {"MS949", "CP949"},
    {"WINDOWS949", "CP949"},
    // Japanese.
    {"SHIFTJIS", "CP932"},
    {"SJIS", "CP932"},
    {"MSKANJI", "CP932"},
    {"CSSHIFTJIS", "CP932"},
    {"XSJIS", "CP932"},
    {"CP932", "CP932"},
    {"MS932", "CP932"},
    {"WINDOWS31J", "CP932"},
    // The ISO 2022 sets shift between character sets with escape sequences: a text
    // starts in ASCII and each text is read with its own state.
    {"ISO2022JP", "ISO-2022-JP"},
    {"CSISO2022JP", "ISO-2022-JP"},
    {"ISO2022JP1", "ISO-2022-JP-1"},
    {"ISO2022JP2", "ISO-2022-JP-2"},
    {"CSISO2022JP2", "ISO-2022-JP-2"},
    {"ISO2022KR", "ISO-2022-KR"},
    {"CSISO2022KR", "ISO-2022-KR"},
    {"ISO2022CN", "ISO-2022-CN"},
    {"CSISO2022CN", "ISO-2022-CN"},
    {"ISO2022CNEXT", "ISO-2022-CN-EXT"},
    {"EUCJP", "EUC-JP"},
    {"XEUCJP", "EUC-JP"},
    {"CSEUCPKDFMTJAPANESE", "EUC-JP"},
    // The ISO 8859 family and its other names.
    {"ISO88591", "ISO-8859-1"},
    {"LATIN1", "ISO-8859-1"},
    {"L1", "ISO-8859-1"},
    {"CSISOLATIN1", "ISO-8859-1"},
    {"ISO88592", "ISO-8859-2"},
    {"LATIN2", "ISO-8859-2"},
    {"L2", "ISO-8859-2"},
    {"ISO88593", "ISO-8859-3"},
    {"LATIN3", "ISO-8859-3"},
    {"ISO88594", "ISO-8859-4"},
    {"LATIN4", "ISO-8859-4"},
    {"ISO88595", "ISO-8859-5"},
    {"CYRILLIC", "ISO-8859-5"},
    {"ISO88596", "ISO-8859-6"},
    {"ARABIC", "ISO-8859-6"},
    {"ISO88597", "ISO-8859-7"},
    {"GREEK", "ISO-8859-7"},
    {"ISO88598", "ISO-8859-8"},
    {"HEBREW", "ISO-8859-8"},
    {"ISO88599", "ISO-8859-9"},
    {"LATIN5", "ISO-8859-9"},
    {"ISO885910", "ISO-8859-10"},
    {"LATIN6", "ISO-8859-10"},
    {"ISO885911", "ISO-8859-11"},
    {"ISO885913", "ISO-8859-13"},
    {"LATIN7", "ISO-8859-13"},
    {"ISO885914", "ISO-8859-14"},
    {"LATIN8", "ISO-8859-14"},
    {"ISO885915", "ISO-8859-15"},
    {"LATIN9", "ISO-8859-15"},
    {"ISO885916", "ISO-8859-16"},
    {"LATIN10", "ISO-8859-16"},
    // The Windows code pages.
    {"WINDOWS1250", "WINDOWS-1250"},
    {"CP1250", "WINDOWS-1250"},
    {"WINDOWS1251", "WINDOWS-1251"},
    {"CP1251", "WINDOWS-1251"},
    {"WINDOWS1252", "WINDOWS-1252"},
    {"CP1252", "WINDOWS-1252"},
    {"WINDOWS1253", "WINDOWS-1253"},
    {"CP1253", "WINDOWS-1253"},
    {"WINDOWS1254", "WINDOWS-1254"},
    {"CP1254", "WINDOWS-1254"},
    {"WINDOWS1255", "WINDOWS-1255"},
    {"CP1255", "WINDOWS-1255"},
    {"WINDOWS1256", "WINDOWS-1256"},
    {"CP1256", "WINDOWS-1256"},
    {"WINDOWS1257", "WINDOWS-1257"},
    {"CP1257", "WINDOWS-1257"},
    {"WINDOWS1258", "WINDOWS-1258"},
    {"CP1258", "WINDOWS-1258"},
    {"WINDOWS874", "WINDOWS-874"},
    {"CP874", "WINDOWS-874"},
    // Cyrillic, and the rest.
    {"KOI8R", "KOI8-R"},
    {"CSKOI8R", "KOI8-R"},
    {"KOI8U", "KOI8-U"},
    {"MACINTOSH", "MACINTOSH"},
    {"MACROMAN", "MACINTOSH"},
    {"XMACROMAN", "MACINTOSH"},
    {"USASCII", "ASCII"},
    {"ASCII", "ASCII"},
};

// The length of the UTF-8 sequence at s[i] when it is well formed, else 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    // Plain char may be signed, and bytes above 127 would then compare as negative numbers. The
    // caller must give an i below the size, since the first byte is read before any length check.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of characters below
    // 0x80. Like a stray continuation byte, they fall through to the 0 at the end.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong form
        if (c == 0xED) high = 0x9F;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // F0 90 80 80 is U+10000, the first character that needs four bytes; a smaller second byte
        // would be an overlong form.
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // This must come before the bytes after the first are read: a sequence cut off by the end of
    // the text is malformed.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < low || b(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

bool hasHighByte(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 127) return true;
    return false;
}

// The bytes of a text that tell its charset: a comment or a name, or a kept property.
std::string_view textOf(const tree::Property& p) {
    if (const std::string* text = p.textIf()) return *text;
    return {};
}

}  // namespace

Charset cp437Charset() { return Charset{}; }

Charset utf8Charset() { return Charset{Charset::Kind::Utf8, "UTF-8"}; }

std::optional<Charset> charsetNamed(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    const std::string key = comparable(name);
    for (const Alias& a : kAliases) {
        if (a.name != key) continue;
        // UTF-8 has a kind of its own; every other entry, ASCII included, is given as Legacy with
        // its iconv name.
        if (a.iconv == "UTF-8") return utf8Charset();
        return Charset{Charset::Kind::Legacy, std::string(a.iconv)};
    }
    return std::nullopt;
}

// Each byte after the first carries six bits, and the first byte takes what is left. U+20AC goes
// through the three-byte branch: 0x20AC >> 12 is 2, giving E2, then the next six bits give 82 and
// the last six AC.
void appendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

std::size_t utf8Sequence(std::string_view bytes, std::size_t at, char32_t& c) {
    const std::size_t n = sequenceLength(bytes, at);
    if (n == 0) return 0;
    // Indexed by the sequence length: the bits of the first byte that belong to the character.
    // Entry 0 is never used, as a length of 0 has returned by now, leaving c untouched.
    static constexpr unsigned char kLeadBits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    c = static_cast<unsigned char>(bytes[at]) & kLeadBits[n];
    // For E2 82 AC the first byte leaves 2, the second makes it 0x82 and the third 0x20AC.
    for (std::size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
    return n;
}

bool isStateful(const Charset& charset) {
    return charset.kind == Charset::Kind::Legacy && charset.name.rfind("ISO-2022-", 0) == 0;
}

bool isUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = sequenceLength(bytes, i);
        // A single bad sequence settles it. Empty and pure ASCII texts pass, which is why
        // recordCharset looks for a high byte separately.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::optional<std::string> charsetProperty(const tree::Node* root) {
    if (root == nullptr) return std::nullopt;
    for (const tree::Property* p = root->properties.cells(); p != nullptr; p = p->next) {
        if (p->type != tree::T_KEPT) continue;
        const std::string& raw = p->kept().text;
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not search the whole text.
        if (raw.rfind("CA[", 0) != 0) continue;
        // The first value, as written between its brackets, without its escapes.
        std::string value;
        for (std::size_t i = 3; i < raw.size() && raw[i] != ']'; ++i) {
            // The byte after a backslash is taken as it is, so an escaped closing bracket does not
            // end the value. A backslash that is the last byte is kept itself.
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            value += raw[i];
        }
        return value;
    }
    return std::nullopt;
}

Charset recordCharset(const tree::Node* root) {
    // A CA property decides even when its value is empty or unknown: the result is then code page
    // 437, and the texts are not examined.
    if (std::optional<std::string> named = charsetProperty(root))
        return charsetNamed(*named).value_or(cp437Charset());
    bool high = false;
    // Pre-order, without recursion: down to the first child, else on to the next
    // sibling of the node or of its nearest ancestor that has one.
    for (const tree::Node* n = root; n != nullptr;) {
        for (const tree::Property* p = n->properties.cells(); p != nullptr; p = p->next) {
            std::string_view text = textOf(*p);
            if (!hasHighByte(text)) continue;
            // One text with high bytes that are not UTF-8 decides for the whole tree, whatever was
            // found before. A lone E9 at the end of a text is enough, since it announces two more
            // bytes.
            if (!isUtf8(text)) return cp437Charset();
            high = true;
        }
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n != nullptr && n != root && n->nextSibling == nullptr) n = n->parent;
        // Coming back to the root ends the walk, so siblings of the root are never visited. With
        // children A and B of the root and A1 below A, the climb from A1 stops at A and goes on to
        // B.
        n = (n == nullptr || n == root) ? nullptr : n->nextSibling;
    }
    return high ? utf8Charset() : cp437Charset();
}

}  // namespace quib::record
