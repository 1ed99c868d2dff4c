#include "record_testing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "record/writer.h"
#include "tree/kept_values.h"

namespace quib::record::testing {

using tree::Node;
using tree::Property;

namespace {

// Visits the tree in pre-order with each node's depth, without recursion.
template <typename Visit>
void preOrder(const Node* root, Visit visit) {
    const Node* n = root;
    long depth = 0;
    while (n != nullptr) {
        visit(n, depth);
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            ++depth;
            continue;
        }
        // Climbs from a childless node to the nearest one with a next sibling, taking one off the
        // depth per step. If a has a child b and a sibling c, b at depth 2 climbs to a at 1, and c
        // is visited at 1. Stopping at root keeps the root's own siblings out.
        while (n != nullptr && n != root && n->nextSibling == nullptr) {
            n = n->parent;
            --depth;
        }
        if (n == nullptr || n == root) break;
        n = n->nextSibling;
    }
}

bool isPointSet(tree::PropType t) {
    return t == tree::T_WHITE || t == tree::T_BLACK || t == tree::T_ADDWHITE ||
           t == tree::T_ADDBLACK || t == tree::T_ADDEMPTY;
}

const char* idOf(tree::PropType t) {
    switch (t) {
        case tree::T_WHITE: return "W";
        case tree::T_BLACK: return "B";
        case tree::T_COMMENT: return "C";
        case tree::T_ADDWHITE: return "AW";
        case tree::T_ADDBLACK: return "AB";
        case tree::T_LETTER: return "L";
        case tree::T_MARK: return "M";
        case tree::T_ADDEMPTY: return "AE";
        case tree::T_NAME: return "N";
        case tree::T_GAMENAME: return "GN";
        default: return "?";
    }
}

// The points of the set, column by column. The bits are scanned rather than every
// point tested, which keeps the corpus test quick under the sanitizers.
std::vector<board::Point> pointsOf(const board::PointSet& set) {
    std::vector<board::Point> points;
    for (std::size_t byte = 0; byte < set.bits.size(); ++byte) {
        for (unsigned bits = set.bits[byte]; bits != 0; bits &= bits - 1) {
            int i = int(byte * 8) + __builtin_ctz(bits);
            constexpr int kStride = board::PointSet::kStride;
            points.push_back({int16_t(i % kStride), int16_t(i / kStride)});
        }
    }
    std::sort(points.begin(), points.end(), [](const board::Point& a, const board::Point& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return points;
}

void appendPoint(std::string& out, int x, int y) {
    out += '[';
    out += board::pointLetter(x);
    out += board::pointLetter(y);
    out += ']';
}

// The property as the description shows it, or empty when the options drop it. The
// values kept after a property follow it after a "+".
// In the writer's view a GN is an N unless the record declares FF[4], which keeps
// an empty one too.
std::string describeProperty(const Property* p, const DescribeOptions& options, bool modern) {
    if (p->type == tree::T_KEPT) return p->kept().text;
    const Property* further = tree::continuationOf(p);
    const std::string more = further != nullptr ? "+" + further->kept().text : "";
    const bool keptGameName = p->type == tree::T_GAMENAME && modern;
    const bool dropEmpty = options.boardSize > 0 && further == nullptr && !keptGameName;
    std::string out = idOf(p->type);
    if (p->type == tree::T_GAMENAME && options.boardSize > 0 && !modern) out = "N";
    std::string values;
    // A move keeps its point, on the board or not.
    const bool move = p->type == tree::T_BLACK || p->type == tree::T_WHITE;
    int limit = options.boardSize > 0 && !move ? options.boardSize : board::kMaxBoardSize;
    if (isPointSet(p->type)) {
        for (const board::Point& pt : pointsOf(p->points()))
            if (pt.x < limit && pt.y < limit) appendPoint(values, pt.x, pt.y);
        if (p->pass != tree::Pass::None) {
            out += p->pass == tree::Pass::Tt ? "[tt]pass" : "[]pass";
        } else if (values.empty() && dropEmpty) {
            return "";
        }
        out += values.empty() && p->pass == tree::Pass::None ? "[]" : values;
    } else if (p->type == tree::T_LETTER || p->type == tree::T_MARK) {
        for (const board::Point& pt : p->list().points) {
            if (pt.x == -1) break;
            appendPoint(values, pt.x, pt.y);
        }
        if (values.empty() && dropEmpty) return "";
        out += values.empty() ? "[]" : values;
    } else if (p->type == tree::T_COMMENT || p->type == tree::T_NAME ||
               p->type == tree::T_GAMENAME) {
        if (p->text().empty() && dropEmpty) return "";
        out += "[" + p->text() + "]";
    } else {
        if (options.boardSize > 0) return "";
        out += "<" + std::to_string(int(p->type)) + ">";
    }
    return out + more;
}

}  // namespace

GameRead readRecord(const std::string& text, tree::NodeCounter& counter, std::size_t blockSize,
                    int16_t sizeInForce, int largestBoard) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) throw std::runtime_error("no temporary file");
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    Reader reader(counter);
    if (blockSize > 0) reader.setBlockSize(blockSize);
    reader.setLargestBoard(largestBoard);
    reader.resetReader();
    GameRead read = reader.readGame(f, sizeInForce);
    std::fclose(f);
    return read;
}

