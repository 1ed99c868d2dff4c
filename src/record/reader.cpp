#include "reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "../tree/kept_values.h"
#include "../tree/properties.h"
#include "../tree/text_bytes.h"
#include "charset.h"
#include "record_file.h"

namespace quib::record {

using tree::Node;
using tree::PropType;

namespace {

// The size of each read from the stream.
constexpr std::size_t kReadSize = 1 << 16;

constexpr const char* kMoveFailure = "Memory allocation failure (addMoveArrayProp)";

// The token of every identifier of one or two upper-case letters: index
// (first - 'A') * 27, plus 1 + (second - 'A') for two letters. Filled from the
// property table, so the table stays the one place that names the properties; an
// identifier that the table does not name is kept.
struct IdentifierCodes {
    std::array<PropType, 26 * 27> code{};
    constexpr IdentifierCodes() {
        for (PropType& c : code) c = tree::T_KEPT;
        for (const tree::PropertyName& p : tree::propertyTable) {
            if (p.id.empty()) continue;
            int i = (p.id[0] - 'A') * 27 + (p.id.size() == 2 ? 1 + (p.id[1] - 'A') : 0);
            code[i] = p.type;
        }
    }
};
constexpr IdentifierCodes identifierCodes;

// The token of an identifier of one or two letters.
PropType codeOf(const char* id, std::size_t letters) {
    int i = (id[0] - 'A') * 27 + (letters == 2 ? 1 + (id[1] - 'A') : 0);
    return identifierCodes.code[std::size_t(i)];
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isPointLetter(char c) { return c >= 'a' && c <= 's'; }
// A letter that names a point of a board larger than 19 x 19: 'a'..'z', 'A'..'Z'.
bool isWidePointLetter(char c) { return board::letterCoordinate(c) >= 0; }
// A point value "[xy]" at s, which holds at least four bytes.
bool isPointValue(const char* s) {
    return s[0] == '[' && isPointLetter(s[1]) && isPointLetter(s[2]) && s[3] == ']';
}
// The same with the letters of a board larger than 19 x 19.
bool isWidePointValue(const char* s) {
    return s[0] == '[' && isWidePointLetter(s[1]) && isWidePointLetter(s[2]) && s[3] == ']';
}
// Blank, tab, newline, vertical tab, form feed or CR, by one bit test.
bool isSpace(char c) {
    constexpr uint64_t kSpaces =
        1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && (kSpaces >> byte & 1) != 0;
}

// True when the n bytes at s start with a plain move, "B[xy]" or "W[xy]" with no
// further value after it (after blanks and line ends, the next byte is there and no
// "["): its type and point, and in after the place of that next byte.
[[gnu::always_inline]] inline bool plainMoveIn(const char* s, std::size_t n, tree::PropType& type,
                                               int& x, int& y, std::size_t& after) {
    if (n < 6 || (s[0] != 'B' && s[0] != 'W') || !isPointValue(s + 1)) return false;
    std::size_t i = 5;
    while (i < n && isSpace(s[i])) ++i;
    if (i == n || s[i] == '[') return false;
    type = s[0] == 'B' ? tree::T_BLACK : tree::T_WHITE;
    x = s[2] - 'a';
    y = s[3] - 'a';
    after = i;
    return true;
}

// A node of a plain move in one of its two most common forms, ";B[xy];" and
// ";B[xy]" with a line end before the next ";", told from the eight bytes at its ";"
// read as one number: the bytes from that ";" to the next, else 0. It is what
// plainMoveIn finds for those forms, in a few wide compares.
inline std::size_t plainNodeStep(const char* s, tree::PropType& type, int& x, int& y) {
    if constexpr (std::endian::native != std::endian::little) return 0;
    uint64_t w;
    std::memcpy(&w, s, sizeof w);
    constexpr uint64_t kFixed = 0xFFull | 0xFFull << 16 | 0xFFull << 40;
    constexpr uint64_t kFixedBytes = uint64_t(';') | uint64_t('[') << 16 | uint64_t(']') << 40;
    if ((w & kFixed) != kFixedBytes) return 0;
    const auto byte = [w](int i) { return unsigned(w >> (8 * i) & 0xFF); };
    const unsigned colour = byte(1), px = byte(3) - 'a', py = byte(4) - 'a';
    if ((colour != 'B' && colour != 'W') || px > 's' - 'a' || py > 's' - 'a') return 0;
    std::size_t step;
    if (byte(6) == ';')
        step = 6;
    else if (byte(6) == '\n' && byte(7) == ';')
        step = 7;
    else
        return 0;
    type = colour == 'B' ? tree::T_BLACK : tree::T_WHITE;
    x = int(px);
    y = int(py);
    return step;
}

// The length of the run of s[0, n) before the first byte that ends it: the closing
// bracket, an escape or a CR (which becomes a newline); in a text also a zero byte,
// which is not stored. Sixteen bytes are compared at once where the processor can.
template <bool Text>
std::size_t runLength(const char* s, std::size_t n) {
    auto ends = [](char c) { return c == ']' || c == '\\' || c == '\r' || (Text && c == 0); };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i close = _mm_set1_epi8(']'), escape = _mm_set1_epi8('\\'),
                  cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, close), _mm_cmpeq_epi8(v, escape)),
                         _mm_cmpeq_epi8(v, cr));
        if constexpr (Text) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, zero));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask != 0)
            return i + std::size_t(std::countr_zero(mask));
    }
