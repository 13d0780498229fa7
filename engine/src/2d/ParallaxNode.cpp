// Parallax scrolling: each child keeps a ratio and an offset; when the node
// has moved, the next visit places every child at
// -position + position * ratio + offset.
#include "2d/ParallaxNode.h"

#include <algorithm>

#include "base/Log.h"

namespace cc {

namespace {
// Example: position (100, 0), ratio (0.5, 1), offset (10, 0) gives x = -100 + 50 + 10 = -40.
// Inside the node at 100 the child shows at 60, so it moves at half the node's speed, shifted by
// its offset.
Vec2 placed(const Vec2& position, const Vec2& ratio, const Vec2& offset) {
    return Vec2(-position.x + position.x * ratio.x + offset.x, -position.y + position.y * ratio.y + offset.y);
}
}  // namespace

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        log("ParallaxNode::addChild: refused, null child");
        return;
    }
    // Node::addChild may refuse the child. Checking the parent afterwards keeps _entries and the
    // extra retain limited to children that were actually attached.
    Node::addChild(child, z, child->getTag());
    if (child->getParent() != this) return;  // refused by the node tree
    // The entry's own reference, dropped in removeChild, removeAllChildrenWithCleanup or the
    // destructor.
    child->retain();
    _entries.push_back(Entry{child, ratio, offset});
    // Places the child at once, because visit only repositions children once the position differs
    // from _lastPosition.
    child->setPosition(placed(getPosition(), ratio, offset));
}

void ParallaxNode::addChild(Node*) { log("ParallaxNode::addChild: refused, use addChild(child, z, ratio, offset)"); }

void ParallaxNode::addChild(Node*, int) {
    log("ParallaxNode::addChild: refused, use addChild(child, z, ratio, offset)");
}

void ParallaxNode::addChild(Node*, int, int) {
    log("ParallaxNode::addChild: refused, use addChild(child, z, ratio, offset)");
}

void ParallaxNode::addChild(Node*, int, const std::string&) {
    log("ParallaxNode::addChild: refused, use addChild(child, z, ratio, offset)");
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // A child with no entry goes straight to Node::removeChild.
    auto it = std::find_if(_entries.begin(), _entries.end(), [child](const Entry& e) { return e.child == child; });
    if (it == _entries.end()) {
        Node::removeChild(child, cleanup);
        return;
    }
    // The pointer is kept before erase invalidates the iterator. It is released only after the
    // tree has let go of the child.
    Node* held = it->child;
    _entries.erase(it);
    Node::removeChild(held, cleanup);
    held->release();
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Entry> entries;
    // Empties _entries first, so that no entry outlives its child while the base removal runs.
    entries.swap(_entries);
    Node::removeAllChildrenWithCleanup(cleanup);
    for (Entry& e : entries) e.child->release();
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const Vec2& position = getPosition();
    if (!(position == _lastPosition)) {
        for (Entry& e : _entries) e.child->setPosition(placed(position, e.ratio, e.offset));
        _lastPosition = position;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

// Returns false, leaving the outputs untouched, for a node that has no entry. Null output pointers
// are skipped.
bool ParallaxNode::getParallaxOf(const Node* child, Vec2* ratio, Vec2* offset) const {
    for (const Entry& e : _entries) {
        if (e.child != child) continue;
        if (ratio) *ratio = e.ratio;
        if (offset) *offset = e.offset;
        return true;
    }
    return false;
}

ParallaxNode::~ParallaxNode() {
    for (Entry& e : _entries) e.child->release();
}

}  // namespace cc
