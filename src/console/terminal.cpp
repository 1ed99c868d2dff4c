#include "terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "cp437.h"
#include "keycodes.h"

namespace quib::console {

volatile std::sig_atomic_t interruptRequested = 0;

namespace {

constexpr int kPollMs = 100;

// The decoder's clock: milliseconds that only go forward.
long long steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// PC colour numbers to curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The line-drawing set stands in for the frame bytes outside UTF-8 locales.
chtype acsFor(unsigned char byte) {
    switch (byte) {
        case 0xB3: return ACS_VLINE;
        case 0xC4: return ACS_HLINE;
        case 0xDA: return ACS_ULCORNER;
        case 0xBF: return ACS_URCORNER;
        case 0xC0: return ACS_LLCORNER;
        case 0xD9: return ACS_LRCORNER;
        case 0xC2: return ACS_TTEE;
        case 0xC3: return ACS_LTEE;
        default: return 0;
    }
}

// Writes the bytes to the terminal; async-signal-safe.
void writeTerminal(const char* bytes) {
    std::size_t left = std::strlen(bytes);
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        left -= std::size_t(n);
    }
}

// Mouse reporting while the program runs: on from reportMouse until the terminal is
// given back. A suspension switches it off around the stop, as curses does with the
// other modes, through the handler of SIGTSTP that curses set (or the plain stop).
volatile std::sig_atomic_t mouseReporting = 0;
struct sigaction stopBefore {};

extern "C" void onStop(int signal) {
    const bool reporting = mouseReporting != 0;
    if (reporting) writeTerminal(kMouseOff);
    if ((stopBefore.sa_flags & SA_SIGINFO) != 0) {
        stopBefore.sa_sigaction(signal, nullptr, nullptr);
    } else if (stopBefore.sa_handler != SIG_DFL && stopBefore.sa_handler != SIG_IGN) {
        stopBefore.sa_handler(signal);
    } else {
        raise(SIGSTOP);
    }
    if (reporting && mouseReporting != 0) writeTerminal(kMouseOn);
}

}  // namespace

std::optional<std::string> terminalUnusable() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "quib needs a terminal: standard input and output must both be one.";
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
        (ws.ws_col < kColumns || ws.ws_row < kRows)) {
        return "quib needs a terminal of at least 80 x 25 characters; this one is " +
               std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) + ".";
    }
    return terminalTypeUnusable();
}

// The ESC wait is the decoder's: curses reads bytes one by one here (no keypad), so
// its own ESCDELAY handling never runs, and the decoder takes the variable instead.
Terminal::Terminal(Screen& screen)
    : screen_(screen), decoder_(escDelayFrom(std::getenv("ESCDELAY"))) {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    initscr();
    active_ = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    if (has_colors()) {
        start_color();
        use_default_colors();
        colours_ = COLORS >= 8 && COLOR_PAIRS >= 65;
    }
    // The screen model takes the terminal's size from the start.
    screen_.resize(COLS, LINES);
}

Terminal::~Terminal() { restore(); }

void Terminal::restore() {
    if (!active_) return;
    active_ = false;
    endwin();
    if (mouseReporting != 0) {
        mouseReporting = 0;
        writeTerminal(kMouseOff);
    }
}

bool Terminal::reportMouse() {
    if (!active_ || mouseReporting != 0) return mouseReporting != 0;
    // A type that names no mouse key has no mouse reports to give.
    const char* mouseKey = tigetstr(const_cast<char*>("kmous"));
    if (mouseKey == nullptr || mouseKey == reinterpret_cast<char*>(-1) || *mouseKey == '\0')
        return false;
    struct sigaction current {};
    sigaction(SIGTSTP, nullptr, &current);
    if (current.sa_handler != SIG_IGN && current.sa_handler != onStop) {
        stopBefore = current;
        struct sigaction action {};
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTSTP, &action, nullptr);
    }
    mouseReporting = 1;
    writeTerminal(kMouseOn);
    return true;
}