#endif
    while (i < n && !ends(s[i])) ++i;
    return i;
}

}  // namespace

std::string_view warningText(Warning warning) {
    switch (warning) {
        case Warning::PropertyWithoutNode: return "Error - property w/o node in data";
    }
    return "";
}

void Warnings::add(Warning warning, long count) {
    if (count <= 0) return;
    if (!runs.empty() && runs.back().warning == warning) {
        runs.back().count += count;
    } else {
        runs.push_back(Run{warning, count});
    }
}

void Warnings::add(const Warnings& more) {
    for (const Run& run : more.runs) add(run.warning, run.count);
}

long Warnings::count() const {
    long n = 0;
    for (const Run& run : runs) n += run.count;
    return n;
}

void Reader::resetReader() {
    // A very long look ahead or text of the last file need not stay in memory.
    if (buffer_.capacity() > 4 * kReadSize) buffer_.release();
    if (text_.capacity() > kReadSize) std::string().swap(text_);
    if (bytes_.capacity() > kReadSize) std::string().swap(bytes_);
    skipToGame_ = true;
    stopped_ = false;
    // The next file comes on a new stream, which may even reuse the old one's address.
    input_ = nullptr;
    forgetInput();
}

// Nothing of the input read so far is kept.
void Reader::forgetInput() {
    data_ = buffer_.data();
    pos_ = end_ = filled_ = 0;
    base_ = 0;
    streamDone_ = false;
    bytesRead_ = 0;
    utf16_ = Utf16::None;
    pending16_.clear();
    keptTo_ = 0;
    inGame_ = false;
}

void Reader::InputBuffer::reserve(std::size_t bytes) {
    if (bytes <= capacity_) return;
    std::size_t wanted = std::max(bytes, 2 * capacity_);
    char* grown = static_cast<char*>(std::realloc(data_, wanted));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = grown;
    capacity_ = wanted;
}

void Reader::InputBuffer::release() {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
}

namespace {

// The size of the stream's file when it is a regular file, else 0.
std::size_t fileSize(std::FILE* stream) {
    struct stat st {};
    const int fd = fileno(stream);
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return std::size_t(st.st_size);
}

// True when the first UTF-16 unit of the bytes that is no blank is "(", in the byte
// order given.
bool opensInUtf16(const unsigned char* b, std::size_t n, bool big) {
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const unsigned char low = big ? b[i + 1] : b[i], high = big ? b[i] : b[i + 1];
        if (high != 0) return false;
        if (low == '(') return true;
        if (low != ' ' && low != '\t' && low != '\r' && low != '\n') return false;
    }
    return false;
}

}  // namespace

// A record written in UTF-16 shows it by a byte-order mark, or else by its zero
// bytes: the ASCII of the properties leaves every other byte zero. The result is the
// number of bytes of the mark, which are no part of the record.
std::size_t Reader::noteEncoding(const unsigned char* b, std::size_t n) {
    // A UTF-8 mark is no UTF-16 one; it is passed over before the first game, so that
    // a save can write it back.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return 0;
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        utf16_ = b[0] == 0xFF ? Utf16::Little : Utf16::Big;
        return 2;
    }
    // Without a mark, the first unit that is no blank must be the "(" of a game: a
    // record whose header is ASCII and whose texts hold UTF-16 is no UTF-16 file.
    const std::size_t pairs = std::min<std::size_t>(n, 1024) / 2;
    std::size_t zeroFirst = 0, zeroSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        zeroFirst += b[2 * i] == 0;
        zeroSecond += b[2 * i + 1] == 0;
    }
    if (pairs >= 2 && opensInUtf16(b, n, false) && zeroSecond * 2 >= pairs &&
        zeroFirst * 16 <= pairs)
        utf16_ = Utf16::Little;
    if (pairs >= 2 && opensInUtf16(b, n, true) && zeroFirst * 2 >= pairs &&
        zeroSecond * 16 <= pairs)
        utf16_ = Utf16::Big;
    return 0;
}

