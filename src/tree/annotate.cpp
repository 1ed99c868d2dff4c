/*
 * Edits the annotations of a single node by changing its linked list of properties in place. An
 * edit looks up the property of a type, makes it if it is absent, and then changes its points or
 * text. Point lists are fixed arrays whose used part ends at the first entry with x == -1, or at
 * the capacity when full. Placing a letter or a setup stone first clears its point from the node's
 * other lists and sets.
 */
#include "annotate.h"

#include "properties.h"
#include "text_bytes.h"

namespace quib::tree {

using board::PointList;

void pointListRemove(int x, int y, PointList& list) {
    auto& p = list.points;
    for (int i = 0; i < PointList::kCapacity && p[i].x != -1; ++i) {
        if (p[i].x != x || p[i].y != y) continue;
        // Closing the gap moves the end marker down too: removing B from A, B, C, end gives A, C,
        // end. A full list has no marker to move, so the last slot is reset, or its entry would
        // stand twice.
        for (int j = i; j + 1 < PointList::kCapacity; ++j) p[j] = p[j + 1];
        p[PointList::kCapacity - 1] = board::Point{};
        return;
    }
}

void removePointEverywhere(Property* property, int x, int y) {
    for (Property* p = property; p != nullptr; p = p->next) {
        switch (kindOf(p->type)) {
            case ValueKind::Points: p->removePoint(x, y); break;
            case ValueKind::List: pointListRemove(x, y, p->list()); break;
            case ValueKind::Text:
            case ValueKind::Kept:
            case ValueKind::None: break;
        }
    }
}

namespace {

// Takes the property out of the node's list, wherever it stands, and releases it.
void unlinkProperty(Node* node, Property* property) {
    // Walking the links rather than the properties lets the head be taken out like any other
    // entry.
    for (Ref<Property>* link = node->properties.link(); *link != nullptr; link = &(*link)->next) {
        if (*link == property) {
            *link = property->next;
            delete property;
            return;
        }
    }
}

// The node's property of the type, made at the head of its list when it has none;
// running out of memory there ends the program with the message.
Property* findOrAdd(Node* node, PropType type, const char* failureMessage) {
    Property* p = findProp(node, type);
    if (p == nullptr) {
        p = newProperty(type, failureMessage);
        pushProp(node, p);
    }
    return p;
}

}  // namespace

MarkChange markStone(Node* node, PropType type, int x, int y) {
    if (Property* p = findProp(node, type)) {
        PointList& list = p->list();
        int n = list.size();
        for (int i = 0; i < n; ++i) {
            if (list.points[i].x == x && list.points[i].y == y) {
                pointListRemove(x, y, list);
                // An empty list stays while values kept after it need it to be
                // written with them.
                if (list.size() == 0 && continuationOf(p) == nullptr) unlinkProperty(node, p);
                return MarkChange::Removed;
            }
        }
        // Tested before anything is cleared, so that a refused point leaves the node's other
        // properties untouched.
        if (n == PointList::kCapacity) return MarkChange::None;
    }
    // A mark displaces only a letter, so it can share its point with a setup stone; a letter
    // clears the point everywhere.
    if (type == T_MARK) {
        if (Property* letters = findProp(node, T_LETTER)) pointListRemove(x, y, letters->list());
    } else {
        removePointEverywhere(node->properties, x, y);
    }
    PointList& list = findOrAdd(node, type, "Memory allocation failure (markStone)")->list();
    int n = list.size();
    list.points[n] = board::Point{int16_t(x), int16_t(y)};
    // A point put in the last slot gets no end marker; readers stop at the capacity.
    if (n + 1 < PointList::kCapacity) list.points[n + 1] = board::Point{};
    return MarkChange::Added;
}

void addStone(Node* node, PropType type, int x, int y) {
    removePointEverywhere(node->properties, x, y);
    findOrAdd(node, type, "Memory allocation failure (addStone)")->addPoint(x, y);
}

Property* shownName(const Node* node) {
    // An N wins by being there, even with an empty text.
    if (Property* name = findProp(node, T_NAME)) return name;
    return findProp(node, T_GAMENAME);
}

void setName(Node* node, const std::string& text) {
    Property* name = shownName(node);
    if (name == nullptr) name = findOrAdd(node, T_NAME, "Memory allocation failure (nameNode)");
    // The writer prefers kept bytes to the text in an FF[4] record, so bytes left from another
    // text would be saved in place of the new one.
    dropTextBytesUnlessSame(node, name, text);
    name->text() = dupstr(text);
}

void removeProperty(Node* node, Property* property) {
    // Further values are found through the property, so it has to go last.
    while (Property* further = const_cast<Property*>(continuationOf(property)))
        unlinkProperty(node, further);
    unlinkProperty(node, property);
}

void setComment(Node* node, const std::string& text, const char* failureMessage) {
    Property* comment = findOrAdd(node, T_COMMENT, failureMessage);
    dropTextBytesUnlessSame(node, comment, text);
    comment->text() = dupstr(text);
}

void setComment(Node* node, std::string&& text, const char* failureMessage) {
    Property* comment = findOrAdd(node, T_COMMENT, failureMessage);
    // Must come before the move, which leaves text without a dependable value.
    dropTextBytesUnlessSame(node, comment, text);
    comment->text() = std::move(text);
}

}  // namespace quib::tree
