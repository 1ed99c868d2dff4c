#include "writer.h"

namespace quib::record {

// TODO(writer)
int saveGame(const std::string&, tree::Node*, board::GameState&, bool, console::Display& display) {
    std::string answer;
    display.prompt("Error saving file.  Hit return.", answer, 1);
    return 1;
}

}  // namespace quib::record
