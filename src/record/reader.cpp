#include "reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "../tree/properties.h"
#include "record_file.h"

namespace quib::record {

using tree::Node;
using tree::PropType;

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

// The token of every identifier of one or two upper-case letters: index
// (first - 'A') * 27, plus 1 + (second - 'A') for two letters. Filled from the
// property table, so the table stays the one place that names the properties.
struct IdentifierCodes {
    std::array<PropType, 26 * 27> code{};
    constexpr IdentifierCodes() {
        for (PropType& c : code) c = tree::T_UNKNOWN;
        for (const tree::PropertyName& p : tree::propertyTable) {
            int i = (p.id[0] - 'A') * 27 + (p.id.size() == 2 ? 1 + (p.id[1] - 'A') : 0);
            code[i] = p.type;
        }
    }
};
constexpr IdentifierCodes identifierCodes;

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isPointLetter(char c) { return c >= 'a' && c <= 's'; }

}  // namespace

void Reader::resetReader() {
    // A very long line or text of the last file need not stay in memory.
    if (line_.capacity() > kBlockSize) line_.release();
    if (text_.capacity() > kBlockSize) std::string().swap(text_);
    line_.clear();
    pos_ = 0;
    skipToGame_ = true;
    stopped_ = false;
    // The next file comes on a new stream, which may even reuse the old one's address.
    input_ = nullptr;
    eof_ = false;
    blockPos_ = blockEnd_ = 0;
    streamDone_ = false;
    bytesRead_ = 0;
}

void Reader::LineBuffer::append(const char* bytes, std::size_t n) {
    if (size_ + n + 1 > capacity_) {
        std::size_t wanted = std::max({size_ + n + 1, 2 * capacity_, std::size_t(256)});
        char* grown = static_cast<char*>(std::realloc(data_, wanted));
        if (grown == nullptr) throw std::bad_alloc();
        data_ = grown;
        capacity_ = wanted;
    }
    std::memcpy(data_ + size_, bytes, n);
    size_ += n;
    data_[size_] = 0;
}

void Reader::LineBuffer::release() {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

bool Reader::fillBlock() {
    blockPos_ = blockEnd_ = 0;
    lfAt_ = crAt_ = kUnknown;
    if (streamDone_) return false;
    // A file that grows while it is read, or one whose size is not known before it
    // is read, still ends at the largest size of a record.
    if (stopRequested() || bytesRead_ >= kMaxRecordBytes) {
        streamDone_ = true;
        return false;
    }
    if (block_.empty()) block_.resize(kBlockSize);
    blockEnd_ = std::fread(block_.data(), 1, block_.size(), input_);
    bytesRead_ += blockEnd_;
    if (blockEnd_ == 0) streamDone_ = true;
    return blockEnd_ > 0;
}

// The position in the block of the next c at or after blockPos_, or blockEnd_. The
// last one found is kept, so that a block of lines that end in CR alone (or in LF
// alone) is not searched once per line to its end.
std::size_t Reader::nextInBlock(char c, std::size_t& found) {
    if (found == kUnknown || found < blockPos_) {
        const void* p = std::memchr(block_.data() + blockPos_, c, blockEnd_ - blockPos_);
        found = p == nullptr ? blockEnd_ : std::size_t(static_cast<const char*>(p) - block_.data());
    }
    return found;
}

// The next line of the input, whole, with one newline for its line end when it had
// one. A read that meets the end of the input sets eof_, also when it still gives a
// last line without a newline; after that the buffer stays empty.
void Reader::readLine() {
    line_.clear();
    pos_ = 0;
    if (eof_) return;
    for (;;) {
        if (blockPos_ == blockEnd_ && !fillBlock()) {
            eof_ = true;
            return;
        }
        const std::size_t end = std::min(nextInBlock('\n', lfAt_), nextInBlock('\r', crAt_));
        line_.append(block_.data() + blockPos_, end - blockPos_);
        if (end == blockEnd_) {
            blockPos_ = blockEnd_;
            continue;
        }
        const bool cr = block_[end] == '\r';
        blockPos_ = end + 1;
        line_.push_back('\n');
        if (cr) {
            // The LF of a CR LF may wait at the start of the next block. Looking for
            // it does not set eof_: the line had its line end.
            if (blockPos_ == blockEnd_) fillBlock();
            if (blockPos_ < blockEnd_ && block_[blockPos_] == '\n') ++blockPos_;
        }
        return;
    }
}

// The character at the read position, advancing; at the end of the line the next
// line is read and the result is 0, which no value ever stores.
int Reader::nextChar() {
    if (pos_ < line_.size()) return static_cast<unsigned char>(line_[pos_++]);
    readLine();
    return 0;
}

// A point value "[xy]" at the read position: taken with the blanks and tabs after
// it, and with the line end after those, so that a list goes on when the next line
// begins with "[". Anything else is left where it is.
bool Reader::readPoint(board::Point& point) {
    const char* s = line_.data() + pos_;
    std::size_t left = line_.size() - pos_;
    if (left < 4 || s[0] != '[' || !isPointLetter(s[1]) || !isPointLetter(s[2]) || s[3] != ']')
        return false;
    point.x = int16_t(s[1] - 'a');
    point.y = int16_t(s[2] - 'a');
    pos_ += 4;
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == '\n') readLine();
    return true;
}

