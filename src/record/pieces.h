// The writer's output: the record text in pieces of a fixed size, written to the stream
// on a thread of its own while the next piece is built, so that the kernel's and the
// disk's work on one piece overlaps the building of the next (the kernel is asked
// to start writing each piece back to the disk at once). The pieces reach the
// stream in order; nothing else may use the stream until finish has returned. A
// record of one piece, or a machine that gives no thread, is written on the caller's
// thread as before.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace quib::record {

class Pieces {
public:
    // Pieces of the given size, with room beyond it for slack bytes.
    Pieces(std::FILE* stream, std::size_t piece, std::size_t slack);
    ~Pieces();
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // The buffer to build the next piece in.
    char* buffer() const { return building_.get(); }
    // The piece of the given length in buffer() goes to the stream, on the thread;
    // buffer() is then another buffer, free to build in.
    void hand(std::size_t length);
    // Writes the text (one larger than a piece) after all that went before, on the
    // caller's thread.
    void direct(std::string_view text);
    // Writes the last piece of the given length in buffer(), waits for every piece to
    // be written and ends the thread; false when any write failed.
    bool finish(std::size_t length);

private:
    void write(std::string_view text);
    // Waits until the thread holds no piece.
    void drain();
    void run();
    // Has the kernel start writing what the stream has written so far to the disk, so
    // that the fsync after the save finds little left to do.
    void startWriteBack();

    std::FILE* stream_;
    std::size_t size_;
    std::unique_ptr<char[]> building_, writing_;
    bool failed_ = false;  // guarded by lock_ while the thread runs

    std::thread thread_;
    bool started_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t pending_ = 0;  // the length of the piece in writing_ still to write
    bool busy_ = false;        // writing_ holds a piece not yet written
    bool stop_ = false;
    long long sent_ = 0;  // the bytes of the file whose writing back was started
};

}  // namespace quib::record
