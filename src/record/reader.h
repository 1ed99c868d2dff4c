// The Smart-Go reader: turns the first game tree of a record file into a tree of
// nodes. It never fails and never gives up on a file: whatever it cannot use is
// skipped, and what it read up to the end of the input is kept. It tells nobody: what
// it read comes back as a value (the tree, the board size, where the game lies and
// the warnings), and the caller decides what to show or print.
//
// The input is tokenized straight from the blocks read from the stream, with no
// line assembled first: a token, a value or a line end may lie across the end of a
// block, and a look ahead that needs more (a point value, a value that must end on
// its line) takes the next block while keeping what it has not passed. CR LF and a
// lone CR are read as one newline wherever they fall, but kept values keep them. Neither the
// tokenizer nor the parser recurses: the levels of nested variations are kept on a stack.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../board/board.h"
#include "../tree/node.h"

namespace quib::record {

// Where a game lies in the bytes of its input: from its first parenthesis (or a node
// before it) to the end of the parenthesis that closes it, or to the end of the input.
// The places count the bytes as the reader takes them in: those of the file, or for a
// record in UTF-16 the UTF-8 made of it.
struct GameSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const GameSpan&) const = default;
};

// What the reader met in a record and passed over.
enum class Warning : std::uint8_t {
    PropertyWithoutNode,  // a property before any node of its level: its values are dropped
};

// The line that tells of the warning, without a line end.
std::string_view warningText(Warning warning);

// The warnings of a read in the order they arose. A run of the same warning is held
// once with its count, so that a record that repeats a fault a million times costs a
// few bytes.
struct Warnings {
    struct Run {
        Warning warning;
        long count = 1;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;

    void add(Warning warning, long count = 1);
    void add(const Warnings& more);
    // The number of warnings, each run counted as its length.
    long count() const;
    bool empty() const { return runs.empty(); }
    bool operator==(const Warnings&) const = default;
};

// What reading one game gave.
struct GameRead {
    // The game's tree, which the caller takes over; none when the input held no game
    // (or no more).
    tree::Node* root = nullptr;
    // The board the game is shown on: the size it gives from 1 to the reader's
    // largest board (19 unless set), 19 for a larger one, or the size in force before
    // the read when it gives none.
    int16_t boardSize = board::kMaxSize;
    // The size the game asks for when it is larger than any board quib shows (the
    // board is then shown in part, and the record may not be changed); else 0.
    int32_t askedSize = 0;
    // The game declares FF[4]: a line end in its texts is a line break.
    bool modern = false;
    // The game type of the game's first GM, 0 when it has none; a record of another
    // game than Go (1) is shown read-only.
    int32_t gameType = 0;
    GameSpan span;
    Warnings warnings;
};

class Reader {
public:
    explicit Reader(tree::NodeCounter& counter) : counter_(counter) {}

    // Makes the reader ready for a new file.
    void resetReader();
    // The largest board that a game read may have, 19 to 52 (19 unless set; a new
    // file keeps it). A game of a larger size is read on 19 x 19 with its askedSize.
    // On a board larger than 19 x 19, the letters 'a'..'z' then 'A'..'Z' name points
    // and only an empty value is a pass; up to 19 x 19 points are 'a'..'s' and "tt"
    // is a pass too.
    void setLargestBoard(int size);
    int largestBoard() const { return largestBoard_; }
    // The first game tree of the input. Reading stops at the end of the game; called
    // again on the same input it gives the next game. A game that gives no size of
    // its own is shown at the size in force.
    GameRead readGame(std::FILE* input, int16_t sizeInForce = board::kMaxSize);
    // The game that begins at the start of the bytes, as it reads from a file: the
    // tokenizer reads the bytes where they lie, in blocks as from a stream.
    GameRead readGame(std::string_view bytes, int16_t sizeInForce = board::kMaxSize);
    // From the reader's place in its stream on (a new stream: from its start), the
    // bytes it takes in are appended to the text as it passes them (none: no more):
    // every byte, or with games false only those that lie outside the games read, so
    // that a file of one game is never held twice. A tree without a node is no game:
    // its bytes are kept. Bytes read from memory are not kept.
    void keepInput(std::string* kept, bool games) {
        kept_ = kept;
        keepGames_ = games;
        keptTo_ = base_ + pos_;
    }
    // A request to stop, set from a signal handler and polled as the reader goes,
    // at each block read and each token: once it is set the input counts as ended,
    // readGame gives the tree read so far and stopped() is true. The caller then
    // finishes the shutdown. None unless set.
    void setStopRequest(const volatile std::sig_atomic_t* request) { stopRequest_ = request; }
    bool stopped() const { return stopped_; }
    // True when the record read was written in UTF-16 (with a byte-order mark, or
    // told by its zero bytes): it was read through conversion, its texts are UTF-8,
    // and writing it back would change its encoding.
    bool readAsUtf16() const { return utf16_ != Utf16::None; }
    // The most bytes the tokenizer is given at a time: it reads the stream in blocks
    // of 64 KiB and takes each whole unless this is smaller. Tests set a few bytes, so
    // that the ends of blocks fall everywhere in a record.
    void setBlockSize(std::size_t bytes) { blockSize_ = bytes > 0 ? bytes : 1; }

private:
    // One level of parentheses being read: the first node of the level (its result),
    // the node that properties, nodes and sub-trees attach to, that node's last
    // child, and the one node of the level that belongs to no tree, if any.
    struct Level {
        tree::Node* first = nullptr;
        tree::Node* current = nullptr;
        tree::Node* lastChild = nullptr;
        tree::Node* loose = nullptr;
    };

