// The shortcuts answer what the plain walks answer: on random trees, with numbers as
// the reader gives them, repeated, far apart, and after the tree grows and is
// forgotten.
#include "tree/shortcuts.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../support/tree_fixtures.h"
#include "tree/traverse.h"

namespace quib::tree {
namespace {

Node* plainEnd(Node* n) {
    while (n->firstChild != nullptr) n = n->firstChild;
    return n;
}

// A tree of long lines with branches: each new node goes under the last node made
// (mostly) or under a random earlier one.
std::vector<Node*> randomTree(NodeCounter& counter, std::mt19937& random, int size) {
    std::vector<Node*> nodes{fixture::addNode(counter, nullptr)};
    for (int i = 1; i < size; ++i) {
        Node* parent = random() % 8 != 0 ? nodes.back() : nodes[random() % nodes.size()];
        nodes.push_back(fixture::addNode(counter, parent));
    }
    return nodes;
}

void expectSameAnswers(Shortcuts& shortcuts, const std::vector<Node*>& nodes, int32_t highest) {
    Node* root = nodes.front();
    for (Node* n : nodes) ASSERT_EQ(shortcuts.endOfLine(n), plainEnd(n)) << n->number;
    for (Node* n : nodes) ASSERT_EQ(shortcuts.endOfLine(n), plainEnd(n)) << n->number;
    for (int32_t number = -1; number <= highest + 2; ++number)
        ASSERT_EQ(shortcuts.findByNumber(root, number), findNodeByNumber(root, number)) << number;
}

TEST(Shortcuts, AnswerAsThePlainWalks) {
    struct Case {
        const char* what;
        int size;
        int renumber;  // 0 as made, 1 some numbers repeated, 2 numbers far apart
    };
    const Case cases[] = {
        {"one node", 1, 0},
        {"a tree as read", 3000, 0},
        {"numbers repeated", 3000, 1},
        {"numbers far apart", 500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        NodeCounter counter;
        std::vector<Node*> nodes = randomTree(counter, random, c.size);
        int32_t highest = counter.nextNodeNumber;
        for (Node* n : nodes) {
            if (c.renumber == 1 && random() % 3 == 0) n->number = int32_t(random() % 64) * 64;
            if (c.renumber == 2) n->number = n->number * 1000 + 3;
            highest = std::max(highest, n->number);
        }
        Shortcuts shortcuts;
        expectSameAnswers(shortcuts, nodes, c.renumber == 2 ? 5000 : highest);
        freeTree(nodes.front());
    }
}

TEST(Shortcuts, AfterTheTreeGrowsAndIsForgotten) {
    std::mt19937 random(11);
    NodeCounter counter;
    std::vector<Node*> nodes = randomTree(counter, random, 2000);
    Shortcuts shortcuts;
    expectSameAnswers(shortcuts, nodes, counter.nextNodeNumber);
    for (int round = 0; round < 5; ++round) {
        // New nodes at the end of the main line and in the middle of the tree.
        nodes.push_back(fixture::addNode(counter, plainEnd(nodes.front())));
        nodes.push_back(fixture::addNode(counter, nodes[random() % nodes.size()]));
        shortcuts.forget();
        expectSameAnswers(shortcuts, nodes, counter.nextNodeNumber);
    }
    freeTree(nodes.front());
}

}  // namespace
}  // namespace quib::tree
