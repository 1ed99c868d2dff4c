// The engine's review of a line of the game: each node of the line evaluated in
// turn, one node a slice, in the background while no key waits; then the moves after
// which the evaluation changed most, biggest first; and the figures as comment lines.
// The review only reads the tree: the loop writes the figures when the player asks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../tree/node.h"
#include "engine_keys.h"

namespace quib::control {

class Review {
public:
    explicit Review(EngineKeys& engine) : engine_(engine) {}

    // Starts on the line (from the root to its end); figures found before for its
    // nodes are kept and not asked again.
    void start(std::vector<tree::Node*> line);
    // Stops; of the figures found only those of the nodes of the line given (the
    // line as it now stands) are kept.
    void stop(const std::vector<tree::Node*>& line);
    bool running() const { return running_; }
    // Whether the node is on the line reviewed.
    bool onLine(const tree::Node* node) const;

    // Evaluates the next node of the line; message tells the progress ("Review: 3 of
    // 40 moves") or a fault, which ends the review. True while nodes remain.
    bool slice(std::string& message);

    // The node after whose move the figure changed most, the next one at each call
    // and the first again after the last; none before two figures in a row are known.
    // The change, in the figure's unit, goes to change.
    tree::Node* nextBiggestChange(double& change);

    // The line for a node's comment: "Engine: estimate B+2.5" or "Engine: Black wins 52%".
    std::string figuresOf(const tree::Node* node) const;
    const std::vector<tree::Node*>& line() const { return line_; }

private:
    EngineKeys& engine_;
    std::vector<tree::Node*> line_;
    std::map<const tree::Node*, EngineKeys::Evaluation> figures_;
    std::size_t next_ = 0;  // the next node of the line to evaluate
    int lastChange_ = -1;   // the rank of the change gone to last
    bool running_ = false;
};

}  // namespace quib::control
