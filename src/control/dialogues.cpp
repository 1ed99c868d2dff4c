#include "dialogues.h"

#include <array>
#include <optional>
#include <string>

#include "../board/area.h"
#include "../board/score.h"
#include "../record/writer.h"
#include "../tree/annotate.h"
#include "../tree/game_rules.h"
#include "../tree/kept_values.h"

namespace quib::control {

using board::Board;
using tree::Node;

namespace {

// Shows the node's own comment again in place of the scoring texts.
void showOwnComment(ui::Display& display, Node* node) {
    display.clearText();
    if (tree::Property* c = tree::findProp(node, tree::T_COMMENT))
        ui::showComment(display, c->text());
}

// Takes the group under the cursor off the scoring board for each space or move key
// (or a click on the cursor's point; a click on another point brings the cursor there),
// until the player scores, aborts or asks for a redraw; the command that ended it.
// The engine's key takes its dead stones as the ones removed instead, which the player
// may then add to.
ui::CommandCode removeDeadStones(ScoreContext& context, Board& scoring) {
    const board::PlayState& play = context.play;
    const int size = context.game.boardSize;
    const board::Captures before = context.captures;
    const Board original = scoring;
    for (;;) {
        const ui::CommandCode code = context.display.getScoreCommand();
        const std::optional<board::Point> clicked =
            code == ui::CMD_CLICK ? context.display.clicked().point : std::nullopt;
        const bool onCursor = clicked && clicked->x == play.cursorX && clicked->y == play.cursorY;
        if ((code >= ui::CMD_DOWN_LEFT && code <= ui::CMD_UP_RIGHT) || (clicked && !onCursor)) {
            context.moveCursor(code);
            continue;
        }
        if (code == ui::CMD_NONE || onCursor) {
            board::removeGroup(scoring, play.cursorX, play.cursorY, size, context.captures);
        } else if (code == ui::CMD_HINT) {
            if (auto dead = context.deadStones ? context.deadStones() : std::nullopt) {
                scoring = original;
                context.captures = before;
                for (const board::Point p : *dead)
                    if (board::onBoard(p.x, p.y, size))
                        board::removeGroup(scoring, p.x, p.y, size, context.captures);
            }
        } else {
            return code;
        }
        context.position.refreshBoard(scoring);
    }
}

// The komi that the root of the node's tree gives, when it gives one that reads as a
// number.
std::optional<board::Komi> komiOf(const Node* node) {
    while (node->parent != nullptr) node = node->parent;
    std::optional<std::string> km = tree::keptValue(node, "KM");
    return km ? board::readKomi(*km) : std::nullopt;
}

// The result that the count gives, when the root does not say so already and the
// player asks for it to be written there.
std::optional<std::string> offerResult(ui::Display& display, const Node* node,
                                       const std::string& value) {
    while (node->parent != nullptr) node = node->parent;
    if (tree::keptValue(node, "RE") == value) return std::nullopt;
    if (display.askYesNo("Set the result to " + value, ui::YesNo::No) != ui::YesNo::Yes)
        return std::nullopt;
    return value;
}

// Counts the scoring board as the record's rules count, shows the result and keeps
// it as the comment when the player wants it and may change the tree; the result
// that the player asks to be written into the record.
std::optional<std::string> showScore(ScoreContext& context, Board& scoring, Node* node) {
    const board::GameState& game = context.game;
    ui::Display& display = context.display;
    const board::Rules rules = tree::rulesOf(node);
    const board::Tally tally =
        board::countGame(scoring, rules.counting, game.boardSize, context.captures);
    context.position.refreshBoard(scoring);
    const int compensation = board::handicapCompensation(rules, tree::handicapOf(node));
    const std::optional<board::Komi> komi = board::addToKomi(komiOf(node), compensation);
    std::string result = board::tallyText(tally, komi);
    display.clearText();
    display.showText(result);
    if (display.askYesNo("Keep comment", ui::YesNo::Yes) == ui::YesNo::Yes && context.askModify()) {
        tree::setComment(node, result);
    } else {
        showOwnComment(display, node);
    }
    return offerResult(display, node, board::resultValue(tally, komi));
}

}  // namespace

std::optional<std::string> scoreGame(ScoreContext& context, Node* node) {
    ui::Display& display = context.display;
    const int size = context.game.boardSize;
    const board::Captures savedCaptures = context.captures;
    Board saved, scoring;
    board::boardCopy(context.position.shown, saved, size);
    board::boardCopy(context.position.shown, scoring, size);
    display.clearMessage();
    display.clearText();
    std::string instructions =
        "Press return to score\n\nspace to remove dead stones\n\nq to abort\n\n";
    display.showText(instructions);

    const ui::CommandCode code = removeDeadStones(context, scoring);
    std::optional<std::string> result;
    if (code == ui::CMD_SCORE) result = showScore(context, scoring, node);
    context.captures = savedCaptures;
    context.position.refreshBoard(saved);
    if (code == ui::CMD_QUIT) showOwnComment(display, node);
    return result;
}

void editNodeComment(Node* node, ui::Display& display) {
    // The editor works on the comment itself, moved out of the tree and back, so that
    // a long comment is held once; it goes back also when the editor fails.
    tree::Property* comment = tree::findProp(node, tree::T_COMMENT);
    std::optional<std::string> text;
    if (comment != nullptr) text = std::move(comment->text());
    try {
        display.editComment(text);
    } catch (...) {
        if (comment != nullptr && text) comment->text() = std::move(*text);
        throw;
    }
    // None only when there was no comment and the editor was left without saving.
    if (text)
        tree::setComment(node, std::move(*text), "Memory allocation failure (editNodeComment)");
}

void nameNode(Node* node, ui::Display& display) {
    std::string line;
    display.prompt("Name: ", line, 40, ui::Answer::RecordText);
    tree::setName(node, line);
}

void showRefusal(ui::Display& display, board::MoveCheck check) {
    std::string text;
    switch (check) {
        case board::MoveCheck::Legal: return;
        case board::MoveCheck::Occupied: text = "There's already a piece there."; break;
        case board::MoveCheck::Suicide: text = "That move is suicide."; break;
        case board::MoveCheck::Ko: text = "Ko: this move would retake at once."; break;
        case board::MoveCheck::Superko:
            text = "Superko: this move would repeat an earlier position.";
            break;
    }
    display.showText(text);
}

bool saveOrReport(const std::string& name, Node* root, board::GameState& game, bool shortFormat,
                  ui::Display& display, const record::Surroundings& around,
                  record::KnownFiles* known, const std::vector<record::FileIdentity>* ownFiles,
                  record::FileIdentity* written) {
    record::SaveOptions options;
    options.known = known;
    options.ownFiles = ownFiles;
    // Each question is asked when the save meets what it asks about; a yes lets the
    // save go on past it, and past the question of a file that is there. A file
    // changed again while the save ran is asked about again.
    for (;;) {
        record::SaveReport report;
        switch (record::saveGame(name, root, game, shortFormat, around, options, &report)) {
            case record::SaveResult::Saved:
                if (known != nullptr) known->note(report.written);
                if (written != nullptr) *written = report.written;
                return true;
            case record::SaveResult::ChangedOnDisk:
                if (display.askYesNo(name + " changed on disk since it was read.  Overwrite",
                                     ui::YesNo::No) != ui::YesNo::Yes)
                    return false;
                options.overwriteChanged = true;
                options.overwriteExisting = true;
                break;
            case record::SaveResult::FolderNotWritable:
                if (display.askYesNo(
                        name + "'s folder is not writable.  Write in place without a copy",
                        ui::YesNo::No) != ui::YesNo::Yes)
                    return false;
                options.inPlaceWithoutCopy = true;
                options.overwriteExisting = true;
                break;
            case record::SaveResult::Exists:
                if (display.askYesNo(name + " exists.  Overwrite", ui::YesNo::No) != ui::YesNo::Yes)
                    return false;
                options.overwriteExisting = true;
                break;
            case record::SaveResult::Failed: {
                std::string answer;
                display.prompt("Error saving file: " + report.cause + ".  Hit return.", answer, 1);
                return false;
            }
        }
    }
}

}  // namespace quib::control
