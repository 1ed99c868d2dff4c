#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace quib::record {

OpenResult openRecord(const char* name, std::FILE*& stream) {
    stream = nullptr;
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the file's kind is known
    // only once it is open.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return OpenResult::NotFound;
    struct stat st;
    OpenResult result = OpenResult::Opened;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // A folder opens on this system but reads as nothing: it is no record, and
        // taking it for an empty game would hide the mistyped name.
        result = OpenResult::NotFound;
    } else if (!S_ISREG(st.st_mode)) {
        result = OpenResult::NotRegular;
    } else if (std::uint64_t(st.st_size) > kMaxRecordBytes) {
        result = OpenResult::TooLarge;
    }
    if (result == OpenResult::Opened) {
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        stream = fdopen(fd, "rb");
        if (stream == nullptr) result = OpenResult::NotFound;
    }
    if (result != OpenResult::Opened) close(fd);
    return result;
}

std::size_t readRecordBytes(std::FILE* stream, char* into, std::size_t bytes,
                            std::uint64_t& taken) {
    if (taken >= kMaxRecordBytes) return 0;
    const std::size_t got = std::fread(
        into, 1, std::size_t(std::min<std::uint64_t>(bytes, kMaxRecordBytes - taken)), stream);
    taken += got;
    return got;
}

std::string refusalMessage(OpenResult result, const std::string& name) {
    switch (result) {
        case OpenResult::NotRegular: return "Not a regular file: " + name;
        case OpenResult::TooLarge: return "File too large: " + name;
        case OpenResult::Opened:
        case OpenResult::NotFound: return "";
    }
    return "";
}

}  // namespace quib::record
