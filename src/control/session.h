// One run of the program put together: the program state, the console display on a
// screen model and a key source, and the command loop. The program entry builds one
// on the terminal; tests build one on scripted keys.
#pragma once

#include "../console/console_display.h"
#include "../console/keys.h"
#include "../console/screen.h"
#include "loop.h"
#include "program.h"

namespace quib::control {

// The display draws the program's state and the loop drives both: each is handed
// what it uses when it is built.
struct Session {
    Session(console::Screen& screen, console::KeySource& keys);

    Program program;
    console::ConsoleDisplay display;
    CommandLoop loop;
};

// The program entry: start-up, the command loop and shutdown, on the terminal.
int runProgram(int argc, char** argv);

}  // namespace quib::control
