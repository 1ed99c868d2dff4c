// One run of the whole program on the in-memory screen with scripted keys: start-up
// as the program's entry runs it, then the command loop turn by turn. The session
// tests, the tests that set two runs side by side and the keys benchmark all start
// the program this way.
#pragma once

#include <string>
#include <vector>

#include "console/keycodes.h"
#include "console/screen.h"
#include "control/session.h"
#include "scripted_keys.h"

namespace quib::testing {

struct ProgramRun {
    // Runs start-up with the command-line arguments (after the program name) and the
    // start of the command loop.
    void start(std::vector<std::string> args) {
        args.insert(args.begin(), "quib");
        args_ = std::move(args);
        argv_.clear();
        for (std::string& a : args_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
        control::initialize(session.program, session.display);
        control::parseArguments(session.program, session.display, int(args_.size()), argv_.data());
        session.loop.start();
    }
    // Types the keys and runs turns until they are used up or Quit is confirmed.
    void type(const std::string& text) {
        keys.type(text);
        run();
    }
    void run() {
        while (!keys.empty() && !session.loop.done) session.loop.turn();
    }
    // The terminal takes a new size, as it tells the program: the screen model
    // changes and the key read says so.
    void resize(int width, int height) {
        keys.then([this, width, height] { screen.resize(width, height); });
        keys.key(console::keycode::kResize);
        run();
    }

    console::Screen screen;
    console::ScriptedKeys keys;
    control::Session session{screen, keys};

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

}  // namespace quib::testing
