// Messages for the error stream that arise while the full-screen display is up (the
// reader's diagnostics): written there they would land in the middle of the board,
// so they are kept in a stream of their own and written out once the display is
// closed. A flood of them keeps its first lines and counts the rest.
#pragma once

#include <cstdio>
#include <string>

namespace quib::control {

class KeptMessages {
public:
    KeptMessages();
    ~KeptMessages();
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;

    // The stream to write the messages to.
    std::FILE* stream() const { return stream_; }
    // Writes what was kept to out and forgets it.
    void writeTo(std::FILE* out);
    // What was kept so far.
    std::string text();

    // At most this many bytes are kept; whole lines beyond them are only counted.
    static constexpr std::size_t kLimit = 1 << 16;

private:
    static ssize_t write(void* cookie, const char* bytes, std::size_t size);

    std::FILE* stream_ = nullptr;
    std::string kept_;
    bool full_ = false;
    long dropped_ = 0;  // lines not kept
};

}  // namespace quib::control
