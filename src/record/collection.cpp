#include "collection.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "record_file.h"

namespace quib::record {

namespace {

bool onlyBlanks(std::string_view text) {
    // An empty text counts as blank too.
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// True when the last line of the text holds more than byte-order marks: the first
// game begins on that line, after text ("x(", "Game: ("), where a reader does not
// look for it once the game no longer ends that line.
bool textOnItsLine(std::string_view before) {
    const std::size_t end = before.find_last_of("\r\n");
    std::string_view line = end == std::string_view::npos ? before : before.substr(end + 1);
    while (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    return !line.empty();
}

// The games after the first are read, until the end of the input or until there are
// as many as wanted, to learn where they lie; their trees are let go, and the node
// numbers stay as the first game left them.
void findOtherGames(Reader& reader, std::FILE* input, tree::NodeCounter& counter, RecordRead& read,
                    std::size_t wanted) {
    const int32_t nextNumber = counter.nextNodeNumber;
    while (read.file.games.size() < wanted) {
        GameRead other = reader.readGame(input, read.file.sizeBefore);
        read.warnings.add(other.warnings);
        if (other.root == nullptr) break;
        read.file.games.push_back(other.span);
        tree::freeTree(other.root);
    }
    counter.nextNodeNumber = nextNumber;
}

// What a file of one game or none keeps: the text around the game, or nothing.
void keepAroundOneGame(RecordFile& file, bool gameKept) {
    if (file.games.empty()) {
        std::string().swap(file.kept);
        return;
    }
    if (file.games.size() > 1) return;
    file.cut = file.games.front();
    if (gameKept) {
        file.kept.erase(file.cut.begin, file.cut.end - file.cut.begin);
        file.kept.shrink_to_fit();
    }
}

// The bytes of the first game, which a pass that kept all but them went past, read
// again from the file into their place in the text kept, which then holds every byte
// read so far. False, with the text as it was, when the file does not give them.
bool keepFirstGame(std::FILE* input, off_t start, RecordFile& file) {
    const GameSpan first = file.games.front();
    const std::size_t length = first.end - first.begin;
    if (first.begin > file.kept.size()) return false;
    std::string all;
    // Room for the whole file at once, so that keeping the rest of it copies nothing.
    struct stat status {};
    const off_t size = fstat(fileno(input), &status) == 0 ? status.st_size - start : 0;
    all.reserve(std::max(file.kept.size() + length,
                         std::size_t(std::clamp<off_t>(size, 0, off_t(kMaxRecordBytes)))));
    all.append(file.kept, 0, first.begin);
    all.resize(first.begin + length);
    for (std::size_t done = 0; done < length;) {
        const ssize_t got = pread(fileno(input), all.data() + first.begin + done, length - done,
                                  start + off_t(first.begin + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += std::size_t(got);
    }
    all.append(file.kept, first.begin);
    file.kept.swap(all);
    return true;
}

// One pass over the input. With whole, every byte is kept and every game found;
// without, the first game's bytes are not kept until a second game proves a
// collection, which keeps every byte: they are then read again from the file, or,
// when they cannot be (a record in UTF-16, whose places are those of its UTF-8), the
// pass ends there so that the input is read again from start (again is then set).
// A stream that cannot be read again goes on to its end, and its other games stay in
// the text after the first.
RecordRead readOnce(Reader& reader, std::FILE* input, const std::string& name, int16_t sizeInForce,
                    tree::NodeCounter& counter, bool whole, off_t start, bool& again) {
    again = false;
    RecordRead read;
    read.file.name = name;
    read.file.sizeBefore = sizeInForce;
    reader.keepInput(&read.file.kept, whole);
    try {
        read.first = reader.readGame(input, sizeInForce);
        read.warnings.add(read.first.warnings);
        read.readAsUtf16 = reader.readAsUtf16();
        if (read.first.root != nullptr) {
            read.file.games.push_back(read.first.span);
            reader.keepInput(&read.file.kept, true);
            findOtherGames(reader, input, counter, read, whole ? SIZE_MAX : 2);
            if (!whole && read.file.games.size() > 1 && !reader.stopped() && !read.readAsUtf16 &&
                keepFirstGame(input, start, read.file)) {
                findOtherGames(reader, input, counter, read, SIZE_MAX);
            } else if (!whole && read.file.games.size() > 1) {
                again = !reader.stopped() && start >= 0 && fseeko(input, start, SEEK_SET) == 0;
                if (!again) {
                    if (!reader.stopped()) findOtherGames(reader, input, counter, read, SIZE_MAX);
                    read.file.games.resize(1);
                }
            }
        }
    } catch (...) {
        reader.keepInput(nullptr, true);
        tree::freeTree(read.first.root);
        throw;
    }
    reader.keepInput(nullptr, true);
    return read;
}

}  // namespace

RecordRead readRecordFile(Reader& reader, std::FILE* input, const std::string& name,
                          int16_t sizeInForce, tree::NodeCounter& counter) {
    const int32_t firstNumber = counter.nextNodeNumber;
    // A stream that can be read again keeps all but its first game until it proves
    // to be a collection; any other keeps every byte, and gives back the first game's
    // once it proves to hold one game.
    const off_t start = input != nullptr ? ftello(input) : -1;
    const bool rereadable = start >= 0 && fseeko(input, start, SEEK_SET) == 0;
    bool whole = !rereadable, again = false;
    RecordRead read = readOnce(reader, input, name, sizeInForce, counter, whole, start, again);
    if (again) {
        tree::freeTree(read.first.root);
        read.first.root = nullptr;
        counter.nextNodeNumber = firstNumber;
        reader.resetReader();
        whole = true;
        read = readOnce(reader, input, name, sizeInForce, counter, whole, start, again);
    }
    keepAroundOneGame(read.file, whole);
    return read;
}

GameRead readGameOf(Reader& reader, const RecordFile& file, int index) {
    GameRead none;
    none.boardSize = file.sizeBefore;
    if (index < 0 || index >= int(file.games.size()) || file.cut.end > file.cut.begin) return none;
    const GameSpan span = file.games[std::size_t(index)];
    if (span.end > file.kept.size() || span.begin > span.end) return none;
    reader.resetReader();
    return reader.readGame(std::string_view(file.kept).substr(span.begin, span.end - span.begin),
                           file.sizeBefore);
}

Surroundings surroundingsOf(const RecordFile& file, int index, bool shortFormat) {
    if (index < 0 || index >= int(file.games.size())) return {};
    const std::string_view kept = file.kept;
    // A place of the file, as a place of what it keeps: the bytes of the cut are not kept.
    auto keptPlace = [&](std::size_t place) {
        if (place >= file.cut.end) place -= file.cut.end - file.cut.begin;
        return std::min(place, kept.size());
    };
    const GameSpan first = file.games.front(), shown = file.games[std::size_t(index)];
    const std::size_t firstBegin = keptPlace(first.begin), begin = keptPlace(shown.begin);
    const std::size_t from = onlyBlanks(kept.substr(0, firstBegin)) ? firstBegin : 0;
    std::string_view after = kept.substr(keptPlace(shown.end));
    if (file.games.size() == 1 && onlyBlanks(after)) {
        after = {};
    } else if (!shortFormat) {
        if (after.starts_with("\r\n")) {
            after.remove_prefix(2);
        } else if (after.starts_with("\n") || after.starts_with("\r")) {
            after.remove_prefix(1);
        }
    }
    const std::string_view before = kept.substr(from, begin - from);
    return Surroundings{before, after, index == 0 && textOnItsLine(before)};
}

}  // namespace quib::record
