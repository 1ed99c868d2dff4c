#include "collection.h"

#include <filesystem>
#include <string_view>

#include "../tree/kept_values.h"

namespace quib::record {

namespace {

bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// True when the last line of the text holds more than byte-order marks: the first
// game begins on that line, after text ("x(", "Game: ("), where a reader does not
// look for it once the game no longer ends that line.
bool textOnItsLine(std::string_view before) {
    const std::size_t end = before.find_last_of("\r\n");
    std::string_view line = end == std::string_view::npos ? before : before.substr(end + 1);
    while (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    return !line.empty();
}

// The games after the first are read to the end of the input, to learn where they
// lie; their trees are let go, and the board size and the node numbers stay as the
// first game left them.
void findOtherGames(Reader& reader, std::FILE* input, board::GameState& game,
                    tree::NodeCounter& counter, RecordFile& file) {
    const board::GameState first = game;
    const int32_t nextNumber = counter.nextNodeNumber;
    for (;;) {
        game.boardSize = file.sizeBefore;
        game.askedSize = 0;
        game.gameType = 0;
        tree::Node* other = reader.readGame(input);
        if (other == nullptr) break;
        file.games.push_back(reader.lastGame());
        tree::freeTree(other);
    }
    game = first;
    counter.nextNodeNumber = nextNumber;
}

}  // namespace

tree::Node* readRecordFile(Reader& reader, std::FILE* input, const std::string& name,
                           board::GameState& game, tree::NodeCounter& counter, RecordFile& file) {
    file = RecordFile{};
    file.name = name;
    file.sizeBefore = game.boardSize;
    game.askedSize = 0;
    game.gameType = 0;
    reader.captureInto(&file.bytes);
    tree::Node* root = nullptr;
    try {
        root = reader.readGame(input);
        if (root != nullptr) {
            file.games.push_back(reader.lastGame());
            findOtherGames(reader, input, game, counter, file);
        }
    } catch (...) {
        reader.captureInto(nullptr);
        tree::freeTree(root);
        throw;
    }
    // The reader has gone to the end of the input (or stopped, at a signal): every
    // byte it took is kept.
    reader.captureInto(nullptr);
    game.modern = tree::declaresModern(root);
    return root;
}

tree::Node* readGameOf(Reader& reader, const RecordFile& file, int index, board::GameState& game) {
    if (index < 0 || index >= int(file.games.size())) return nullptr;
    const GameSpan span = file.games[std::size_t(index)];
    std::FILE* input =
        fmemopen(const_cast<char*>(file.bytes.data() + span.begin), span.end - span.begin, "r");
    if (input == nullptr) return nullptr;
    game.boardSize = file.sizeBefore;
    game.askedSize = 0;
    game.gameType = 0;
    reader.resetReader();
    reader.readFromStart();
    tree::Node* root = nullptr;
    try {
        root = reader.readGame(input);
    } catch (...) {
        std::fclose(input);
        throw;
    }
    std::fclose(input);
    game.modern = tree::declaresModern(root);
    return root;
}

Surroundings surroundingsOf(const RecordFile& file, int index, bool shortFormat) {
    if (index < 0 || index >= int(file.games.size())) return {};
    const std::string_view bytes = file.bytes;
    const GameSpan first = file.games.front(), shown = file.games[std::size_t(index)];
    const std::size_t from = onlyBlanks(bytes.substr(0, first.begin)) ? first.begin : 0;
    std::string_view after = bytes.substr(std::min(shown.end, bytes.size()));
    if (file.games.size() == 1 && onlyBlanks(after)) {
        after = {};
    } else if (!shortFormat) {
        if (after.starts_with("\r\n")) {
            after.remove_prefix(2);
        } else if (after.starts_with("\n") || after.starts_with("\r")) {
            after.remove_prefix(1);
        }
    }
    const std::string_view before = bytes.substr(from, shown.begin - from);
    return Surroundings{before, after, index == 0 && textOnItsLine(before)};
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace quib::record
