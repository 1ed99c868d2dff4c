// The game list: which games stand in view, and their rows.
#include "game_list.h"

#include <algorithm>

#include "text.h"

namespace quib::console {

// An index out of range is clamped, to 0 for an empty list. top_ stays as it was until fit() next
// runs.
void GameList::show(std::vector<ui::GameEntry> games, int shown) {
    games_ = std::move(games);
    shown_ = std::clamp(shown, 0, std::max(int(games_.size()) - 1, 0));
}

// The title takes one row: with 10 rows 9 games are visible, so marking game 12 from top_ 0
// scrolls to 12 - 9 + 1 = 4.
void GameList::fit(int rows) {
    const int visible = std::max(rows - 1, 1);
    if (shown_ < top_) top_ = shown_;
    if (shown_ >= top_ + visible) top_ = shown_ - visible + 1;
    // A list that became shorter is pulled back, so that no rows stay empty below it while games
    // are hidden above.
    top_ = std::clamp(top_, 0, std::max(int(games_.size()) - visible, 0));
}

// Relies on the top_ that fit() left for the same number of rows; with top_ 4, row 1 is game 4,
// counted from 0.
int GameList::gameAt(int row, int rows) const {
    if (!listed() || row < 1 || row >= rows) return -1;
    const int game = top_ + row - 1;
    return game < int(games_.size()) ? game : -1;
}

std::string gameRow(const ui::GameEntry& game, int index) {
    std::string row = std::to_string(index + 1) + " ";
    if (!game.black.empty() || !game.white.empty())
        row += (game.black.empty() ? "?" : game.black) + " - " +
               (game.white.empty() ? "?" : game.white);
    auto add = [&row](const std::string& part) {
        if (part.empty()) return;
        // The number and its blank come first, so row is never empty here, and the first part
        // after them gets no comma.
        if (row.back() != ' ') row += ", ";
        row += part;
    };
    add(game.result);
    add(game.date.empty() ? game.name : game.date);
    return row;
}

void drawGameList(Screen& screen, const layout::Area& area, GameList& list,
                  const record::Charset& charset) {
    if (area.none()) return;
    auto blankTo = [&](int right) {
        for (int n = right - screen.screenColumn() + 1; n > 0; --n) screen.writeChar(' ');
    };
    // Must come before gameAt(), which reads the scroll position set here.
    list.fit(area.rows);
    for (int r = 0; r < area.rows; ++r) {
        screen.moveCursor(area.left, area.top + r);
        if (!list.listed()) {
            blankTo(area.right());
            continue;
        }
        if (r == 0) {
            const std::string title = "Game " + std::to_string(list.shown() + 1) + " of " +
                                      std::to_string(list.games().size());
            writeCells(screen, title, area.width);
        } else if (const int game = list.gameAt(r, area.rows); game >= 0) {
            screen.writeChar(game == list.shown() ? '>' : ' ');
            const std::string row = gameRow(list.games()[std::size_t(game)], game);
            // The marker has used one cell of the width.
            writeShown(screen, row, charset, area.width - 1);
        }
        blankTo(area.right());
    }
}

}  // namespace quib::console
