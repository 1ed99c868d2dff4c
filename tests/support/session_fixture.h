// A whole program run on the in-memory screen with scripted keys, for tests of the
// command loop and the display.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "program_run.h"

namespace quib::testing {

class SessionTest : public ::testing::Test, public ProgramRun {
protected:
    // Runs start-up with the command-line arguments (after the program name) and the
    // start of the command loop.
    void startWith(std::vector<std::string> args) { start(std::move(args)); }
    // Types the keys, but first notes screen row n as it stands when the program
    // reads the first key of them (while a question waits, say) into seen.
    void answer(int n, std::string& seen, const std::string& text) {
        keys.then([this, n, &seen] { seen = row(n); });
        type(text);
    }
    // Screen row (1-based), right-trimmed.
    std::string row(int n) const {
        std::string s = screen.rowText(n);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The move line: row 24 up to the status line, right-trimmed.
    std::string moveLine() const {
        std::string s = screen.rowText(24, 2, 46);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The number of the node shown, and a point of the board shown.
    int shown() const { return session.loop.currentNode->number; }
    int16_t at(int x, int y) const { return board::boardGet(session.loop.position.shown, x, y); }

    control::Program& program = session.program;
    control::CommandLoop& loop = session.loop;
};

}  // namespace quib::testing
