// The charset of a record's texts. The root's CA property names it; without one, a
// record whose texts are all UTF-8 and not all ASCII is UTF-8; every other record is
// read as code page 437, one character a byte. Finding the charset is a question about
// the tree alone: the texts themselves stay the bytes that the record holds, and
// showing them as characters is the console's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "../tree/node.h"

namespace quib::record {

struct Charset {
    enum class Kind : uint8_t {
        Cp437,  // one character a byte, as the console's code page shows it
        Utf8,
        Legacy,  // a charset of one or two bytes a character, named for iconv
    };
    Kind kind = Kind::Cp437;
    // The name that iconv knows it by ("GBK", "CP932", "WINDOWS-1251"); the name
    // shown for it ("UTF-8", "CP437") otherwise.
    std::string name = "CP437";
    bool operator==(const Charset&) const = default;
};

Charset cp437Charset();
Charset utf8Charset();
// The charset that a CA value names, compared without case and without the dashes,
// underscores and blanks that spellings differ in, with the usual aliases (Latin-1,
// Shift_JIS, MS_KANJI, EUC-KR, CP936, ...); none for a name that quib does not know.
// Names of a family are read by its widest member, as real records written under
// the narrower name use it: GB2312 as GBK, Shift_JIS as CP932, EUC-KR as CP949.
std::optional<Charset> charsetNamed(std::string_view name);
// True for a charset whose bytes mean what the escape sequences before them say (the
// ISO 2022 sets): a character's bytes alone may not say it.
bool isStateful(const Charset& charset);
// True for well-formed UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool isUtf8(std::string_view bytes);
// Appends the character as UTF-8; the caller gives a character up to U+10FFFF.
void appendUtf8(std::string& out, char32_t c);
// The length of the well-formed UTF-8 sequence at bytes[at], with its character in c;
// 0 when none begins there.
std::size_t utf8Sequence(std::string_view bytes, std::size_t at, char32_t& c);
// The value of the root's CA property, unescaped, or none.
std::optional<std::string> charsetProperty(const tree::Node* root);
// The charset of the tree read from a record: the one the root's CA names (code page
// 437 when it names nothing known); without CA, UTF-8 when every text of the tree
// (comments, names, kept properties) is UTF-8 and one holds a byte above 127, else
// code page 437. Walks the tree with a loop, so any depth is looked at.
Charset recordCharset(const tree::Node* root);

}  // namespace quib::record
