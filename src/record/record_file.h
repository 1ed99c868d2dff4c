// Opening a record file for the reader. Only regular files are records: a FIFO or a
// device would block the program or feed it without end, so either is refused at
// once, without waiting for a writer, and so is a file larger than any record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace quib::record {

// The largest record file read, in bytes; a larger one is refused unread.
constexpr std::uint64_t kMaxRecordBytes = std::uint64_t(1) << 30;  // 1 GiB

enum class OpenResult {
    Opened,
    NotFound,    // missing, unreadable, or a folder
    NotRegular,  // a FIFO, a device or a socket
    TooLarge,    // above kMaxRecordBytes
};

// Opens the named file for reading as a record; stream is the open file when the
// result is Opened, none otherwise.
OpenResult openRecord(const char* name, std::FILE*& stream);

// The message for a refused file ("Not a regular file: NAME", "File too large: NAME"),
// or none for a file opened or not found.
std::string refusalMessage(OpenResult result, const std::string& name);

}  // namespace quib::record
