// The command loop's part of the engine's review: the keys, the slices between keys
// and the end of the review when the line it reviews changes.
#include <cstdio>

#include "../tree/annotate.h"
#include "../tree/traverse.h"
#include "loop.h"

namespace quib::control {

using tree::Node;

// Climbs the parents first, putting each node at the front, so the branch that leads to the node
// shown is kept; below it the first child is followed. With root A, its children B and C, C shown
// and D the first child of C, the line is A, C, D. It is empty when no node is shown.
std::vector<Node*> CommandLoop::lineShown() const {
    std::vector<Node*> line;
    for (Node* n = currentNode; n != nullptr; n = n->parent) line.insert(line.begin(), n);
    if (currentNode != nullptr)
        for (Node* n = currentNode->firstChild; n != nullptr; n = n->firstChild) line.push_back(n);
    return line;
}

bool CommandLoop::reviewSlice() {
    if (!review.running()) return false;
    std::string message;
    const bool more = review.slice(message);
    // Drawn at once, because notice_ would wait for the next turn.
    if (!message.empty()) {
        display_.clearMessage();
        display_.showMessage(message);
        display_.refresh();
    }
    return more;
}

void CommandLoop::followReview(std::size_t changesBefore, const Node* rootBefore) {
    if (review.line().empty()) return;
    const bool edited =
        history.undoCount() + history.redoCount() != changesBefore || rootNode != rootBefore;
    if (!edited && review.onLine(currentNode)) return;
    // Read before the stop, so that a review no longer running ends without a notice.
    const bool was = review.running();
    review.stop(lineShown());
    if (was) notice_ = "Review stopped: the line changed.";
}

// Any code other than CMD_REVIEW and CMD_REVIEW_NEXT falls through to writing the figures into the
// comments.
void CommandLoop::reviewCommand(ui::CommandCode c) {
    if (c == ui::CMD_REVIEW) {
        if (review.running()) {
            review.stop(lineShown());
            notice_ = "Review stopped.";
            return;
        }
        review.start(lineShown());
        notice_ = "Review: the engine evaluates each node of the line (% stops it)";
        return;
    }
    if (c == ui::CMD_REVIEW_NEXT) {
        double change = 0;
        Node* node = review.nextBiggestChange(change);
        if (node == nullptr) {
            notice_ = "No review yet: % reviews the line shown.";
            return;
        }
        show(node);
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f", change);
        notice_ = "Change " + std::string(figure) + " after this move; " + review.figuresOf(node);
        return;
    }
    // Each node's figures are added to its comment: a change a node, undone as one.
    if (review.line().empty()) {
        notice_ = "No review yet: % reviews the line shown.";
        return;
    }
    if (!askModify()) return;
    bool first = true;
    for (Node* node : review.line()) {
        const std::string figures = review.figuresOf(node);
        // Skipped before a change is begun, so a node without figures leaves the history alone.
        if (figures.empty()) continue;
        history.begin(place());
        // Has to precede setComment, so that the history notes the properties as they were.
        history.noteProperties(node);
        tree::Property* comment = tree::findProp(node, tree::T_COMMENT);
        std::string text = comment != nullptr ? comment->text() : std::string();
        if (!text.empty() && text.back() != '\n') text += '\n';
        tree::setComment(node, text + figures);
        if (!history.commit(place())) continue;
        // The first change committed stays unjoined, or it would be joined to one made before this
        // command; of three commits, the second and third are joined.
        if (!first) history.joinLast();
        first = false;
    }
    treeModified = !history.atSaved();
    show(currentNode);
    notice_ = "The review's figures are in the comments (Ctrl-Z takes them out).";
}

}  // namespace quib::control