void Terminal::paintCell(int column, int row) {
    const Cell& c = screen_.cell(column, row);
    attr_t attrs = A_NORMAL;
    short pair = 0;
    uint8_t a = c.attribute;
    if (a == 0x07) {
        // the terminal's default colours
    } else if (a == 0x70) {
        attrs = A_REVERSE;
    } else if (a == 0x0F || a == 0x7F) {
        // Bright grey on black, and its reverse: the default colours in bold.
        attrs = a == 0x7F ? (A_BOLD | A_REVERSE) : A_BOLD;
    } else if (a == 0x09 || a == 0x79) {
        // Bright underlined, the monochrome display's meaning of this attribute, and
        // its reverse: the last move of the board hints.
        attrs = a == 0x79 ? (A_BOLD | A_UNDERLINE | A_REVERSE) : (A_BOLD | A_UNDERLINE);
    } else if (a == 0x08 || a == 0x78) {
        // Dark grey on black, and on light grey: the default colours dimmed.
        attrs = a == 0x78 ? (A_DIM | A_REVERSE) : A_DIM;
    } else if (!colours_) {
        attrs = (a == 0x60) ? (A_BOLD | A_REVERSE) : ((a & 0x70) ? A_REVERSE : A_NORMAL);
    } else {
        int fg = a & 7, bg = (a >> 4) & 7;
        pair = short(1 + fg * 8 + bg);
        init_pair(pair, kCursesColour[fg], kCursesColour[bg]);
        if (a & 8) attrs |= A_BOLD;
    }
    if (utf8_) {
        // A wide character is painted from its first cell, over both.
        if (c.continuation) return;
        wchar_t wc[2] = {wchar_t(c.character != 0 ? c.character : kCp437[c.byte]), 0};
        cchar_t cc;
        setcchar(&cc, wc, attrs, pair, nullptr);
        mvadd_wch(row - 1, column - 1, &cc);
    } else {
        // Outside UTF-8 a cell holds a character only for a glyph of the markup.
        chtype ch = c.character != 0 ? chtype(characterLookalike(c.character)) : acsFor(c.byte);
        if (ch == 0) ch = chtype(static_cast<unsigned char>(asciiLookalike(c.byte)));
        mvaddch(row - 1, column - 1, ch | attrs | COLOR_PAIR(pair));
    }
}

void Terminal::paint() {
    if (!active_) return;
    if (screen_.anyDirty()) {
        int rows = std::min(LINES, screen_.height()), cols = std::min(COLS, screen_.width());
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= cols; ++x)
                if (screen_.dirty(x, y)) paintCell(x, y);
        screen_.takeDirty();
    }
    int x = screen_.screenColumn(), y = screen_.screenRow();
    if (x >= 1 && x <= std::min(COLS, screen_.width()) && y >= 1 &&
        y <= std::min(LINES, screen_.height()))
        move(y - 1, x - 1);
    refresh();
}

void Terminal::invalidate() {
    if (!active_) return;
    clearok(curscr, TRUE);
    screen_.markAllDirty();
}

// The screen model follows the terminal's size (never below 80 x 25, the rest of a
// smaller terminal being cut off), and the key read says so, for the display to lay
// itself out anew.
void Terminal::resize() {
    clear();
    screen_.resize(COLS, LINES);
    queue_.push_back(keycode::kResize);
}

// The next byte from the terminal or KEY_RESIZE; kNothing when a signal cut the
// wait short, ERR when nothing came within waitMs. The wait is a poll of its own, so
// that a terminal that has hung up, or whose input has ended, is told from one that
// is only quiet: it sets hungUp_ instead of giving ERR at once again and again.
int Terminal::nextInput(int waitMs) {
    timeout(0);
    int ch = getch();
    if (ch != ERR) return ch;
    struct pollfd in {};
    in.fd = STDIN_FILENO;
    in.events = POLLIN;
    int ready = poll(&in, 1, waitMs);
    if (ready < 0) return kNothing;
    if (ready == 0) return ERR;
    if ((in.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        hungUp_ = true;
        return kNothing;
    }
    ch = getch();
    // Readable, yet nothing could be read: the end of the input.
    if (ch == ERR) {
        hungUp_ = true;
        return kNothing;
    }
    return ch;
}

bool Terminal::keyWaiting() {
    if (queueHead_ < queue_.size()) return true;
    struct pollfd in {};
    in.fd = STDIN_FILENO;
    in.events = POLLIN;
    return poll(&in, 1, 0) > 0;
}

int Terminal::readKey() {
    while (queueHead_ >= queue_.size()) {
        queue_.clear();
        queueHead_ = 0;
        // A terminal that has gone away ends the program as SIGHUP does.
        if (hungUp_) {
            interruptRequested = 1;
            if (!onInterrupt) throw std::runtime_error("The terminal has gone away");
        }
        if (interruptRequested && onInterrupt) onInterrupt();
        paint();
        // Background work has a slice while no key waits; a key is never held back.
        const bool more = idle && !decoder_.pending() && !keyWaiting() && idle();
        int ch = nextInput(decoder_.pending() ? decoder_.waitMs(steadyMs()) : more ? 0 : kPollMs);
        if (ch == ERR) {
            decoder_.tick(steadyMs(), queue_);
        } else if (ch == KEY_RESIZE) {
            resize();
        } else if (ch >= 0 && ch <= 255) {
            decoder_.feedAt(steadyMs(), static_cast<unsigned char>(ch), queue_);
        }
    }
    return queue_[queueHead_++];
}

}  // namespace quib::console
