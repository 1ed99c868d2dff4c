#include "info_edit.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "../tree/annotate.h"
#include "../tree/kept_values.h"
#include "../tree/properties.h"
#include "../tree/traverse.h"

namespace quib::control {

using console::InfoField;

namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A real number of FF[4]: a sign, digits, and a fraction of digits after a point.
bool decimalNumber(std::string s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.erase(0, 1);
    const std::size_t point = s.find('.');
    if (point == std::string::npos) return allDigits(s);
    return allDigits(s.substr(0, point)) && allDigits(s.substr(point + 1));
}

// A whole number from low to high, in at most two digits.
bool wholeNumber(const std::string& s, int low, int high) {
    if (!allDigits(s) || s.size() > 2) return false;
    const int n = std::stoi(s);
    return n >= low && n <= high;
}

bool resultValue(const std::string& s) {
    if (s == "0" || s == "Draw" || s == "Void" || s == "?") return true;
    if (s.size() < 3 || (s[0] != 'B' && s[0] != 'W') || s[1] != '+') return false;
    const std::string how = s.substr(2);
    for (const char* word : {"R", "Resign", "T", "Time", "F", "Forfeit"})
        if (how == word) return true;
    return decimalNumber(how) && how[0] != '+' && how[0] != '-';
}

// Splits at the character.
std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = s.find(at, from);
        parts.push_back(s.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return parts;
        from = to + 1;
    }
}

// A date list of FF[4]: each item a year (YYYY), a month (YYYY-MM) or a day
// (YYYY-MM-DD); after a month an item may be MM alone, after a day DD or MM-DD.
bool dateValue(const std::string& s) {
    enum class Kind { None, Year, Month, Day } last = Kind::None;
    auto month = [](const std::string& m) { return m.size() == 2 && wholeNumber(m, 1, 12); };
    auto day = [](const std::string& d) { return d.size() == 2 && wholeNumber(d, 1, 31); };
    for (const std::string& item : split(s, ',')) {
        const std::vector<std::string> p = split(item, '-');
        const bool year = p[0].size() == 4 && allDigits(p[0]);
        if (p.size() == 1 && year) {
            last = Kind::Year;
        } else if (p.size() == 2 && year && month(p[1])) {
            last = Kind::Month;
        } else if (p.size() == 3 && year && month(p[1]) && day(p[2])) {
            last = Kind::Day;
        } else if (p.size() == 2 && last == Kind::Day && month(p[0]) && day(p[1])) {
        } else if (p.size() == 1 && last == Kind::Day && day(p[0])) {
        } else if (p.size() == 1 && last == Kind::Month && month(p[0])) {
        } else {
            return false;
        }
    }
    return true;
}

// True when every point of the tree's stones, marks and letters lies on a board of
// the size.
bool fitsBoard(const tree::Node* root, int size) {
    tree::Node* const start = const_cast<tree::Node*>(root);
    tree::Node* n = start;
    do {
        for (const tree::Property* p = n->properties.cells(); p != nullptr; p = p->next) {
            bool fits = true;
            const tree::ValueKind kind = tree::kindOf(p->type);
            if (kind == tree::ValueKind::Points) {
                p->forEachPoint([&](int x, int y) { fits = fits && x < size && y < size; });
            } else if (kind == tree::ValueKind::List) {
                const board::PointList& list = p->list();
                for (int i = 0; i < list.size(); ++i)
                    fits = fits && list.points[std::size_t(i)].x < size &&
                           list.points[std::size_t(i)].y < size;
            }
            if (!fits) return false;
        }
        n = tree::nextInOrder(n);
    } while (n != start);
    return true;
}

}  // namespace

std::string trimmedValue(const std::string& value) {
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(' ') + 1 - first);
}

std::optional<std::string> infoRefusal(const tree::Node* root, InfoField field,
                                       const std::string& typed, int largestBoard) {
    const std::string value = trimmedValue(typed);
    if (value.empty() && field != InfoField::BoardSize) return std::nullopt;
    switch (field) {
        case InfoField::Komi:
            if (decimalNumber(value)) return std::nullopt;
            return "Komi: a decimal number, as 6.5, 0 or -3.";
        case InfoField::Handicap:
            if (wholeNumber(value, 2, 9)) return std::nullopt;
            return "Handicap: a whole number from 2 to 9, or nothing.";
        case InfoField::Result:
            if (resultValue(value)) return std::nullopt;
            return "Result: B+ or W+ and a number, R, T or F; or 0, Draw, Void or ?.";
        case InfoField::Date:
            if (dateValue(value)) return std::nullopt;
            return "Date: as 2026-12-31, 2026-12 or 2026, a list with commas.";
        case InfoField::BoardSize:
            if (!wholeNumber(value, 2, largestBoard))
                return "Board size: a whole number from 2 to " + std::to_string(largestBoard) + ".";
            if (!fitsBoard(root, std::stoi(value)))
                return "Board size: stones or marks lie outside that board.";
            return std::nullopt;
        case InfoField::Format:
            if (wholeNumber(value, 1, 4)) return std::nullopt;
            return "Format: a whole number from 1 to 4 (4 for FF[4]).";
        default: return std::nullopt;
    }
}

