#include "pieces.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <utility>

namespace quib::record {

Pieces::Pieces(std::FILE* stream, std::size_t piece, std::size_t slack)
    : stream_(stream), size_(piece + slack), building_(new char[size_]) {}

Pieces::~Pieces() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Pieces::write(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
        failed_ = true;
}

void Pieces::hand(std::size_t length) {
    if (!started_) {
        started_ = true;
        // The thread takes no signal but the one a write beyond the file size limit
        // raises in the thread that writes: the others are all the main thread's.
        try {
            std::unique_ptr<char[]> second(new char[size_]);
            sigset_t signals, old;
            sigfillset(&signals);
            sigdelset(&signals, SIGXFSZ);
            pthread_sigmask(SIG_SETMASK, &signals, &old);
            try {
                thread_ = std::thread([this] { run(); });
            } catch (...) {}
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
            if (thread_.joinable()) writing_ = std::move(second);
        } catch (...) {
            // Without a second buffer or a thread every piece is written here.
        }
    }
    if (!thread_.joinable()) {
        write(std::string_view(building_.get(), length));
        return;
    }
    drain();
    std::swap(building_, writing_);
    {
        std::lock_guard<std::mutex> hold(lock_);
        pending_ = length;
        busy_ = true;
    }
    changed_.notify_all();
}

void Pieces::drain() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return !busy_; });
}

void Pieces::direct(std::string_view text) {
    drain();
    write(text);
}

bool Pieces::finish(std::size_t length) {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();  // the thread writes the piece it holds before it ends
    }
    write(std::string_view(building_.get(), length));
    return !failed_;
}

void Pieces::startWriteBack() {
#ifdef __linux__
    // Only a hint: a stream that is no file (a pipe, /dev/null) or a kernel without
    // it is written as before, and the caller's fsync makes the file durable.
    if (std::fflush(stream_) != 0) return;
    const int fd = fileno(stream_);
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end < 0) return;
    if (end > sent_) sync_file_range(fd, sent_, end - sent_, SYNC_FILE_RANGE_WRITE);
    sent_ = end;
#endif
}

void Pieces::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [this] { return busy_ || stop_; });
        if (!busy_) return;
        const std::string_view piece(writing_.get(), pending_);
        hold.unlock();
        const bool written = std::fwrite(piece.data(), 1, piece.size(), stream_) == piece.size();
        if (written) startWriteBack();
        hold.lock();
        failed_ = failed_ || !written;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace quib::record
