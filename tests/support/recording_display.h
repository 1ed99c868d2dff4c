// A display that draws nothing and logs what it is asked to draw, for tests of the
// view's redraw.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "tree/node.h"
#include "ui/display.h"

namespace quib::fixture {

inline std::vector<std::string> lines(std::initializer_list<const char*> r) {
    return std::vector<std::string>(r.begin(), r.end());
}

// A display that draws nothing and logs the drawing calls of the position code, one
// line per call: "point x y v" (v the value drawn), "highlight x y v", "label x y c",
// "text ...", "clear", "move x y n mover", "node n", "markup x y v kind [label]".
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
    // The mover as 0 for black, 1 for white.
    void showMoveInfo(const ui::MoveInfo& info) override {
        add("move %d %d %d %d", info.x, info.y, int(info.moveNumber),
            info.mover == board::Colour::Black ? 0 : 1);
    }
    void parseOption(const char*&) override {}
    void showMessage(const std::string&) override {}
    void clearMessage() override {}
    int prompt(const std::string&, std::string& answer, int, ui::Answer) override {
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
    ui::YesNo askYesNo(const std::string&, ui::YesNo defaultAnswer) override {
        return defaultAnswer;
    }
    void drawMarkup(const board::Board& b, int x, int y, tree::MarkupKind kind,
                    std::string_view label) override {
        static constexpr const char* kNames[] = {"label",  "triangle", "circle",
                                                 "square", "cross",    "dimmed"};
        std::string line = kNames[int(kind)];
        if (kind == tree::MarkupKind::Label) line += " " + std::string(label);
        add("markup %d %d %d %s", x, y, board::boardGet(b, x, y), line.c_str());
    }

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
