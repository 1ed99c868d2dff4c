// The game information of a record as the comment window shows it: the players and
// their ranks, the result, the komi, the date and the rest that the root of a record
// keeps, one field a line with its label, each line wrapped on its own.
#pragma once

#include <string>
#include <vector>

#include "../record/charset.h"
#include "../tree/node.h"
#include "layout.h"

namespace quib::console {

// What the window says for a record that holds none of the fields.
inline constexpr char kNoGameInformation[] = "No game information is recorded.";

// The fields of the root that it has, in the order shown, each "Label: value": Black
// (PB with BR), White (PW with WR), Result (RE), Komi (KM), Handicap (HA), Date (DT),
// Event (EV with RO), Place (PC), Rules (RU), Time (TM with OT), Game name (the name
// of the root, which GN gives), Source (SO), Annotator (AN), User (US), Copyright
// (CP). Values are the bytes of the record with escapes undone, line breaks and tabs
// made blanks and the blanks around them dropped; a field whose values are all empty
// is left out.
std::vector<std::string> gameInfoFields(const tree::Node* root);

// The lines for the comment window: the fields, each wrapped to the window's width
// on lines of its own, or kNoGameInformation. The text is decoded once, as a comment
// is, in the charset, so every line is shown as shownAs says.
struct GameInfoLines {
    std::vector<std::string> lines;
    record::Charset shownAs;
};
GameInfoLines gameInfoLines(const tree::Node* root, const record::Charset& charset,
                            int width = layout::kCommentWidth);

}  // namespace quib::console
