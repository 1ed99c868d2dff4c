// libFuzzer target: the key decoder, fed bytes and time-outs. The first byte picks
// one of three ways to read the rest:
// - keys: each byte picks a key the way a terminal sends it (a plain byte, a cursor,
//   editing or function key with or without modifiers, Alt with a key, a lone ESC, an
//   unknown sequence), with or without a time-out after it; what the decoder gives
//   must be exactly the PC codes of those keys, whatever keys come before or after;
// - bytes: each byte is fed as it is, except 0xFE, a time-out, and 0xFD, which feeds
//   the next byte whatever it is; every code given is a byte, a byte fed outside a
//   sequence comes out as itself (a NUL byte as nothing), at most two codes come of one byte, and
//   nothing is held back after a time-out;
// - timed: the text up to the first zero byte is the value of ESCDELAY, then pairs of
//   bytes: a pause (none, 1 ms, or just under, at, just over or far over the ESC wait)
//   and a byte fed at its time on the decoder's clock (or 0xFE, a wait that ended
//   without one). The clock's decoder must give what the untimed one gives when each
//   pause longer than the wait before a byte, or as long as it before a wait that
//   ends, is a time-out, and its wait must be what is left of the ESC wait.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/keys.h"

namespace {

using quib::console::KeyDecoder;

void fail() { __builtin_trap(); }

struct Key {
    std::string bytes;
    std::vector<int> codes;     // what the program reads for it
    bool needsTimeOut = false;  // a lone ESC is known only once nothing follows it
};

// The keys a terminal sends, as the program must read them.
const std::vector<Key>& keyTable() {
    static const std::vector<Key> table = [] {
        std::vector<Key> t;
        struct Named {
            const char* bytes;
            int scan;
        };
        const Named named[] = {
            {"\x1b[A", 72},    {"\x1b[B", 80},    {"\x1b[C", 77},    {"\x1b[D", 75},
            {"\x1bOA", 72},    {"\x1bOB", 80},    {"\x1bOC", 77},    {"\x1bOD", 75},
            {"\x1b[H", 71},    {"\x1b[F", 79},    {"\x1bOH", 71},    {"\x1bOF", 79},
            {"\x1b[1~", 71},   {"\x1b[4~", 79},   {"\x1b[7~", 71},   {"\x1b[8~", 79},
            {"\x1b[2~", 82},   {"\x1b[3~", 83},   {"\x1b[5~", 73},   {"\x1b[6~", 81},
            {"\x1bOP", 59},    {"\x1bOQ", 60},    {"\x1bOR", 61},    {"\x1bOS", 62},
            {"\x1b[11~", 59},  {"\x1b[12~", 60},  {"\x1b[13~", 61},  {"\x1b[14~", 62},
            {"\x1b[15~", 63},  {"\x1b[17~", 64},  {"\x1b[18~", 65},  {"\x1b[19~", 66},
            {"\x1b[20~", 67},  {"\x1b[21~", 68},  {"\x1b[1;5A", 72}, {"\x1b[1;2C", 77},
            {"\x1b[3;5~", 83}, {"\x1b[5;3~", 73}, {"\x1b[1;5P", 59},
        };
        for (const Named& n : named) t.push_back({n.bytes, {0, n.scan}});
        // Keys that are no PC key: dropped whole, so that none acts as ESC.
        for (const char* unknown :
             {"\x1b[24~", "\x1b[200~", "\x1b[Z", "\x1b[?1;2c", "\x1bOx", "\x1b[99;99;99~"})
            t.push_back({unknown, {}});
        // Alt with a key gives the key.
        for (char c : {'x', 'A', '1', ' '}) t.push_back({std::string("\x1b") + c, {c}});
        t.push_back({"\x1b", {27}, true});
        t.push_back({"\x1b\x1b", {27, 27}, true});
        return t;
    }();
    return table;
}

void feedAll(KeyDecoder& decoder, const std::string& bytes, std::vector<int>& out) {
    for (unsigned char b : bytes) decoder.feed(b, out);
}

void keys(const uint8_t* data, size_t size) {
    const std::vector<Key>& table = keyTable();
    KeyDecoder decoder;
    std::vector<int> out, expected;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        const bool timeOut = (b & 1) != 0;
        if (b < 0x80) {
            // A plain byte (ESC aside, which only comes as a key of the table).
            const uint8_t plain = b == 27 ? 'e' : b;
            decoder.feed(plain, out);
            if (plain != 0) expected.push_back(plain);  // a NUL byte is no key
        } else if (b >= 0xF0) {
            // Bytes above 126 (UTF-8 text, say) pass as themselves.
            decoder.feed(b, out);
            expected.push_back(b);
        } else {
            const Key& key = table[(b - 0x80u) % table.size()];
            feedAll(decoder, key.bytes, out);
            if (key.needsTimeOut) decoder.expire(out);
            expected.insert(expected.end(), key.codes.begin(), key.codes.end());
        }
        if (decoder.pending()) fail();     // every key above is whole
        if (timeOut) decoder.expire(out);  // a pause after a key changes nothing
        if (out != expected) fail();
    }
}

void bytes(const uint8_t* data, size_t size) {
    KeyDecoder decoder;
    std::vector<int> out;
    for (size_t i = 0; i < size; ++i) {
        out.clear();
        if (data[i] == 0xFE) {
            decoder.expire(out);
            if (decoder.pending() || out.size() > 1 || (out.size() == 1 && out[0] != 27)) fail();
            continue;
        }
        uint8_t b = data[i];
        if (b == 0xFD && i + 1 < size) b = data[++i];
        const bool ground = !decoder.pending();
        decoder.feed(b, out);
        if (out.size() > 2) fail();
        for (int code : out)
            if ((code < 0 || code > 255) && !quib::console::mouseEventOf(code)) fail();
        if (ground && b == 0 && (!out.empty() || decoder.pending())) fail();
        if (ground && b != 27 && b != 0 && (out.size() != 1 || out[0] != b || decoder.pending()))
            fail();
        if (ground && b == 27 && (!out.empty() || !decoder.pending())) fail();
    }
}

void timed(const uint8_t* data, size_t size) {
    size_t i = 0;
    std::string value;
    while (i < size && data[i] != 0) value += char(data[i++]);
    ++i;
    const int delay = quib::console::escDelayFrom(value.c_str());
    if (delay < 0 || delay > quib::console::kMaxEscDelayMs) fail();
    KeyDecoder clocked(delay), untimed;
    if (clocked.escDelayMs() != delay) fail();
    std::vector<int> out, expected;
    long long now = 1000, last = now;
    const long long pauses[] = {0, 1, delay - 1, delay, delay + 1, 3LL * delay + 7};
    for (; i + 1 < size; i += 2) {
        now += std::max(0LL, pauses[data[i] % 6]);
        if (data[i + 1] == 0xFE) {
            clocked.tick(now, out);
            if (untimed.pending() && now - last >= delay) untimed.expire(expected);
        } else {
            clocked.feedAt(now, data[i + 1], out);
            if (untimed.pending() && now - last > delay) untimed.expire(expected);
            untimed.feed(data[i + 1], expected);
            last = now;
        }
        if (out != expected || clocked.pending() != untimed.pending()) fail();
        const int wait = clocked.waitMs(now);
        if (!clocked.pending() ? wait != -1
                               : wait != std::clamp<long long>(last + delay - now, 0, delay))
            fail();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0: bytes(data + 1, size - 1); break;
        case 1: keys(data + 1, size - 1); break;
        default: timed(data + 1, size - 1); break;
    }
    return 0;
}