Node* readText(const std::string& text, board::GameState& game, tree::NodeCounter& counter,
               std::size_t blockSize) {
    const GameRead read = readRecord(text, counter, blockSize, game.boardSize);
    game.boardSize = read.boardSize;
    return read.root;
}

std::string warningLines(const Warnings& warnings) {
    std::string lines;
    for (const Warnings::Run& run : warnings.runs)
        for (long i = 0; i < run.count; ++i) (lines += warningText(run.warning)) += '\n';
    return lines;
}

std::string writeText(const Node* root, board::GameState& game, bool shortFormat, MovePath path) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) throw std::runtime_error("no temporary file");
    if (!writeRecord(f, root, game, shortFormat, path))
        throw std::runtime_error("writeRecord failed");
    long size = std::ftell(f);
    std::string bytes(std::size_t(size), '\0');
    std::rewind(f);
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw std::runtime_error("short read");
    std::fclose(f);
    return bytes;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string describe(const Node* root, DescribeOptions options) {
    std::string out;
    const bool modern = tree::declaresModern(root);
    preOrder(root, [&](const Node* n, long depth) {
        if (!out.empty()) out += " | ";
        out.append(std::size_t(depth), '-');
        // In the writer's view the properties kept as read come first: a save puts
        // them after the node's own in the order read, and a read turns that round.
        std::vector<std::string> kept, props;
        for (const Property* p = n->properties; p != nullptr; p = p->next) {
            if (tree::isContinuation(p)) continue;  // shown with the property before it
            if (p->type == tree::T_TEXTBYTES) {
                // After the text they belong to, unless a save without FF[4] drops them.
                if (options.textBytes && (options.boardSize == 0 || modern) && !props.empty())
                    props.back() += "=[" + p->kept().text + "]";
                continue;
            }
            std::string d = describeProperty(p, options, modern);
            if (d.empty()) continue;
            (p->type == tree::T_KEPT && options.boardSize > 0 ? kept : props).push_back(d);
        }
        if (options.reverse) std::reverse(props.begin(), props.end());
        props.insert(props.begin(), kept.begin(), kept.end());
        if (props.empty()) out += '.';
        for (std::size_t i = 0; i < props.size(); ++i) {
            if (i > 0) out += ' ';
            out += props[i];
        }
    });
    return out;
}

Loss writerLoss(const Node* root, int boardSize) {
    Loss loss;
    preOrder(root, [&](const Node* n, long) {
        for (const Property* p = n->properties; p != nullptr; p = p->next) {
            // Kept properties are written as read, and so is a property with values
            // kept after it.
            if (p->type == tree::T_KEPT || tree::continuationOf(p) != nullptr) continue;
            // The bytes of a text are its form, written with it (or, without FF[4], as
            // quib writes texts), not a property of their own.
            if (p->type == tree::T_TEXTBYTES) continue;
            if (isPointSet(p->type)) {
                long on = 0, off = 0;
                for (const board::Point& pt : pointsOf(p->points()))
                    ++(pt.x < boardSize && pt.y < boardSize ? on : off);
                // A move is written as read, its point off the board too.
                if (p->type == tree::T_BLACK || p->type == tree::T_WHITE) on += off, off = 0;
                if (on == 0 && p->pass == tree::Pass::None) {
                    ++loss.properties;
                } else {
                    loss.points += off;
                }
            } else if (p->type == tree::T_LETTER || p->type == tree::T_MARK) {
                if (p->list().size() == 0) ++loss.properties;
            } else if (p->type == tree::T_COMMENT || p->type == tree::T_NAME ||
                       p->type == tree::T_GAMENAME) {
                if (p->text().empty()) ++loss.properties;
            } else {
                ++loss.properties;
            }
        }
    });
    return loss;
}

long countNodes(const Node* root) {
    long n = 0;
    preOrder(root, [&](const Node*, long) { ++n; });
    return n;
}

long maxDepth(const Node* root) {
    long deepest = 0;
    preOrder(root, [&](const Node*, long depth) { deepest = std::max(deepest, depth); });
    return deepest;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quib-record.XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a buffer it may change, and
    // pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = pattern;
}

TempFolder::~TempFolder() {
    // With an error code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace quib::record::testing
