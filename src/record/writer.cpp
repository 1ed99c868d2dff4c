#include "writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "../tree/kept_values.h"
#include "../tree/properties.h"
#include "../tree/text_bytes.h"
#include "pieces.h"

namespace quib::record {

using tree::Node;

namespace {

// A node of a plain move, as its text: its bytes with the point's two letters still
// to be written at point, of which the first length are written.
struct MoveText {
    char bytes[16];
    uint8_t length;
    uint8_t point;
};

// The text of a node of a plain move with the identifier given ("B", "Black"), in
// the short form (";B[xy]") or the long (";\nBlack[xy]\n"). The identifier has at
// most 9 letters.
MoveText moveText(std::string_view id, bool shortForm) {
    MoveText text{};
    std::string piece = shortForm ? ";" : ";\n";
    piece.append(id).append("[");
    text.point = uint8_t(piece.size());
    piece.append("xy]");
    if (!shortForm) piece += '\n';
    std::memcpy(text.bytes, piece.data(), std::min(piece.size(), sizeof text.bytes));
    text.length = uint8_t(std::min(piece.size(), sizeof text.bytes));
    return text;
}

// The move of a node whose only property is a move to a point of the board, the
// node of nearly every line, which the writer writes on a path of its own.
struct PlainMove {
    tree::PropType type;
    int x, y;
};
bool plainMove(const Node* node, int size, PlainMove& move) {
    const tree::PropHead& head = node->properties;
    if (!head.holdsMove() || head.cells() != nullptr) return false;
    tree::Property held;
    head.writeHeld(held);
    int x = -1, y = -1;
    held.forEachPoint([&](int px, int py) { x = px, y = py; });
    if (held.pass != tree::Pass::None || x < 0 || x >= size || y >= size) return false;
    move = PlainMove{held.type, x, y};
    return true;
}

// Builds the record text in a buffer and hands it to the stream in large pieces,
// each written while the next is built.
class RecordWriter {
public:
    RecordWriter(std::FILE* stream, board::GameState& game, bool shortFormat, MovePath path)
        : game_(game),
          short_(shortFormat),
          plainPath_(path == MovePath::Plain),
          pieces_(stream, kPiece, kSlack) {}

    bool write(const Node* root) {
        headerPending_ = true;
        modern_ = tree::declaresModern(root);
        // An FF[4] record keeps the long form's lines with FF[4]'s identifiers.
        for (const tree::PropType type : {tree::T_BLACK, tree::T_WHITE}) {
            const tree::PropertyName* name = tree::writtenName(type);
            moveTexts_[type] = moveText(short_ || modern_ ? name->id : name->longName, short_);
        }
        if (root != nullptr) writeTree(root);
        const std::size_t last = used_;
        used_ = 0;
        return pieces_.finish(last);
    }

private:
    // The buffer is handed on once it holds this much; beyond it there is room for
    // the longest node of a plain move.
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    static constexpr std::size_t kSlack = 64;

    void put(std::string_view s) {
        if (used_ + s.size() > kPiece) {
            flush();
            if (s.size() > kPiece) {
                pieces_.direct(s);
                return;
            }
        }
        std::memcpy(pieces_.buffer() + used_, s.data(), s.size());
        used_ += s.size();
    }

    void flush() {
        pieces_.hand(used_);
        used_ = 0;
    }

    // The nodes from this one down that are plain moves and only children, written
    // straight into the buffer; the first node that is not, or none at the end of the
    // line.
    const Node* writePlainMoves(const Node* node) {
        if (headerPending_) return node;
        const MoveText texts[2] = {moveTexts_[0], moveTexts_[1]};
        const int size = game_.boardSize;
        char* start = pieces_.buffer();
        char* out = start + used_;
        PlainMove move;
        for (; node != nullptr && node->nextSibling == nullptr && plainMove(node, size, move);
             node = node->firstChild) {
            if (out > start + kPiece) {
                used_ = std::size_t(out - start);
                flush();
                start = out = pieces_.buffer();
            }
            const MoveText& text = texts[move.type];
            std::memcpy(out, text.bytes, sizeof text.bytes);
            out[text.point] = board::pointLetter(move.x);
            out[text.point + 1] = board::pointLetter(move.y);
            out += text.length;
        }
        used_ = std::size_t(out - start);
        return node;
    }

