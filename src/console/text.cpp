#include "text.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <map>

namespace quib::console {

namespace {

// iconv converters to a legacy charset, opened once each; none when iconv does not
// know the charset. A reader opens its own converter from one, so that readers never
// share a converter's state.
class Converters {
public:
    ~Converters() {
        for (auto& [name, cd] : open_)
            if (cd != invalid()) iconv_close(cd);
    }
    iconv_t toCharset(const std::string& name) { return get(name, "UTF-32LE"); }
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

private:
    iconv_t get(const std::string& to, const std::string& from) {
        // The key joins both names, so each direction has its own entry. A failed open stays in
        // the map as invalid() and is not tried again.
        auto [it, added] = open_.try_emplace(to + "<" + from, invalid());
        if (added) it->second = iconv_open(to.c_str(), from.c_str());
        // Converters are shared between texts, and an earlier conversion may have stopped midway;
        // this call puts the shift state back to its start.
        if (it->second != invalid()) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }
    std::map<std::string, iconv_t> open_;
};

Converters& converters() {
    static Converters c;
    return c;
}

// The locale that wcwidth answers in: a UTF-8 one, whatever the program's locale is,
// so that widths are the same on every terminal and in the tests.
locale_t widthLocale() {
    // Set up once and kept for the life of the program. A zero locale means none of the names
    // exists, and characterWidth then uses fallbackWidth.
    static locale_t loc = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, locale_t(0))) return l;
        return locale_t(0);
    }();
    return loc;
}

