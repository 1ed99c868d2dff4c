#include "writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "../tree/kept_values.h"
#include "../tree/properties.h"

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
    if (held.pass != tree::Pass::None || x < 0 || x >= size || y >= size || y >= board::kMaxSize)
        return false;
    move = PlainMove{held.type, x, y};
    return true;
}

// Builds the record text in a buffer and hands it to the stream in large pieces.
class RecordWriter {
public:
    RecordWriter(std::FILE* stream, board::GameState& game, bool shortFormat, MovePath path)
        : stream_(stream), game_(game), short_(shortFormat), plainPath_(path == MovePath::Plain) {}

    bool write(const Node* root) {
        headerPending_ = true;
        modern_ = tree::declaresModern(root);
        // An FF[4] record keeps the long form's lines with FF[4]'s identifiers.
        for (const tree::PropType type : {tree::T_BLACK, tree::T_WHITE}) {
            const tree::PropertyName* name = tree::writtenName(type);
            moveTexts_[type] = moveText(short_ || modern_ ? name->id : name->longName, short_);
        }
        if (root != nullptr) writeTree(root);
        flush();
        return !failed_;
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
                hand(s);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, s.data(), s.size());
        used_ += s.size();
    }

    void hand(std::string_view s) {
        if (!s.empty() && std::fwrite(s.data(), 1, s.size(), stream_) != s.size()) failed_ = true;
    }

    void flush() {
        hand(std::string_view(buffer_.get(), used_));
        used_ = 0;
    }

    // The nodes from this one down that are plain moves and only children, written
    // straight into the buffer; the first node that is not, or none at the end of the
    // line.
    const Node* writePlainMoves(const Node* node) {
        if (headerPending_) return node;
        const MoveText texts[2] = {moveTexts_[0], moveTexts_[1]};
        const int size = game_.boardSize;
        char* const start = buffer_.get();
        char* out = start + used_;
        PlainMove move;
        for (; node != nullptr && node->nextSibling == nullptr && plainMove(node, size, move);
             node = node->firstChild) {
            if (out > start + kPiece) {
                used_ = std::size_t(out - start);
                flush();
                out = start;
            }
            const MoveText& text = texts[move.type];
            std::memcpy(out, text.bytes, sizeof text.bytes);
            out[text.point] = char('a' + move.x);
            out[text.point + 1] = char('a' + move.y);
            out += text.length;
        }
        used_ = std::size_t(out - start);
        return node;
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
        PlainMove move;
        if (plainPath_ && !headerPending_ && plainMove(node, game_.boardSize, move)) {
            // A node of a plain move, as the first of a variation.
            const MoveText& text = moveTexts_[move.type];
            char piece[sizeof text.bytes];
            std::memcpy(piece, text.bytes, sizeof piece);
            piece[text.point] = char('a' + move.x);
            piece[text.point + 1] = char('a' + move.y);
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

    std::FILE* stream_;
    board::GameState& game_;
    bool short_;
    bool plainPath_;
    // The text of a black and of a white plain move, by type.
    MoveText moveTexts_[2];
    // The record declares FF[4]: what is written is FF[4] too.
    bool modern_ = false;
    // The header goes into the first node of the record.
    bool headerPending_ = true;
    bool failed_ = false;
    std::unique_ptr<char[]> buffer_{new char[kPiece + kSlack]};
    std::size_t used_ = 0;
    std::string value_;
    std::vector<const tree::Property*> kept_;
};

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file that a save replaces: the name itself, or the end of its chain of
// symbolic links (which need not exist yet). False for a chain that does not end.
bool resolveLinks(const std::string& name, std::string& target) {
    target = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> link(PATH_MAX + 1);
        ssize_t n = readlink(target.c_str(), link.data(), link.size() - 1);
        if (n < 0) return false;
        std::string to(link.data(), std::size_t(n));
        if (to.empty() || to[0] != '/') {
            std::string folder = folderOf(target);
            to = (folder == "/" ? "" : folder) + "/" + to;
        }
        target = to;
    }
    return false;
}

