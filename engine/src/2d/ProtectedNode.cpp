/*
 * Keeps a second list of children beside the node's ordinary ones, kept sorted by local z order
 * and then by arrival order. Those with negative z draw before the node and its ordinary children,
 * and the rest draw after. Adding one sets its z order, a fresh arrival number from a counter in
 * this file, its tag and its parent, and enters it at once if this node is running. Lifecycle
 * calls, camera masks and cascaded colour and opacity reach the protected children as well as the
 * base Node. Children added through addOwnProtectedChild are also recorded in a second list; the
 * general removal calls refuse them, and only removeOwnProtectedChild detaches them.
 */
#include "2d/ProtectedNode.h"

#include <algorithm>

#include "2d/Transition.h"
#include "base/Log.h"

namespace cc {

namespace {
// Lower local z draws first, and equal z falls back to arrival order, so equal-z children keep the
// order they came in. Example: z 0 with arrival 5 draws before z 0 with arrival 7, and z -1 draws
// before both whatever its arrival.
bool protectedDrawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
// Shared by every ProtectedNode. Each add or reorder takes the next value, so the child just
// placed sorts after every earlier child with the same z.
int g_protectedArrival = 1;
}  // namespace

// Returns an autoreleased node, or nullptr when init fails; a failed node was never autoreleased,
// so it is deleted directly.
ProtectedNode* ProtectedNode::create() {
    auto* node = new ProtectedNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ProtectedNode::~ProtectedNode() {
    // Out of the list before they lose their parent; released as the list goes.
    Vector<Node*> children(std::move(_protectedChildren));
    // Children only lose their parent here; they get no onExit or cleanup.
    for (Node* child : children) child->setParent(nullptr);
}

void ProtectedNode::addProtectedChild(Node* child) {
    // Keeps the child's own z order and tag; a null child is ignored.
    if (child) addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    if (child) addProtectedChild(child, localZOrder, child->getTag());
}

// Refuses, with a log and no change to the child, any child that already has a parent, that is
// this node or one of its ancestors, or that a transition would enclose. The new z order and
// arrival number are set before the search so the comparator sees them.
void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->getParent()) {
        log("ProtectedNode::addProtectedChild: refused, the child already has a parent");
        return;
    }
    if (isSelfOrAncestor(child)) {
        log("ProtectedNode::addProtectedChild: refused, the child is this node or one of its ancestors");
        return;
    }
    if (TransitionScene::wouldEnclose(this, child)) {
        log("ProtectedNode::addProtectedChild: refused, a transition would hold its own incoming or outgoing scene");
        return;
    }
    child->setLocalZOrder(localZOrder);
    child->setOrderOfArrival(g_protectedArrival++);
    child->setTag(tag);
    // upper_bound relies on the list being sorted. With the newest arrival the child lands after
    // every equal-z child: for z [-1, 0, 0, 2], a new z 0 goes to index 3.
    auto it = std::upper_bound(_protectedChildren.begin(), _protectedChildren.end(), child, protectedDrawsBefore);
    _protectedChildren.insert(ssize_t(it - _protectedChildren.begin()), child);
    child->setParent(this);
    if (_running) {
        // The retain keeps the child alive if its enter handlers remove it.
        child->retain();
        child->onEnter();
        // The transition-finished call is made only when this node has already had its own, so the
        // child matches the node's state.
        if (_transitionFinished) child->onEnterTransitionDidFinish();
        child->release();
    }
    // Brings the new child straight to this node's current displayed colour and opacity.
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    // INVALID_TAG matches nothing. Otherwise the first match in draw order, lowest z first, is
    // returned.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _protectedChildren)
        if (child->getTag() == tag) return child;
    return nullptr;
}