// The UTF-16 bytes held and read so far become UTF-8 after the bytes read. A unit
// cut by the end of a read, or a high surrogate whose partner has not been read yet,
// waits for the next read; at the end of the input it is dropped, and a surrogate
// without its partner becomes U+FFFD.
void Reader::convertUtf16(bool last) {
    const auto* b = reinterpret_cast<const unsigned char*>(pending16_.data());
    const std::size_t n = pending16_.size();
    const bool big = utf16_ == Utf16::Big;
    auto unit = [&](std::size_t i) -> char32_t {
        return big ? char32_t(b[i] << 8 | b[i + 1]) : char32_t(b[i + 1] << 8 | b[i]);
    };
    std::string& out = converted_;
    out.clear();
    auto put = [&](char32_t c) { appendUtf8(out, c); };
    std::size_t i = 0;
    while (i + 2 <= n) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 4 > n && !last) break;
            const char32_t low = i + 4 <= n ? unit(i + 2) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 4;
                continue;
            }
            put(0xFFFD);
        } else {
            put(u >= 0xDC00 && u <= 0xDFFF ? 0xFFFD : u);
        }
        i += 2;
    }
    pending16_.erase(0, last ? n : i);
    makeRoom(out.size());
    std::memcpy(buffer_.data() + filled_, out.data(), out.size());
    filled_ += out.size();
}

// Room for the given number of bytes after those read. What has been passed is given
// up when it is at least as much as what is kept, so that the bytes kept are moved at
// most once for each byte passed; otherwise the buffer grows. The bytes given up go
// to the text kept first, when they are kept.
void Reader::makeRoom(std::size_t bytes) {
    if (pos_ > 0 && pos_ >= filled_ - pos_) {
        if (kept_ != nullptr && !inGame_) keepUpTo(base_ + pos_);
        std::memmove(buffer_.data(), buffer_.data() + pos_, filled_ - pos_);
        base_ += pos_;
        end_ -= pos_;
        filled_ -= pos_;
        pos_ = 0;
    }
    buffer_.reserve(filled_ + bytes);
    data_ = buffer_.data();
}

// The next block of the stream, after the bytes read so far. False at the end of the
// stream (which a record's largest size makes), and at a stop request.
bool Reader::readBlock() {
    for (;;) {
        if (streamDone_) return false;
        // Counted in the input, since making room may move the bytes kept.
        const std::size_t before = base_ + filled_;
        if (stopRequested()) {
            streamDone_ = true;
            if (utf16_ != Utf16::None && !pending16_.empty()) convertUtf16(true);
            return base_ + filled_ > before;
        }
        makeRoom(kReadSize);
        char* at = buffer_.data() + filled_;
        const bool first = bytesRead_ == 0;
        if (first) tree::pool::expectRecordBytes(fileSize(input_));
        const std::size_t got = readRecordBytes(input_, at, kReadSize, bytesRead_);
        if (got == 0) {
            streamDone_ = true;
            if (utf16_ != Utf16::None && !pending16_.empty()) convertUtf16(true);
            return base_ + filled_ > before;
        }
        const std::size_t mark =
            first ? noteEncoding(reinterpret_cast<unsigned char*>(at), got) : 0;
        if (utf16_ != Utf16::None) {
            pending16_.append(at + mark, got - mark);
            convertUtf16(false);
        } else {
            filled_ += got;
        }
        if (base_ + filled_ > before) return true;
    }
}

// The tokenizer's next block: the rest of the last read, or a new one. The bytes
// from the read position on stay where they are in the window, but the window may
// move in memory: positions in it are kept as distances from pos_ across a fill.
bool Reader::fill() {
    if (end_ == filled_ && !readBlock()) return false;
    end_ += std::min(filled_ - end_, blockSize_);
    return true;
}