// Identifiers are the upper-case letters met since the last token; everything else
// between tokens is passed over. A recognised identifier leaves the read position
// on the "[" of its value; the first value of any other is skipped here.
PropType Reader::nextToken() {
    char id[3];
    int length = 0;
    for (;;) {
        if (pos_ >= line_.size() || line_[pos_] == '\n') {
            if (eof_) return tree::T_EOF;
            readLine();
            continue;
        }
        char c = line_[pos_];
        if (c == ')') {
            ++pos_;
            return tree::T_CLOSE;
        }
        if (c == '(') {
            ++pos_;
            return tree::T_OPEN;
        }
        if (c == ';') {
            ++pos_;
            return tree::T_NODE;
        }
        if (isUpper(c)) id[length++] = c;
        ++pos_;
        if (length == 3 || (pos_ < line_.size() && line_[pos_] == '[')) break;
    }
    if (length == 1 || length == 2) {
        int i = (id[0] - 'A') * 27 + (length == 2 ? 1 + (id[1] - 'A') : 0);
        PropType code = identifierCodes.code[std::size_t(i)];
        if (code != tree::T_UNKNOWN) return code;
    }
    // The value of an unknown property ends at its first "]": no escapes here. A
    // value that runs into the last line of the input, one without a newline, still
    // has that line scanned.
    for (;;) {
        if (pos_ >= line_.size()) {
            if (eof_) return tree::T_EOF;
            readLine();
            continue;
        }
        const void* close = std::memchr(line_.data() + pos_, ']', line_.size() - pos_);
        if (close != nullptr) {
            pos_ = std::size_t(static_cast<const char*>(close) - line_.data());
            return tree::T_UNKNOWN;
        }
        pos_ = line_.size();
    }
}

void Reader::addMoveArrayProp(PropType type, Node* node) {
    tree::Property* cell = tree::newProperty(type, "Memory allocation failure (addMoveArrayProp)");
    board::Point point;
    while (readPoint(point)) board::pointSetAdd(point.x, point.y, cell->points());
    tree::pushProp(node, cell);
}

// Marks and letters keep their first 12 points; further point values are read and
// dropped, so that they are not scanned as tokens.
void Reader::doletter(PropType type, Node* node) {
    tree::Property* cell = tree::newProperty(type, "Memory allocation failure (doletter)");
    board::PointList& list = cell->list();
    board::Point point;
    int n = 0;
    while (n < board::PointList::kCapacity && readPoint(point)) list.points[std::size_t(n++)] = point;
    tree::pushProp(node, cell);
    while (readPoint(point)) {
    }
}

