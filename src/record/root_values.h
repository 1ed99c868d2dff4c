// The values of a game's root read straight from the game's bytes, without reading the
// game into a tree: what a list of a file's games names each game by. The root is the
// first node of the game; an identifier is read by its capital letters (PlayerBlack
// as PB, as older records write them), a value with its escapes undone and its line
// breaks and tabs made blanks. A root that does not read ends the scan with what it
// found so far: the list shows less, and nothing else reads these values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quib::record {

// The longest value kept, in bytes; a list row shows far less.
constexpr std::size_t kRootValueLimit = 200;

// The first value of each identifier of ids in the root, or an empty text where the
// root has none.
std::vector<std::string> rootValues(std::string_view game,
                                    const std::vector<std::string_view>& ids);

}  // namespace quib::record
