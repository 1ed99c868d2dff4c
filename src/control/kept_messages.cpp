/*
 * Gathers lines into one bounded string; once a line does not fit, later ones are only counted,
 * until writeTo empties the buffer and keeping starts afresh.
 */
#include "kept_messages.h"

namespace quib::control {

void KeptMessages::keep(std::string_view line) {
    // Lines are kept whole: once one does not fit, it and all after it are counted.
    if (!full_ && kept_.size() + line.size() + 1 <= kLimit) {
        kept_.append(line);
        kept_ += '\n';
        return;
    }
    full_ = true;
    ++dropped_;
}

void KeptMessages::keep(const record::Warnings& warnings) {
    for (const record::Warnings::Run& run : warnings.runs) {
        const std::string_view line = record::warningText(run.warning);
        long left = run.count;
        // With room for two of a run of five, the third call sets full_ and counts its own line,
        // and the two left are added at once.
        for (; left > 0 && !full_; --left) keep(line);
        dropped_ += left;
    }
}

std::string KeptMessages::text() const {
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
