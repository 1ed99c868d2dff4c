// Texts of records as the screen shows them: their bytes decoded in the record's
// charset into characters, each one or two cells wide, and characters typed turned
// into the bytes of that charset. A text that does not decode, and every text in code
// page 437, is shown as today: one cell a byte. The texts themselves never change
// here; each character keeps the place of its bytes in the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../record/charset.h"
#include "keys.h"
#include "screen.h"

namespace quib::console {

// A character of a text: where its bytes stand in the text, and what it shows.
struct TextChar {
    std::size_t offset = 0;
    std::size_t size = 1;
    ShownChar shown;
    // The character for the rules of wrapping and editing: a byte shown through code
    // page 437 counts as itself, so a newline is '\n' either way.
    char32_t code() const { return shown.character != 0 ? shown.character : shown.byte; }
};

struct DecodedText {
    std::vector<TextChar> chars;
    // The charset that decoded it: code page 437 when it did not decode in the one
    // asked for.
    record::Charset shownAs;
};

// The charset that a text shows in: the one asked for when the whole text decodes in
// it, else code page 437. The text is read through once and nothing of it is kept,
// so that a text of any size is decided in the memory of one character.
record::Charset shownCharset(std::string_view text, const record::Charset& charset);

// The characters of a text one at a time, in the charset that shownCharset gave for
// it, holding only the character being read and the one after it: what a window shows
// of a long text is decoded, and the rest is not. ASCII characters and the control
// characters show as the bytes they are (through code page 437, so that none reaches
// the terminal as a control sequence); other characters as themselves, or as '?' when
// they cannot be shown; a character of no width (a combining mark), and bytes that
// give no character of their own, go with the character before it.
//
// Each character is read from one unit of the text (readUnit): a rule of a record for
// its line ends (CR LF as one line end) would make such a pair one unit there.
class TextReader {
public:
    TextReader(std::string_view text, const record::Charset& shownAs);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    // The next character, false at the end of the text.
    bool next(TextChar& c);

private:
    // One character as its bytes give it, and whether it joins the one before.
    bool readUnit(TextChar& c, bool& joins);
    bool legacyUnit(TextChar& c, bool& joins);

    std::string_view text_;
    record::Charset::Kind kind_;
    void* converter_ = nullptr;  // an iconv descriptor for a legacy charset
    std::size_t at_ = 0;
    TextChar ahead_;
    bool haveAhead_ = false;
};

// All the characters of a text in the charset, and the charset they are shown in.
DecodedText decodeText(std::string_view text, const record::Charset& charset);
// What a character of a text shows: itself one or two cells wide, a control character
// as its byte, '?' for one that cannot be shown.
ShownChar shownCharOf(char32_t c);
// The cells a character takes, by wcwidth in a UTF-8 locale: 2 for East Asian wide
// and full-width characters, 1 for most, 0 for combining marks, -1 for one that
// cannot be shown.
int characterWidth(char32_t c);
// The bytes of the character in the charset, or none when the charset cannot hold it.
std::optional<std::string> encodeCharacter(char32_t c, const record::Charset& charset);
// Keys read as typed text. In a UTF-8 terminal a character beyond ASCII arrives as its
// bytes, one key each; joined, they give the character. A sequence broken off by
// another key is dropped, and that key is read next. Without UTF-8 every key passes
// as it is, as do all keys below 128.
class TypedKeys {
public:
    TypedKeys(KeySource& keys, bool utf8) : keys_(keys), utf8_(utf8) {}
    struct Key {
        int code = 0;            // the key, when character is 0
        char32_t character = 0;  // a typed character beyond ASCII
    };
    Key next();
    // The next key as it comes, or the one held back.
    int raw();

private:
    KeySource& keys_;
    bool utf8_;
    int held_ = -1;
};

// Writes the characters of the text from the cursor, up to a NUL and at most the
// given number of cells; a wide character that does not fit whole ends the text there.
void writeShown(Screen& screen, std::string_view text, const record::Charset& charset, int cells);

}  // namespace quib::console
