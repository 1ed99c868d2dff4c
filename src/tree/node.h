// Nodes and properties: the game tree in memory. Each node owns its children (the
// chain from firstChild), its property list and the values of its properties. Only
// the functions of the tree folder change links.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <variant>

#include "../board/board.h"
#include "pool.h"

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
    // The game's name as GN, which an FF[4] record writes back as GN.
    T_GAMENAME = 16,
    // The bytes of the text before it exactly as read between its brackets, kept when
    // they hold what its text does not tell (a CR, a zero byte, a soft break): an
    // FF[4] record writes them back and shows the text as they say.
    T_TEXTBYTES = 17,
    // GM: the game type, noted while reading, never a property of a node.
    T_GAMETYPE = 18,
};

// The property type of a move of the colour, and of its setup stones; the colour of
// a move's type.
constexpr PropType moveType(board::Colour c) {
    return c == board::Colour::Black ? T_BLACK : T_WHITE;
}
constexpr PropType setupType(board::Colour c) {
    return c == board::Colour::Black ? T_ADDBLACK : T_ADDWHITE;
}
constexpr board::Colour colourOfMove(PropType type) {
    return type == T_WHITE ? board::Colour::White : board::Colour::Black;
}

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

// The cell in which a property stores a set of points that all lie within 19 x 19:
// 46 bytes, point (x, y) bit x + 19 * y, least significant bit first. A set that gets
// a point beyond it is stored as a whole board::PointSet instead, so that the records
// of the usual boards take no more memory for the larger ones.
struct SmallPointSet {
    static constexpr int kSize = 19;
    std::array<uint8_t, (kSize * kSize + 7) / 8> bits{};
    static bool holds(int x, int y) { return x < kSize && y < kSize; }
    bool operator==(const SmallPointSet&) const = default;
};

struct Property;
struct Node;
struct NodeCounter;
// The links of the tree, for code that keeps a reference to one: PropLink* link =
// &node->properties.
using PropLink = Ref<Property>;
using NodeLink = Ref<Node>;

// One property of a node. Moves and setup stones hold points, marks and letters a
// PointList, comments and names a text, kept properties a KeptText; the kind follows
// from the type. A move holds its point (or none) in the property itself, so that a
// line of moves needs no value cells; it becomes a stored set only when it gets a
// second point. A stored set is a SmallPointSet while its points lie within 19 x 19,
// else a whole board::PointSet.
struct Property {
    Ref<Property> next;
    PropType type = T_WHITE;
    Pass pass = Pass::None;  // a move: whether it is a pass

    Property() = default;
    // A copy holds a copy of the value (and the same next).
    Property(const Property& other);
    Property& operator=(const Property& other);
    // Only a stored value has anything to give back: a move or an empty property
    // goes at once, as the freeing of a long line wants.
    ~Property() {
        if (form_ > Form::Move) dropValue();
    }

    // The points of a move or of setup stones, as a set.
    board::PointSet points() const;
    board::PointList& list();
    const board::PointList& list() const;
    std::string& text();
    const std::string& text() const;
    KeptText& kept();
    const KeptText& kept() const;

    // The points of a move or of setup stones, without making a set of a move. A
    // point is 0..51 in each direction; addPoint makes a move of a second point a
    // stored set, and a small set given a point beyond 19 x 19 a whole one (both may
    // throw OutOfMemory, the property left as it was).
    bool hasPoint(int x, int y) const;
    void addPoint(int x, int y);
    void removePoint(int x, int y);
    bool noPoints() const;
    // Calls f(x, y) for every point, in the set's order: row by row from the top,
    // within a row from the left.
    template <class F>
    void forEachPoint(F f) const;
    // The text of a comment or a name, or the kept text of a kept property; none for
    // the other kinds.
    const std::string* textIf() const;

    // From the property arena (pool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;

private:
    friend Property* newProperty(PropType type, const char* failureMessage);
    friend class PropHead;
    // Set holds a SmallPointSet, WholeSet a board::PointSet.
    enum class Form : uint8_t { None, Move, Set, List, Text, Kept, WholeSet };
    using Handle = std::conditional_t<kCompactTree, uint32_t, std::uintptr_t>;

