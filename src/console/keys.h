// Keys as the program reads them: PC key codes, an extended key arriving as 0
// followed by its scan code. The decoder turns the bytes a terminal sends into those
// codes; it is pure (bytes and time-outs in, codes out) so it is tested without a
// terminal.
#pragma once

#include <string>
#include <vector>

namespace quib::console {

// PC scan codes of the extended keys.
enum ScanCode : int {
    SCAN_HOME = 71,
    SCAN_UP = 72,
    SCAN_PAGE_UP = 73,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_END = 79,
    SCAN_DOWN = 80,
    SCAN_PAGE_DOWN = 81,
    SCAN_INSERT = 82,
    SCAN_DELETE = 83,
    SCAN_F1 = 59,  // F1..F10 are 59..68
};

class KeySource {
public:
    virtual ~KeySource() = default;
    // One key code, waiting for it. An extended key gives 0, then its scan code.
    virtual int readKey() = 0;
};

// Decodes terminal input: plain bytes pass as they are; escape sequences of the
// cursor, editing and function keys become 0 and a scan code; a lone ESC becomes 27
// once the time-out passes without a following byte; other sequences are dropped
// whole, so that no unknown key acts as ESC.
class KeyDecoder {
public:
    // Feeds one byte; decoded codes are appended to out.
    void feed(unsigned char byte, std::vector<int>& out);
    // No byte came within the ESC time-out: a pending lone ESC is given as 27, a
    // pending unfinished sequence is dropped.
    void expire(std::vector<int>& out);
    // True while bytes of a sequence are held back, waiting for more or the time-out.
    bool pending() const { return state_ != State::Ground; }

private:
    enum class State { Ground, Escape, Csi, Ss3 };
    void finishCsi(unsigned char final, std::vector<int>& out);
    State state_ = State::Ground;
    std::string params_;
};

}  // namespace quib::console