void Reader::setLargestBoard(int size) {
    largestBoard_ = int16_t(std::clamp(size, int(board::kMaxSize), board::kMaxBoardSize));
}

// A point value "[xy]" at the read position, taken whole; anything else is left
// where it is.
bool Reader::readPoint(board::Point& point) {
    if (!ensure(4)) return false;
    const char* s = data_ + pos_;
    if (!isPointValue(s) && !(wideBoard() && isWidePointValue(s))) return false;
    point.x = int16_t(board::letterCoordinate(s[1]));
    point.y = int16_t(board::letterCoordinate(s[2]));
    pos_ += 4;
    return true;
}

// Identifiers are the upper-case letters met since the last token, on the line of
// their first value; everything else between tokens is passed over. A property
// token leaves the read position on the "[" of its first value; a kept property's
// identifier is in id_. A value that follows no identifier is skipped when it ends
// cleanly on its line; otherwise its characters are read as tokens. The first two
// letters are held apart, so that the identifiers of the table cost no string.
PropType Reader::nextToken() {
    std::size_t letters = 0;
    char first = 0, second = 0;
    for (;;) {
        if (!more()) return tree::T_EOF;
        const char c = data_[pos_];
        if (isUpper(c)) {
            if (letters == 0) {
                first = c;
            } else if (letters == 1) {
                second = c;
            } else {
                if (letters == 2) id_.assign({first, second});
                id_ += c;
            }
            ++letters;
            ++pos_;
            continue;
        }
        switch (c) {
            case ')': ++pos_; return tree::T_CLOSE;
            case '(': ++pos_; return tree::T_OPEN;
            case ';': ++pos_; return tree::T_NODE;
            case '\n':
            case '\r':
                // The letters of a line that ends before their value name nothing.
                letters = 0;
                break;
            case '[':
                if (letters > 2) return tree::T_KEPT;
                if (letters > 0) {
                    const char id[2] = {first, second};
                    const PropType code = codeOf(id, letters);
                    if (code == tree::T_KEPT) id_.assign(id, letters);
                    return code;
                }
                if (std::size_t end = cleanValueEnd(); end != std::string::npos) {
                    pos_ = end + 1;
                    continue;
                }
                break;
            default: break;
        }
        ++pos_;
    }
}

// Between the values of one property any blanks and line ends may stand, blank
// lines too.
bool Reader::nextValue() {
    for (;;) {
        if (!more()) return false;
        const char c = data_[pos_];
        if (c == '[') return true;
        if (!isSpace(c)) return false;
        ++pos_;
    }
}

// An escaped "]" never ends a value. A backslash cut off by the end of the input is
// dropped, so that the value given back does not escape its own closing bracket.
// Line ends stay as written.
void Reader::readRawValue(std::string& out) {
    ++pos_;  // the "["
    for (;;) {
        if (!more()) return;
        const std::size_t run = runLength<false>(data_ + pos_, end_ - pos_);
        out.append(data_ + pos_, run);
        pos_ += run;
        if (pos_ == end_) continue;
        char c = data_[pos_++];
        if (c == ']') return;
        if (c == '\\') {
            if (!more()) return;
            out += c;
            c = data_[pos_++];
        }
        out += c;
    }
}

// The value is looked at up to its line end, which may lie blocks ahead: the window
// keeps it, and the place is counted from the read position across each fill.
std::size_t Reader::cleanValueEnd() {
    for (std::size_t i = pos_ + 1;; ++i) {
        if (i >= end_) {
            const std::size_t ahead = i - pos_;
            if (!fill()) return std::string::npos;
            i = pos_ + ahead;
        }
        switch (data_[i]) {
            case ']': return i;
            case '\\':
                ++i;
                if (i >= end_) {
                    const std::size_t ahead = i - pos_;
                    if (!fill()) return std::string::npos;
                    i = pos_ + ahead;
                }
                if (data_[i] == '\n' || data_[i] == '\r') return std::string::npos;
                break;
            case '\n':
            case '\r':
            case '(':
            case ')':
            case ';': return std::string::npos;
            default: break;
        }
    }
}

void Reader::skipValues() {
    do {
        text_.clear();
        readRawValue(text_);
    } while (nextValue());
}

