#include "review.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quib::control {

void Review::start(std::vector<tree::Node*> line) {
    line_ = std::move(line);
    next_ = 0;
    lastChange_ = -1;
    running_ = true;
}

void Review::stop(const std::vector<tree::Node*>& line) {
    running_ = false;
    // Only pointers are compared: a node gone from the tree is never read.
    const std::set<const tree::Node*> there(line.begin(), line.end());
    for (auto it = figures_.begin(); it != figures_.end();)
        it = there.count(it->first) != 0 ? std::next(it) : figures_.erase(it);
    line_ = line;
    lastChange_ = -1;
}

bool Review::onLine(const tree::Node* node) const {
    return std::find(line_.begin(), line_.end(), node) != line_.end();
}

bool Review::slice(std::string& message) {
    if (!running_) return false;
    while (next_ < line_.size() && figures_.count(line_[next_]) != 0) ++next_;
    if (next_ == line_.size()) {
        running_ = false;
        message = "Review done: " + std::to_string(line_.size()) + " nodes.";
        return false;
    }
    std::string fault;
    std::optional<EngineKeys::Evaluation> e = engine_.evaluate(line_[next_], fault);
    if (!e) {
        // A key stopped the wait: the node is asked again on the next slice.
        if (fault == kWaitStopped) return true;
        running_ = false;
        message = fault;
        return false;
    }
    if (!e->figure()) {
        running_ = false;
        message = "Review: this engine gives no estimate.";
        return false;
    }
    figures_[line_[next_]] = *e;
    ++next_;
    message = "Review: " + std::to_string(next_) + " of " + std::to_string(line_.size()) +
              " nodes (a key works meanwhile)";
    return true;
}

tree::Node* Review::nextBiggestChange(double& change) {
    std::vector<std::pair<double, std::size_t>> changes;  // the change, the node's index
    for (std::size_t i = 1; i < line_.size(); ++i) {
        auto before = figures_.find(line_[i - 1]), after = figures_.find(line_[i]);
        if (before == figures_.end() || after == figures_.end()) continue;
        changes.emplace_back(std::fabs(*after->second.figure() - *before->second.figure()), i);
    }
    if (changes.empty()) return nullptr;
    // Biggest first; of equal changes the earlier move.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    lastChange_ = (lastChange_ + 1) % int(changes.size());
    change = changes[std::size_t(lastChange_)].first;
    return line_[changes[std::size_t(lastChange_)].second];
}

std::string Review::figuresOf(const tree::Node* node) const {
    auto it = figures_.find(node);
    return it == figures_.end() ? std::string() : "Engine: " + it->second.text();
}

}  // namespace quib::control
