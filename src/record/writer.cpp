#include "writer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "../tree/properties.h"

namespace quib::record {

using tree::Node;

namespace {

// Builds the record text in a buffer and hands it to the stream in large pieces.
class RecordWriter {
public:
    RecordWriter(std::FILE* stream, board::GameState& game, bool shortFormat)
        : stream_(stream), game_(game), short_(shortFormat) {}

    bool write(const Node* root) {
        game_.headerPending = 1;
        if (root != nullptr) writeTree(root);
        flush();
        return !failed_;
    }

private:
    void put(std::string_view s) {
        buffer_.append(s);
        if (buffer_.size() >= (1u << 16)) flush();
    }

    void flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
    }

    void putPoint(int x, int y, std::string& out) {
        out += '[';
        out += char('a' + x);
        out += char('a' + y);
        out += ']';
    }

    // The points of the set that lie on the board, column by column; false when
    // there is none, so that the property is not written at all. The set's points
    // come along rows, so the points found are put in column order afterwards.
    bool pointSetText(const tree::Property& p, std::string& out) {
        out.clear();
        const int size = game_.boardSize;
        std::array<int16_t, board::kMaxSize * board::kMaxSize> found;
        std::size_t count = 0;
        p.forEachPoint([&](int x, int y) {
            if (y < board::kMaxSize && x < size && y < size)
                found[count++] = int16_t(x * board::kMaxSize + y);
        });
        if (count == 0) return false;
        std::sort(found.begin(), found.begin() + std::ptrdiff_t(count));
        for (std::size_t k = 0; k < count; ++k)
            putPoint(found[k] / board::kMaxSize, found[k] % board::kMaxSize, out);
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
        put(short_ ? ";" : ";\n");
        if (game_.headerPending) {
            char header[64];
            std::snprintf(header, sizeof header,
                          short_ ? "GM[1]VW[]SZ[%d]" : "GaMe[1]\nVieW[]\nSiZe[%d]\n",
                          int(game_.boardSize));
            put(header);
            game_.headerPending = 0;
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
        const tree::PropertyName* name = tree::writtenName(p.type);
        if (name == nullptr) return;
        const std::string_view more =
            further != nullptr ? std::string_view(further->kept().text) : "";
        const std::string_view id = short_ ? name->id : name->longName;
        switch (name->kind) {
            case tree::ValueKind::Text:
                if (p.text().empty() && more.empty()) return;
                put(id);
                put("[");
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
                // A pass, as it was written.
                if (p.pass != tree::Pass::None) put(p.pass == tree::Pass::Tt ? "[tt]" : "[]");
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

    std::FILE* stream_;
    board::GameState& game_;
    bool short_;
    bool failed_ = false;
    std::string buffer_;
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

bool writeRecord(std::FILE* stream, const Node* root, board::GameState& game, bool shortFormat) {
    RecordWriter writer(stream, game, shortFormat);
    bool ok = putAll(stream, around.before);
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
