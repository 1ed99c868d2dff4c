// Nodes and properties: the game tree in memory. Each node owns its children (the
// chain from firstChild), its property list and the values of its properties. Only
// the functions of the tree folder change links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <variant>

#include "../board/board.h"

namespace quib::tree {

// Property types; the reader's tokens share the codes, which is why 2, 3, 4, 12, 13
// and 14 exist but never occur in a property list.
enum PropType : int16_t {
    T_WHITE = 0,
    T_BLACK = 1,
    T_OPEN = 2,
    T_CLOSE = 3,
    T_NODE = 4,
    T_COMMENT = 5,
    T_ADDWHITE = 6,
    T_ADDBLACK = 7,
    T_LETTER = 8,
    T_MARK = 9,
    T_ADDEMPTY = 10,
    T_NAME = 11,
    T_SIZE = 12,
    T_UNKNOWN = 13,
    T_EOF = 14,
    T_KEPT = 15,
};

// A property kept as it was read, so that a save gives it back: the identifier and
// values of a property that quib does not know, or, without an identifier, the
// further values of the property just before it in the list, which holds only what
// quib shows of it. Each value stands between its brackets exactly as written,
// escapes included: "GC[by R.U.]", "[second value]".
struct KeptText {
    std::string text;
    bool operator==(const KeptText&) const = default;
};

// How a move that is a pass was written: B[] or, on a board of at most 19 x 19, B[tt].
enum class Pass : uint8_t { None, Empty, Tt };

// One property of a node. Moves and setup stones hold a PointSet, marks and letters a
// PointList, comments and names a text, kept properties a KeptText; the kind follows
// from the type.
struct Property {
    Property* next = nullptr;
    PropType type = T_WHITE;
    Pass pass = Pass::None;  // a move: whether it is a pass
    std::variant<std::monostate, board::PointSet, board::PointList, std::string, KeptText> value;

    board::PointSet& points() { return std::get<board::PointSet>(value); }
    const board::PointSet& points() const { return std::get<board::PointSet>(value); }
    board::PointList& list() { return std::get<board::PointList>(value); }
    const board::PointList& list() const { return std::get<board::PointList>(value); }
    std::string& text() { return std::get<std::string>(value); }
    KeptText& kept() { return std::get<KeptText>(value); }
    const KeptText& kept() const { return std::get<KeptText>(value); }

    // From the property pool (pool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    const std::string& text() const { return std::get<std::string>(value); }
};

struct Node {
    Property* properties = nullptr;
    int32_t number = 0;
    Node* parent = nullptr;
    Node* firstChild = nullptr;
    Node* nextSibling = nullptr;
    Node* prevSibling = nullptr;

    // From the node pool (pool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
};

// Running out of memory while the tree grows: the one fatal error. It carries the
// message that names the operation, and the program's entry turns it into the
// fatal error path; nothing below the command loop catches it.
struct OutOfMemory : std::bad_alloc {
    explicit OutOfMemory(const char* message) : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

// The counter that numbers new nodes in the order of their creation.
struct NodeCounter {
    int32_t nextNodeNumber = 0;
};

// A new empty node numbered with the counter, which then goes up by one; OutOfMemory
// when there is no room for it.
Node* newnode(NodeCounter& counter);
void resetNodeNumbers(NodeCounter& counter);
// A new property of the given type whose value is of the type's kind: an empty point
// set, an empty point list (every entry the end mark) or an empty text. Running out
// of memory throws OutOfMemory with the failure message, which names the caller.
Property* newProperty(PropType type,
                      const char* failureMessage = "Memory allocation failure (newProperty)");
// A copy of the text, owned by whoever keeps it; OutOfMemory when there is no room.
std::string dupstr(const std::string& text);
// Puts the property at the head of the node's list.
void pushProp(Node* node, Property* property);
// True for the further values of the property before it (a kept property without an
// identifier).
bool isContinuation(const Property* property);
// The further values of the property, when they follow it in its list; else none.
const Property* continuationOf(const Property* property);
// Puts the further values right after the property that they belong to.
void keepAfter(Property* owner, Property* further);
// The first property of the type in list order (the one added last), or none.
Property* findProp(const Node* node, PropType type);
int countChildren(const Node* node);
Node* lastSibling(Node* node);
// Appends the child as the last child of the parent; nothing when the parent is none.
void attachChild(Node* parent, Node* child);
// attachChild for a caller that knows the parent's last child (none when it has no
// child): appends without walking the chain, so a node with many children is built
// in linear time.
void attachAfter(Node* parent, Node* last, Node* child);
// Releases every property of the node; the node's list head is left as it was.
void freeProps(Node* node);
// freeProps, then the node itself; links to and from it are not touched.
void freeNode(Node* node);
// Releases the node, its descendants and its following siblings with theirs. Loops,
// so a line of any length is freed without deep recursion.
void freeTree(Node* node);

}  // namespace quib::tree