void ProtectedNode::detachProtectedChild(Node* child, bool doCleanup) {
    // The retain keeps the child alive through its exit and cleanup handlers and through the
    // erase, which drops the list's reference.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // Script handlers above may have moved the child already.
    ssize_t at = _protectedChildren.getIndex(child);
    // A child already gone from the list keeps whatever parent it has now.
    if (at >= 0) {
        _protectedChildren.erase(at);
        child->setParent(nullptr);
    }
    child->release();
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    // Null children and children not in the list are ignored; own children are refused with a log.
    if (!child || _protectedChildren.getIndex(child) < 0) return;
    if (isOwnProtectedChild(child)) {
        log("ProtectedNode::removeProtectedChild: refused, the node keeps that child for itself");
        return;
    }
    detachProtectedChild(child, cleanup);
}

// Detaches the first non-own child with the tag, in draw order. It returns right after detaching,
// because detaching erases from the list being iterated. The log is written only when matches
// exist and every one of them is own.
void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (tag == INVALID_TAG) return;
    bool own = false;
    for (Node* child : _protectedChildren) {
        if (child->getTag() != tag) continue;
        if (!isOwnProtectedChild(child)) {
            detachProtectedChild(child, cleanup);
            return;
        }
        own = true;
    }
    if (own)
        log("ProtectedNode::removeProtectedChildByTag: refused, the node keeps the child of tag %d for itself", tag);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    // Iterates a copy because detaching erases from the member list. The index check skips
    // children that an earlier child's handlers already moved away, and own children stay.
    Vector<Node*> copy(_protectedChildren);
    for (Node* child : copy)
        if (_protectedChildren.getIndex(child) >= 0 && !isOwnProtectedChild(child))
            detachProtectedChild(child, cleanup);
}

void ProtectedNode::addOwnProtectedChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    addProtectedChild(child, localZOrder, tag);
    // The child is recorded only when, after the add, this node is its parent and it is not
    // recorded yet, so a refused add leaves the own list unchanged.
    if (child->getParent() == this && !isOwnProtectedChild(child)) _ownProtectedChildren.push_back(child);
}

void ProtectedNode::removeOwnProtectedChild(Node* child, bool cleanup) {
    // A child not recorded as own is left alone. A recorded one loses the record first and is then
    // detached only if it is still in the protected list.
    auto it = std::find(_ownProtectedChildren.begin(), _ownProtectedChildren.end(), child);
    if (it == _ownProtectedChildren.end()) return;
    _ownProtectedChildren.erase(it);
    if (_protectedChildren.getIndex(child) >= 0) detachProtectedChild(child, cleanup);
}

bool ProtectedNode::isOwnProtectedChild(const Node* child) const {
    return std::find(_ownProtectedChildren.begin(), _ownProtectedChildren.end(), child) != _ownProtectedChildren.end();
}

// The child takes a fresh arrival number, so among equal z it moves last: for z [0, 0, 1],
// reordering the first child to 1 puts it after the existing 1. The retain covers the erase.
void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (!child) return;
    ssize_t at = _protectedChildren.getIndex(child);
    if (at < 0) return;
    child->retain();
    _protectedChildren.erase(at);
    // Detached for a moment, so the child takes the order itself.
    child->setParent(nullptr);
    child->setLocalZOrder(localZOrder);
    child->setOrderOfArrival(g_protectedArrival++);
    auto it = std::upper_bound(_protectedChildren.begin(), _protectedChildren.end(), child, protectedDrawsBefore);
    _protectedChildren.insert(ssize_t(it - _protectedChildren.begin()), child);
    // The parent is restored only after reinsertion.
    child->setParent(this);
    child->release();
}

// Repairs the order when a child's z order was changed directly rather than through
// reorderProtectedChild. The is_sorted check skips rebuilding the Vector when nothing changed,
// which is the usual case on each visit.
void ProtectedNode::sortAllProtectedChildren() {
    std::vector<Node*> order(_protectedChildren.begin(), _protectedChildren.end());
    if (std::is_sorted(order.begin(), order.end(), protectedDrawsBefore)) return;
    std::stable_sort(order.begin(), order.end(), protectedDrawsBefore);
    Vector<Node*> sorted;
    for (Node* n : order) sorted.pushBack(n);
    _protectedChildren = sorted;
}