    // Gives the property an empty value of the form; false when memory ran out.
    bool makeValue(Form form) noexcept;
    void dropValue() noexcept;
    void copyValue(const Property& other);
    // The value of a property that was made without one: made now, of the form.
    void needValue(Form form);
    // The value of the form: made now when the property has none, or read as the
    // empty one (const); a value of another form throws std::bad_variant_access.
    template <class V>
    V& valueOf(Form form);
    template <class V>
    const V& valueOf(Form form, const V& none) const;
    template <class V>
    V* cell() const noexcept {
        if constexpr (kCompactTree)
            return reinterpret_cast<V*>(pool::arena<sizeof(V)>.at(uint32_t(value_)));
        else
            return reinterpret_cast<V*>(value_);
    }
    static constexpr int kMoveStride = board::kMaxBoardSize;
    static Handle moveAt(int x, int y) { return Handle(1 + x + kMoveStride * y); }
    static int moveX(Handle v) { return int(v - 1) % kMoveStride; }
    static int moveY(Handle v) { return int(v - 1) / kMoveStride; }
    // Adds the point to the stored set (Set or WholeSet), which becomes a WholeSet
    // when the point lies beyond a small one.
    void addToSet(int x, int y);

    Form form_ = Form::None;
    // A move: 0 for no point, else 1 + x + 52 * y; another value: its cell.
    Handle value_ = 0;
};

// The head of a node's property list. A move that is a node's only property (the
// nodes of a line of moves) is held in the head itself, in 4 bytes and no cell, so
// that a move node of a line costs 28 bytes. The head reads like a Property*, the
// list's first cell: taken so, the held move becomes the cell at the head of the list
// first (which may throw OutOfMemory), and the list is then as it was read. Reading
// that makes no cell goes through cells() (every property but the held move) or
// firstProperty() (every property, the held move in a view).
class PropHead {
public:
    operator Property*() const { return list(); }
    Property* operator->() const { return list(); }
    // The list as cells: the held move becomes the cell at its head.
    Property* list() const;
    // The link to the list's first cell, for code that changes links (list() first).
    PropLink* link() {
        list();
        return &list_;
    }
    // The whole list becomes the one given.
    PropHead& operator=(Property* first) noexcept { return *this = PropLink(first); }
    PropHead& operator=(PropLink first) noexcept {
        list_ = first;
        move_ = 0;
        return *this;
    }
    PropHead& operator=(std::nullptr_t) noexcept { return *this = PropLink(); }
    friend bool operator==(const PropHead& head, std::nullptr_t) noexcept {
        return head.move_ == 0 && head.list_ == nullptr;
    }

    // The list's cells, the held move aside: all that a search for anything but a
    // move needs to read.
    Property* cells() const noexcept { return list_; }
    PropLink::Cell firstCell() const noexcept { return list_.cell(); }
    bool holdsMove() const noexcept { return move_ != 0; }
    PropType heldType() const noexcept { return PropType(move_ >> 1 & 1); }
    // Holds a move in an empty head: of the type to the point, or as a move cell
    // holds it (its point or none, and how a pass was written); false for a property
    // that is no move held as its point.
    void holdMove(PropType moveType, int x, int y) noexcept {
        move_ = held(moveType, Pass::None, uint32_t(Property::moveAt(x, y)));
    }
    bool holdMove(const Property& move) noexcept;
    // The held move written into a property (the list's cells after it).
    void writeHeld(Property& to) const noexcept {
        to.next = list_;
        to.type = heldType();
        to.pass = Pass(move_ >> 2 & 3);
        to.form_ = Property::Form::Move;
        to.value_ = Property::Handle(move_ >> 4);
    }

private:
    // A move as the head holds it, its point as a move cell holds it (0 for none).
    static uint32_t held(PropType moveType, Pass pass, uint32_t point) noexcept {
        return 1 | uint32_t(moveType) << 1 | uint32_t(pass) << 2 | point << 4;
    }

    // Changed by list(), which a const reader may call: the list it reads stays the same.
    mutable PropLink list_;
    // 0 for none; else 1 | type << 1 | pass << 2 | (0 or 1 + x + 52 * y) << 4.
    mutable uint32_t move_ = 0;
};

// The node's first property in list order, read without making a cell of a held move:
// that is written into the view, whose next is the rest of the list. The view holds
// it until the node's list changes.
inline const Property* firstProperty(const Node* node, Property& view) noexcept;

struct Node {
    PropHead properties;
    int32_t number = 0;
    Ref<Node> parent;
    Ref<Node> firstChild;
    Ref<Node> nextSibling;
    Ref<Node> prevSibling;

    // From the node arena (pool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
};

static_assert(!kCompactTree || (sizeof(Node) == 28 && sizeof(Property) == 12),
              "a move node of a line costs 28 bytes");

inline const Property* firstProperty(const Node* node, Property& view) noexcept {
    const PropHead& head = node->properties;
    if (!head.holdsMove()) return head.cells();
    head.writeHeld(view);
    return &view;
}