// A compressed point list "[ab:cd]" at the read position: every point of the
// rectangle between the two corners, added to the set and taken whole. Anything else
// is left where it is.
bool Reader::readRectangle(tree::Property& set) {
    if (!ensure(7)) return false;
    const char* s = data_ + pos_;
    const auto letter = wideBoard() ? isWidePointLetter : isPointLetter;
    if (s[0] != '[' || !letter(s[1]) || !letter(s[2]) || s[3] != ':' || !letter(s[4]) ||
        !letter(s[5]) || s[6] != ']')
        return false;
    const int xa = board::letterCoordinate(s[1]), xb = board::letterCoordinate(s[4]);
    const int ya = board::letterCoordinate(s[2]), yb = board::letterCoordinate(s[5]);
    for (int x = std::min(xa, xb); x <= std::max(xa, xb); ++x)
        for (int y = std::min(ya, yb); y <= std::max(ya, yb); ++y) set.addPoint(x, y);
    pos_ += 7;
    return true;
}

// A value that the property does not hold: appended to the further values exactly
// as written when it ends cleanly on its line. A value without its closing bracket
// there is left where it is, so that the list ends and its characters are read as
// tokens: a record with a missing bracket goes on with the nodes after it.
bool Reader::keepValue(std::string& further) {
    const std::size_t end = cleanValueEnd();
    if (end == std::string::npos) return false;
    further.append(data_ + pos_, end + 1 - pos_);
    pos_ = end + 1;
    return true;
}

void Reader::keepAfter(tree::Property* owner, const std::string& further) {
    if (further.empty()) return;
    tree::Property* cell =
        tree::newProperty(tree::T_KEPT, "Memory allocation failure (keepProperty)");
    cell->kept().text = further;
    tree::keepAfter(owner, cell);
}

// A pass at the read position: an empty value, or "tt" on a board of at most 19 x 19
// (on a larger one "tt" is a point), taken whole. A move is one pass at most; a
// second is kept as written.
bool Reader::readPass(tree::Pass& pass) {
    if (pass != tree::Pass::None) return false;
    if (!ensure(2)) return false;
    if (data_[pos_] == '[' && data_[pos_ + 1] == ']') {
        pass = tree::Pass::Empty;
        pos_ += 2;
        return true;
    }
    if (askedSize_ == 0 && !wideBoard() && ensure(4) && data_[pos_] == '[' &&
        data_[pos_ + 1] == 't' && data_[pos_ + 2] == 't' && data_[pos_ + 3] == ']') {
        pass = tree::Pass::Tt;
        pos_ += 4;
        return true;
    }
    return false;
}

// Setup stones may come as compressed lists; moves are single points, or a pass.
// Other values are kept after the set.
void Reader::addMoveArrayProp(PropType type, Node* node) {
    tree::Property* cell = tree::newProperty(type, kMoveFailure);
    const bool setup = tree::propertyOf(type)->effect == tree::BoardEffect::Setup;
    std::string further;
    board::Point point;
    for (;;) {
        if (readPoint(point)) {
            cell->addPoint(point.x, point.y);
        } else if (!(setup ? readRectangle(*cell) : readPass(cell->pass)) && !keepValue(further)) {
            break;
        }
        if (!nextValue()) break;
    }
    if (further.empty()) {
        tree::pushMoveCell(node, cell);
        return;
    }
    tree::pushProp(node, cell);
    keepAfter(cell, further);
}

// Marks and letters hold their first 12 points; further values are kept after the
// list as written.
void Reader::doletter(PropType type, Node* node) {
    tree::Property* cell = tree::newProperty(type, "Memory allocation failure (doletter)");
    board::PointList& list = cell->list();
    std::string further;
    board::Point point;
    int n = 0;
    for (;;) {
        if (n < board::PointList::kCapacity && readPoint(point)) {
            list.points[std::size_t(n++)] = point;
        } else if (!keepValue(further)) {
            break;
        }
        if (!nextValue()) break;
    }
    tree::pushProp(node, cell);
    keepAfter(cell, further);
}

