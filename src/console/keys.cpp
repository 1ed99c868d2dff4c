/*
 * Decodes terminal bytes into key codes with a state machine that holds back an ESC, CSI or SS3
 * sequence until it ends. feed() does the decoding; feedAt() and tick() add the clock, calling
 * expire() once the bytes held have waited too long. State, parameters and the last byte's time
 * persist between calls, so a sequence may arrive split at any point.
 */
#include "keys.h"

#include <algorithm>
#include <cstdlib>

namespace quib::console {

namespace {

// feed() drops NUL bytes, so a 0 in out can only be this prefix.
void extended(std::vector<int>& out, int scan) {
    out.push_back(0);
    out.push_back(scan);
}

// The scan code of a cursor key's final byte (CSI or SS3), or 0.
int cursorScan(unsigned char final) {
    switch (final) {
        case 'A': return SCAN_UP;
        case 'B': return SCAN_DOWN;
        case 'C': return SCAN_RIGHT;
        case 'D': return SCAN_LEFT;
        case 'H': return SCAN_HOME;
        case 'F': return SCAN_END;
        case 'P': return SCAN_F1;
        case 'Q': return SCAN_F1 + 1;
        case 'R': return SCAN_F1 + 2;
        case 'S': return SCAN_F1 + 3;
        default: return 0;
    }
}

// The scan code of "CSI n ~", or 0.
int tildeScan(int n) {
    switch (n) {
        case 1:
        case 7: return SCAN_HOME;
        case 4:
        case 8: return SCAN_END;
        case 2: return SCAN_INSERT;
        case 3: return SCAN_DELETE;
        case 5: return SCAN_PAGE_UP;
        case 6: return SCAN_PAGE_DOWN;
        case 11:
        case 12:
        case 13:
        case 14:
        // 15 gives 59 + 4 = 63. The numbering skips 16, so 17 needs its own base: 59 + 5 + 0 = 64.
        case 15: return SCAN_F1 + (n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return SCAN_F1 + 5 + (n - 17);
        default: return 0;
    }
}

}  // namespace

int escDelayFrom(const char* value) {
    if (value == nullptr || *value == '\0') return kDefaultEscDelayMs;
    long ms = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return kDefaultEscDelayMs;
        ms = ms * 10 + (*p - '0');
        // Checked at each digit, so ms never passes 100009 and a long digit string cannot
        // overflow.
        if (ms > kMaxEscDelayMs) return kDefaultEscDelayMs;
    }
    return int(ms);
}

void KeyDecoder::feed(unsigned char byte, std::vector<int>& out) {
    switch (state_) {
        case State::Ground:
            if (byte == 27) {
                state_ = State::Escape;
            } else if (byte != 0) {
                out.push_back(byte);
            }
            return;
        case State::Escape:
            if (byte == '[') {
                state_ = State::Csi;
                params_.clear();
            } else if (byte == 'O') {
                state_ = State::Ss3;
            } else if (byte == 27) {
                // The state stays Escape for the second ESC: ESC ESC [ A gives 27, then 0 and 72.
                out.push_back(27);  // the first of two ESCs was a lone ESC
            } else {
                // Alt with a key: the key alone.
                state_ = State::Ground;
                if (byte != 0) out.push_back(byte);
            }
            return;
        case State::Ss3: {
            state_ = State::Ground;
            if (int scan = cursorScan(byte)) extended(out, scan);
            return;
        }
        case State::Csi:
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::Ground;
                finishCsi(byte, out);
            } else if (byte >= 0x20 && byte <= 0x3F && params_.size() < 16) {
                // Past 16 bytes the rest are swallowed, still in Csi, until a final byte comes.
                params_ += char(byte);
            } else if (byte < 0x20 || byte > 0x7E) {
                // Not part of a sequence: drop what was held and take the byte anew.
                state_ = State::Ground;
                // Recurses once at most, as the state is now Ground; an ESC here starts a new
                // sequence.
                feed(byte, out);
            }
            return;
    }
}

void KeyDecoder::finishCsi(unsigned char final, std::vector<int>& out) {
    // Modifiers ("1;5A") are ignored: the key counts as itself.
    int first = std::atoi(params_.c_str());
    // atoi stops at the semicolon, so "3;5~" gives 3, Delete; with no parameters it gives 0, which
    // yields no key.
    if (final == '~') {
        if (int scan = tildeScan(first)) extended(out, scan);
    } else if (int scan = cursorScan(final)) {
        extended(out, scan);
    }
}

void KeyDecoder::expire(std::vector<int>& out) {
    if (state_ == State::Escape) out.push_back(27);
    state_ = State::Ground;
}

void KeyDecoder::feedAt(long long nowMs, unsigned char byte, std::vector<int>& out) {
    // Must run before lastByteMs_ is overwritten. A byte at exactly the wait still joins the
    // sequence, whereas tick() ends it then.
    if (pending() && nowMs - lastByteMs_ > escDelayMs_) expire(out);
    lastByteMs_ = nowMs;
    feed(byte, out);
}

void KeyDecoder::tick(long long nowMs, std::vector<int>& out) {
    if (pending() && nowMs - lastByteMs_ >= escDelayMs_) expire(out);
}

int KeyDecoder::waitMs(long long nowMs) const {
    if (!pending()) return -1;
    // With a wait of 100, a last byte at 1000 and now 1030, 70 remain. At 0, tick() with the same
    // time expires the sequence.
    return int(std::clamp<long long>(lastByteMs_ + escDelayMs_ - nowMs, 0, escDelayMs_));
}

}  // namespace quib::console
