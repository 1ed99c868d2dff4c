/*
 * Turns the bytes of a text into characters with cell widths, and typed characters back into
 * bytes. decodeText picks a decoder by charset; both decoders feed append, which measures each
 * character and joins marks to their base, and any failure sends the whole text to asBytes.
 * writeShown draws the result on a Screen. The iconv converters and the width locale are created
 * on first use and shared by later calls. TypedKeys stands apart, joining UTF-8 key bytes into one
 * character.
 */
#include "text.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cwchar>
#include <map>

namespace quib::console {

namespace {

// iconv converters from and to a legacy charset, opened once each; none when iconv
// does not know the charset.
class Converters {
public:
    ~Converters() {
        for (auto& [name, cd] : open_)
            if (cd != invalid()) iconv_close(cd);
    }
    iconv_t fromCharset(const std::string& name) { return get("UTF-32LE", name); }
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

// Adds a decoded character; one of no width goes with the character before.
void append(DecodedText& out, std::size_t offset, std::size_t size, char32_t c) {
    // The mark adds its bytes to the previous character: "e" (1 byte) followed by U+0301 (2 bytes)
    // gives one entry of size 3. ASCII is exempt because wcwidth gives 0 for NUL, which must stay
    // an entry of its own for writeShown to stop at.
    if (c >= 0x80 && characterWidth(c) == 0 && !out.chars.empty()) {
        out.chars.back().size += size;
        return;
    }
    out.chars.push_back({offset, size, shownCharOf(c)});
}

DecodedText asBytes(std::string_view text) {
    DecodedText out;
    out.chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out.chars.push_back({i, 1, ShownChar{0, static_cast<unsigned char>(text[i]), 1}});
    return out;
}

// On false, out may already hold the characters before the bad sequence; decodeText throws them
// away.
bool decodeUtf8(std::string_view text, DecodedText& out) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t n = record::utf8Sequence(text, i, c);
        if (n == 0) return false;
        append(out, i, n, c);
        i += n;
    }
    return true;
}

// One character at a time, so that each keeps the place of its bytes.
bool decodeLegacy(std::string_view text, const std::string& name, DecodedText& out) {
    iconv_t cd = converters().fromCharset(name);
    if (cd == Converters::invalid()) return false;
    std::size_t at = 0;
    while (at < text.size()) {
        char* in = const_cast<char*>(text.data() + at);
        std::size_t inLeft = text.size() - at;
        unsigned char buffer[8];
        char* outp = reinterpret_cast<char*>(buffer);
        // Room for exactly one UTF-32 character makes iconv stop after it, so E2BIG is the usual
        // result while more text follows. The input left over then tells how many bytes that
        // character took.
        std::size_t outLeft = 4;
        std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        // With outLeft still 4 nothing was written, so this is not the ordinary stop after one
        // character.
        if (r == std::size_t(-1) && errno == E2BIG && outLeft == 4) {
            // One character that gives two (a base and a mark): room for both.
            outLeft = 8;
            r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        }
        const std::size_t used = text.size() - at - inLeft;
        const std::size_t produced = (outp - reinterpret_cast<char*>(buffer)) / 4;
        if (r == std::size_t(-1) && errno != E2BIG) return false;
        // Without progress the loop would never end.
        if (used == 0) return false;
        if (produced == 0) {
            // Bytes that give no character of their own stay with the one before.
            if (out.chars.empty()) return false;
            out.chars.back().size += used;
        } else {
            append(out, at, used, littleEndian(buffer));
            // Only the first of the two characters is shown, but the entry spans all the bytes
            // used, so no byte of the text is left without an owner.
            if (produced > 1) out.chars.back().size = at + used - out.chars.back().offset;
        }
        at += used;
    }
    return true;
}

}  // namespace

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
    bool decoded = false;
    if (charset.kind == record::Charset::Kind::Utf8) {
        decoded = decodeUtf8(text, out);
    } else if (charset.kind == record::Charset::Kind::Legacy) {
        decoded = decodeLegacy(text, charset.name, out);
    }
    // Also the path for code page 437, for which no decoder runs. A partly filled out is dropped,
    // so a text is never shown half decoded.
    if (!decoded) return asBytes(text);
    out.shownAs = charset;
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
    const DecodedText decoded = decodeText(text, charset);
    int used = 0;
    for (const TextChar& c : decoded.chars) {
        // The width is tested before writing: with 3 cells and two wide characters, the first uses
        // 2, the second would make 4, and the text ends with one cell untouched.
        if (c.code() == 0 || used + c.shown.width > cells) break;
        screen.writeShownChar(c.shown);
        used += c.shown.width;
    }
}

}  // namespace quib::console