// A text value: a backslash takes the next character literally, newlines are kept,
// and the whole text is kept however long it is. A text still open at the end of
// the input ends there with what was read. Zero bytes are not stored.
void Reader::doComment(Node* node, PropType type) {
    tree::Property* cell = tree::newProperty(type, "Memory Allocation Failure (doComment)");
    try {
        text_.clear();
        nextChar();  // the "["
        for (;;) {
            if (pos_ >= line_.size()) {
                if (eof_) break;
                readLine();
                continue;
            }
            // Up to the next "]", backslash or zero byte; the line buffer always ends
            // with a zero.
            const char* s = line_.data() + pos_;
            std::size_t run = std::strcspn(s, "]\\");
            text_.append(s, run);
            pos_ += run;
            if (pos_ >= line_.size()) continue;
            char c = line_[pos_++];
            if (c == ']') break;
            if (c == '\\') {
                int escaped = nextChar();
                if (escaped != 0) text_ += char(escaped);
            }
        }
        cell->text() = tree::dupstr(text_);
    } catch (const tree::OutOfMemory&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw tree::OutOfMemory("Memory Allocation Failure (doComment)");
    }
    tree::pushProp(node, cell);
}

// The SZ value sets boardSize when it is a number from 1 to 19. Only its first 31
// characters are looked at: enough for any number that could be a size.
void Reader::readSize() {
    char digits[32];
    std::size_t length = 0;
    nextChar();  // the "["
    for (;;) {
        if (inputDone()) break;
        int c = nextChar();
        if (c == ']') break;
        if (c == 0 || c == '\\') continue;
        if (length < sizeof digits - 1) digits[length++] = char(c);
    }
    digits[length] = 0;
    long size = std::strtol(digits, nullptr, 10);
    if (size >= 1 && size <= board::kMaxSize) game_.boardSize = int16_t(size);
}

void Reader::attach(Level& level, Node* child) {
    tree::attachAfter(level.current, level.lastChild, child);
    level.lastChild = child;
}

// The levels of parentheses: level 0 lies outside the game, level 1 inside its outer
// parentheses. Each level keeps its first node (what it gives to the level above)
// and its current node, to which each ";" node and each sub-tree is appended as the
// last child. Nodes and sub-trees that belong to no tree are freed as soon as
// nothing can attach to them any more.
Node* Reader::readTree() {
    levels_.assign(1, Level{});
    for (;;) {
        Level& level = levels_.back();
        PropType token = stopRequested() ? tree::T_EOF : nextToken();
        switch (token) {
            case tree::T_OPEN:
                if (levels_.size() == 2 && level.first == nullptr) {
                    // A game that opens with variations gets an empty root.
                    level.first = level.current = tree::newnode(counter_);
                    level.lastChild = nullptr;
                }
                levels_.push_back(Level{});
                break;
            case tree::T_CLOSE:
            case tree::T_EOF:
                if (Node* root = closeLevel(); levels_.empty()) return root;
                break;
            case tree::T_NODE:
                addNode(level);
                break;
            default:
                readValue(token, level.current);
                break;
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
    } else if (level.current != nullptr) {
        attach(level, n);
    } else {
        level.loose = n;
    }
    level.current = n;
    level.lastChild = nullptr;
}

// The value of a recognised identifier: the board size, or a property of the
// node, read as its kind says.
void Reader::readValue(PropType token, Node* node) {
    const tree::ValueKind kind = tree::kindOf(token);
    if (token == tree::T_SIZE) {
        readSize();
    } else if (kind == tree::ValueKind::None) {
        // Tokens that are no identifier carry no value.
    } else if (node == nullptr) {
        // The value is then scanned as ordinary characters.
        std::fputs("Error - property w/o node in data\n", diagnostics_);
    } else if (kind == tree::ValueKind::List) {
        doletter(token, node);
    } else if (kind == tree::ValueKind::Text) {
        doComment(node, token);
    } else {
        addMoveArrayProp(token, node);
    }
}

Node* Reader::readGame(std::FILE* input) {
    if (input == nullptr) return nullptr;
    if (input != input_) {
        input_ = input;
        eof_ = false;
        blockPos_ = blockEnd_ = 0;
        streamDone_ = false;
        bytesRead_ = 0;
    }
    try {
        if (skipToGame_) {
            // The game begins with a "(" at the start of a line; the last line of a
            // file without a newline is read whatever it begins with.
            skipToGame_ = false;
            while (pos_ >= line_.size() || line_[pos_] != '(') {
                readLine();
                if (eof_) break;
            }
        }
        return readTree();
    } catch (const tree::OutOfMemory&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw tree::OutOfMemory("Memory allocation failure (readGame)");
    }
}

}  // namespace quib::record
