// Keys as the program reads them: PC key codes, an extended key arriving as 0
// followed by its scan code. The decoder turns the bytes a terminal sends into those
// codes; it is pure (bytes, the times they came and time-outs in, codes out) so it is
// tested without a terminal. The mouse's reports come out of it as codes of their
// own, above every byte and scan code, so that a reader that knows nothing of the
// mouse takes a click for a key it does not bind.
#pragma once

#include <functional>
#include <optional>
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

// How long a lone ESC waits for the rest of a sequence, in milliseconds, unless the
// environment's ESCDELAY says otherwise.
constexpr int kDefaultEscDelayMs = 100;
// The longest wait that ESCDELAY may ask for; a longer one is taken for a mistake.
constexpr int kMaxEscDelayMs = 10000;

// The ESC wait given by an ESCDELAY value (null when it is not set): a whole number of
// milliseconds from 0 to kMaxEscDelayMs, digits only; anything else gives the default.
int escDelayFrom(const char* value);

// A report of the mouse that the program acts on: a press of the left button on a
// cell (1-based, as the screen model counts), or a turn of the wheel over it. Other
// buttons, releases and moves are dropped in the decoder.
struct MouseEvent {
    enum class Kind : uint8_t { Click, WheelUp, WheelDown };
    Kind kind = Kind::Click;
    int column = 1;
    int row = 1;
    bool operator==(const MouseEvent&) const = default;
};

// The largest column and row that a mouse code carries; a report beyond them is dropped.
constexpr int kMouseCellLimit = 2047;
// Mouse codes start here: every byte and scan code lies below.
constexpr int kMouseBase = 1 << 24;

// The key code of the event (its cell within 1..kMouseCellLimit), and back: the event
// of a mouse code, or none for any other key.
int mouseCode(const MouseEvent& event);
std::optional<MouseEvent> mouseEventOf(int code);

class KeySource {
public:
    virtual ~KeySource() = default;
    // One key code, waiting for it. An extended key gives 0, then its scan code.
    virtual int readKey() = 0;
    // True when a key can be read at once; a source that cannot tell says false.
    virtual bool keyWaiting() { return false; }
    // Work to do while no key waits: a source that waits for keys in slices calls it
    // between them, and sooner again while it says there is more; a slice of it must
    // end soon once a key is typed (it may ask keyWaiting).
    std::function<bool()> idle;
};

// Decodes terminal input: plain bytes pass as they are, but a NUL (Ctrl-@), which
// would read as the start of an extended key, is dropped; escape sequences of the
// cursor, editing and function keys become 0 and a scan code; a lone ESC becomes 27
// once the ESC wait passes without a following byte; other sequences are dropped
// whole, so that no unknown key acts as ESC. The wait runs from the last byte of the
// sequence held, so a sequence whose bytes come apart over a slow link, each within
// the wait of the one before, is still one key. A mouse report in the SGR form
// ("ESC [ < b ; x ; y M", "m" on release) or the older one ("ESC [ M" and three
// bytes) becomes one mouse code when it is a click or a turn of the wheel, and
// nothing otherwise; a malformed one is dropped whole.
class KeyDecoder {
public:
    explicit KeyDecoder(int escDelayMs = kDefaultEscDelayMs) : escDelayMs_(escDelayMs) {}

    // Feeds one byte that came within the wait; decoded codes are appended to out.
    void feed(unsigned char byte, std::vector<int>& out);
    // No byte came within the ESC wait: a pending lone ESC is given as 27, a pending
    // unfinished sequence is dropped.
    void expire(std::vector<int>& out);
    // True while bytes of a sequence are held back, waiting for more or the time-out.
    bool pending() const { return state_ != State::Ground; }

    // The same on a clock of milliseconds (any steady one). A byte that comes later
    // than the wait after the one before ends the sequence held first.
    void feedAt(long long nowMs, unsigned char byte, std::vector<int>& out);
    // A wait for input ended without a byte: the sequence held ends once the ESC wait
    // has passed since its last byte.
    void tick(long long nowMs, std::vector<int>& out);
    // How much longer to wait for the next byte of the sequence held; -1 when none is.
    int waitMs(long long nowMs) const;
    int escDelayMs() const { return escDelayMs_; }

private:
    enum class State { Ground, Escape, Csi, Ss3, OldMouse };
    void finishCsi(unsigned char final, std::vector<int>& out);
    void finishOldMouse(std::vector<int>& out);
    State state_ = State::Ground;
    std::string params_;
    // The longest parameter text kept: more than any key or mouse report that reads
    // needs, so that a longer one never reads as one cut short.
    static constexpr std::size_t kMaxParams = 24;
    int escDelayMs_;
    long long lastByteMs_ = 0;
};

}  // namespace quib::console
