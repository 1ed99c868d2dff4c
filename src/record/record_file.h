// Opening a record file for the reader, and the reads from it. Only regular files are
// records: a FIFO or a device would block the program or feed it without end, so
// either is refused at once, without waiting for a writer. No record is larger than
// kMaxRecordBytes, and this module alone holds to it: a larger file is refused unread,
// and a stream is read no further (a file that grows while it is read, or one whose
// size is not known before).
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

// Reads up to the bytes asked for from a record's stream into the memory given, but
// never beyond the largest size of a record: taken is what was read from the stream
// so far, and grows by what the read gives. 0 at the end of the stream and once the
// largest record has been read.
std::size_t readRecordBytes(std::FILE* stream, char* into, std::size_t bytes, std::uint64_t& taken);

// The message for a refused file ("Not a regular file: NAME", "File too large: NAME"),
// or none for a file opened or not found.
std::string refusalMessage(OpenResult result, const std::string& name);

}  // namespace quib::record
