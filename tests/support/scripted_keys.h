// Keys from a script: the key source of the unit tests and the session fuzzer, in
// place of the terminal.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "console/keys.h"

namespace quib::console {

// Keys from a script, for tests. Running out of keys is a fault of the test. A
// script can also hold actions, run when the program reads past them: a test looks
// at the screen while a question waits for its answer.
class ScriptedKeys : public KeySource {
public:
    struct Exhausted : std::runtime_error {
        Exhausted() : std::runtime_error("the key script ran out") {}
    };
    ScriptedKeys() = default;
    explicit ScriptedKeys(const std::string& keys) { type(keys); }
    void type(const std::string& keys) {
        for (unsigned char c : keys) key(c);
    }
    void key(int code) { queue_.push_back({code, nullptr}); }
    // An extended key: 0, then the scan code.
    void extended(int scan) {
        key(0);
        key(scan);
    }
    // Runs the action when the program reads the next key after it.
    void then(std::function<void()> action) { queue_.push_back({0, std::move(action)}); }
    bool empty() const { return queue_.empty(); }
    int readKey() override {
        while (!queue_.empty() && queue_.front().action) {
            auto action = std::move(queue_.front().action);
            queue_.pop_front();
            action();
        }
        if (queue_.empty()) throw Exhausted();
        int k = queue_.front().key;
        queue_.pop_front();
        return k;
    }

private:
    struct Entry {
        int key;
        std::function<void()> action;
    };
    std::deque<Entry> queue_;
};

}  // namespace quib::console
