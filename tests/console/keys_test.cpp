#include "console/keys.h"

#include <gtest/gtest.h>

namespace quib::console {
namespace {

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
};

std::vector<int> decode(const std::string& bytes, bool thenTimeout = true) {
    KeyDecoder d;
    std::vector<int> out;
    for (unsigned char b : bytes) d.feed(b, out);
    if (thenTimeout) d.expire(out);
    return out;
}

TEST(KeyDecoder, TerminalKeysBecomePcCodes) {
    const KeyCase cases[] = {
        {"letter", "a", {'a'}},
        {"enter", "\r", {13}},
        {"ctrl-c", "\x03", {3}},
        {"backspace ^H", "\x08", {8}},
        {"backspace DEL", "\x7f", {127}},
        {"high byte", "\xe9", {0xe9}},
        {"up", "\x1b[A", {0, 72}},
        {"down", "\x1b[B", {0, 80}},
        {"right", "\x1b[C", {0, 77}},
        {"left", "\x1b[D", {0, 75}},
        {"up, application mode", "\x1bOA", {0, 72}},
        {"home", "\x1b[H", {0, 71}},
        {"home, vt", "\x1b[1~", {0, 71}},
        {"end", "\x1b[F", {0, 79}},
        {"end, vt", "\x1b[4~", {0, 79}},
        {"insert", "\x1b[2~", {0, 82}},
        {"delete", "\x1b[3~", {0, 83}},
        {"page up", "\x1b[5~", {0, 73}},
        {"page down", "\x1b[6~", {0, 81}},
        {"F1", "\x1bOP", {0, 59}},
        {"F4", "\x1bOS", {0, 62}},
        {"F5", "\x1b[15~", {0, 63}},
        {"F6", "\x1b[17~", {0, 64}},
        {"F10", "\x1b[21~", {0, 68}},
        {"ctrl-right counts as right", "\x1b[1;5C", {0, 77}},
        {"unknown sequence is dropped, not ESC", "\x1b[99~", {}},
        {"unknown final byte is dropped", "\x1b[5Z", {}},
        {"lone ESC after the time-out", "\x1b", {27}},
        {"two ESCs", "\x1b\x1b", {27, 27}},
        {"alt-x gives x", "\x1bx", {'x'}},
        {"keys around a sequence", "a\x1b[Ab", {'a', 0, 72, 'b'}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << c.name;
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeOut) {
    KeyDecoder d;
    std::vector<int> out;
    d.feed(27, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.pending());
    d.expire(out);
    EXPECT_EQ(out, std::vector<int>{27});
    EXPECT_FALSE(d.pending());
    // An unfinished sequence that times out gives nothing.
    out.clear();
    d.feed(27, out);
    d.feed('[', out);
    d.expire(out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace quib::console
