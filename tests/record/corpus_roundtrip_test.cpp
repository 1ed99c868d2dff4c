// Every game of every corpus file, saved in its place in both forms, checked against
// the original by a tokenizer of this test's own: the same tree, the same properties
// with the same values, and the other games of the file byte for byte. What the
// writer writes in its own way is compared as what it means: GM, VW and SZ stand in
// its header, GN is written N, texts are escaped anew, point sets are written point
// by point, and line ends become newlines. The corpus lies beside the repository:
// without it the test says so and is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "record/collection.h"
#include "record_testing.h"

namespace quib::record {
namespace {

namespace fs = std::filesystem;

// The files that do not round-trip losing nothing, each with the reason. Files in
// UTF-16 hold no game that quib can read: it shows an empty board and asks before a
// save replaces them. A point value whose closing bracket is missing ends at its line
// end, so that the nodes after it are read as nodes; the broken value is not written.
const std::map<std::string, std::string> kKnownLosses = {
    {"06-parser-tests/sente__missing_square_bracket.sgf", "a missing bracket: B[nc"},
    {"07-encodings/libsgfcpp__encoding-utf16-nobom.sgf", "UTF-16"},
    {"07-encodings/libsgfcpp__encoding-utf16-withbom.sgf", "UTF-16"},
    {"07-encodings/sabaki-sgf__utf16le.sgf", "UTF-16"},
};

// --- The independent tokenizer: the SGF grammar, nothing of quib's reader. ---

struct SgfProperty {
    std::string id;
    std::vector<std::string> values;
    bool operator<(const SgfProperty& o) const {
        return id != o.id ? id < o.id : values < o.values;
    }
    bool operator==(const SgfProperty&) const = default;
};

struct SgfNode {
    std::vector<SgfProperty> properties;
    std::vector<std::size_t> children;  // places in the game's nodes
};

// The nodes of a game in the order of the file, the root first; kept flat, so that a
// line of thousands of moves needs no recursion.
struct SgfGame {
    std::size_t begin = 0, end = 0;  // its bytes, from "(" to ")"
    std::vector<SgfNode> nodes;
    bool complete = true;  // closed by its own ")"
};

class Tokenizer {
public:
    explicit Tokenizer(const std::string& bytes) : s_(bytes) {}

    std::vector<SgfGame> games() {
        std::vector<SgfGame> out;
        for (;;) {
            while (i_ < s_.size() && s_[i_] != '(') {
                if (s_[i_] == '[')
                    skipValue();
                else
                    ++i_;
            }
            if (i_ >= s_.size()) return out;
            game_ = &out.emplace_back();
            game_->begin = i_;
            ++i_;
            game_->complete = tree([this] { return node(kNone); }, true);
            game_->end = i_;
        }
    }

private:
    static constexpr std::size_t kNone = std::size_t(-1);

    // A new node of the game, as the last child of the parent (none for the root).
    std::size_t node(std::size_t parent) {
        game_->nodes.emplace_back();
        const std::size_t n = game_->nodes.size() - 1;
        if (parent != kNone) game_->nodes[parent].children.push_back(n);
        return n;
    }

    // After "(": nodes and sub-trees up to the ")" that closes the tree; false when the
    // input ends first. Each node of the tree is the child of the one before it, and
    // each sub-tree hangs below the node before it; the first node is made by place.
    // A game that opens with a sub-tree gets an empty root.
    bool tree(const std::function<std::size_t()>& place, bool game) {
        std::size_t current = kNone;
        for (;;) {
            while (i_ < s_.size() && s_[i_] != ';' && s_[i_] != '(' && s_[i_] != ')') {
                if (s_[i_] == '[')
                    skipValue();
                else
                    ++i_;
            }
            if (i_ >= s_.size()) return false;
            const char c = s_[i_++];
            if (c == ')') return true;
            if (c == ';') {
                current = current != kNone ? node(current) : place();
                properties(game_->nodes[current]);
                continue;
            }
            if (current == kNone && game) current = place();
            if (current == kNone) {
                if (!tree(place, false)) return false;
                continue;
            }
            const std::size_t parent = current;
            if (!tree([this, parent] { return node(parent); }, false)) return false;
        }
    }