// Copies every byte of the file open as from onto the file open as to, from the
// start of each, and cuts to where the copy ends. False when any step fails.
bool copyWhole(int from, int to) {
    if (lseek(from, 0, SEEK_SET) != 0 || lseek(to, 0, SEEK_SET) != 0) return false;
    char block[1 << 16];  // no allocation: the copy is also written back after one failed
    off_t copied = 0;
    for (;;) {
        ssize_t n = read(from, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, block + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
        copied += n;
    }
    return ftruncate(to, copied) == 0 && fsync(to) == 0;
}

// Writes the record to the stream, flushes it (to disk too when durable) and closes
// it, also when writing runs out of memory. False when any step fails.
bool writeAndClose(std::FILE* stream, const Node* root, board::GameState& game, bool shortFormat,
                   bool durable) {
    bool ok;
    try {
        ok = writeRecord(stream, root, game, shortFormat);
    } catch (...) {
        std::fclose(stream);
        throw;
    }
    ok = std::fflush(stream) == 0 && ok;
    if (durable) ok = fsync(fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    return ok;
}

// Writes the record from the start of the open file through a stream of its own
// (a failed stream then writes nothing more once it is closed) and cuts the file to
// where the record ends. False when any step fails.
bool writeRecordAt(int fd, const Node* root, board::GameState& game, bool shortFormat) {
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    int own = dup(fd);
    if (own < 0) return false;
    std::FILE* stream = fdopen(own, "w");
    if (stream == nullptr) {
        close(own);
        return false;
    }
    if (!writeAndClose(stream, root, game, shortFormat, false)) return false;
    off_t end = lseek(fd, 0, SEEK_CUR);  // the stream's writes moved the shared offset
    return end >= 0 && ftruncate(fd, end) == 0 && fsync(fd) == 0;
}

// Saving into the target itself, for a target whose other hard links or owner a new
// file would lose. A full copy of the target is made beside it first; when writing
// the record fails, the copy is written back, so the file keeps its old text. The
// copy is then removed, unless writing it back failed too: it is then the one whole
// copy of the old text, and stays.
bool saveInPlace(const std::string& target, std::string copyName, const Node* root,
                 board::GameState& game, bool shortFormat) {
    int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    int copy = mkstemp(copyName.data());
    if (copy < 0) {
        close(fd);
        return false;
    }
    bool ok = false;
    bool writing = false;
    bool restored = true;
    try {
        if (copyWhole(fd, copy)) {
            writing = true;
            ok = writeRecordAt(fd, root, game, shortFormat);
            if (!ok) restored = copyWhole(copy, fd);
        }
    } catch (...) {
        if (writing) restored = copyWhole(copy, fd);
        close(copy);
        close(fd);
        if (restored) unlink(copyName.c_str());
        throw;
    }
    close(copy);
    close(fd);
    if (restored) unlink(copyName.c_str());
    return ok;
}

// Gives the new file open as fd the owner and group of the file it replaces. False
// when that is not allowed, so that the target is written in place instead.
bool takeOwner(int fd, const struct stat& target) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    if (st.st_uid == target.st_uid && st.st_gid == target.st_gid) return true;
    return fchown(fd, target.st_uid, target.st_gid) == 0;
}

// Writes the record into the temporary file open as fd, with the target's
// permission bits, and flushes it to disk; closes fd whatever happens.
bool writeTemporary(int fd, mode_t mode, const Node* root, board::GameState& game,
                    bool shortFormat) {
    std::FILE* stream = fchmod(fd, mode) == 0 ? fdopen(fd, "w") : nullptr;
    if (stream == nullptr) {
        close(fd);
        return false;
    }
    return writeAndClose(stream, root, game, shortFormat, true);
}

bool saveToFile(const std::string& name, const Node* root, board::GameState& game,
                bool shortFormat) {
    std::string target;
    if (!resolveLinks(name, target)) return false;
    struct stat st;
    bool exists = lstat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    if (!exists && errno != ENOENT) return false;
    // A file that could not be opened for writing is not replaced either.
    if (exists && access(target.c_str(), W_OK) != 0) return false;

    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    std::size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string folder = folderOf(target);
    const std::string pattern =
        (folder == "/" ? "" : folder) + "/." + base.substr(0, 200) + ".XXXXXX";
    // A file with other names keeps them only when it is written in place.
    if (exists && st.st_nlink > 1) return saveInPlace(target, pattern, root, game, shortFormat);

    std::string temp = pattern;
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    if (exists && !takeOwner(fd, st)) {
        close(fd);
        unlink(temp.c_str());
        return saveInPlace(target, pattern, root, game, shortFormat);
    }
    bool ok;
    try {
        ok = writeTemporary(fd, mode, root, game, shortFormat);
    } catch (...) {
        // Running out of memory while writing ends the program; it leaves no
        // temporary file behind.
        unlink(temp.c_str());
        throw;
    }
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // The rename is made durable too; the new file is in place whatever this gives.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace

namespace {

// What the save that runs writes around the tree: saveToFile writes through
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
                    bool shortFormat, const Surroundings& surroundings) {
    struct Around {
        explicit Around(const Surroundings& s) { around = s; }
        ~Around() { around = {}; }
    } scope(surroundings);
    return saveToFile(name, root, game, shortFormat) ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace quib::record
