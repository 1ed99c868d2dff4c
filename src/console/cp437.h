// The characters shown for the screen's code page 437 bytes.
#pragma once

#include <array>
#include <string>

namespace quib::console {

extern const std::array<char32_t, 256> kCp437;
// The plain ASCII stand-in of a byte, for terminals outside UTF-8 locales.
char asciiLookalike(unsigned char byte);
std::string utf8(char32_t c);
// A string of CP437 bytes as UTF-8 text.
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace quib::console