    void putPoint(int x, int y, std::string& out) {
        out += '[';
        out += board::pointLetter(x);
        out += board::pointLetter(y);
        out += ']';
    }

    // The points of the set that lie on the board, column by column; false when
    // there is none, so that the property is not written at all. The set's points
    // come along rows, so the points found are put in column order afterwards. A
    // move's point is given back as read, on the board or not.
    bool pointSetText(const tree::Property& p, std::string& out) {
        out.clear();
        const int size = game_.boardSize;
        const tree::PropertyName* entry = tree::propertyOf(p.type);
        const bool move = entry != nullptr && entry->effect == tree::BoardEffect::Move;
        constexpr int kStride = board::kMaxBoardSize;
        std::array<int16_t, kStride * kStride> found;
        std::size_t count = 0;
        p.forEachPoint([&](int x, int y) {
            if (move || (x < size && y < size)) found[count++] = int16_t(x * kStride + y);
        });
        if (count == 0) return false;
        std::sort(found.begin(), found.begin() + std::ptrdiff_t(count));
        for (std::size_t k = 0; k < count; ++k)
            putPoint(found[k] / kStride, found[k] % kStride, out);
        return true;
    }

    // Every point of the list, on the board or not.
    bool pointListText(const board::PointList& list, std::string& out) {
        out.clear();
        for (const board::Point& p : list.points) {
            if (p.x == -1) break;
            putPoint(p.x, p.y, out);
        }
        return !out.empty();
    }