// Calls f(x, y) for every bit of a bitmap whose rows are stride bits long.
template <std::size_t N, class F>
void forEachBit(const std::array<uint8_t, N>& bitmap, int stride, F& f) {
    for (std::size_t byte = 0; byte < N; ++byte) {
        for (unsigned bits = bitmap[byte]; bits != 0; bits &= bits - 1) {
            const int i = int(byte * 8) + __builtin_ctz(bits);
            f(i % stride, i / stride);
        }
    }
}

template <class F>
void Property::forEachPoint(F f) const {
    if (form_ == Form::Move) {
        if (value_ != 0) f(moveX(value_), moveY(value_));
    } else if (form_ == Form::Set) {
        forEachBit(cell<SmallPointSet>()->bits, SmallPointSet::kSize, f);
    } else if (form_ == Form::WholeSet) {
        forEachBit(cell<board::PointSet>()->bits, board::PointSet::kStride, f);
    }
}

// What the tree takes: the bytes of the nodes, properties and value cells in use
// (the characters of long texts, which the general allocator holds, aside), and the
// bytes mapped for them.
struct TreeMemory {
    std::size_t bytes = 0;
    std::size_t mapped = 0;
};
TreeMemory treeMemory();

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
// pushProp for a move that has nothing kept after it: a node without properties holds
// it in its head, and the cell goes (the property given is then gone).
void pushMoveCell(Node* node, Property* move);
// A move of the type (black or white) to the point, put at the head of the node's
// list: what newProperty, addPoint and pushProp make, in one step for the reader's
// lines of plain moves; a node without properties holds it in its head.
void pushMove(Node* node, PropType type, int x, int y,
              const char* failureMessage = "Memory allocation failure (newProperty)");
// A new node numbered with the counter, holding a move in its head as pushMove makes
// it, made the first child of a parent that has none (newnode, pushMove and
// attachChild at once). Only the node takes memory: OutOfMemory names newnode.
Node* newMoveChild(NodeCounter& counter, Node* parent, PropType type, int x, int y);
// Makes a line of moves below a node that has no child: each add() makes a node that
// holds the move as newMoveChild makes it the first child of the one before. The
// nodes go to the node arena's fresh cells in turn, each link written from the cell
// numbers at hand, which is what makes reading a long line fast; so nothing else
// may make or free tree cells until finish() has given back what the line did not
// use (the builder's end does so too).
class LineBuilder {
public:
    LineBuilder(NodeCounter& counter, Node* node) : counter_(counter), last_(node) { take(); }
    ~LineBuilder() { finish(); }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;

    // OutOfMemory when there is no room for the node.
    void add(PropType type, int x, int y) {
        if (made_ < room_)
            place(type, x, y);
        else
            addSlowly(type, x, y);
    }
    // The last node made, or the node given when none was.
    Node* finish() noexcept;

private:
    // The node arena's fresh cells, or none (a chunk is full, released cells wait, or
    // the tree is on the heap), and giving back those not used.
    void take() noexcept;
    void giveBack() noexcept;
    void addSlowly(PropType type, int x, int y);
    void place(PropType type, int x, int y) noexcept {
#ifndef QUIB_TREE_ON_HEAP
        char* const nodeAt = nodes_ + made_ * sizeof(Node);
        // The cells ahead are wanted next.
        __builtin_prefetch(nodeAt + 1024, 1);
        auto* child = ::new (nodeAt) Node;
        child->properties.holdMove(type, x, y);
        const uint32_t cell = firstNode_ + made_;
        child->number = int32_t(firstNumber_ + made_);
        child->parent = NodeLink::ofCell(lastCell_);
        last_->firstChild = NodeLink::ofCell(cell);
        last_ = child;
        lastCell_ = cell;
        ++made_;
#else
        (void)type, (void)x, (void)y;
#endif
    }

    NodeCounter& counter_;
    Node* last_;
    // The fresh cells taken: room_ of them, made_ used so far.
    uint32_t room_ = 0;
    uint32_t made_ = 0;
#ifndef QUIB_TREE_ON_HEAP
    uint32_t lastCell_ = 0;
    uint32_t firstNode_ = 0;
    uint32_t firstNumber_ = 0;
    char* nodes_ = nullptr;
    pool::Arena<sizeof(Node)>::Fresh nodesTaken_;
    bool taken_ = false;
#endif
};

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
// Takes the node, with its subtree, out of its chain of siblings (the parent's
// firstChild moves on when it was the first); its own parent link is left as it was.
void unlinkNode(Node* node);
// Releases every property of the node; the node's list head is left as it was.
void freeProps(Node* node);
// freeProps, then the node itself; links to and from it are not touched.
void freeNode(Node* node);
// Releases the node, its descendants and its following siblings with theirs. Loops,
// so a line of any length is freed without deep recursion.
void freeTree(Node* node);

}  // namespace quib::tree
