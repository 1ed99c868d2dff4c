// The fields of the game information that the player edits, one property each, in the
// order the view lists them when a field is marked: their labels, the identifiers
// they are kept under in the root, and their values as given to edit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../board/board.h"
#include "../tree/node.h"

namespace quib::console {

enum class InfoField : uint8_t {
    Black,
    BlackRank,
    White,
    WhiteRank,
    Result,
    Komi,
    Handicap,
    Date,
    Event,
    Round,
    Place,
    Rules,
    Time,
    Overtime,
    GameName,
    Source,
    Annotator,
    User,
    Copyright,
    BoardSize,
    Format,
};

struct InfoFieldName {
    InfoField field;
    const char* label;
    // The identifier of the kept property; empty for the game name (a name of the
    // root) and the board size (the game's, never a property of a node).
    const char* id;
    // Typed as a text of the record, in its charset; else as ASCII.
    bool recordText;
};

inline constexpr std::array<InfoFieldName, 21> infoFieldTable{{
    {InfoField::Black, "Black", "PB", true},
    {InfoField::BlackRank, "Black rank", "BR", true},
    {InfoField::White, "White", "PW", true},
    {InfoField::WhiteRank, "White rank", "WR", true},
    {InfoField::Result, "Result", "RE", false},
    {InfoField::Komi, "Komi", "KM", false},
    {InfoField::Handicap, "Handicap", "HA", false},
    {InfoField::Date, "Date", "DT", false},
    {InfoField::Event, "Event", "EV", true},
    {InfoField::Round, "Round", "RO", true},
    {InfoField::Place, "Place", "PC", true},
    {InfoField::Rules, "Rules", "RU", true},
    {InfoField::Time, "Time", "TM", true},
    {InfoField::Overtime, "Overtime", "OT", true},
    {InfoField::GameName, "Game name", "", true},
    {InfoField::Source, "Source", "SO", true},
    {InfoField::Annotator, "Annotator", "AN", true},
    {InfoField::User, "User", "US", true},
    {InfoField::Copyright, "Copyright", "CP", true},
    {InfoField::BoardSize, "Board size", "", false},
    {InfoField::Format, "Format", "FF", false},
}};

inline const InfoFieldName& infoFieldName(InfoField field) {
    return infoFieldTable[std::size_t(field)];
}

// A value as one line: line breaks and tabs become blanks, and the blanks at its ends
// go, so that an empty value or one of blanks counts as none.
std::string oneLine(std::string value);

// True when a node of the tree under the root holds a move (a pass too).
bool holdsMoves(const tree::Node* root);

// The fields the player may edit in the record: all of them, less the board size once
// the record holds a move.
std::vector<InfoField> editableFields(const tree::Node* root);

// The field's value as it is given to edit: the first value of its property with
// escapes undone, line breaks and tabs made blanks and the blanks around it dropped;
// empty when the root has none. The game name of an FF[4] record is its GN, of any
// other the name that the root shows; the board size is the game's.
std::string infoFieldValue(const tree::Node* root, InfoField field, const board::GameState& game);

}  // namespace quib::console