    void properties(SgfNode& node) {
        std::string id;
        for (;;) {
            if (i_ >= s_.size()) return;
            const char c = s_[i_];
            if (c == ';' || c == '(' || c == ')') return;
            if (c == '[') {
                SgfProperty p{id, {}};
                for (;;) {
                    p.values.push_back(value());
                    std::size_t j = i_;
                    while (j < s_.size() && std::isspace(static_cast<unsigned char>(s_[j]))) ++j;
                    if (j < s_.size() && s_[j] == '[') {
                        i_ = j;
                        continue;
                    }
                    break;
                }
                if (!id.empty()) node.properties.push_back(std::move(p));
                id.clear();
                continue;
            }
            if (c >= 'A' && c <= 'Z') id += c;
            ++i_;
        }
    }

    // The value at "[" as written, escapes included; line ends become newlines.
    std::string value() {
        std::string v;
        ++i_;
        while (i_ < s_.size() && s_[i_] != ']') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                v += s_[i_++];
            }
            if (s_[i_] == '\r') {
                v += '\n';
                if (i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++i_;
                ++i_;
                continue;
            }
            v += s_[i_++];
        }
        if (i_ < s_.size()) ++i_;
        // A backslash that the end of the input cut off escapes nothing.
        std::size_t slashes = 0;
        while (slashes < v.size() && v[v.size() - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 1) v.pop_back();
        return v;
    }

    void skipValue() { value(); }

