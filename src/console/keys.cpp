#include "keys.h"

#include <algorithm>
#include <array>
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

// The bits of a mouse report's button byte.
constexpr int kButtonBits = 3;      // 0 left, 1 middle, 2 right, 3 a release (older form)
constexpr int kMotionBit = 32;      // a move with the button held
constexpr int kWheelBit = 64;       // the wheel: 0 up, 1 down, 2 and 3 sideways
constexpr int kExtraButtons = 128;  // buttons 8 to 11

// The event of a report's button byte at a cell, when it is one the program acts on.
std::optional<MouseEvent> reportedEvent(int button, int column, int row, bool press) {
    if (!press || column < 1 || row < 1 || column > kMouseCellLimit || row > kMouseCellLimit)
        return std::nullopt;
    if ((button & (kMotionBit | kExtraButtons)) != 0) return std::nullopt;
    const int which = button & kButtonBits;
    if ((button & kWheelBit) != 0) {
        if (which > 1) return std::nullopt;
        return MouseEvent{which == 0 ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown,
                          column, row};
    }
    if (which != 0) return std::nullopt;
    return MouseEvent{MouseEvent::Kind::Click, column, row};
}

// The three numbers of an SGR report's parameters ("<0;12;5"), or none when they are
// not three fields of digits.
std::optional<std::array<int, 3>> sgrFields(const std::string& params) {
    std::array<int, 3> fields{};
    std::size_t at = 1;  // past the '<'
    for (int i = 0; i < 3; ++i) {
        std::size_t digits = 0;
        long value = 0;
        while (at < params.size() && params[at] >= '0' && params[at] <= '9') {
            value = value * 10 + (params[at++] - '0');
            if (++digits > 6) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        fields[std::size_t(i)] = int(value);
        if (i < 2) {
            if (at >= params.size() || params[at] != ';') return std::nullopt;
            ++at;
        }
    }
    if (at != params.size()) return std::nullopt;
    return fields;
}

}  // namespace

int mouseCode(const MouseEvent& event) {
    const int column = std::clamp(event.column, 1, kMouseCellLimit);
    const int row = std::clamp(event.row, 1, kMouseCellLimit);
    return kMouseBase + (int(event.kind) << 22) + ((column - 1) << 11) + (row - 1);
}

std::optional<MouseEvent> mouseEventOf(int code) {
    if (code < kMouseBase) return std::nullopt;
    const int bits = code - kMouseBase;
    const int kind = bits >> 22;
    if (kind > int(MouseEvent::Kind::WheelDown)) return std::nullopt;
    return MouseEvent{MouseEvent::Kind(kind), ((bits >> 11) & kMouseCellLimit) + 1,
                      (bits & kMouseCellLimit) + 1};
}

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
        case State::OldMouse:
            params_ += char(byte);
            if (params_.size() == 3) {
                state_ = State::Ground;
                finishOldMouse(out);
            }
            return;
        case State::Csi:
            if (byte == 'M' && params_.empty()) {
                // The older mouse report: three bytes follow, of any value.
                state_ = State::OldMouse;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::Ground;
                finishCsi(byte, out);
            } else if (byte >= 0x20 && byte <= 0x3F) {
                if (params_.size() < kMaxParams) params_ += char(byte);
            } else if (byte < 0x20 || byte > 0x7E) {
                // Not part of a sequence: drop what was held and take the byte anew.
                state_ = State::Ground;
                feed(byte, out);
            }
            return;
    }
}

void KeyDecoder::finishCsi(unsigned char final, std::vector<int>& out) {
    if (!params_.empty() && params_[0] == '<') {
        if (final != 'M' && final != 'm') return;
        const std::optional<std::array<int, 3>> f = sgrFields(params_);
        if (!f) return;
        if (std::optional<MouseEvent> e = reportedEvent((*f)[0], (*f)[1], (*f)[2], final == 'M'))
            out.push_back(mouseCode(*e));
        return;
    }
    // Modifiers ("1;5A") are ignored: the key counts as itself.
    int first = std::atoi(params_.c_str());
    if (final == '~') {
        if (int scan = tildeScan(first)) extended(out, scan);
    } else if (int scan = cursorScan(final)) {
        extended(out, scan);
    }
}

void KeyDecoder::finishOldMouse(std::vector<int>& out) {
    auto value = [this](std::size_t i) { return int(static_cast<unsigned char>(params_[i])) - 32; };
    const int button = value(0);
    // A release says 3 in place of the button.
    if (std::optional<MouseEvent> e = reportedEvent(
            button, value(1), value(2), (button & kButtonBits) != 3 || (button & kWheelBit)))
        out.push_back(mouseCode(*e));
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