// East Asian wide and full-width ranges, for a system without a UTF-8 locale.
int fallbackWidth(char32_t c) {
    if (c < 0x1100) return 1;
    const bool wide = (c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
                      (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// Matches the UTF-32LE the converters are asked for, whatever the byte order of the machine.
char32_t littleEndian(const unsigned char* b) {
    return char32_t(b[0]) | char32_t(b[1]) << 8 | char32_t(b[2]) << 16 | char32_t(b[3]) << 24;
}

// One step of iconv from a legacy charset at a place in the text: the bytes that it
// took and the characters that they gave (the first in first); false when the text
// does not decode there. A character that gives two (a base and a mark) gets room
// for both. iconv is given one byte more at a time until it gives a character, so
// that a step ends just after it (bytes that give none, a shift sequence, go with
// the character after them), as when it is given all the rest of the text; given
// all of a long text, it would convert far ahead of the one character, at every step.
struct LegacyStep {
    std::size_t used = 0, produced = 0;
    char32_t first = 0;
};
bool legacyStep(iconv_t cd, std::string_view text, std::size_t at, LegacyStep& step) {
    const std::size_t left = text.size() - at;
    unsigned char buffer[8];
    char* outp = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = 4, taken = 0, pending = 0;  // pending: given, not yet taken
    int error = 0;
    for (;;) {
        char* in = const_cast<char*>(text.data() + at + taken);
        const std::size_t given = std::min(pending + 1, left - taken);
        std::size_t inLeft = given;
        std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        error = r == std::size_t(-1) ? errno : 0;
        if (error == E2BIG && outLeft == 4) {
            outLeft = 8;
            r = iconv(cd, &in, &inLeft, &outp, &outLeft);
            error = r == std::size_t(-1) ? errno : 0;
        }
        const bool atEnd = taken + given == left;
        taken += given - inLeft;
        pending = inLeft;
        if (outp != reinterpret_cast<char*>(buffer) || atEnd || (error != 0 && error != EINVAL))
            break;
    }
    step.used = taken;
    step.produced = std::size_t(outp - reinterpret_cast<char*>(buffer)) / 4;
    if (step.produced > 0) step.first = littleEndian(buffer);
    return (error == 0 || error == E2BIG || step.produced > 0) && step.used > 0;
}

// Whether the text decodes as UTF-8; ASCII is passed eight bytes at a time.
bool decodesAsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size()) {
            uint64_t eight;
            std::memcpy(&eight, text.data() + i, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        const std::size_t n = record::utf8Sequence(text, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Whether the text decodes in the legacy charset: bytes that give no character may
// not begin it, as the first step shows; the rest is converted in large pieces, into
// a buffer used again and again.
bool decodesAsLegacy(std::string_view text, const std::string& name) {
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == Converters::invalid()) return false;
    LegacyStep step;
    bool ok = text.empty() || (legacyStep(cd, text, 0, step) && step.produced > 0);
    char* in = const_cast<char*>(text.data()) + (ok ? step.used : 0);
    std::size_t inLeft = ok && !text.empty() ? text.size() - step.used : 0;
    char out[65536];
    while (ok && inLeft > 0) {
        char* outp = out;
        std::size_t outLeft = sizeof out;
        ok = iconv(cd, &in, &inLeft, &outp, &outLeft) != std::size_t(-1) || errno == E2BIG;
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

record::Charset shownCharset(std::string_view text, const record::Charset& charset) {
    using Kind = record::Charset::Kind;
    const bool decodes = (charset.kind == Kind::Utf8 && decodesAsUtf8(text)) ||
                         (charset.kind == Kind::Legacy && decodesAsLegacy(text, charset.name));
    return decodes ? charset : record::cp437Charset();
}

TextReader::TextReader(std::string_view text, const record::Charset& shownAs)
    : text_(text), kind_(shownAs.kind) {
    if (kind_ != record::Charset::Kind::Legacy) return;
    iconv_t cd = iconv_open("UTF-32LE", shownAs.name.c_str());
    if (cd == Converters::invalid()) {
        kind_ = record::Charset::Kind::Cp437;
    } else {
        converter_ = cd;
    }
}

TextReader::~TextReader() {
    if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

bool TextReader::next(TextChar& c) {
    bool joins = false;
    if (haveAhead_) {
        c = ahead_;
        haveAhead_ = false;
    } else if (!readUnit(c, joins)) {
        return false;
    }
    // What follows with no width of its own goes with this character.
    while (readUnit(ahead_, joins)) {
        if (!joins) {
            haveAhead_ = true;
            break;
        }
        c.size = ahead_.offset + ahead_.size - c.offset;
    }
    return true;
}

bool TextReader::readUnit(TextChar& c, bool& joins) {
    if (at_ >= text_.size()) return false;
    joins = false;
    if (kind_ == record::Charset::Kind::Utf8) {
        char32_t code;
        std::size_t n = record::utf8Sequence(text_, at_, code);
        if (n > 0) {
            c = {at_, n, shownCharOf(code)};
            joins = code >= 0x80 && characterWidth(code) == 0;
            at_ += n;
            return true;
        }
    } else if (kind_ == record::Charset::Kind::Legacy && legacyUnit(c, joins)) {
        return true;
    }
    // A byte a character; also where a text that was found to decode does not.
    c = {at_, 1, ShownChar{0, static_cast<unsigned char>(text_[at_]), 1}};
    ++at_;
    return true;
}

bool TextReader::legacyUnit(TextChar& c, bool& joins) {
    LegacyStep step;
    if (!legacyStep(static_cast<iconv_t>(converter_), text_, at_, step)) return false;
    c = {at_, step.used, shownCharOf(step.first)};
    // Bytes that give no character of their own stay with the one before.
    joins = step.produced == 0 || (step.first >= 0x80 && characterWidth(step.first) == 0);
    at_ += step.used;
    return true;
}

int characterWidth(char32_t c) {
    if (locale_t loc = widthLocale()) {
        // uselocale changes the calling thread only, and the old locale is put back before
        // returning.
        locale_t old = uselocale(loc);
        int w = wcwidth(wchar_t(c));
        uselocale(old);
        return w;
    }
    return fallbackWidth(c);
}

ShownChar shownCharOf(char32_t c) {
    if (c < 0x80) return ShownChar{0, uint8_t(c), 1};
    const int width = characterWidth(c);
    // Covers characters that wcwidth calls unprintable (-1) and a mark with nothing before it to
    // join (0).
    if (width < 1) return ShownChar{0, '?', 1};
    return ShownChar{c, '?', uint8_t(width > 1 ? 2 : 1)};
}

DecodedText decodeText(std::string_view text, const record::Charset& charset) {
    DecodedText out;
    out.shownAs = shownCharset(text, charset);
    TextReader reader(text, out.shownAs);
    for (TextChar c; reader.next(c);) out.chars.push_back(c);
    return out;
}

std::optional<std::string> encodeCharacter(char32_t c, const record::Charset& charset) {
    using Kind = record::Charset::Kind;
    if (charset.kind == Kind::Utf8) {
        // Surrogates and values above U+10FFFF are not characters that UTF-8 can encode.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        std::string s;
        record::appendUtf8(s, c);
        return s;
    }
    if (charset.kind == Kind::Cp437) {
        if (c < 0x80) return std::string(1, char(c));
        return std::nullopt;
    }
    iconv_t cd = converters().toCharset(charset.name);
    if (cd == Converters::invalid()) return std::nullopt;
    // Laid out low byte first by hand, to agree with the UTF-32LE the converter reads.
    unsigned char in[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
    char* inp = reinterpret_cast<char*>(in);
    std::size_t inLeft = 4;
    char out[16];
    char* outp = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == std::size_t(-1) || inLeft != 0)
        return std::nullopt;
    // A charset with shift states ends in its initial state.
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    return std::string(out, std::size_t(outp - out));
}

int TypedKeys::raw() {
    // A held key is handed out once, before anything new is read, so callers that mix raw and next
    // lose no key.
    if (held_ >= 0) {
        int k = held_;
        held_ = -1;
        return k;
    }
    return keys_.readKey();
}

TypedKeys::Key TypedKeys::next() {
    for (;;) {
        const int first = raw();
        // Only 0xC2 to 0xF4 can start a UTF-8 sequence of several bytes; other keys, stray
        // continuation bytes included, pass through unchanged.
        if (!utf8_ || first < 0xC2 || first > 0xF4) return Key{first, 0};
        // The first byte gives the length: 0xC3 is below 0xE0, so two bytes are expected, and 0xC3
        // 0xA9 comes back as the character U+00E9.
        const int length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
        std::string bytes(1, char(first));
        while (int(bytes.size()) < length) {
            const int k = raw();
            if (k < 0x80 || k > 0xBF) {
                // The loop ends with too few bytes, so the check below fails and the next round
                // starts from this key.
                held_ = k;
                break;
            }
            bytes += char(k);
        }
        char32_t c;
        if (int(bytes.size()) == length && record::utf8Sequence(bytes, 0, c) == bytes.size())
            return Key{0, c};
    }
}

void writeShown(Screen& screen, std::string_view text, const record::Charset& charset, int cells) {
    TextReader reader(text, shownCharset(text, charset));
    int used = 0;
    for (TextChar c; reader.next(c);) {
        if (c.code() == 0 || used + c.shown.width > cells) break;
        screen.writeShownChar(c.shown);
        used += c.shown.width;
    }
}

}  // namespace quib::console
