// The terminal sink: mirrors the screen model onto a real terminal with ncursesw and
// reads its keys through the key decoder. Acquiring the terminal is the constructor,
// giving it back the destructor (or restore(), for the ways out that do not unwind).
// Mouse reporting, once asked for, is part of what is given back: it is switched off
// with the other terminal modes, and while the program is suspended.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keys.h"
#include "screen.h"

namespace quib::console {

// Set by signal handlers, and by the key read when the terminal has gone away; the
// key read and the reading of a record act on it.
extern volatile std::sig_atomic_t interruptRequested;

// Why the terminal cannot be used, or none: standard input and output must be a
// terminal of at least 80 x 25 cells, of a type that can move the cursor.
std::optional<std::string> terminalUnusable();
// Why the terminal type named by TERM cannot be used, or none.
std::optional<std::string> terminalTypeUnusable();

class Terminal : public KeySource {
public:
    // Takes the terminal over; the screen is mirrored from then on.
    explicit Terminal(Screen& screen);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Paints what changed in the model and places the terminal's cursor.
    void paint();
    int readKey() override;
    // A key decoded and not yet read, or a byte from the terminal waiting.
    bool keyWaiting() override;
    // The next paint draws every cell anew: whatever else wrote to the terminal (a
    // message on the error stream, say) is painted over.
    void invalidate();
    // Gives the terminal back; safe to call more than once.
    void restore();
    // Asks the terminal to report clicks and the wheel (SGR reports, on any button
    // press, release and move with a button held), where its type says it has a
    // mouse; no effect once the terminal is given back. True when it was asked.
    bool reportMouse();

    // False outside UTF-8 locales, where plain look-alikes stand in for the glyphs.
    bool utf8() const { return utf8_; }

    // Called from readKey when a signal asked the program to end.
    std::function<void()> onInterrupt;

private:
    void paintCell(int column, int row);
    void resize();
    int nextInput(int waitMs);
    static constexpr int kNothing = -2;

    Screen& screen_;
    KeyDecoder decoder_;
    std::vector<int> queue_;
    size_t queueHead_ = 0;
    bool active_ = false;
    bool utf8_ = true;
    bool colours_ = false;
    bool hungUp_ = false;
};

// The bytes that switch mouse reporting on and off.
inline constexpr char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1006h";
inline constexpr char kMouseOff[] = "\033[?1006l\033[?1002l\033[?1000l";

}  // namespace quib::console
