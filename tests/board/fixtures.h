// Test fixtures for positions and rules: boards from ASCII diagrams, small trees
// written node by node in the record notation, and a display that logs what it is
// asked to draw.
#pragma once

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "ui/display.h"
#include "tree/node.h"

namespace quib::fixture {

// Diagrams are written as one string of size * size characters, a row after the
// other from the top, 'X' black, 'O' white and '.' empty, one literal per row:
//     fromDiagram("X.."
//                 ".O."
//                 "...")
inline int diagramSize(const std::string& picture) {
    int n = 0;
    while ((n + 1) * (n + 1) <= int(picture.size())) ++n;
    return n;
}

inline board::Board fromDiagram(const std::string& picture) {
    const int n = diagramSize(picture);
    board::Board b;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            char c = picture[y * n + x];
            board::boardSet(b, x, y,
                            c == 'X'   ? board::BLACK
                            : c == 'O' ? board::WHITE
                                       : board::EMPTY);
        }
    return b;
}

// The size x size corner of the board, one line per row.
inline std::string toDiagram(const board::Board& b, int size) {
    std::string out;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int16_t v = board::boardGet(b, x, y);
            out += v == board::BLACK   ? 'X'
                   : v == board::WHITE ? 'O'
                   : v == board::EMPTY ? '.'
                                       : '?';
        }
        out += '\n';
    }
    return out;
}

// A diagram as toDiagram shows it, for comparisons whose failures read as boards.
inline std::string picture(const std::string& diagram) {
    return toDiagram(fromDiagram(diagram), diagramSize(diagram));
}

inline std::vector<std::string> lines(std::initializer_list<const char*> r) {
    return std::vector<std::string>(r.begin(), r.end());
}

// Appends the properties written in the record notation ("B[dd]AW[aa][bb]C[text]",
// points as two letters from "a") to the node, in the order written.
inline void addProps(tree::Node* node, const std::string& props) {
    tree::Property** tail = &node->properties;
    while (*tail != nullptr) tail = &(*tail)->next;
    size_t i = 0;
    while (i < props.size()) {
        std::string id;
        while (i < props.size() && std::isupper(static_cast<unsigned char>(props[i])))
            id += props[i++];
        tree::PropType type = id == "B"    ? tree::T_BLACK
                              : id == "W"  ? tree::T_WHITE
                              : id == "AB" ? tree::T_ADDBLACK
                              : id == "AW" ? tree::T_ADDWHITE
                              : id == "AE" ? tree::T_ADDEMPTY
                              : id == "L"  ? tree::T_LETTER
                              : id == "M"  ? tree::T_MARK
                              : id == "C"  ? tree::T_COMMENT
                              : id == "N"  ? tree::T_NAME
                                           : tree::T_UNKNOWN;
        tree::Property* p = tree::newProperty(type);
        int entries = 0;
        while (i < props.size() && props[i] == '[') {
            size_t end = props.find(']', i);
            std::string value = props.substr(i + 1, end - i - 1);
            i = end + 1;
            if (type == tree::T_COMMENT || type == tree::T_NAME) {
                p->text() = value;
            } else if (value.size() == 2) {
                int x = value[0] - 'a', y = value[1] - 'a';
                if (type == tree::T_LETTER || type == tree::T_MARK)
                    p->list().points[entries++] = board::Point{int16_t(x), int16_t(y)};
                else
                    board::pointSetAdd(x, y, p->points());
            }
        }
        *tail = p;
        tail = &p->next;
    }
}

// A new node with the properties, as the last child of the parent (none for a root).
inline tree::Node* addNode(tree::NodeCounter& counter, tree::Node* parent,
                           const std::string& props = "") {
    tree::Node* n = tree::newnode(counter);
    addProps(n, props);
    tree::attachChild(parent, n);
    return n;
}

// A display that draws nothing and logs the drawing calls of the position code, one
// line per call: "point x y v" (v the value drawn), "highlight x y v", "label x y c",
// "text ...", "clear", "move x y n mover", "node n".
class RecordingDisplay : public ui::Display {
  public:
    std::vector<std::string> log;
    bool recording = true;  // off, it draws nothing and logs nothing (for timings)
    // The log's lines that start with the word.
    std::vector<std::string> calls(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.compare(0, word.size() + 1, word + " ") == 0) out.push_back(line);
        return out;
    }

    void open() override {}
    void close() override {}
    void refresh() override {}
    void drawPoint(const board::Board& b, int x, int y) override {
        add("point %d %d %d", x, y, board::boardGet(b, x, y));
    }
    // Like the console's, it rewrites line breaks in the text it is given.
    void showText(std::string& text) override {
        for (char& c : text)
            if (c == '\n') c = ' ';
        if (recording) log.push_back("text " + text);
    }
    void clearText() override {
        if (recording) log.push_back("clear");
    }
    void drawBoard(board::Board& b) override { board::boardClear(b, board::kMaxSize); }
    void clearScreen() override {}
    ui::CommandCode getCommand(tree::Node*) override { return ui::CMD_NONE; }
    void showNodeInfo(tree::Node* node) override { add("node %d", int(node->number)); }
    void showMoveInfo(int x, int y, int moveNumber, int mover) override {
        add("move %d %d %d %d", x, y, moveNumber, mover);
    }
    void parseOption(const char*&) override {}
    void showMessage(const std::string&) override {}
    void clearMessage() override {}
    int prompt(const std::string&, std::string& answer, int) override {
        answer.clear();
        return 0;
    }
    void placeCursor(int, int) override {}
    void highlightPoint(const board::Board& b, int x, int y) override {
        add("highlight %d %d %d", x, y, board::boardGet(b, x, y));
    }
    void drawLabel(int x, int y, char c) override { add("label %d %d %c", x, y, c); }
    ui::CommandCode getScoreCommand() override { return ui::CMD_QUIT; }
    void editComment(std::optional<std::string>&) override {}
    int askYesNo(const std::string&, int defaultAnswer) override { return defaultAnswer; }

  private:
    template <typename... Args>
    void add(const char* format, Args... args) {
        if (!recording) return;
        char line[80];
        std::snprintf(line, sizeof line, format, args...);
        log.push_back(line);
    }
};

}  // namespace quib::fixture
