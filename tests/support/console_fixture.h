// The console display on the in-memory screen with scripted keys, and the state it
// reads, for tests of what the console draws and asks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console_display.h"
#include "scripted_keys.h"

namespace quib::testing {

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture() { display.open(); }
    // Screen row n (1-based) from a column, right-trimmed.
    std::string row(int n, int from = 1) const {
        std::string s = screen.rowText(n, from);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    board::GameState game;
    board::PlayState play;
    std::string fileName;
    // The charset of the record's texts; code page 437 unless a test sets another.
    record::Charset charset;
    console::Screen screen;
    console::ScriptedKeys keys;
    console::ConsoleDisplay display{screen, keys, {game, play, fileName, &charset}};
};

}  // namespace quib::testing
