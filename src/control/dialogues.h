// The dialogues with the player that some commands hold: scoring a finished game,
// naming a node, editing its comment, and the questions that report a refused move
// or a failed save. They live beside the command loop, above the rules, the tree and
// the records, which only return what they found.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../board/board.h"
#include "../board/stones.h"
#include "../record/writer.h"
#include "../tree/node.h"
#include "../ui/display.h"
#include "../ui/position.h"

namespace quib::control {

// What the scoring dialogue works with.
struct ScoreContext {
    ui::Position& position;
    const board::GameState& game;
    const board::PlayState& play;  // the cursor, on the group to take off
    // The prisoners of the position shown.
    board::Captures captures;
    ui::Display& display;
    // The command loop's permission to change the tree.
    std::function<bool()> askModify;
    // The command loop's step of the cursor for a cursor command, or its move to the
    // point clicked for CMD_CLICK.
    std::function<void(ui::CommandCode)> moveCursor;
    // The engine's dead stones of the position (the engine's key), or none when it
    // could not give them; none at all where no engine may be asked.
    std::function<std::optional<std::vector<board::Point>>()> deadStones = {};
};

// The scoring dialogue on the position shown: dead stones are taken off a scoring
// copy of it, then the result (counted as the record's rules count) is shown and may
// be kept as the node's comment. The position, the prisoner counts and the screen are
// restored afterwards. The result as a record gives it ("B+16.5") when the player
// asked for it to be written into the record, which is the caller's change to make.
std::optional<std::string> scoreGame(ScoreContext& context, tree::Node* node);
// Lets the user edit the node's comment in the comment editor.
void editNodeComment(tree::Node* node, ui::Display& display);
// Asks for a name on the message line and sets it.
void nameNode(tree::Node* node, ui::Display& display);
// Shows in the comment window why a move was refused; nothing for a legal one.
void showRefusal(ui::Display& display, board::MoveCheck check);
// Saves the tree to the named file as saveGame does, with what surrounds it in the
// file it was read from. A name that leads to a file changed since quib read or wrote
// it (the known files), or to a file whose folder may not be written, is saved only
// when the user says so; so is, given the user's own files (the one shown, those
// saved), any other file that is there.
// One question a save: a yes to one lets the save past the others. A failure is told
// with its cause and waits for Return. True when the tree was saved; the known files
// then hold the file as written, and written (when given) the file itself.
bool saveOrReport(const std::string& name, tree::Node* root, board::GameState& game,
                  bool shortFormat, ui::Display& display, const record::Surroundings& around = {},
                  record::KnownFiles* known = nullptr,
                  const std::vector<record::FileIdentity>* ownFiles = nullptr,
                  record::FileIdentity* written = nullptr);

}  // namespace quib::control