    // The input: the window holds the bytes from the read position on that the
    // tokenizer has been given. fill() gives it the next block, keeping what it holds;
    // false at the end of the input. ensure(n) is true when n bytes lie at the read
    // position, filling as needed.
    bool fill();
    bool more() { return pos_ < end_ || fill(); }
    bool ensure(std::size_t n) {
        while (end_ - pos_ < n)
            if (!fill()) return false;
        return true;
    }
    // Past the LF of a CR LF, when the CR just passed has one.
    void passLfAfterCr() {
        if (more() && data_[pos_] == '\n') ++pos_;
    }
    bool readPoint(board::Point& point);
    bool readRectangle(tree::Property& set);
    // The game's board is larger than 19 x 19: its points have the wider letters.
    bool wideBoard() const { return boardSize_ > tree::SmallPointSet::kSize; }
    bool readPass(tree::Pass& pass);
    tree::PropType nextToken();
    // True when another value of the property begins at the read position.
    bool nextValue();
    // Appends the value at the read position exactly as written between its brackets
    // and moves past its closing bracket; a value still open at the end of the input
    // ends there.
    void readRawValue(std::string& out);
    // The place of the closing bracket of the value at the read position when the
    // value ends on its line and holds no "(", ")" or ";" (so that it cannot be a
    // missing bracket before the next node); else npos.
    std::size_t cleanValueEnd();
    void skipValues();
    void addMoveArrayProp(tree::PropType type, tree::Node* node);
    void doletter(tree::PropType type, tree::Node* node);
    void doComment(tree::Node* node, tree::PropType type);
    void keepProperty(tree::Node* node);
    // The values from the read position on, kept after the property they belong to.
    void keepFurtherValues(tree::Property* owner);
    bool keepValue(std::string& further);
    // Kept after the property, when there is anything to keep.
    void keepAfter(tree::Property* owner, const std::string& further);
    void readSize();
    void skipToFirstGame();
    tree::Node* readTree();
    // The game whose first byte is at lastGame_.begin has a node: it is a game, and
    // its bytes are not kept when only those outside the games are.
    void gameHasNode();
    // The bytes of the input up to the place are kept, from where keeping stopped.
    void keepUpTo(std::size_t place);
    GameRead readStream();
    tree::Node* closeLevel();
    void addNode(Level& level);
    // Move nodes of one point and nothing more, the most common nodes by far.
    void readPlainMoves(Level& level);
    void readValue(tree::PropType token, tree::Node* node);
    void attach(Level& level, tree::Node* child);

    bool readBlock();
    void makeRoom(std::size_t bytes);
    std::size_t noteEncoding(const unsigned char* b, std::size_t n);
    void convertUtf16(bool last);
    bool stopRequested() {
        if (stopRequest_ != nullptr && *stopRequest_ != 0) stopped_ = true;
        return stopped_;
    }
    void forgetInput();

    tree::NodeCounter& counter_;

    // The bytes taken from the input and not yet passed: grown with realloc, so that
    // a long look ahead is not copied again each time it doubles.
    class InputBuffer {
    public:
        InputBuffer() = default;
        InputBuffer(const InputBuffer&) = delete;
        InputBuffer& operator=(const InputBuffer&) = delete;
        ~InputBuffer() { std::free(data_); }
        char* data() const { return data_; }
        std::size_t capacity() const { return capacity_; }
        void reserve(std::size_t bytes);
        // Gives back the memory of a very long look ahead.
        void release();

    private:
        char* data_ = nullptr;
        std::size_t capacity_ = 0;
    };

    std::FILE* input_ = nullptr;
    const volatile std::sig_atomic_t* stopRequest_ = nullptr;
    bool stopped_ = false;
    bool skipToGame_ = true;

    // The input buffer: [0, pos_) has been passed, [pos_, end_) is the window the
    // tokenizer reads, [end_, filled_) is read from the stream and not yet handed to
    // the tokenizer. data_ is the buffer's memory, cached for the tokenizer.
    InputBuffer buffer_;
    const char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t filled_ = 0;
    // The place in the input of the buffer's first byte (in the UTF-8 made of a UTF-16
    // record).
    std::size_t base_ = 0;
    // The most bytes that one fill() hands to the tokenizer.
    std::size_t blockSize_ = std::size_t(-1);
    bool streamDone_ = false;
    std::uint64_t bytesRead_ = 0;  // from the stream since it was first read
    // A record in UTF-16: the bytes read and not yet converted, and the UTF-8 made of
    // the last ones.
    enum class Utf16 : std::uint8_t { None, Little, Big };
    Utf16 utf16_ = Utf16::None;
    std::string pending16_;
    std::string converted_;

    // What the game being read gives: its board, and what was met in it.
    int16_t boardSize_ = board::kMaxSize;
    int32_t askedSize_ = 0;
    int16_t largestBoard_ = board::kMaxSize;
    int32_t gameType_ = 0;  // of the game's first GM
    Warnings warnings_;
    GameSpan lastGame_;

    // The text that the bytes passed are kept in (none: they are not kept), up to the
    // place keptTo_ in the input; inGame_ while the bytes passed are those of a game
    // that is not kept.
    std::string* kept_ = nullptr;
    bool keepGames_ = true;
    bool inGame_ = false;
    std::size_t keptTo_ = 0;

    std::string text_;   // the work buffer of a text value
    std::string bytes_;  // the text value as written, once it holds an escape
    std::string id_;     // the identifier of the kept property token last returned
    std::vector<Level> levels_;
};

}  // namespace quib::record
