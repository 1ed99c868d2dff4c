// Messages for the error stream that arise while the full-screen display is up (the
// reader's warnings): written there they would land in the middle of the board, so
// they are kept here, one line each, and written out once the display is closed. A
// flood of them keeps its first lines and counts the rest.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "../record/reader.h"

namespace quib::control {

class KeptMessages {
public:
    // Keeps one line, given without its line end.
    void keep(std::string_view line);
    // Keeps a line for each warning, in the order they arose.
    void keep(const record::Warnings& warnings);
    // Writes what was kept to out and forgets it.
    void writeTo(std::FILE* out);
    // What was kept so far.
    std::string text() const;

    // At most this many bytes are kept; whole lines beyond them are only counted.
    static constexpr std::size_t kLimit = 1 << 16;

private:
    std::string kept_;
    bool full_ = false;
    long dropped_ = 0;  // lines not kept
};

}  // namespace quib::control
