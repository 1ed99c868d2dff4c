// Test fixtures for boards and rules: boards from ASCII diagrams and back.
#pragma once

#include <initializer_list>
#include <string>

#include "board/board.h"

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

// Rows of a picture, each ended by a newline.
inline std::string rows(std::initializer_list<const char*> r) {
    std::string out;
    for (const char* line : r) out += std::string(line) + "\n";
    return out;
}

}  // namespace quib::fixture