// A text value: a backslash takes the next character literally, newlines are kept,
// and the whole text is kept however long it is. A text still open at the end of
// the input ends there with what was read. Zero bytes are not stored. The bytes as
// written are followed from the first byte that ends a run (an escape, a CR or a zero
// byte: up to it the text holds them as they are), and kept after the text when they
// hold a CR, a zero byte or a soft break, which the text does not tell.
void Reader::doComment(Node* node, PropType type) {
    tree::Property* cell = tree::newProperty(type, "Memory Allocation Failure (doComment)");
    bool following = false, keep = false;
    try {
        text_.clear();
        ++pos_;  // the "["
        for (;;) {
            if (!more()) break;
            // Up to the next "]", backslash, CR or zero byte.
            const std::size_t run = runLength<true>(data_ + pos_, end_ - pos_);
            text_.append(data_ + pos_, run);
            if (following) bytes_.append(data_ + pos_, run);
            pos_ += run;
            if (pos_ == end_) continue;
            char c = data_[pos_++];
            if (c == ']') break;
            if (!following) {
                bytes_.assign(text_);
                following = true;
            }
            if (c == '\\') {
                if (!more()) break;
                bytes_ += c;
                c = data_[pos_++];
                keep = keep || c == '\n' || c == '\r';
            }
            bytes_ += c;
            if (c == '\r') {
                keep = true;
                text_ += '\n';
                if (more() && data_[pos_] == '\n') {
                    bytes_ += '\n';
                    ++pos_;
                }
            } else if (c != 0) {
                text_ += c;
            } else {
                keep = true;
            }
        }
        // A long text is handed over rather than copied, so that it is held once.
        if (text_.size() >= kReadSize) {
            cell->text() = std::move(text_);
            text_.clear();
        } else {
            cell->text() = tree::dupstr(text_);
        }
    } catch (const tree::OutOfMemory&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw tree::OutOfMemory("Memory Allocation Failure (doComment)");
    }
    tree::pushProp(node, cell);
    // A text holds one value; what follows it is kept as it was written.
    if (nextValue()) keepFurtherValues(cell);
    if (keep) tree::keepTextBytes(cell, tree::dupstr(bytes_));
}

// A property that quib does not know: its identifier and every value, as written.
void Reader::keepProperty(Node* node) {
    tree::Property* cell =
        tree::newProperty(tree::T_KEPT, "Memory allocation failure (keepProperty)");
    std::string& text = cell->kept().text;
    text = id_;
    do {
        text += '[';
        readRawValue(text);
        text += ']';
    } while (nextValue());
    tree::pushProp(node, cell);
}

void Reader::keepFurtherValues(tree::Property* owner) {
    std::string further;
    do {
        further += '[';
        readRawValue(further);
        further += ']';
    } while (nextValue());
    keepAfter(owner, further);
}

// The SZ value sets the board size when it is a number from 1 to 19; a larger one is
// noted as the size asked for, and the board shown is 19 x 19. Only its first 31
// characters are looked at: enough for any number that could be a size. Values
// after the first are passed over.
void Reader::readSize() {
    text_.clear();
    readRawValue(text_);
    char digits[32];
    std::size_t length = 0;
    for (char c : text_) {
        if (c == 0 || c == '\\') continue;
        if (length == sizeof digits - 1) break;
        digits[length++] = c;
    }
    digits[length] = 0;
    long size = std::strtol(digits, nullptr, 10);
    if (size >= 1 && size <= largestBoard_) {
        boardSize_ = int16_t(size);
        askedSize_ = 0;
    } else if (size > largestBoard_) {
        // As much of it as quib can show.
        boardSize_ = board::kMaxSize;
        askedSize_ = int32_t(std::min(size, long(INT32_MAX)));
    }
    if (nextValue()) skipValues();
}

void Reader::attach(Level& level, Node* child) {
    tree::attachAfter(level.current, level.lastChild, child);
    level.lastChild = child;
}

