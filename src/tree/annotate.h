// Annotation editing: marks, letters, setup stones, the name and the comment of one
// node, without changing the shape of the tree.
#pragma once

#include <string>

#include "node.h"

namespace quib::tree {

// What markStone did to the list.
enum class MarkChange : uint8_t {
    None,     // nothing: the list is full
    Added,    // the point was put in
    Removed,  // the point was taken out
};
// Toggles (x, y) in the node's letter (T_LETTER) or mark (T_MARK) list.
MarkChange markStone(Node* node, PropType type, int x, int y);
// Makes (x, y) a setup point of the type (T_ADDBLACK, T_ADDWHITE, T_ADDEMPTY) and of
// no other kind in this node.
void addStone(Node* node, PropType type, int x, int y);
// The name that the node shows: its N, else its GN; none when it has neither.
Property* shownName(const Node* node);
// Replaces the node's shown name (a new N when it has none) by a copy of the text, making the
// property when need be.
void setName(Node* node, const std::string& text);
// Takes the property, with the further values kept after it, out of the node's list
// and releases it.
void removeProperty(Node* node, Property* property);
// Replaces the node's comment by a copy of the text, making the property when need
// be; running out of memory there throws OutOfMemory with the message.
void setComment(Node* node, const std::string& text,
                const char* failureMessage = "Memory allocation failure (setComment)");
// The same, taking the text itself rather than a copy.
void setComment(Node* node, std::string&& text,
                const char* failureMessage = "Memory allocation failure (setComment)");
// Removes the first entry equal to (x, y).
void pointListRemove(int x, int y, board::PointList& list);
// Removes (x, y) from every point set and point list of the properties.
void removePointEverywhere(Property* property, int x, int y);

}  // namespace quib::tree
