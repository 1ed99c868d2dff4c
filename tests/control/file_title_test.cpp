// The file name row gives way step by step as its 34 cells run short: the path's
// leading components, then the name's leading characters down to its last 8, then
// the words of the counts.
#include "control/file_title.h"

#include <gtest/gtest.h>

namespace quib::control {
namespace {

TEST(FileTitle, GivesWayInItsOrder) {
    const struct {
        std::string name;
        FilePlace place;
        std::string shown;
    } cases[] = {
        {"game.sgf", {}, "game.sgf"},
        {"", {1, 3, 0, 1}, ""},
        {"records/pro-games/2016-Lee_Sedol.sgf", {}, "pro-games/2016-Lee_Sedol.sgf"},
        {"/a/" + std::string(40, 'x') + ".sgf", {}, std::string(30, 'x') + ".sgf"},
        {"/home/ann/games/b.sgf", {1, 3, 1, 2}, "b.sgf  file 2 of 3  game 2 of 2"},
        {"/r/Lee_Sedol.sgf", {1, 3, 0, 1}, "/r/Lee_Sedol.sgf  file 2 of 3"},
        // The counts in words leave the name its last 8 characters.
        {"/r/Lee_Sedol.sgf", {1, 3, 0, 2}, "edol.sgf  file 2 of 3  game 1 of 2"},
        // Then they shorten to "file K/N", and then to "K/N".
        {"/r/Lee_Sedol.sgf", {1, 3, 11, 12}, "ee_Sedol.sgf  file 2/3  game 12/12"},
        {"/r/Lee_Sedol.sgf", {11, 12, 11, 12}, "_Sedol.sgf  file 12/12  game 12/12"},
        {"/r/Lee_Sedol.sgf", {110, 120, 110, 120}, "/r/Lee_Sedol.sgf  111/120  111/120"},
        {"/r/" + std::string(30, 'l') + ".sgf",
         {110, 120, 110, 120},
         std::string(12, 'l') + ".sgf  111/120  111/120"},
        // A cut counts the characters of UTF-8 and never splits one.
        {"/r/\xe5\x90\x8d\xe4\xba\xba\xe5\x90\x8d\xe4\xba\xba\xe5\x90\x8d.sgf",
         {1, 3, 0, 2},
         "\xe4\xba\xba\xe5\x90\x8d\xe4\xba\xba\xe5\x90\x8d.sgf  file 2 of 3  game 1 of 2"},
    };
    for (const auto& c : cases) {
        const std::string shown = fileTitle(c.name, c.place, 34);
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace quib::control