// The first game begins with a "(" at the start of a line, after a UTF-8 byte-order
// mark on the first line; the last line of a file without a newline is read
// whatever it begins with, so a line is passed over only once its line end is seen.
void Reader::skipToFirstGame() {
    skipToGame_ = false;
    // A record that went through two programs adding a mark may hold two.
    while (ensure(3) && std::memcmp(data_ + pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
    while (more() && data_[pos_] != '(') {
        std::size_t i = pos_;
        // Whether the line so far holds only bytes that the game's reading would pass
        // over as well, should the line be the last and never end.
        bool inert = true;
        for (;; ++i) {
            if (i >= end_) {
                // Such bytes are let go rather than kept in the window, so that a long
                // line of them (a file of NUL bytes) takes the memory of a block.
                if (inert) pos_ = i;
                const std::size_t ahead = i - pos_;
                if (!fill()) return;
                i = pos_ + ahead;
            }
            const char c = data_[i];
            if (c == '\n' || c == '\r') break;
            inert = inert && !isUpper(c) && c != '(' && c != ')' && c != '[' && c != ';';
        }
        pos_ = i + 1;
        if (data_[i] == '\r') passLfAfterCr();
    }
}

// The levels of parentheses: level 0 lies outside the game, level 1 inside its outer
// parentheses. Each level keeps its first node (what it gives to the level above)
// and its current node, to which each ";" node and each sub-tree is appended as the
// last child. Nodes and sub-trees that belong to no tree are freed as soon as
// nothing can attach to them any more. The game ends with the parenthesis that
// closes its outer level, or with the input; a ")" outside any game closes nothing.
// Where the game lies is noted, from its first node or parenthesis to its end.
Node* Reader::readTree() {
    levels_.assign(1, Level{});
    bool begun = false;
    for (;;) {
        Level& level = levels_.back();
        PropType token = stopRequested() ? tree::T_EOF : nextToken();
        if (!begun && levels_.size() == 1 && (token == tree::T_OPEN || token == tree::T_NODE)) {
            begun = true;
            lastGame_.begin = base_ + pos_ - 1;
        }
        switch (token) {
            case tree::T_OPEN:
                if (levels_.size() == 2 && level.first == nullptr) {
                    // A game that opens with variations gets an empty root.
                    level.first = level.current = tree::newnode(counter_);
                    level.lastChild = nullptr;
                    gameHasNode();
                }
                levels_.push_back(Level{});
                break;
            case tree::T_CLOSE:
                if (levels_.size() == 1) break;
                closeLevel();
                if (levels_.size() == 1 && levels_[0].first != nullptr) {
                    lastGame_.end = base_ + pos_;
                    if (inGame_) keptTo_ = lastGame_.end;
                    inGame_ = false;
                    return closeLevel();
                }
                // A tree without a node is no game: the game begins after it.
                if (levels_.size() == 1) begun = false;
                break;
            case tree::T_EOF:
                lastGame_.end = base_ + end_;
                if (inGame_) keptTo_ = lastGame_.end;
                inGame_ = false;
                for (;;)
                    if (Node* root = closeLevel(); levels_.empty()) return root;
            case tree::T_NODE:
                addNode(level);
                readPlainMoves(level);
                break;
            default: readValue(token, level.current); break;
        }
    }
}

// Ends the innermost level and hands its first node to the level around it; what
// nothing can take is freed. When the outermost level ends, the result is the root.
Node* Reader::closeLevel() {
    Level done = levels_.back();
    levels_.pop_back();
    tree::freeTree(done.loose);
    if (levels_.empty() || done.first == nullptr) return done.first;
    Level& up = levels_.back();
    if (up.current != nullptr) {
        attach(up, done.first);
    } else if (up.first == nullptr) {
        up.first = done.first;
    } else {
        tree::freeTree(done.first);
    }
    return nullptr;
}

// A ";" node: the level's first, or the last child of its current node, or (after
// the level's tree has gone up) a loose one that nothing will attach.
void Reader::addNode(Level& level) {
    Node* n = tree::newnode(counter_);
    if (level.first == nullptr) {
        level.first = n;
        // Outside the game or at its outer level: the first node of the game.
        if (levels_.size() <= 2) gameHasNode();
    } else if (level.current != nullptr) {
        attach(level, n);
    } else {
        level.loose = n;
    }
    level.current = n;
    level.lastChild = nullptr;
}

// Most nodes of a record are one move of one point: "B[xy]" right after the ";",
// with no further value after it. Such a move is made here at once, and so is each
// such node that follows; anything else, or a window too short to tell, is left to
// the tokenizer, which reads it the same.
void Reader::readPlainMoves(Level& level) {
    // The window does not change meanwhile: it is read from locals.
    const char* const data = data_;
    const std::size_t end = end_;
    tree::PropType type;
    int x, y;
    std::size_t after;
    if (!plainMoveIn(data + pos_, end - pos_, type, x, y, after)) return;
    tree::pushMove(level.current, type, x, y, kMoveFailure);
    std::size_t pos = pos_ + 5, next = pos_ + after;
    // Each node after it is the only child of the one before, up to a ";" whose node
    // is no plain move (left to addNode) or anything else (left to the tokenizer).
    bool otherNode = false;
    tree::LineBuilder line(counter_, level.current);
    while (data[next] == ';' && !stopRequested()) {
        if (end - next >= 8) {
            if (const std::size_t step = plainNodeStep(data + next, type, x, y)) {
                line.add(type, x, y);
                pos = next + 6;
                next += step;
                continue;
            }
        }
        const std::size_t at = next + 1;
        if (!plainMoveIn(data + at, end - at, type, x, y, after)) {
            pos = at;
            otherNode = true;
            break;
        }
        line.add(type, x, y);
        pos = at + 5;
        next = at + after;
    }
    pos_ = pos;
    if (tree::Node* last = line.finish(); last != level.current) {
        level.current = last;
        level.lastChild = nullptr;
    }
    if (otherNode) addNode(level);
}

// The values of a property token: the board size, a property of the node read as
// its kind says, or nothing for GM and VW. A property that comes before any node of
// its level is reported and its values are passed over.
void Reader::readValue(PropType token, Node* node) {
    const tree::ValueKind kind = tree::kindOf(token);
    if (token == tree::T_SIZE) {
        readSize();
    } else if (token == tree::T_GAMETYPE) {
        // The first GM tells the game; its values are passed over.
        text_.clear();
        readRawValue(text_);
        if (gameType_ == 0) gameType_ = int32_t(std::strtol(text_.c_str(), nullptr, 10));
        if (gameType_ == 0) gameType_ = 1;
        if (nextValue()) skipValues();
    } else if (kind == tree::ValueKind::None) {
        skipValues();
    } else if (node == nullptr) {
        warnings_.add(Warning::PropertyWithoutNode);
        skipValues();
    } else if (kind == tree::ValueKind::List) {
        doletter(token, node);
    } else if (kind == tree::ValueKind::Text) {
        doComment(node, token);
    } else if (kind == tree::ValueKind::Kept) {
        keepProperty(node);
    } else {
        addMoveArrayProp(token, node);
    }
}

// The bytes kept are still in the buffer: keeping goes on at least as far as the
// buffer is given up.
void Reader::keepUpTo(std::size_t place) {
    if (place <= keptTo_) return;
    kept_->append(data_ + (keptTo_ - base_), place - keptTo_);
    keptTo_ = place;
}

void Reader::gameHasNode() {
    if (kept_ == nullptr || keepGames_ || inGame_) return;
    // The bytes from the game's first one on may have been kept while it could still
    // turn out to be no game.
    if (keptTo_ <= lastGame_.begin) {
        keepUpTo(lastGame_.begin);
    } else {
        kept_->resize(kept_->size() - (keptTo_ - lastGame_.begin));
        keptTo_ = lastGame_.begin;
    }
    inGame_ = true;
}

GameRead Reader::readStream() {
    GameRead read;
    try {
        if (skipToGame_) skipToFirstGame();
        read.root = readTree();
        if (kept_ != nullptr && !inGame_) keepUpTo(base_ + pos_);
    } catch (const tree::OutOfMemory&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw tree::OutOfMemory("Memory allocation failure (readGame)");
    }
    read.boardSize = boardSize_;
    read.askedSize = askedSize_;
    read.gameType = gameType_;
    read.modern = tree::declaresModern(read.root);
    read.span = lastGame_;
    read.warnings = std::move(warnings_);
    return read;
}

GameRead Reader::readGame(std::FILE* input, int16_t sizeInForce) {
    GameRead read;
    read.boardSize = sizeInForce;
    if (input == nullptr) return read;
    if (input != input_) {
        input_ = input;
        forgetInput();
    }
    boardSize_ = sizeInForce;
    askedSize_ = 0;
    gameType_ = 0;
    warnings_ = {};
    lastGame_ = {};
    return readStream();
}

GameRead Reader::readGame(std::string_view bytes, int16_t sizeInForce) {
    // The bytes are taken as the whole of a stream already read: the buffer is not
    // used, and nothing points at them once the read is over.
    input_ = nullptr;
    forgetInput();
    data_ = bytes.data();
    filled_ = bytes.size();
    streamDone_ = true;
    std::string* const kept = std::exchange(kept_, nullptr);
    const bool skip = std::exchange(skipToGame_, false);
    boardSize_ = sizeInForce;
    askedSize_ = 0;
    gameType_ = 0;
    warnings_ = {};
    lastGame_ = {};
    struct Restore {
        Reader& reader;
        std::string* kept;
        bool skip;
        ~Restore() {
            reader.kept_ = kept;
            reader.skipToGame_ = skip;
            reader.forgetInput();
        }
    } restore{*this, kept, skip};
    return readStream();
}

}  // namespace quib::record
