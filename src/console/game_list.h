// The list of the games of a file that holds several, beside the comment window of a
// wide screen: a title row with the game shown and their number, then a row a game,
// its number, players, result and date (or its game name when it has no date), the
// game shown marked by a '>' and the list kept scrolled so that it is in view.
#pragma once

#include <string>
#include <vector>

#include "../record/charset.h"
#include "../ui/display.h"
#include "layout.h"
#include "screen.h"

namespace quib::console {

class GameList {
public:
    // The games and the one shown; the list scrolls only as far as brings that one
    // into a list of the given number of rows.
    void show(std::vector<ui::GameEntry> games, int shown);
    void fit(int rows);

    const std::vector<ui::GameEntry>& games() const { return games_; }
    int shown() const { return shown_; }
    // The first game on the list's rows.
    int top() const { return top_; }
    // Only a file of several games has a list.
    bool listed() const { return games_.size() > 1; }
    // The game whose row is row (0 the title row) of an area of the given rows, or -1:
    // a click on the list goes there.
    int gameAt(int row, int rows) const;

private:
    std::vector<ui::GameEntry> games_;
    int shown_ = 0;
    int top_ = 0;
};

// The row of a game as the list shows it: "  3 Honinbo Shusaku - Gennan Inseki, B+2, 1846-09-11".
std::string gameRow(const ui::GameEntry& game, int index);

// Draws the list in the area, or blanks the area when there is no list.
void drawGameList(Screen& screen, const layout::Area& area, GameList& list,
                  const record::Charset& charset);

}  // namespace quib::console
