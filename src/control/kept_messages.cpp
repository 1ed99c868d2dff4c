#include "kept_messages.h"

#include <algorithm>

namespace quib::control {

KeptMessages::KeptMessages() {
    cookie_io_functions_t functions{};
    functions.write = &KeptMessages::write;
    stream_ = fopencookie(this, "w", functions);
    // Without a stream of its own the messages go straight to the error stream.
    if (stream_ == nullptr) stream_ = stderr;
}

KeptMessages::~KeptMessages() {
    if (stream_ != stderr) std::fclose(stream_);
}

ssize_t KeptMessages::write(void* cookie, const char* bytes, std::size_t size) {
    auto* self = static_cast<KeptMessages*>(cookie);
    std::size_t start = 0;
    if (!self->full_) {
        // Lines are kept whole: the cut falls after the last newline that fits.
        std::size_t room = kLimit - self->kept_.size();
        if (size <= room) {
            self->kept_.append(bytes, size);
            return ssize_t(size);
        }
        std::size_t cut = room;
        while (cut > 0 && bytes[cut - 1] != '\n') --cut;
        self->kept_.append(bytes, cut);
        // The stream hands over its buffer, not lines: a line begun in an earlier
        // piece and not ended within the limit goes too (its newline is counted).
        self->kept_.erase(self->kept_.rfind('\n') + 1);
        self->full_ = true;
        start = cut;
    }
    self->dropped_ += long(std::count(bytes + start, bytes + size, '\n'));
    return ssize_t(size);
}

std::string KeptMessages::text() {
    if (stream_ != stderr) std::fflush(stream_);
    std::string all = kept_;
    if (dropped_ > 0) all += "(" + std::to_string(dropped_) + " more lines like these)\n";
    return all;
}

void KeptMessages::writeTo(std::FILE* out) {
    std::string all = text();
    std::fwrite(all.data(), 1, all.size(), out);
    std::fflush(out);
    kept_.clear();
    full_ = false;
    dropped_ = 0;
}

}  // namespace quib::control
