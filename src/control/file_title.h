// The file name row: the name of the file shown, by its end, with the place of the
// file among those of the command line and of the game among those of the file, in
// the cells that the row gives them.
#pragma once

#include <string>

namespace quib::control {

// Where the game shown stands: the file's index among count files, the game's among
// the games of the file (0-based).
struct FilePlace {
    int file = 0;
    int files = 1;
    int game = 0;
    int games = 1;
};

// The row's text for the name (in the terminal's charset), at most width characters:
// the name with "  file K of N" when several files were named and "  game K of M"
// when the file holds several games. What does not fit gives way in this order: the
// path's leading components (the last ones that fit are kept), the name's leading
// characters down to its last 8, then the counts shorten to "file K/N", then to
// "K/N", and at last the name's characters again. No name, no row.
std::string fileTitle(const std::string& name, const FilePlace& place, int width);

}  // namespace quib::control