    const std::string& s_;
    std::size_t i_ = 0;
    SgfGame* game_ = nullptr;
};

// --- What the writer writes in its own way, as what it means. ---

bool isPointSet(const std::string& id) {
    return id == "B" || id == "W" || id == "AB" || id == "AW" || id == "AE";
}
bool isText(const std::string& id) { return id == "C" || id == "N"; }

std::string unescape(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        if (v[i] != '\0') out += v[i];
    }
    return out;
}

bool isPoint(const std::string& v) {
    return v.size() == 2 && v[0] >= 'a' && v[0] <= 's' && v[1] >= 'a' && v[1] <= 's';
}

// The properties of a node as the writer gives them back on a board of the size.
std::vector<SgfProperty> meaning(const std::vector<SgfProperty>& properties, int size) {
    std::vector<SgfProperty> out;
    for (SgfProperty p : properties) {
        if (p.id == "GM" || p.id == "VW" || p.id == "SZ") continue;
        if (p.id == "GN") p.id = "N";
        if (isText(p.id)) {
            p.values[0] = unescape(p.values[0]);
            if (p.values.size() == 1 && p.values[0].empty()) continue;
        } else if (isPointSet(p.id)) {
            std::vector<std::string> values;
            const bool setup = p.id.size() == 2;
            for (const std::string& v : p.values) {
                if (setup && v.size() == 5 && v[2] == ':' && isPoint(v.substr(0, 2)) &&
                    isPoint(v.substr(3))) {
                    for (char x = std::min(v[0], v[3]); x <= std::max(v[0], v[3]); ++x)
                        for (char y = std::min(v[1], v[4]); y <= std::max(v[1], v[4]); ++y)
                            values.push_back(std::string{x, y});
                } else {
                    values.push_back(v);
                }
            }
            // Points off the board are not written.
            std::erase_if(values, [size](const std::string& v) {
                return isPoint(v) && (v[0] - 'a' >= size || v[1] - 'a' >= size);
            });
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            if (values.empty()) continue;
            p.values = values;
        }
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string listed(const std::vector<SgfProperty>& properties) {
    std::ostringstream s;
    for (const SgfProperty& p : properties) {
        s << " " << p.id;
        for (const std::string& v : p.values) s << "[" << v.substr(0, 40) << "]";
    }
    return s.str();
}

// The first difference between the two games, node by node in pre-order, or empty
// when they agree.
std::string compare(const SgfGame& a, const SgfGame& b, int size, const std::string& which) {
    if (a.nodes.empty() || b.nodes.empty())
        return a.nodes.empty() == b.nodes.empty() ? "" : which + ": a game without nodes";
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};
    for (long n = 0; !stack.empty(); ++n) {
        const auto [ia, ib] = stack.back();
        stack.pop_back();
        const SgfNode &na = a.nodes[ia], &nb = b.nodes[ib];
        const std::vector<SgfProperty> pa = meaning(na.properties, size),
                                       pb = meaning(nb.properties, size);
        const std::string where = which + " node " + std::to_string(n);
        if (pa != pb) return where + ":\n   " + listed(pa) + "\n   " + listed(pb);
        if (na.children.size() != nb.children.size())
            return where + ": " + std::to_string(na.children.size()) + " children, then " +
                   std::to_string(nb.children.size());
        for (std::size_t i = na.children.size(); i-- > 0;)
            stack.emplace_back(na.children[i], nb.children[i]);
    }
    return "";
}

// The size that a game asks for: its last SZ in the order of the file, or none.
int sizeOf(const SgfGame& game) {
    int size = 0;
    for (const SgfNode& n : game.nodes)
        for (const SgfProperty& p : n.properties)
            if (p.id == "SZ") size = std::atoi(p.values[0].c_str());
    return size;
}

// The game of the list that begins at the offset, or none.
int gameAt(const std::vector<SgfGame>& games, std::size_t begin) {
    for (std::size_t i = 0; i < games.size(); ++i)
        if (games[i].begin == begin) return int(i);
    return -1;
}

// What is lost when each game of the file is saved in its place, in each form; empty
// when nothing is.
std::string roundTrip(const std::string& path, const testing::TempFolder& folder) {
    const std::string bytes = testing::fileBytes(path);
    const std::vector<SgfGame> original = Tokenizer(bytes).games();
    tree::NodeCounter counter;
    Reader reader(counter);
    // As the program reads: every board that a record can name.
    reader.setLargestBoard(board::kMaxBoardSize);
    reader.resetReader();
    std::FILE* input = std::fopen(path.c_str(), "rb");
    RecordRead read = readRecordFile(reader, input, path, board::kMaxSize, counter);
    std::fclose(input);
    const RecordFile& file = read.file;
    // Freed on the way out, unless the first game's check takes it.
    std::unique_ptr<tree::Node, void (*)(tree::Node*)> firstTree(
        std::exchange(read.first.root, nullptr), &tree::freeTree);
    if (file.games.empty() && !original.empty()) return "no game that quib can read";
    // quib's games are the games of the file that hold a node; a game without one is
    // kept among the text around them.
    for (std::size_t k = 0; k < file.games.size(); ++k) {
        const std::string which = "game " + std::to_string(k + 1);
        const int o = gameAt(original, file.games[k].begin);
        if (o < 0) return which + ": where no game of the file begins";
        // The first game is the one read with the file, as the program shows it; the
        // others are read from what the file keeps.
        GameRead shown = k == 0 ? read.first : readGameOf(reader, file, int(k));
        if (k == 0) shown.root = firstTree.release();
        tree::Node* root = shown.root;
        if (root == nullptr) return which + ": not read";
        board::GameState game;
        game.boardSize = shown.boardSize;
        if (shown.askedSize > 0) {
            // Read-only: never written; its bytes stay as they are.
            tree::freeTree(root);
            continue;
        }
        const int asked = sizeOf(original[std::size_t(o)]);
        const int size = game.boardSize;
        if (asked >= 1 && asked <= board::kMaxBoardSize && asked != size)
            return which + ": size " + std::to_string(asked) + " read as " + std::to_string(size);
        for (bool shortFormat : {false, true}) {
            const std::string form = shortFormat ? " (short form)" : " (long form)";
            board::GameState saving = game;
            const std::string out = folder.file("out.sgf");
            if (saveGame(out, root, saving, shortFormat,
                         surroundingsOf(file, int(k), shortFormat)) != SaveResult::Saved)
                return which + form + ": not saved";
            const std::string written = testing::fileBytes(out);
            const std::vector<SgfGame> back = Tokenizer(written).games();
            if (back.size() != original.size())
                return which + form + ": " + std::to_string(back.size()) + " games written";
            for (std::size_t j = 0; j < original.size(); ++j) {
                if (int(j) == o) continue;
                if (written.compare(back[j].begin, back[j].end - back[j].begin, bytes,
                                    original[j].begin, original[j].end - original[j].begin) != 0)
                    return which + form + ": game " + std::to_string(j + 1) + " not as read";
            }
            std::string d =
                compare(original[std::size_t(o)], back[std::size_t(o)], size, which + form);
            if (!d.empty()) {
                tree::freeTree(root);
                return d;
            }
            // And quib reads back what it wrote.
            tree::NodeCounter counter2;
            Reader reader2(counter2);
            reader2.setLargestBoard(board::kMaxBoardSize);
            reader2.resetReader();
            std::FILE* in2 = std::fopen(out.c_str(), "rb");
            RecordRead read2 = readRecordFile(reader2, in2, out, board::kMaxSize, counter2);
            std::fclose(in2);
            tree::Node* reread = k == 0 ? std::exchange(read2.first.root, nullptr)
                                        : readGameOf(reader2, read2.file, int(k)).root;
            tree::freeTree(read2.first.root);
            const bool same = testing::describe(reread) ==
                              testing::describe(root, testing::DescribeOptions{true, size});
            tree::freeTree(reread);
            if (!same) {
                tree::freeTree(root);
                return which + form + ": quib reads back another tree";
            }
        }
        tree::freeTree(root);
    }
    return "";
}

// The check itself, without the corpus: what the tokenizer sees, and that a lost
// value, a lost node or a changed point shows as a difference while the writer's own
// ways do not.
TEST(CorpusRoundTrip, TheCheckSeesWhatIsLost) {
    const std::string bytes = "x[(]\n(;GN[a\\]b]AB[aa:ab]XY[1]\r\n[2](;B[]C[])(;W[tt]))junk(;C[x])";
    const std::vector<SgfGame> games = Tokenizer(bytes).games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(bytes.substr(games[1].begin, games[1].end - games[1].begin), "(;C[x])");
    const SgfNode& root = games[0].nodes[0];
    ASSERT_EQ(root.properties.size(), 3u);
    EXPECT_EQ(root.properties[0], (SgfProperty{"GN", {"a\\]b"}}));
    EXPECT_EQ(root.properties[2], (SgfProperty{"XY", {"1", "2"}}));
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(games[0].nodes[root.children[1]].properties[0], (SgfProperty{"W", {"tt"}}));

    auto differs = [&](const std::string& written) {
        const std::vector<SgfGame> back = Tokenizer(written).games();
        return back.empty() || !compare(games[0], back[0], 19, "").empty();
    };
    EXPECT_FALSE(
        differs("(;GaMe[1]VieW[]SiZe[19]N[a\\]b]AddBlack[ab][aa]XY[1][2](;Black[])(;W[tt]))"));
    EXPECT_TRUE(differs("(;N[a\\]b]AB[aa][ab]XY[1];B[](;W[tt]))"));      // the shape
    EXPECT_TRUE(differs("(;N[a\\]b]AB[aa][ab]XY[1](;B[])(;W[tt]))"));    // a value
    EXPECT_TRUE(differs("(;N[a\\]b]AB[aa]XY[1][2](;B[])(;W[tt]))"));     // a point
    EXPECT_TRUE(differs("(;N[a\\]b]AB[aa][ab]XY[1][2](;B[])(;W[])))"));  // a pass's form
    EXPECT_TRUE(differs("(;N[a\\]b]AB[aa][ab](;B[])(;W[tt]))"));         // a property
}

TEST(CorpusRoundTrip, EveryGameOfEveryFileLosesNothing) {
    const fs::path corpus = fs::path(QUIB_CORPUS_DIR).lexically_normal();
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "corpus not found at " << corpus.string() << ": corpus round trip skipped";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::string relative = fs::relative(entry.path(), corpus).string();
        if (relative.find('/') != std::string::npos) files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 100u);
    testing::TempFolder folder;
    int whole = 0;
    std::set<std::string> losing;
    for (const std::string& file : files) {
        const std::string loss = roundTrip((corpus / file).string(), folder);
        if (loss.empty()) {
            ++whole;
            EXPECT_EQ(kKnownLosses.count(file), 0u)
                << file << " now round-trips: take it off the list";
        } else {
            losing.insert(file);
            EXPECT_EQ(kKnownLosses.count(file), 1u) << file << ": " << loss;
        }
    }
    std::cout << whole << " of " << files.size() << " corpus files round-trip losing nothing\n";
}

}  // namespace
}  // namespace quib::record
