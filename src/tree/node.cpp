/*
 * Makes, fills, links and frees the nodes and properties of a game tree. Cells come from arenas
 * kept by size in the compact tree and from the heap otherwise, and running out of memory reaches
 * most callers as OutOfMemory. A property's form decides what its handle means: nothing, a single
 * point held in the handle itself, or a value cell that the property owns. The first move of a
 * node can stay in the head of its property list and becomes a property cell only when the list
 * needs it. Links between nodes are plain and own nothing, so a node has to be unlinked before it
 * is freed apart from its tree.
 */
#include "node.h"

#include <cstdlib>
#include <new>

#include "properties.h"

namespace quib::tree {

namespace {

// The value cells: in their arenas in the compact tree, on the heap otherwise.
template <class V>
uintptr_t newValue() noexcept {
    // The handle is a cell number here and an address on the heap; in both, 0 means that there was
    // no memory, which is what makeValue tests.
    if constexpr (kCompactTree) {
        const uint32_t i = pool::arena<sizeof(V)>.allocate();
        if (i != 0) new (pool::arena<sizeof(V)>.at(i)) V();
        return i;
    } else {
        return reinterpret_cast<uintptr_t>(new (std::nothrow) V());
    }
}

// Handle and value name the same cell: the destructor needs the address, the arena the number. On
// the heap the address alone is enough.
template <class V>
void deleteValue(uintptr_t handle, V* value) noexcept {
    if constexpr (kCompactTree) {
        value->~V();
        pool::arena<sizeof(V)>.release(uint32_t(handle));
    } else {
        delete value;
    }
}

// The objects of the tree on the heap, counted so that the heap tree reports its size.
std::size_t heapBytes = 0;

// Gives raw memory, or null when there is none; the operators new below choose between throwing
// and passing the null on. Types of equal size share one arena, as the size is its only key.
template <std::size_t Size>
void* cellNew() noexcept {
    if constexpr (kCompactTree) {
        const uint32_t i = pool::arena<Size>.allocate();
        return i != 0 ? pool::arena<Size>.at(i) : nullptr;
    } else {
        void* p = std::malloc(Size);
        if (p != nullptr) heapBytes += Size;
        return p;
    }
}

template <std::size_t Size>
void cellDelete(void* p) noexcept {
    if (p == nullptr) return;
    if constexpr (kCompactTree) {
        pool::arena<Size>.release(pool::Arena<Size>::indexOf(p));
    } else {
        heapBytes -= Size;
        std::free(p);
    }
}

// Thrown when a property is asked for a value of another form than it holds, as std::get does for
// a variant.
[[noreturn]] void wrongKind() { throw std::bad_variant_access(); }

// The const accessors return references, so the empty values they give for a property without a
// form must outlive the call.
const board::PointList kNoList{};
const std::string kNoText{};
const KeptText kNoKept{};

}  // namespace

void* Node::operator new(std::size_t) {
    void* p = cellNew<sizeof(Node)>();
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
// With this form a null makes the new expression skip the constructor and yield null, which
// newnode turns into an OutOfMemory with its own message.
void* Node::operator new(std::size_t, const std::nothrow_t&) noexcept {
    return cellNew<sizeof(Node)>();
}
void Node::operator delete(void* p) noexcept { cellDelete<sizeof(Node)>(p); }

void* Property::operator new(std::size_t) {
    void* p = cellNew<sizeof(Property)>();
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* Property::operator new(std::size_t, const std::nothrow_t&) noexcept {
    return cellNew<sizeof(Property)>();
}
void Property::operator delete(void* p) noexcept { cellDelete<sizeof(Property)>(p); }

// Counts the cells only: characters that a string keeps outside its own object are in neither
// total.
TreeMemory treeMemory() {
    TreeMemory m;
    if constexpr (kCompactTree) {
        using board::PointList;
        using board::PointSet;
        m.bytes = pool::arena<sizeof(Node)>.live() * sizeof(Node) +
                  pool::arena<sizeof(Property)>.live() * sizeof(Property) +
                  pool::arena<sizeof(SmallPointSet)>.live() * sizeof(SmallPointSet) +
                  pool::arena<sizeof(PointSet)>.live() * sizeof(PointSet) +
                  pool::arena<sizeof(PointList)>.live() * sizeof(PointList) +
                  pool::arena<sizeof(std::string)>.live() * sizeof(std::string);
        // Kept texts have no term of their own in the sum: being of the size of a std::string,
        // they live in the same arena and are counted there.
        static_assert(!kCompactTree || sizeof(KeptText) == sizeof(std::string));
        constexpr std::size_t sizes[] = {sizeof(Node),     sizeof(Property),  sizeof(SmallPointSet),
                                         sizeof(PointSet), sizeof(PointList), sizeof(std::string)};
        // Two types of one size would share an arena, and its live cells would enter the sum
        // twice. The build stops if a change to a type makes that happen.
        constexpr bool distinct = [&] {
            for (std::size_t i = 0; i < std::size(sizes); ++i)
                for (std::size_t j = i + 1; j < std::size(sizes); ++j)
                    if (sizes[i] == sizes[j]) return false;
            return true;
        }();
        static_assert(!kCompactTree || distinct, "each arena is counted once");
        m.mapped = pool::mappedBytes();
    } else {
        m.bytes = m.mapped = heapBytes;
    }
    return m;
}

// Overwrites form and handle without giving back what was there, so the property must own no value
// cell when this is called. On failure it returns false and leaves both as they were. None and
// Move need no cell and cannot fail; a Move starts with handle 0, which is "no point".
bool Property::makeValue(Form form) noexcept {
    uintptr_t v = 0;
    switch (form) {
        case Form::None:
        case Form::Move: break;
        case Form::Set: v = newValue<SmallPointSet>(); break;
        case Form::WholeSet: v = newValue<board::PointSet>(); break;
        case Form::List: v = newValue<board::PointList>(); break;
        case Form::Text: v = newValue<std::string>(); break;
        case Form::Kept: v = newValue<KeptText>(); break;
    }
    if (v == 0 && form != Form::None && form != Form::Move) return false;
    if constexpr (!kCompactTree) {
        // Indexed by the number of the form, so the entries must follow the order of the enum, and
        // the table in dropValue must match this one, or heapBytes drifts. None and Move own no
        // cell and count 0.
        const std::size_t sizes[] = {0,
                                     0,
                                     sizeof(SmallPointSet),
                                     sizeof(board::PointList),
                                     sizeof(std::string),
                                     sizeof(KeptText),
                                     sizeof(board::PointSet)};
        heapBytes += sizes[int(form)];
    }
    form_ = form;
    value_ = Handle(v);
    return true;
}

// Leaves the property with form None and handle 0, so a second call does nothing. The size has to
// be taken off before the form is reset, since the form picks it.
void Property::dropValue() noexcept {
    if constexpr (!kCompactTree) {
        const std::size_t sizes[] = {0,
                                     0,
                                     sizeof(SmallPointSet),
                                     sizeof(board::PointList),
                                     sizeof(std::string),
                                     sizeof(KeptText),
                                     sizeof(board::PointSet)};
        heapBytes -= sizes[int(form_)];
    }
    switch (form_) {
        case Form::None:
        case Form::Move: break;
        case Form::Set: deleteValue(value_, cell<SmallPointSet>()); break;
        case Form::WholeSet: deleteValue(value_, cell<board::PointSet>()); break;
        case Form::List: deleteValue(value_, cell<board::PointList>()); break;
        case Form::Text: deleteValue(value_, cell<std::string>()); break;
        case Form::Kept: deleteValue(value_, cell<KeptText>()); break;
    }
    form_ = Form::None;
    value_ = 0;
}

// Only a property without a form can take one here; a form that is already there is never
// converted. That is why addPoint resets a move to None before it makes a set.
void Property::needValue(Form form) {
    if (form_ == form) return;
    if (form_ != Form::None) wrongKind();
    if (!makeValue(form)) throw OutOfMemory("Memory allocation failure (newProperty)");
}

// The property must own no value when this starts. A move's point lies in the handle, so copying
// the handle copies it; the other forms get a cell of their own, because two properties with one
// cell would both release it.
void Property::copyValue(const Property& other) {
    if (other.form_ == Form::None || other.form_ == Form::Move) {
        form_ = other.form_;
        value_ = other.value_;
        return;
    }
    needValue(other.form_);
    switch (form_) {
        case Form::None:
        case Form::Move: break;
        case Form::Set: *cell<SmallPointSet>() = *other.cell<SmallPointSet>(); break;
        case Form::WholeSet: *cell<board::PointSet>() = *other.cell<board::PointSet>(); break;
        case Form::List: *cell<board::PointList>() = *other.cell<board::PointList>(); break;
        case Form::Text: *cell<std::string>() = *other.cell<std::string>(); break;
        case Form::Kept: *cell<KeptText>() = *other.cell<KeptText>(); break;
    }
}

// The link is copied too: the copy points on into the list of the original until it is linked
// elsewhere.
Property::Property(const Property& other) : next(other.next), type(other.type), pass(other.pass) {
    copyValue(other);
}

Property& Property::operator=(const Property& other) {
    // Without this test, dropValue would destroy the very value that is to be copied.
    if (this == &other) return *this;
    dropValue();
    next = other.next;
    type = other.type;
    pass = other.pass;
    copyValue(other);
    return *this;
}

// Builds a new set from a move or a small set, so changes to the result do not reach the property.
// A property without a form gives the empty set; a list or a text throws.
board::PointSet Property::points() const {
    if (form_ == Form::WholeSet) return *cell<board::PointSet>();
    if (form_ != Form::Move && form_ != Form::Set && form_ != Form::None) wrongKind();
    board::PointSet set;
    forEachPoint([&set](int x, int y) { board::pointSetAdd(x, y, set); });
    return set;
}

// Asking for a writable value is enough to give a property without a form the wanted one, so this
// can run out of memory where the const version returns a shared empty value.
template <class V>
V& Property::valueOf(Form form) {
    needValue(form);
    return *cell<V>();
}

// A property made without a value reads as the empty one.
template <class V>
const V& Property::valueOf(Form form, const V& none) const {
    if (form_ == Form::None) return none;
    if (form_ != form) wrongKind();
    return *cell<V>();
}

board::PointList& Property::list() { return valueOf<board::PointList>(Form::List); }
const board::PointList& Property::list() const { return valueOf(Form::List, kNoList); }
std::string& Property::text() { return valueOf<std::string>(Form::Text); }
const std::string& Property::text() const { return valueOf(Form::Text, kNoText); }
KeptText& Property::kept() { return valueOf<KeptText>(Form::Kept); }
const KeptText& Property::kept() const { return valueOf(Form::Kept, kNoKept); }

// Tells by a null, not by an exception, that there is no text, so callers can try it on a property
// of any form. A property whose form is still None gives null as well.
const std::string* Property::textIf() const {
    if (form_ == Form::Text) return cell<std::string>();
    if (form_ == Form::Kept) return &cell<KeptText>()->text;
    return nullptr;
}

namespace {

// One bit a point, row by row, eight to a byte: index 10 is bit 2 of byte 1. There is no range
// check here, so SmallPointSet::holds must have been true for the point.
bool smallHas(int x, int y, const SmallPointSet& set) {
    const int i = x + SmallPointSet::kSize * y;
    return (set.bits[size_t(i / 8)] >> (i % 8) & 1) != 0;
}
void smallSet(int x, int y, SmallPointSet& set, bool on) {
    const int i = x + SmallPointSet::kSize * y;
    const auto bit = uint8_t(1 << (i % 8));
    if (on)
        set.bits[size_t(i / 8)] |= bit;
    else
        set.bits[size_t(i / 8)] &= uint8_t(~bit);
}

}  // namespace

// Unlike points(), this answers false for a list or a text instead of throwing.
bool Property::hasPoint(int x, int y) const {
    if (form_ == Form::Move) return value_ == moveAt(x, y);
    if (form_ == Form::Set)
        return SmallPointSet::holds(x, y) && smallHas(x, y, *cell<SmallPointSet>());
    if (form_ == Form::WholeSet) return board::pointSetHas(x, y, *cell<board::PointSet>()) != 0;
    return false;
}

// The form must already be Set or WholeSet. A small set is widened only when a point does not fit
// it.
void Property::addToSet(int x, int y) {
    if (form_ == Form::Set && !SmallPointSet::holds(x, y)) {
        // The small set becomes a whole one: made first, so that running out of
        // memory leaves the property as it was.
        board::PointSet whole;
        forEachPoint([&whole](int px, int py) { board::pointSetAdd(px, py, whole); });
        // makeValue writes over form and handle, so the small set's handle is put aside, both to
        // restore it on failure and to release it later.
        const Handle small = value_;
        form_ = Form::None;
        value_ = 0;
        if (!makeValue(Form::WholeSet)) {
            form_ = Form::Set;
            value_ = small;
            throw OutOfMemory("Memory allocation failure (newProperty)");
        }
        *cell<board::PointSet>() = whole;
        // dropValue works on the current form and handle. The small set is therefore put back for
        // a moment to be released, and then the whole set takes its place.
        const Handle wholeCell = value_;
        form_ = Form::Set;
        value_ = small;
        dropValue();
        form_ = Form::WholeSet;
        value_ = wholeCell;
    }
    if (form_ == Form::Set)
        smallSet(x, y, *cell<SmallPointSet>(), true);
    else
        board::pointSetAdd(x, y, *cell<board::PointSet>());
}

// Storage grows with the points. For a move property, adding (3,3) writes it into the handle,
// adding (3,3) again changes nothing, and adding (4,4) makes a set of both. Other point properties
// start with a set. Handle 0 stands for "no point", so moveAt must not give 0 for a real one.
void Property::addPoint(int x, int y) {
    const Handle point = moveAt(x, y);
    if (form_ == Form::None && kindOf(type) == ValueKind::Points &&
        propertyOf(type)->effect == BoardEffect::Move)
        form_ = Form::Move;
    if (form_ == Form::Move && (value_ == 0 || value_ == point)) {
        value_ = point;
        return;
    }
    if (form_ == Form::Move) {
        // A second point: the move becomes a stored set of both.
        const Handle held = value_;
        form_ = Form::None;
        value_ = 0;
        if (!makeValue(Form::Set)) {
            form_ = Form::Move;
            value_ = held;
            throw OutOfMemory("Memory allocation failure (newProperty)");
        }
        try {
            addToSet(moveX(held), moveY(held));
        } catch (const OutOfMemory&) {
            // The held point may itself need the whole set, which can fail too. The new small set
            // is then dropped and the move restored, so the caller finds the property unchanged.
            dropValue();
            form_ = Form::Move;
            value_ = held;
            throw;
        }
    } else if (form_ != Form::WholeSet) {
        // Makes the empty set for a property without a form and leaves an existing set alone; a
        // list or a text throws.
        needValue(Form::Set);
    }
    // If this runs out of memory, the earlier points are all still there, though a move may by now
    // be stored as a set.
    addToSet(x, y);
}

// The form never shrinks back: an emptied set stays a set, and an emptied move keeps its form with
// handle 0, ready for the next addPoint. Removing a point that is not there does nothing.
void Property::removePoint(int x, int y) {
    if (form_ == Form::Move) {
        if (value_ == moveAt(x, y)) value_ = 0;
    } else if (form_ == Form::Set) {
        // The index of a point outside the small set could fall on the bit of another point, so it
        // is tested first.
        if (SmallPointSet::holds(x, y)) smallSet(x, y, *cell<SmallPointSet>(), false);
    } else if (form_ == Form::WholeSet) {
        board::pointSetRemove(x, y, *cell<board::PointSet>());
    }
}

// Also true for a property of a list, a text or no form, whatever it holds: it speaks of points
// only.
bool Property::noPoints() const {
    if (form_ == Form::Move) return value_ == 0;
    if (form_ == Form::Set) return *cell<SmallPointSet>() == SmallPointSet{};
    if (form_ == Form::WholeSet) return *cell<board::PointSet>() == board::PointSet{};
    return true;
}

// The number is drawn only once the node exists, so a failed allocation leaves no gap. The node is
// linked to nothing yet.
Node* newnode(NodeCounter& counter) {
    Node* node = new (std::nothrow) Node;
    if (node == nullptr) throw OutOfMemory("Memory allocation failure (newnode)");
    node->number = counter.nextNodeNumber++;
    return node;
}

// Nodes made earlier keep their numbers, so new ones can repeat them.
void resetNodeNumbers(NodeCounter& counter) { counter.nextNodeNumber = 0; }

// The type alone decides the form, and the value cell is made at once, so a new text or kept
// property already has an empty text to write to.
Property* newProperty(PropType type, const char* failureMessage) {
    Property* p = new (std::nothrow) Property;
    if (p == nullptr) throw OutOfMemory(failureMessage);
    p->type = type;
    Property::Form form = Property::Form::None;
    switch (kindOf(type)) {
        case ValueKind::Points:
            form = propertyOf(type)->effect == BoardEffect::Move ? Property::Form::Move
                                                                 : Property::Form::Set;
            break;
        case ValueKind::List: form = Property::Form::List; break;
        case ValueKind::Text: form = Property::Form::Text; break;
        case ValueKind::Kept: form = Property::Form::Kept; break;
        case ValueKind::None: break;
    }
    // A failed makeValue leaves the form None, so there is only the property cell to give back.
    if (!p->makeValue(form)) {
        delete p;
        throw OutOfMemory(failureMessage);
    }
    return p;
}

// The copy is made inside the try, so a failed allocation reaches the caller as OutOfMemory like
// the other failures of the tree.
std::string dupstr(const std::string& text) {
    try {
        return text;
    } catch (const std::bad_alloc&) {
        throw OutOfMemory("Memory allocation failure (dupstr)");
    }
}

// The new property goes to the front, so the list runs from the last pushed to the first.
void pushProp(Node* node, Property* property) {
    property->next = node->properties;
    node->properties = property;
}

// Takes over the property: it is either linked into the node or, once the head holds its content,
// deleted. The caller must not use the pointer afterwards. A property that has grown from a move
// into a set cannot be held and is linked as a cell.
void pushMoveCell(Node* node, Property* move) {
    if (node->properties == nullptr && node->properties.holdMove(*move))
        delete move;
    else
        pushProp(node, move);
}

void pushMove(Node* node, PropType type, int x, int y, const char* failureMessage) {
    if (node->properties == nullptr) {
        node->properties.holdMove(type, x, y);
        return;
    }
    Property* p = newProperty(type, failureMessage);
    p->addPoint(x, y);
    pushProp(node, p);
}

// Const, yet it changes the head: a held move is written to a cell the first time the list is
// asked for, and list_ holds it from then on. Even a read can therefore throw OutOfMemory; the
// move is still held in that case.
Property* PropHead::list() const {
    if (move_ != 0) {
        Property* p = new (std::nothrow) Property;
        if (p == nullptr) throw OutOfMemory("Memory allocation failure (newProperty)");
        writeHeld(*p);
        list_ = p;
        move_ = 0;
    }
    return list_;
}

// Copies type, pass and point but not the link, and the caller still owns the property. The head
// must be empty, as whatever it held is overwritten.
bool PropHead::holdMove(const Property& move) noexcept {
    if (move.form_ != Property::Form::Move) return false;
    move_ = held(move.type, move.pass, uint32_t(move.value_));
    return true;
}

// The parent must exist and have no children: its first child link is set without a look at the
// old one, so earlier children would drop out of the tree.
Node* newMoveChild(NodeCounter& counter, Node* parent, PropType type, int x, int y) {
#ifdef QUIB_TREE_ON_HEAP
    Node* node = newnode(counter);
    attachAfter(parent, nullptr, node);
    pushMove(node, type, x, y);
    return node;
#else
    // Straight from the arena, with the links set from the cell numbers.
    auto& nodes = pool::arena<sizeof(Node)>;
    const uint32_t i = nodes.allocate();
    if (i == 0) throw OutOfMemory("Memory allocation failure (newnode)");
    // The leading :: passes over the operators new that Node declares and reaches the global
    // placement form, which builds the node in the cell just taken.
    Node* node = ::new (nodes.at(i)) Node;
    node->properties.holdMove(type, x, y);
    node->number = counter.nextNodeNumber++;
    node->parent = parent;
    parent->firstChild = NodeLink::ofCell(i);
    return node;
#endif
}

// Takes a range of fresh cells for a line of moves. The counter is only read here and stands still
// until giveBack, so in between no other node may draw a number from it.
void LineBuilder::take() noexcept {
#ifndef QUIB_TREE_ON_HEAP
    const auto nodes = pool::arena<sizeof(Node)>.takeFresh();
    room_ = nodes.end - nodes.next;
    made_ = 0;
    firstNode_ = nodes.next;
    firstNumber_ = uint32_t(counter_.nextNodeNumber);
    lastCell_ = NodeLink(last_).cell();
    // Unused cells are given back as they were taken: the range whole.
    nodesTaken_ = nodes;
    taken_ = true;
    nodes_ = room_ > 0 ? pool::arena<sizeof(Node)>.at(nodes.next) : nullptr;
#endif
}

// Settles what was used. With first cell 100, first number 7 and three nodes made, the arena goes
// on from cell 103 and the counter from 10. A second call finds taken_ false and does nothing.
void LineBuilder::giveBack() noexcept {
#ifndef QUIB_TREE_ON_HEAP
    if (!taken_) return;
    taken_ = false;
    pool::arena<sizeof(Node)>.keepFresh(nodesTaken_, firstNode_ + made_);
    counter_.nextNodeNumber = int32_t(firstNumber_ + made_);
    room_ = made_ = 0;
#endif
}

// A chunk is full or released cells wait: the node is made the general way, which
// reuses those cells or maps the next chunk, and fresh cells are taken again once
// the arena has them.
void LineBuilder::addSlowly(PropType type, int x, int y) {
    // Must come first: newMoveChild draws from the arena and the counter, and both lag behind
    // while the range is out.
    giveBack();
    last_ = newMoveChild(counter_, last_, type, x, y);
#ifndef QUIB_TREE_ON_HEAP
    if (pool::arena<sizeof(Node)>.hasFresh()) take();
#endif
}

Node* LineBuilder::finish() noexcept {
    giveBack();
    return last_;
}

// Further values are kept as a text without an identifier: "[bb]" continues the property before
// it, while "TR[aa]" starts one of its own.
bool isContinuation(const Property* property) {
    if (property == nullptr || property->type != T_KEPT) return false;
    const std::string* kept = property->textIf();
    return kept != nullptr && !kept->empty() && (*kept)[0] == '[';
}

const Property* continuationOf(const Property* property) {
    return isContinuation(property->next) ? property->next : nullptr;
}

// The further property lands right behind the owner. To keep several in order, each must be put
// after the one before it, not after the first.
void keepAfter(Property* owner, Property* further) {
    further->next = owner->next;
    owner->next = further;
}

// Returns the first match in list order, or null. A search for the type of a held move makes its
// cell and so can throw OutOfMemory.
Property* findProp(const Node* node, PropType type) {
    const PropHead& head = node->properties;
    // Only a search for the held move's type makes it a cell.
    Property* p = head.holdsMove() && head.heldType() == type ? head.list() : head.cells();
    while (p != nullptr && p->type != type) p = p->next;
    return p;
}

int countChildren(const Node* node) {
    int n = 0;
    for (const Node* c = node->firstChild; c != nullptr; c = c->nextSibling) ++n;
    return n;
}

Node* lastSibling(Node* node) {
    while (node->nextSibling != nullptr) node = node->nextSibling;
    return node;
}

// Walks past all the children to find the end, so adding many this way takes quadratic time;
// attachAfter avoids the walk when the last child is known.
void attachChild(Node* parent, Node* child) {
    if (parent == nullptr) return;
    if (parent->firstChild == nullptr) {
        parent->firstChild = child;
    } else {
        Node* last = lastSibling(parent->firstChild);
        last->nextSibling = child;
        child->prevSibling = last;
    }
    child->parent = parent;
}

// The last child is taken on trust: with children after it, or a null although the parent has
// some, those children would be cut off.
void attachAfter(Node* parent, Node* last, Node* child) {
    if (parent == nullptr) return;
    if (last == nullptr) {
        parent->firstChild = child;
    } else {
        last->nextSibling = child;
        child->prevSibling = last;
    }
    child->parent = parent;
}

// Children and the parent link stay as they are.
void unlinkNode(Node* node) {
    if (node->nextSibling != nullptr) node->nextSibling->prevSibling = node->prevSibling;
    if (node->prevSibling != nullptr) {
        node->prevSibling->nextSibling = node->nextSibling;
    } else if (node->parent != nullptr) {
        node->parent->firstChild = node->nextSibling;
    }
    // freeTree also frees the next siblings of the node it is given, so without this, freeing an
    // unlinked node would take siblings that are still in the tree.
    node->nextSibling = nullptr;
    node->prevSibling = nullptr;
}

// The head still points at the released cells afterwards, so the node has to be deleted next, as
// freeNode does.
void freeProps(Node* node) {
    // A held move has nothing to give back.
    Property* p = node->properties.cells();
    while (p != nullptr) {
        Property* next = p->next;
        delete p;
        p = next;
    }
}

void freeNode(Node* node) {
    freeProps(node);
    delete node;
}

#ifndef QUIB_TREE_ON_HEAP
namespace {

// freeTree on cell numbers: a tree of a million nodes is freed in one pass over its
// cells, with no address turned back into a number, and the arenas asked once how
// their cells are found.
template <bool Ranged>
void freeCells(Node* node) {
    // For a node A with next sibling B and first child C, B is put on the pending chain, A is
    // released, C and all below it follow, and then B is taken up.
    auto& nodes = pool::arena<sizeof(Node)>;
    auto& properties = pool::arena<sizeof(Property)>;
    auto nodeAt = [](uint32_t i) {
        return reinterpret_cast<Node*>(pool::arena<sizeof(Node)>.template atIn<Ranged>(i));
    };
    // The next siblings still to free, linked through their parent links; a first
    // child is freed right after its parent, so a line never waits there.
    uint32_t pending = 0;
    uint32_t i = NodeLink(node).cell();
    Node* n = nodeAt(i);
    // The arena's list of released node cells is held here during the loop and handed back at the
    // end; no other code may allocate or release nodes meanwhile.
    auto released = nodes.takeReleased();
    for (;;) {
        if (const uint32_t sibling = n->nextSibling.cell(); sibling != 0) {
            // The parent link can be reused because nothing reads it as a parent any more: the
            // whole tree is going.
            nodeAt(sibling)->parent = NodeLink::ofCell(pending);
            pending = sibling;
        }
        // Child and property numbers have to be read before the cell is released.
        const uint32_t child = n->firstChild.cell();
        for (uint32_t p = n->properties.firstCell(); p != 0;) {
            auto* property = reinterpret_cast<Property*>(properties.template atIn<Ranged>(p));
            const uint32_t next = property->next.cell();
            property->~Property();
            properties.template releaseIn<Ranged>(p);
            p = next;
        }
        n->~Node();
        pool::Arena<sizeof(Node)>::release(released, i, n);
        // The child of a node of a line read at once is the next cell, which lies
        // right after it in its chunk (the number after a chunk's last cell is never
        // a cell's). Taken so, the step waits for no address worked out from the
        // number just loaded: the branch, which is predicted, checks it meanwhile.
        if (child == i + 1) [[likely]] {
            n = reinterpret_cast<Node*>(reinterpret_cast<char*>(n) + sizeof(Node));
            i = child;
            continue;
        }
        i = child;
        if (i == 0) {
            if (pending == 0) break;
            i = pending;
            pending = nodeAt(i)->parent.cell();
        }
        n = nodeAt(i);
    }
    nodes.keepReleased(released);
}

void freeCompactTree(Node* node) {
    // One flag serves both arenas, so the ranged lookup is used only when both allow it.
    if (pool::arena<sizeof(Node)>.ranged() && pool::arena<sizeof(Property)>.ranged())
        freeCells<true>(node);
    else
        freeCells<false>(node);
}

}  // namespace
#endif

// Siblings go first, then children, then the node: the same order as the recursive
// definition, kept with an explicit stack of pending nodes threaded through the
// nodes' own parent links so that no memory is needed.
void freeTree(Node* node) {
#ifndef QUIB_TREE_ON_HEAP
    // freeCells reads its first cell without a test, so a null must stop here.
    if (node != nullptr) freeCompactTree(node);
#else
    Node* pending = nullptr;  // chain of nodes still to visit, linked through parent
    auto push = [&pending](Node* n) {
        if (n == nullptr) return;
        n->parent = pending;
        pending = n;
    };
    push(node);
    while (pending != nullptr) {
        Node* n = pending;
        pending = n->parent;
        // Both links are read before the node is freed. The child is pushed last and so comes off
        // first. Each node is reached by one link only, either as a first child or as a next
        // sibling, so none is pushed twice.
        push(n->nextSibling);
        push(n->firstChild);
        freeNode(n);
    }
#endif
}

}  // namespace quib::tree
