// The Smart-Go reader: turns the first game tree of a record file into a tree of
// nodes. It never fails and never gives up on a file: whatever it cannot use is
// skipped, and what it read up to the end of the input is kept.
//
// Lines are read whole, whatever their length, into one growing line buffer: a tree
// written on one line in the short form, or a point list or an identifier far out on
// a long line, reaches the tokenizer as one line, so nothing can be cut at a buffer
// boundary. CR LF and a lone CR are read as one newline. Neither the tokenizer nor
// the parser recurses: the levels of nested variations are kept on a stack.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../board/board.h"
#include "../tree/node.h"

namespace quib::record {

// Where a game lies in the bytes of its input: from its first parenthesis (or a node
// before it) to the end of the parenthesis that closes it, or to the end of the input.
struct GameSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class Reader {
public:
    Reader(board::GameState& game, tree::NodeCounter& counter) : game_(game), counter_(counter) {}

    // Makes the reader ready for a new file.
    void resetReader();
    // The root of the first game tree of the input, or none when it holds no game.
    // Sets boardSize when the game gives a size from 1 to 19. Reading stops at the end
    // of the game; called again on the same input it gives the next game.
    tree::Node* readGame(std::FILE* input);
    // Where the game that readGame gave last lies in the input.
    GameSpan lastGame() const { return lastGame_; }
    // Every byte taken from the input from now on is appended to the text (none: no
    // more).
    void captureInto(std::string* bytes) { capture_ = bytes; }
    // The next readGame takes the game that begins at the start of its input, without
    // looking for a line that begins with "(".
    void readFromStart() { skipToGame_ = false; }
    // Where the reader's diagnostic lines go; the error stream unless changed.
    void setDiagnostics(std::FILE* stream) { diagnostics_ = stream; }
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

    void readLine();
    int nextChar();
    // True at the end of the line buffer once the input has reached its end.
    bool inputDone() const { return pos_ >= line_.size() && eof_; }
    bool readPoint(board::Point& point);
    bool readRectangle(board::PointSet& set);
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
    std::size_t cleanValueEnd() const;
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
    tree::Node* closeLevel();
    void addNode(Level& level);
    void readValue(tree::PropType token, tree::Node* node);
    void attach(Level& level, tree::Node* child);

    bool fillBlock();
    void noteEncoding();
    void convertUtf16(bool last);
    bool stopRequested() {
        if (stopRequest_ != nullptr && *stopRequest_ != 0) stopped_ = true;
        return stopped_;
    }
    std::size_t nextInBlock(char c, std::size_t& found);

    board::GameState& game_;
    tree::NodeCounter& counter_;

    // The line buffer: grown with realloc, so that a line of megabytes is not copied
    // again each time it doubles. Always ends with a zero byte after its contents.
    class LineBuffer {
    public:
        LineBuffer() = default;
        LineBuffer(const LineBuffer&) = delete;
        LineBuffer& operator=(const LineBuffer&) = delete;
        ~LineBuffer() { std::free(data_); }
        const char* data() const { return data_ != nullptr ? data_ : ""; }
        std::size_t size() const { return size_; }
        std::size_t capacity() const { return capacity_; }
        char operator[](std::size_t i) const { return data_[i]; }
        void clear() {
            size_ = 0;
            if (data_ != nullptr) data_[0] = 0;
        }
        void append(const char* bytes, std::size_t n);
        void push_back(char c) { append(&c, 1); }
        // Gives back the memory of a very long line.
        void release();

    private:
        char* data_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };

    std::FILE* input_ = nullptr;
    std::FILE* diagnostics_ = stderr;
    const volatile std::sig_atomic_t* stopRequest_ = nullptr;
    bool stopped_ = false;
    // The current line with its newline, when it had one.
    LineBuffer line_;
    std::size_t pos_ = 0;
    // The end-of-file indicator: set once a read has met the end of the input, also
    // when that read still gave a last line without a newline.
    bool eof_ = false;
    bool skipToGame_ = true;

    // Bytes read from the stream and not yet taken into a line.
    std::vector<char> block_;
    std::size_t blockPos_ = 0;
    std::size_t blockEnd_ = 0;
    bool streamDone_ = false;
    std::uint64_t bytesRead_ = 0;  // from the stream since it was first read
    // Where the next LF and CR of the block are, when known.
    static constexpr std::size_t kUnknown = std::size_t(-1);
    std::size_t lfAt_ = kUnknown;
    std::size_t crAt_ = kUnknown;
    // A record in UTF-16: the bytes read and not yet converted, and the UTF-8 made of
    // the last ones.
    enum class Utf16 : std::uint8_t { None, Little, Big };
    Utf16 utf16_ = Utf16::None;
    std::string pending16_;
    std::string converted_;

    // The place in the input of the first byte of the block and of the line.
    std::size_t blockBase_ = 0;
    std::size_t lineStart_ = 0;
    std::string* capture_ = nullptr;
    GameSpan lastGame_;

    std::string text_;  // the work buffer of a text value
    std::string id_;    // the identifier of the property token last returned
    std::vector<Level> levels_;
};

}  // namespace quib::record