bool ProtectedNode::holdsChild(const Node* node) const {
    // Protected children count as held too.
    return Node::holdsChild(node) || _protectedChildren.contains(const_cast<Node*>(node));
}

void ProtectedNode::onEnter() {
    // Same pattern for all four lifecycle calls: self is retained against a handler releasing it,
    // a copy is iterated so handlers can add or remove children, and the parent check skips
    // children moved away meanwhile. Protected children go first, then Node's own handling.
    retain();
    Vector<Node*> copy(_protectedChildren);
    for (Node* child : copy)
        if (child->getParent() == this) child->onEnter();
    Node::onEnter();
    release();
}

void ProtectedNode::onEnterTransitionDidFinish() {
    retain();
    Vector<Node*> copy(_protectedChildren);
    for (Node* child : copy)
        if (child->getParent() == this) child->onEnterTransitionDidFinish();
    Node::onEnterTransitionDidFinish();
    release();
}

void ProtectedNode::onExitTransitionDidStart() {
    retain();
    Vector<Node*> copy(_protectedChildren);
    for (Node* child : copy)
        if (child->getParent() == this) child->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
    release();
}

void ProtectedNode::onExit() {
    retain();
    Vector<Node*> copy(_protectedChildren);
    for (Node* child : copy)
        if (child->getParent() == this) child->onExit();
    Node::onExit();
    release();
}

void ProtectedNode::cleanup() {
    // Node's cleanup runs first. Then every protected child in the copy is cleaned up, without the
    // parent check the lifecycle calls use.
    retain();
    Node::cleanup();
    Vector<Node*> copy(_protectedChildren);
    for (Node* child : copy) child->cleanup();
    release();
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // Protected children take the mask only when applyChildren is set, and then always
    // recursively.
    if (applyChildren)
        for (Node* child : _protectedChildren) child->setCameraMask(mask, true);
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A null renderer gets the base behaviour only, without protected children. An invisible node
    // draws nothing, including its protected children.
    if (!renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_visible) return;
    // Protected children get this combined transform. Node::visit takes the parent's transform
    // because it computes the node's own. Example: z [-2, -1, 0, 3] draws -2, -1, then the node,
    // then 0 and 3.
    Mat4 transform = parentTransform * getNodeToParentTransform();
    sortAllProtectedChildren();
    Vector<Node*> copy(_protectedChildren);
    // Protected children below zero draw first, the rest after the node and its children.
    size_t i = 0;
    for (; i < size_t(copy.size()); ++i) {
        Node* child = copy.at(ssize_t(i));
        // The break at the first non-negative z relies on the sort just above.
        if (child->getLocalZOrder() >= 0) break;
        child->visit(renderer, transform, parentFlags);
    }
    Node::visit(renderer, parentTransform, parentFlags);
    for (; i < size_t(copy.size()); ++i) copy.at(ssize_t(i))->visit(renderer, transform, parentFlags);
}

void ProtectedNode::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Node updates its own displayed value first; protected children then derive from it only
    // while cascading is on.
    Node::updateDisplayedOpacity(parentOpacity);
    if (_cascadeOpacityEnabled)
        for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (_cascadeColorEnabled)
        for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeOpacity() {
    // After Node's reset, protected children return to full opacity, 255, as the colour variant
    // below returns them to white.
    Node::disableCascadeOpacity();
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor() {
    Node::disableCascadeColor();
    for (Node* child : _protectedChildren) child->updateDisplayedColor(Color3B::WHITE);
}

void ProtectedNode::setCascadeOpacityEnabled(bool enabled) {
    // An unchanged flag does nothing. The flag is stored before either call, so those calls see
    // the new state.
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void ProtectedNode::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

}  // namespace cc
