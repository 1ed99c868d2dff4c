#include "console/keys.h"

#include <gtest/gtest.h>

namespace quib::console {
namespace {

// The codes form one flat list, so an up arrow between two letters reads 'a', 0, 72, 'b'.
struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
};

std::vector<int> decode(const std::string& bytes, bool thenTimeout = true) {
    KeyDecoder d;
    std::vector<int> out;
    // Taken as unsigned char, "\xe9" goes in as 0xe9 even where plain char is signed.
    for (unsigned char b : bytes) d.feed(b, out);
    // Ends the wait by hand: a held ESC comes out as 27, and when nothing is held nothing is
    // added.
    if (thenTimeout) d.expire(out);
    return out;
}

TEST(KeyDecoder, TerminalKeysBecomePcCodes) {
    // The cases with a NUL pass a length, because a string built from the bare literal would stop
    // at the NUL. A dropped sequence must vanish whole: "\x1b[99~" may leave neither an ESC nor
    // its '9's behind as keys.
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
        // A NUL (Ctrl-@, Ctrl-Space) would read as the start of an extended key.
        {"a NUL byte is no key", std::string("\0H", 2), {'H'}},
        {"alt with a NUL byte is no key", std::string("\x1b\0H", 3), {'H'}},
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
    // The same decoder goes on after expire, which must have left it ready for a new sequence.
    d.feed(27, out);
    d.feed('[', out);
    d.expire(out);
    EXPECT_TRUE(out.empty());
}

// Bytes as they come over a link, each at its time in milliseconds; a tick is a wait
// for input that ended without a byte.
struct Timed {
    long long ms;
    // An int, so that kTick (-1) lies outside the byte values 0 to 255.
    int byte;  // kTick for a tick
};
constexpr int kTick = -1;

// Nothing expires the decoder at the end, so a lone ESC comes out only if a late byte or a tick in
// the events releases it.
std::vector<int> decodeTimed(int delayMs, const std::vector<Timed>& events) {
    KeyDecoder d(delayMs);
    std::vector<int> out;
    for (const Timed& e : events) {
        if (e.byte == kTick) {
            d.tick(e.ms, out);
        } else {
            d.feedAt(e.ms, static_cast<unsigned char>(e.byte), out);
        }
    }
    return out;
}

// The limit differs by event: with a delay of 100, a byte at exactly 100 ms still joins the ESC,
// while a tick at 100 ms gives it up. Each byte held starts the wait anew, so the six bytes of
// ctrl-right, 90 ms apart, make one key although they take 450 ms.
TEST(KeyDecoder, ASequenceSplitWithinTheEscWaitIsOneKey) {
    struct Case {
        const char* name;
        int delayMs;
        std::vector<Timed> events;
        std::vector<int> codes;
    } cases[] = {
        {"right arrow, the rest 50 ms later",
         kDefaultEscDelayMs,
         {{0, 27}, {50, '['}, {51, 'C'}},
         {0, 77}},
        {"a wait that ends early keeps the ESC",
         kDefaultEscDelayMs,
         {{0, 27}, {60, kTick}, {90, '['}, {95, 'A'}},
         {0, 72}},
        {"each byte within the wait of the one before",
         kDefaultEscDelayMs,
         {{0, 27}, {90, '['}, {180, '1'}, {270, ';'}, {360, '5'}, {450, 'C'}},
         {0, 77}},
        {"a byte at the end of the wait still belongs",
         kDefaultEscDelayMs,
         {{0, 27}, {100, 'O'}, {101, 'P'}},
         {0, 59}},
        {"lone ESC once the wait has passed", kDefaultEscDelayMs, {{0, 27}, {100, kTick}}, {27}},
        {"the rest past the wait: ESC, then the bytes as keys",
         kDefaultEscDelayMs,
         {{0, 27}, {150, '['}, {151, 'C'}},
         {27, '[', 'C'}},
        {"the rest past the wait, after a tick",
         kDefaultEscDelayMs,
         {{0, 27}, {100, kTick}, {150, '['}, {151, 'C'}},
         {27, '[', 'C'}},
        {"an unfinished sequence past the wait is dropped",
         kDefaultEscDelayMs,
         {{0, 27}, {10, '['}, {110, kTick}, {120, 'C'}},
         {'C'}},
        {"a shorter ESCDELAY: 50 ms is too late",
         25,
         {{0, 27}, {50, '['}, {51, 'C'}},
         {27, '[', 'C'}},
        {"a longer ESCDELAY: 400 ms is in time",
         500,
         {{0, 27}, {400, '['}, {499, kTick}, {800, 'D'}},
         {0, 75}},
        {"ESCDELAY 0: a sequence in one burst is a key", 0, {{0, 27}, {0, '['}, {0, 'B'}}, {0, 80}},
        {"ESCDELAY 0: a lone ESC at the first tick", 0, {{0, 27}, {0, kTick}}, {27}},
        {"plain bytes wait for nothing", kDefaultEscDelayMs, {{0, 'a'}, {1000, 'b'}}, {'a', 'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeTimed(c.delayMs, c.events), c.codes) << c.name;
}

int click(int column, int row) { return mouseCode({MouseEvent::Kind::Click, column, row}); }
int wheel(bool up, int column, int row) {
    return mouseCode({up ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown, column, row});
}

// The mouse's reports, as a terminal sends them with SGR reporting on: a press of the
// left button and the wheel are events, the rest is dropped whole, and nothing of a
// report ever reaches the program as keys.
TEST(KeyDecoder, MouseReportsBecomeMouseCodes) {
    const KeyCase cases[] = {
        {"left press", "\x1b[<0;12;5M", {click(12, 5)}},
        {"release is dropped", "\x1b[<0;12;5m", {}},
        {"press then release: one click", "\x1b[<0;12;5M\x1b[<0;12;5m", {click(12, 5)}},
        {"with Ctrl or Alt still a click", "\x1b[<16;3;4M\x1b[<8;3;4M", {click(3, 4), click(3, 4)}},
        {"middle and right buttons are dropped", "\x1b[<1;3;4M\x1b[<2;3;4M", {}},
        {"a move with the button held is dropped", "\x1b[<32;3;4M", {}},
        {"wheel up", "\x1b[<64;40;10M", {wheel(true, 40, 10)}},
        {"wheel down", "\x1b[<65;40;10M", {wheel(false, 40, 10)}},
        {"sideways wheel and extra buttons dropped", "\x1b[<66;1;1M\x1b[<128;1;1M", {}},
        {"large cells", "\x1b[<0;2047;300M", {click(2047, 300)}},
        {"keys around a report", "a\x1b[<0;1;1Mb", {'a', click(1, 1), 'b'}},
        {"the older report: press", "\x1b[M !&", {click(1, 6)}},
        {"the older report: release, then wheel", "\x1b[M#!!\x1b[M`\"\"", {wheel(true, 2, 2)}},
        // A report beyond the cells a code carries, or one that does not read, never
        // leaks its bytes as keys (a space would play a move).
        {"beyond the cell limit", "\x1b[<0;2048;1M", {}},
        {"cell 0", "\x1b[<0;0;5M", {}},
        {"two fields", "\x1b[<0;5M", {}},
        {"four fields", "\x1b[<0;1;2;3M", {}},
        {"empty field", "\x1b[<0;;5M", {}},
        {"other final byte", "\x1b[<0;1;2A", {}},
        {"too long", "\x1b[<0;1;00000000000000000000000002M", {}},
        {"seven digits", "\x1b[<0;1;1000000M", {}},
        {"cut by a control byte", "\x1b[<0;1\r", {13}},
        {"unfinished at the time-out", "\x1b[<0;12", {}},
        {"older report unfinished at the time-out", "\x1b[M !", {}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << c.name;
    // A code gives its event back; keys give none.
    EXPECT_EQ(mouseEventOf(wheel(false, 2047, 2047)),
              (MouseEvent{MouseEvent::Kind::WheelDown, 2047, 2047}));
    for (int key : std::vector<int>{0, 'a', 255, kMouseBase - 1})
        EXPECT_FALSE(mouseEventOf(key)) << key;
}

// A report whose bytes come apart over a slow link is one event, as a key is.
TEST(KeyDecoder, AMouseReportSplitWithinTheEscWaitIsOneEvent) {
    std::vector<Timed> split;
    int ms = 0;
    for (unsigned char b : std::string("\x1b[<0;12;5M")) split.push_back({ms += 60, b});
    EXPECT_EQ(decodeTimed(kDefaultEscDelayMs, split), std::vector<int>{click(12, 5)});
    // Past the wait in the middle: the start is dropped, the rest comes as typed.
    EXPECT_EQ(decodeTimed(kDefaultEscDelayMs,
                          {{0, 27}, {1, '['}, {2, '<'}, {3, '0'}, {200, ';'}, {201, '1'}}),
              (std::vector<int>{';', '1'}));
}

// What the terminal waits for: the rest of the ESC wait since the last byte held.
TEST(KeyDecoder, WaitsTheRestOfTheEscWait) {
    KeyDecoder d;
    std::vector<int> out;
    EXPECT_EQ(d.waitMs(0), -1);  // nothing held
    d.feedAt(1000, 27, out);
    EXPECT_EQ(d.waitMs(1000), 100);
    EXPECT_EQ(d.waitMs(1030), 70);
    d.feedAt(1060, '[', out);
    EXPECT_EQ(d.waitMs(1060), 100);  // from the last byte, not the ESC
    // 440 ms after the last byte the rest is 0, not a negative number, since -1 means that nothing
    // is held. Asking does not expire anything: the 'C' fed next, at 1100, still completes the
    // arrow.
    EXPECT_EQ(d.waitMs(1500), 0);
    d.feedAt(1100, 'C', out);
    EXPECT_EQ(d.waitMs(1100), -1);
    EXPECT_EQ(out, (std::vector<int>{0, 77}));
}

TEST(KeyDecoder, EscDelayFromTheEnvironment) {
    // Only a plain decimal number from 0 to 10000 counts. A sign, a blank, a unit, a fraction or a
    // number too large gives the default of 100, as an unset variable does.
    struct Case {
        const char* value;
        int ms;
    } cases[] = {
        {nullptr, 100},   {"", 100},
        {"250", 250},     {"0", 0},
        {"10000", 10000}, {"25", 25},
        {"007", 7},       {"10001", 100},
        {"-5", 100},      {"abc", 100},
        {"100ms", 100},   {" 50", 100},
        {"5.5", 100},     {"99999999999999999999", 100},
    };
    // The null value is replaced in the message, as a null char pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(escDelayFrom(c.value), c.ms) << (c.value ? c.value : "(unset)");
    EXPECT_EQ(KeyDecoder().escDelayMs(), kDefaultEscDelayMs);
}

}  // namespace
}  // namespace quib::console