    // Brackets, parentheses and backslashes get a backslash; newlines stay as they are.
    void writeText(const std::string& text) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '(' || c == ')' || c == '[' || c == ']' || c == '\\') {
                put(std::string_view(text).substr(start, i - start));
                put("\\");
                start = i;
            }
        }
        put(std::string_view(text).substr(start));
    }

    void writeNode(const Node* node) {
        PlainMove move;
        if (plainPath_ && !headerPending_ && plainMove(node, game_.boardSize, move)) {
            // A node of a plain move, as the first of a variation.
            const MoveText& text = moveTexts_[move.type];
            char piece[sizeof text.bytes];
            std::memcpy(piece, text.bytes, sizeof piece);
            piece[text.point] = board::pointLetter(move.x);
            piece[text.point + 1] = board::pointLetter(move.y);
            put(std::string_view(piece, text.length));
            return;
        }
        put(short_ ? ";" : ";\n");
        if (headerPending_) {
            char header[64];
            const char* form = short_    ? "GM[1]VW[]SZ[%d]"
                               : modern_ ? "GM[1]\nVW[]\nSZ[%d]\n"
                                         : "GaMe[1]\nVieW[]\nSiZe[%d]\n";
            std::snprintf(header, sizeof header, form, int(game_.boardSize));
            put(header);
            headerPending_ = false;
        }
        bool kept = false;
        tree::Property held;
        for (const tree::Property* p = tree::firstProperty(node, held); p != nullptr; p = p->next) {
            if (p->type == tree::T_KEPT) {
                kept = kept || !tree::isContinuation(p);
                continue;
            }
            writeProperty(*p, tree::continuationOf(p));
        }
        if (kept) writeKept(node);
    }

    // A known property with the values kept after it, when there are any: then it is
    // written even when quib's own part of it is empty.
    void writeProperty(const tree::Property& p, const tree::Property* further) {
        // A record without FF[4] gives the game's name back as N.
        const bool gameName = p.type == tree::T_GAMENAME && modern_;
        const tree::PropertyName* name =
            tree::writtenName(p.type == tree::T_GAMENAME && !modern_ ? tree::T_NAME : p.type);
        if (name == nullptr) return;
        const std::string_view more =
            further != nullptr ? std::string_view(further->kept().text) : "";
        // FF[4] knows the identifiers alone, in the long form too.
        const std::string_view id = short_ || modern_ ? name->id : name->longName;
        switch (name->kind) {
            case tree::ValueKind::Text:
                // An empty GN is given back.
                if (p.text().empty() && more.empty() && !gameName) return;
                put(id);
                put("[");
                // An FF[4] record gives its texts back with the bytes read.
                if (const tree::Property* bytes = modern_ ? tree::textBytesOf(&p) : nullptr)
                    put(bytes->kept().text);
                else
                    writeText(p.text());
                put("]");
                break;
            case tree::ValueKind::List:
                if (!pointListText(p.list(), value_) && more.empty()) return;
                put(id);
                put(value_);
                break;
            case tree::ValueKind::Points:
                if (!pointSetText(p, value_) && more.empty() && p.pass == tree::Pass::None) return;
                put(id);
                // A pass, as it was written; "tt" is a point of a board over 19 x 19.
                if (p.pass != tree::Pass::None)
                    put(p.pass == tree::Pass::Tt && game_.boardSize <= tree::SmallPointSet::kSize
                            ? "[tt]"
                            : "[]");
                put(value_);
                break;
            case tree::ValueKind::Kept:
            case tree::ValueKind::None: return;
        }
        put(more);
        if (!short_) put("\n");
    }

    // The properties kept as read come after the node's own, in the order read: the
    // list holds them the other way round.
    void writeKept(const Node* node) {
        kept_.clear();
        for (const tree::Property* p = node->properties.cells(); p != nullptr; p = p->next)
            if (p->type == tree::T_KEPT && !tree::isContinuation(p)) kept_.push_back(p);
        for (auto p = kept_.rbegin(); p != kept_.rend(); ++p) {
            put((*p)->kept().text);
            if (!short_) put("\n");
        }
    }

    // A line of descent is written as consecutive nodes; where a node has two or more
    // children, each child opens a sub-tree of its own and the enclosing sequence ends
    // there. The stack holds, for each open group of sub-trees, the child being
    // written, so that nesting of any depth needs no recursion.
    void writeTree(const Node* root) {
        const char* open = short_ ? "(" : "(\n";
        const char* close = short_ ? ")" : ")\n";
        std::vector<const Node*> groups;
        const Node* node = root;
        bool first = true;
        put(open);
        for (;;) {
            if (first && node->nextSibling != nullptr) {
                groups.push_back(node);
                put(open);
            }
            writeNode(node);
            node = node->firstChild;
            first = true;
            if (plainPath_) node = writePlainMoves(node);
            if (node != nullptr) continue;
            put(close);
            while (!groups.empty() && groups.back()->nextSibling == nullptr) {
                groups.pop_back();
                put(close);
            }
            if (groups.empty()) return;
            node = groups.back() = groups.back()->nextSibling;
            put(open);
            first = false;
        }
    }

    board::GameState& game_;
    bool short_;
    bool plainPath_;
    // The text of a black and of a white plain move, by type.
    MoveText moveTexts_[2];
    // The record declares FF[4]: what is written is FF[4] too.
    bool modern_ = false;
    // The header goes into the first node of the record.
    bool headerPending_ = true;
    Pieces pieces_;
    std::size_t used_ = 0;
    std::string value_;
    std::vector<const tree::Property*> kept_;
};

}  // namespace

namespace {

// What the save that runs writes around the tree: the save writes through
// writeRecord, which takes it from here.
Surroundings around;

bool putAll(std::FILE* stream, std::string_view text) {
    return text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace

bool writeRecord(std::FILE* stream, const Node* root, board::GameState& game, bool shortFormat,
                 MovePath path) {
    RecordWriter writer(stream, game, shortFormat, path);
    bool ok = putAll(stream, around.before);
    if (around.lineEndBefore) ok = putAll(stream, "\n") && ok;
    ok = writer.write(root) && ok;
    ok = putAll(stream, around.after) && ok;
    return ok && !std::ferror(stream);
}

SaveResult saveGame(const std::string& name, tree::Node* root, board::GameState& game,
                    bool shortFormat, const Surroundings& surroundings, const SaveOptions& options,
                    SaveReport* report) {
    struct Around {
        explicit Around(const Surroundings& s) { around = s; }
        ~Around() { around = {}; }
    } scope(surroundings);
    return saveFile(
        name, [&](std::FILE* stream) { return writeRecord(stream, root, game, shortFormat); },
        options, report);
}

}  // namespace quib::record
