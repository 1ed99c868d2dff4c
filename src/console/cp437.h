// The characters shown for the screen's code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quib::console {

extern const std::array<char32_t, 256> kCp437;
// The plain ASCII stand-in of a byte, for terminals outside UTF-8 locales.
char asciiLookalike(unsigned char byte);
// The ASCII stand-in of a character that a cell shows beside its byte, outside UTF-8
// locales: ASCII as itself, a markup glyph as its look-alike, anything else '?'.
char characterLookalike(char32_t c);
std::string utf8(char32_t c);

// The glyphs of the board's markup: code page 437 bytes that no stone and no other
// glyph of the board uses, each with the ASCII look-alike that stands for it outside
// UTF-8 locales. A cell shows one as its character beside its byte, so that its
// look-alike is not that of the same byte in a text.
struct MarkupGlyph {
    uint8_t byte;
    char lookalike;
};
inline constexpr MarkupGlyph kTriangleGlyph{0x1E, '^'};  // U+25B2
inline constexpr MarkupGlyph kCircleGlyph{0x09, '@'};    // U+25CB
inline constexpr MarkupGlyph kSquareGlyph{0x08, '['};    // U+25D8, a square with a hole
inline constexpr MarkupGlyph kCrossGlyph{'x', 'x'};
// A string of CP437 bytes as UTF-8 text.
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace quib::console