void setInfoField(tree::Node* root, InfoField field, const std::string& typed,
                  board::GameState& game) {
    const std::string value = trimmedValue(typed);
    switch (field) {
        case InfoField::GameName: {
            tree::Property* name = tree::declaresModern(root)
                                       ? tree::findProp(root, tree::T_GAMENAME)
                                       : tree::shownName(root);
            if (value.empty()) {
                if (name != nullptr) tree::removeProperty(root, name);
            } else if (name == nullptr) {
                name =
                    tree::newProperty(tree::T_GAMENAME, "Memory allocation failure (setInfoField)");
                tree::pushProp(root, name);
                name->text() = tree::dupstr(value);
            } else {
                name->text() = tree::dupstr(value);
            }
            return;
        }
        case InfoField::BoardSize: game.boardSize = int16_t(std::stoi(value)); return;
        default: break;
    }
    const char* id = console::infoFieldName(field).id;
    if (value.empty()) {
        tree::removeKeptValue(root, id);
    } else {
        tree::setKeptValue(root, id, value);
    }
    if (field == InfoField::Format) game.modern = tree::declaresModern(root);
}

}  // namespace quib::control

// The command loop's part: the field asked for at the message line and written as one
// change of the history.
#include "loop.h"

namespace quib::control {

using ui::CommandCode;

namespace {
// The most characters typed for a field; a longer value read is given whole.
constexpr int kInfoMaximum = 200;
}  // namespace

// The largest board that the screen shows whole: 19 x 19 at 80 x 25, up to the 52 x 52
// that a record can name on a screen that has the room.
int CommandLoop::largestShownBoard() const {
    int largest = board::kMaxSize;
    while (largest < board::kMaxBoardSize && display_.shownSize(largest + 1) == largest + 1)
        ++largest;
    return largest;
}

// The view comes back after each edit, on the field edited, until a key other than
// Up, Down and Enter leaves it.
void CommandLoop::editGameInfo(int field) {
    for (;;) {
        editInfoField(InfoField(field));
        const CommandCode c = display_.showGameInfo(currentNode, field);
        if (c < ui::CMD_INFO_FIELD || c >= ui::CMD_INFO_FIELD + ui::kInfoFieldCodes) return;
        field = c - ui::CMD_INFO_FIELD;
    }
}

// An answer left with ESC, or given back as it was, changes nothing and counts as no
// change; a refused one says why on the message line.
void CommandLoop::editInfoField(InfoField field) {
    if (readOnly()) {
        display_.showMessage(readThroughConversion ? "UTF-16 record: read-only."
                                                   : position.rootNotice);
        return;
    }
    const bool wasModified = treeModified;
    if (!askModify()) return;
    const console::InfoFieldName& name = console::infoFieldName(field);
    const std::string given = console::infoFieldValue(rootNode, field, program_.game);
    const std::optional<std::string> typed =
        display_.editAnswer(std::string(name.label) + ": ", given, kInfoMaximum,
                            name.recordText ? ui::Answer::RecordText : ui::Answer::Ascii);
    if (!typed || trimmedValue(*typed) == given) {
        treeModified = wasModified;
        return;
    }
    if (const std::optional<std::string> refusal =
            infoRefusal(rootNode, field, *typed, largestShownBoard())) {
        display_.showMessage(*refusal);
        treeModified = wasModified;
        return;
    }
    const int16_t size = program_.game.boardSize;
    history.begin(place());
    history.noteProperties(rootNode);
    setInfoField(rootNode, field, *typed, program_.game);
    if (!history.commit(place())) treeModified = wasModified;
    gameInfoChanged(size);
    show(currentNode, ui::Arrival::Again);
}

// What the root's information gives the game beside the tree: the FF[4] texts, and
// the board, drawn anew at a new size with the cursor on it.
void CommandLoop::gameInfoChanged(int16_t sizeBefore) {
    program_.game.modern = tree::declaresModern(rootNode);
    const int16_t size = program_.game.boardSize;
    if (size == sizeBefore) return;
    board::PlayState& play = program_.play;
    play.cursorX = std::min<int16_t>(play.cursorX, int16_t(size - 1));
    play.cursorY = std::min<int16_t>(play.cursorY, int16_t(size - 1));
    positions.forgetTree();
    shortcuts.forget();
    drawEmptyBoard();
}

}  // namespace quib::control
