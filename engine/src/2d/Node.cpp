#include "2d/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <vector>

#include "2d/Camera.h"
#include "2d/Component.h"
#include "2d/ProtectedNode.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "renderer/GLProgram.h"
#include "renderer/MatrixStacks.h"
#include "renderer/Renderer.h"

namespace cc {

namespace {

// Whether the node or any node below it has a physics body.
bool has_physics_bodies(const Node* node) {
    if (node->getPhysicsBody()) return true;
    for (const Node* child : node->getChildren())
        if (has_physics_bodies(child)) return true;
    return false;
}

}  // namespace

int Node::s_globalOrderOfArrival = 1;

namespace {
const char* const kComponentUpdateKey = "__node_components_update";
unsigned long g_drawCalls = 0;

bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
}  // namespace

unsigned long node_draw_calls() { return g_drawCalls; }

Node::Node() {
    _scheduler = Services::getScheduler();
    if (_scheduler) _scheduler->retain();
    _actionManager = Services::getActionManager();
    if (_actionManager) _actionManager->retain();
    _eventDispatcher = Services::getEventDispatcher();
    if (_eventDispatcher) _eventDispatcher->retain();
}

namespace {
// Children of nodes being destroyed, released one by one by the outermost
// destructor, so a deep tree never nests destructors as deep as it is.
std::vector<Node*> g_orphans;
int g_destroying = 0;
}  // namespace

void NodeWatch::reset(Node* node) {
    if (node == _node) return;
    if (_node) {
        // Swap-remove: the last watch takes this one's place.
        std::vector<NodeWatch*>& list = _node->_extras->watches;
        NodeWatch* last = list.back();
        list[_index] = last;
        last->_index = _index;
        list.pop_back();
    }
    _node = node;
    if (node) {
        std::vector<NodeWatch*>& list = node->extras().watches;
        _index = list.size();
        list.push_back(this);
    }
}

NodeExtras::NodeExtras() = default;
NodeExtras::~NodeExtras() = default;

Node::~Node() {
    // Whatever still names this node forgets it first: watches, scripts (its
    // Lua value is dead from here on, so handlers that the destruction runs
    // cannot call it) and its children.
    if (_extras) {
        for (NodeWatch* watch : _extras->watches) watch->_node = nullptr;
        _extras->watches.clear();
    }
    if (_luaId != 0) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptObject(this);
        _luaId = 0;
    }
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->retain();
        g_orphans.push_back(child);
    }
    _children.clear();
    if (_physicsBody) {
        // The body forgets this node before it leaves the world: the contact
        // handlers that its leaving runs never see a node half destroyed.
        PhysicsBody* body = _physicsBody;
        _physicsBody = nullptr;
        body->setNode(nullptr);
        body->removeFromWorld();
        body->release();
    }
    if (_userObject) _userObject->release();
    _userObject = nullptr;
    if (g_destroying == 0) {
        ++g_destroying;
        while (!g_orphans.empty()) {
            Node* orphan = g_orphans.back();
            g_orphans.pop_back();
            orphan->release();
        }
        --g_destroying;
    }
    removeAllComponents();
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    EventDispatcher::dropListenersOfNode(this);
    if (_actionManager) _actionManager->release();
    if (_scheduler) _scheduler->release();
    if (_eventDispatcher) _eventDispatcher->release();
    if (_glProgramState) _glProgramState->release();
}

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

std::string Node::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<Node | Tag = %d>", _tag);
    return buf;
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    if (!child) return;
    addChildHelper(child, child->_localZOrder, child->_tag, child->_name, true);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChildHelper(child, localZOrder, child->_tag, child->_name, true);
}

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

bool Node::isSelfOrAncestor(const Node* node) const {
    // Walks up by the parents; a node still listed under the parent it left
    // is a second way up, walked after the first (once each).
    std::vector<const Node*> listed;
    size_t next = 0;
    const Node* p = this;
    for (;;) {
        for (; p; p = p->_parent) {
            if (p == node) return true;
            if (p->_listedUnder && std::find(listed.begin(), listed.end(), p) == listed.end()) listed.push_back(p);
        }
        if (next == listed.size()) return false;
        p = listed[next++]->_listedUnder;
    }
}

void Node::insertChildSorted(Node* child) {
    auto it = std::upper_bound(_children.begin(), _children.end(), child, drawsBefore);
    _children.insert(ssize_t(it - _children.begin()), child);
    _reorderChildDirty = true;
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (!child) return;
    if (child->_parent) {
        log("Node::addChild: refused, the child already has a parent");
        return;
    }
    // The child has no parent, so it can be an ancestor of this node only when
    // it has children of its own (a protected node may hold them apart, as a
    // scroll view holds its inner container); a leaf needs no walk up a deep tree.
    bool cycle = child == this;
    if (!cycle && (!child->_children.empty() || dynamic_cast<ProtectedNode*>(child))) cycle = isSelfOrAncestor(child);
    if (cycle) {
        log("Node::addChild: refused, the child is this node or one of its ancestors");
        return;
    }
    if (TransitionScene::wouldEnclose(this, child)) {
        log("Node::addChild: refused, a transition would hold its own incoming or outgoing scene");
        return;
    }
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = s_globalOrderOfArrival++;
    if (setTag) {
        child->_tag = tag;
    } else {
        child->_name = name;
    }
    insertChildSorted(child);
    child->_parent = this;  // checked above: no cycle, and this node now holds it
    child->markTransformDirty();
    // Handlers of the events below may switch scenes and drain the pool.
    retain();
    // Only a subtree with bodies needs its scene: the walk up to the root
    // would make building a deep tree quadratic.
    if (has_physics_bodies(child))
        if (Scene* scene = getScene()) scene->addChildToPhysicsWorld(child);
    if (_running) {
        child->retain();
        child->onEnter();
        if (_transitionFinished && child->_running) child->onEnterTransitionDidFinish();
        child->release();
    }
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
    release();
}

Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

namespace {

// One level of a child search path: ".." (the parent) or a pattern that a
// child's whole name must match. A pattern without special characters is
// compared as plain text, so the common search by name compiles nothing.
struct SearchStep {
    bool parent = false;
    bool plain = false;
    std::string text;
    std::regex pattern;

    bool matches(const std::string& name) const {
        if (plain) return name == text;
        try {
            return std::regex_match(name, pattern);
        } catch (const std::regex_error&) {
            return false;  // too complex for this name: no match
        }
    }
};

bool is_plain_name(const std::string& s) { return s.find_first_of("\\^$.|?*+()[]{}") == std::string::npos; }

bool follow_steps(Node* node, const std::vector<SearchStep>& steps, size_t at,
                  const std::function<bool(Node*)>& callback);

// Calls follow_steps for each child of node that matches step `at`; true once a callback stops the search.
bool match_children(const Node* node, const std::vector<SearchStep>& steps, size_t at,
                    const std::function<bool(Node*)>& callback) {
    Vector<Node*> copy(node->getChildren());  // callbacks may change the tree
    for (Node* child : copy)
        if (steps[at].matches(child->getName()) && follow_steps(child, steps, at + 1, callback)) return true;
    return false;
}

bool follow_steps(Node* node, const std::vector<SearchStep>& steps, size_t at,
                  const std::function<bool(Node*)>& callback) {
    if (at == steps.size()) return callback(node);
    if (steps[at].parent) {
        Node* parent = node->getParent();
        return parent && follow_steps(parent, steps, at + 1, callback);
    }
    return match_children(node, steps, at, callback);
}

// "//" searches the first step at every depth: the node's own children
// first, then the subtree of each child in order.
bool match_subtree(const Node* node, const std::vector<SearchStep>& steps, const std::function<bool(Node*)>& callback) {
    if (match_children(node, steps, 0, callback)) return true;
    Vector<Node*> copy(node->getChildren());
    for (Node* child : copy)
        if (match_subtree(child, steps, callback)) return true;
    return false;
}

}  // namespace

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const {
    if (name.empty() || !callback) return;
    bool subtree = name.compare(0, 2, "//") == 0;
    std::string path = subtree ? name.substr(2) : name;
    std::vector<SearchStep> steps;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) {
            cc::log("enumerateChildren: refused the search path '%s' (an empty level)", name.c_str());
            return;
        }
        SearchStep step;
        step.parent = part == "..";
        step.plain = !step.parent && is_plain_name(part);
        step.text = part;
        if (!step.parent && !step.plain) {
            try {
                step.pattern = std::regex(part);
            } catch (const std::regex_error&) {
                cc::log("enumerateChildren: refused the bad pattern '%s' in '%s'", part.c_str(), name.c_str());
                return;
            }
        }
        steps.push_back(std::move(step));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (subtree && steps.front().parent) {
        cc::log("enumerateChildren: refused the search path '%s' ('..' after '//')", name.c_str());
        return;
    }
    // Held while script callbacks run: one may remove this node from the tree.
    struct Hold {
        Node* node;
        ~Hold() { node->release(); }
    } hold{const_cast<Node*>(this)};
    hold.node->retain();
    if (subtree)
        match_subtree(hold.node, steps, callback);
    else
        follow_steps(hold.node, steps, 0, callback);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    if (child->_detaching) return;  // the removal under way finishes it
    // A parent inside its destructor has a count of 0: holding it would free it again.
    bool hold = getReferenceCount() > 0;
    if (hold) retain();
    child->retain();
    child->_detaching = true;
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->_detaching = false;
    // Script handlers above may have changed the children already.
    if (child->_parent == this) {
        child->removeFromPhysicsWorld();
        // Out of the list first: a node names no parent that still lists it.
        ssize_t at = _children.getIndex(child);
        if (at >= 0) _children.erase(at);
        child->setParent(nullptr);
        _reorderChildDirty = true;
    }
    (void)index;
    child->release();
    if (hold) release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || _children.empty()) return;
    ssize_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (tag == INVALID_TAG) return;
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (name.empty()) return;
    Node* child = getChildByName(name);
    if (child) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RefHold self(this);
    Vector<Node*> copy(_children);
    // Each child hears its events and loses its parent in turn; the list
    // lets them all go in one pass at the end (erasing each from the front
    // would move the rest every time). Until then a detached child stays
    // listed, marked as detaching, so that a handler's removeChild of it
    // does nothing.
    std::vector<Node*> gone;
    gone.reserve(copy.size());
    for (Node* child : copy) {
        if (child->_parent != this || child->_detaching) continue;
        child->_detaching = true;
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        if (child->_parent == this) {
            // Still listed until the pass at the end, as _listedUnder says.
            child->_parent = nullptr;
            child->_listedUnder = this;
            gone.push_back(child);
        } else {
            child->_detaching = false;
        }
    }
    if (gone.empty()) return;
    // A detaching entry that has no parent here is one of ours (or of a
    // removal of all children that a handler started, which is over). A
    // detaching entry with this parent is a child a handler added again (it
    // is listed twice then) or one whose removal runs further up the stack.
    Vector<Node*> kept(_children.size());
    std::vector<Node*> again;
    for (Node* e : _children) {
        if (e->_detaching && e->_parent != this) {
            if (e->_listedUnder == this) e->_listedUnder = nullptr;
            continue;
        }
        if (e->_detaching) {
            if (std::find(again.begin(), again.end(), e) != again.end()) continue;
            again.push_back(e);
        }
        kept.pushBack(e);
    }
    for (Node* child : gone) {
        child->_detaching = false;
        child->_listedUnder = nullptr;
    }
    if (!again.empty()) std::stable_sort(kept.begin(), kept.end(), drawsBefore);
    _children = std::move(kept);
    _reorderChildDirty = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    ssize_t index = _children.getIndex(child);
    if (index < 0) return;
    child->retain();
    _children.erase(index);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = s_globalOrderOfArrival++;
    insertChildSorted(child);
    child->release();
}

void Node::sortAllChildren() {
    // Nothing changed the list since the last sort: it is in order.
    if (!_reorderChildDirty) return;
    _reorderChildDirty = false;
    if (std::is_sorted(_children.begin(), _children.end(), drawsBefore)) return;
    // Only the order of the pointers changes: each child stays retained once.
    std::stable_sort(_children.begin(), _children.end(), drawsBefore);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setParent(Node* parent) {
    if (parent == _parent) return;
    for (Node* p = parent; p; p = p->_parent) {
        if (p == this) {
            log("Node::setParent: refused, the parent is this node or one of its descendants");
            return;
        }
    }
    if (parent && !parent->holdsChild(this)) {
        log("Node::setParent: refused, the parent does not hold this node as a child");
        return;
    }
    // The node stays listed under the parent it names until a removal takes it out.
    if (_parent && _parent->holdsChild(this)) {
        log("Node::setParent: refused, the parent still holds this node as a child (removeFromParent takes it out)");
        return;
    }
    _parent = parent;
}

void Node::setUserObject(Ref* object) {
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// ---------------------------------------------------------------- geometry

void Node::markTransformDirty() {
    _transformDirty = _inverseDirty = true;
    _transformSet = false;
}

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y) {
    _position.set(x, y);
    _usingNormalizedPosition = false;
    markTransformDirty();
}

void Node::setPositionX(float x) { setPosition(x, _position.y); }
void Node::setPositionY(float y) { setPosition(_position.x, y); }

void Node::setPositionZ(float z) {
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& p) {
    setPositionZ(p.z);
    setPosition(p.x, p.y);
}

void Node::setNormalizedPosition(const Vec2& position) {
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    _normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::updateNormalizedPosition() const {
    if (!_usingNormalizedPosition || !_normalizedPositionDirty) return;
    if (_parent) {
        const Size& s = _parent->getContentSize();
        _position.set(s.width * _normalizedPosition.x, s.height * _normalizedPosition.y);
        _normalizedPositionDirty = false;
    }
}

void Node::setScale(float scale) {
    setScale(scale, scale);
    _scaleZ = scale;
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    _scaleX = s;
    markTransformDirty();
}
void Node::setScaleY(float s) {
    _scaleY = s;
    markTransformDirty();
}
void Node::setScaleZ(float s) {
    _scaleZ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotationZ_X = _rotationZ_Y = degrees;
    markTransformDirty();
}
void Node::setRotationSkewX(float degrees) {
    _rotationZ_X = degrees;
    markTransformDirty();
}
void Node::setRotationSkewY(float degrees) {
    _rotationZ_Y = degrees;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& r) {
    _rotationX = r.x;
    _rotationY = r.y;
    _rotationZ_X = _rotationZ_Y = r.z;
    markTransformDirty();
}

void Node::setSkewX(float d) {
    _skewX = d;
    markTransformDirty();
}
void Node::setSkewY(float d) {
    _skewY = d;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _anchorPointInPoints.set(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints.set(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
    for (Node* child : _children)
        if (child->_usingNormalizedPosition) {
            child->_normalizedPositionDirty = true;
            child->markTransformDirty();
        }
}

bool Node::beginOwnVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags, Mat4* transform) {
    if (!renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return false;
    }
    if (!_visible || !isVisitableByVisitingCamera()) return false;
    ++_drawCount;
    worldTransform(parentTransform, transform);
    return true;
}

void Node::worldTransform(const Mat4& parentTransform, Mat4* transform) const {
    const Mat4& local = getNodeToParentTransform();
    if (local.isAffine2D())
        Mat4::multiplyAffine2D(parentTransform, local, transform);
    else
        *transform = parentTransform * local;
}

bool Node::isVisitableByVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    return !camera || (_cameraMask & unsigned(camera->getCameraFlag())) != 0;
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren)
        for (Node* child : _children) child->setCameraMask(mask, true);
}

// ---------------------------------------------------------------- transforms

const Mat4& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    _transformDirty = false;
    if (_transformSet) return _transform;
    updateNormalizedPosition();

    float x = _position.x, y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    // Rotations are clockwise in degrees; the x and y skew-rotations turn the two axes.
    // An unturned node takes the values the functions give for -0 (the
    // negated zero angle) without calling them.
    float cx = 1.f, sx = -0.f, cy = 1.f, sy = -0.f;
    if (_rotationZ_X != 0.f || _rotationZ_Y != 0.f) {
        float rx = -degreesToRadians(_rotationZ_X), ry = -degreesToRadians(_rotationZ_Y);
        cx = std::cos(rx);
        sx = std::sin(rx);
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    // Built in place: the unturned, unskewed node's transform is the
    // identity with the scale, the turn and the translation set.
    Mat4& m = _transform;
    m = Mat4::IDENTITY;
    if (_rotationX != 0.f || _rotationY != 0.f) {
        // 3D rotations: the z turn (as in 2D) of the y turn of the x turn of
        // the scaled node; x and y turn counter-clockwise about their axes.
        Mat4 turnX, turnY, turnZ, scale;
        Mat4::createRotationX(degreesToRadians(_rotationX), &turnX);
        Mat4::createRotationY(degreesToRadians(_rotationY), &turnY);
        turnZ.m[0] = cy;
        turnZ.m[1] = sy;
        turnZ.m[4] = -sx;
        turnZ.m[5] = cx;
        Mat4::createScale(_scaleX, _scaleY, _scaleZ, &scale);
        m = turnZ * turnY * turnX * scale;
    } else {
        m.m[0] = cy * _scaleX;
        m.m[1] = sy * _scaleX;
        m.m[4] = -sx * _scaleY;
        m.m[5] = cx * _scaleY;
        m.m[10] = _scaleZ;
    }
    if (_skewX != 0.f || _skewY != 0.f) {
        Mat4 skew;
        skew.m[1] = std::tan(degreesToRadians(_skewY));
        skew.m[4] = std::tan(degreesToRadians(_skewX));
        m = m * skew;
    }
    // The anchor point lands on the position.
    const Vec2& a = _anchorPointInPoints;
    m.m[12] = x - (m.m[0] * a.x + m.m[4] * a.y);
    m.m[13] = y - (m.m[1] * a.x + m.m[5] * a.y);
    m.m[14] = _positionZ - (m.m[2] * a.x + m.m[6] * a.y);
    if (_extras && _extras->useAdditionalTransform) m = m * _extras->additionalTransform;
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return Mat4ToAffine(getNodeToParentTransform()); }

void Node::setNodeToParentTransform(const Mat4& transform) {
    _transform = transform;
    _transformSet = true;
    _transformDirty = false;
    _inverseDirty = true;
}

const Mat4& Node::getParentToNodeTransform() const {
    NodeExtras& e = extras();
    if (_inverseDirty || _transformDirty) {
        e.inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return e.inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const { return Mat4ToAffine(getParentToNodeTransform()); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getNodeToWorldAffineTransform() const { return Mat4ToAffine(getNodeToWorldTransform()); }
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }
AffineTransform Node::getWorldToNodeAffineTransform() const { return Mat4ToAffine(getWorldToNodeTransform()); }

void Node::setAdditionalTransform(const Mat4* additional) {
    if (additional) {
        extras().additionalTransform = *additional;
        extras().useAdditionalTransform = true;
    } else if (_extras) {
        _extras->useAdditionalTransform = false;
    }
    markTransformDirty();
}

void Node::setAdditionalTransform(const AffineTransform& additional) {
    Mat4 m = AffineToMat4(additional);
    setAdditionalTransform(&m);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint2(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint2(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    Rect r(0.f, 0.f, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(r, getNodeToParentAffineTransform());
}

// ---------------------------------------------------------------- life

// The node and its parent stay alive across the handler, which may free either.
void Node::sendScriptEvent(int action) {
    RefHold self(this);
    RefHold parent(_parent);
    ScriptEngineManager::sendNodeEvent(this, action);
}

void Node::onEnter() {
    retain();
    if (_extras && _extras->onEnter) _extras->onEnter();
    _transitionFinished = false;
    Vector<Node*> copy(_children);
    for (Node* child : copy)
        if (child->_parent == this) child->onEnter();
    resume();
    _running = true;
    if (_extras)
        for (auto& kv : _extras->components) kv.second->onEnter();
    if (_extras && !_extras->components.empty() && !isScheduled(kComponentUpdateKey)) {
        schedule(
            [this](float dt) {
                Map<std::string, Component*> copy(extras().components);
                for (auto& kv : copy)
                    if (kv.second->isEnabled()) kv.second->update(dt);
            },
            kComponentUpdateKey);
    }
    sendScriptEvent(kNodeOnEnter);
    release();
}

void Node::onEnterTransitionDidFinish() {
    retain();
    if (_extras && _extras->onEnterTransitionDidFinish) _extras->onEnterTransitionDidFinish();
    _transitionFinished = true;
    Vector<Node*> copy(_children);
    for (Node* child : copy)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    sendScriptEvent(kNodeOnEnterTransitionDidFinish);
    release();
}

void Node::onExitTransitionDidStart() {
    retain();
    if (_extras && _extras->onExitTransitionDidStart) _extras->onExitTransitionDidStart();
    Vector<Node*> copy(_children);
    for (Node* child : copy)
        if (child->_parent == this) child->onExitTransitionDidStart();
    sendScriptEvent(kNodeOnExitTransitionDidStart);
    release();
}

void Node::onExit() {
    retain();
    if (_extras && _extras->onExit) _extras->onExit();
    pause();
    _running = false;
    Vector<Node*> copy(_children);
    for (Node* child : copy)
        if (child->_parent == this) child->onExit();
    if (_extras)
        for (auto& kv : _extras->components) kv.second->onExit();
    sendScriptEvent(kNodeOnExit);
    release();
}

void Node::cleanup() {
    retain();
    stopAllActions();
    unscheduleAllCallbacks();
    sendScriptEvent(kNodeOnCleanup);
    Vector<Node*> copy(_children);
    for (Node* child : copy) child->cleanup();
    release();
}

// ---------------------------------------------------------------- drawing

void Node::draw() {
    ++_drawCount;
    ++g_drawCalls;
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        log("Node::draw: refused, null renderer");
        return;
    }
}

void Node::visit() { visit(Renderer::getInstance(), MatrixStacks::get(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0); }

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer) {
        log("Node::visit: refused, null renderer");
        return;
    }
    if (!_visible) return;
    retain();
    Mat4 transform;
    worldTransform(parentTransform, &transform);
    if (_children.empty()) {
        // A leaf: nothing to keep alive but itself, nothing to order.
        if (isVisitableByVisitingCamera()) {
            ++_drawCount;
            ++g_drawCalls;
            draw(renderer, transform, parentFlags);
        }
        release();
        return;
    }
    sortAllChildren();
    Vector<Node*> copy(_children);
    size_t i = 0;
    for (; i < size_t(copy.size()); ++i) {
        Node* child = copy.at(ssize_t(i));
        if (child->_localZOrder >= 0) break;
        child->visit(renderer, transform, parentFlags);
    }
    // A camera's pass draws only the nodes its flag is in the mask of.
    if (isVisitableByVisitingCamera()) {
        ++_drawCount;
        ++g_drawCalls;
        draw(renderer, transform, parentFlags);
    }
    for (; i < size_t(copy.size()); ++i) copy.at(ssize_t(i))->visit(renderer, transform, parentFlags);
    release();
}

// ---------------------------------------------------------------- scheduling

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler) {
        log("Node::setScheduler: refused, null scheduler");
        return;
    }
    if (scheduler == _scheduler) return;
    if (_scheduler) {
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
    scheduler->retain();
    _scheduler = scheduler;
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler && _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    if (_scheduler) _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
    // The node owns the handler id of its script update.
    if (_updateScriptHandler != 0) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptHandler(_updateScriptHandler);
        _updateScriptHandler = 0;
    }
}

void Node::scheduleUpdateWithPriorityLua(int handler, int priority) {
    unscheduleUpdate();
    if (!_scheduler) return;
    _updateScriptHandler = handler;
    _scheduler->schedulePerFrame(
        [this](float dt) {
            retain();
            update(dt);
            if (_updateScriptHandler != 0) {
                ScheduleEventData data(_updateScriptHandler, dt);
                ScriptEvent event(SCHEDULE_EVENT, &data);
                ScriptEngineManager::sendEventToScript(event);
            }
            release();
        },
        this, priority, !_running);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, CC_REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, CC_REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    if (_scheduler) _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (_scheduler) _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void Node::resume() {
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause() {
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
}

// ---------------------------------------------------------------- actions

void Node::setActionManager(ActionManager* manager) {
    if (!manager) {
        log("Node::setActionManager: refused, null action manager");
        return;
    }
    if (manager == _actionManager) return;
    stopAllActions();
    manager->retain();
    if (_actionManager) _actionManager->release();
    _actionManager = manager;
}

Action* Node::runAction(Action* action) {
    if (!action || !_actionManager) return action;
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (_actionManager && action) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager && tag != Action::INVALID_TAG) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (_actionManager && tag != Action::INVALID_TAG) _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    if (!_actionManager || tag == Action::INVALID_TAG) return nullptr;
    return _actionManager->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---------------------------------------------------------------- events

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher) {
        log("Node::setEventDispatcher: refused, null dispatcher");
        return;
    }
    if (dispatcher == _eventDispatcher) return;
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListenersForTarget(this);
        _eventDispatcher->release();
    }
    dispatcher->retain();
    _eventDispatcher = dispatcher;
}

// ---------------------------------------------------------------- colour and opacity

void Node::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    _displayedOpacity = GLubyte(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = GLubyte(_realColor.r * parentColor.r / 255);
    _displayedColor.g = GLubyte(_realColor.g * parentColor.g / 255);
    _displayedColor.b = GLubyte(_realColor.b * parentColor.b / 255);
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    _displayedColor = _realColor;
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

// ---------------------------------------------------------------- callbacks

namespace {
const std::function<void()>& noCallback() {
    static const std::function<void()> none;
    return none;
}
}  // namespace

const std::function<void()>& Node::getOnEnterCallback() const { return _extras ? _extras->onEnter : noCallback(); }
const std::function<void()>& Node::getOnExitCallback() const { return _extras ? _extras->onExit : noCallback(); }
const std::function<void()>& Node::getonEnterTransitionDidFinishCallback() const {
    return _extras ? _extras->onEnterTransitionDidFinish : noCallback();
}
const std::function<void()>& Node::getonExitTransitionDidStartCallback() const {
    return _extras ? _extras->onExitTransitionDidStart : noCallback();
}

// ---------------------------------------------------------------- components

Component* Node::getComponent(const std::string& name) { return _extras ? _extras->components.at(name) : nullptr; }

bool Node::addComponent(Component* component) {
    if (!component || component->getName().empty() || component->getOwner()) return false;
    Map<std::string, Component*>& components = extras().components;
    if (components.contains(component->getName())) return false;
    components.insert(component->getName(), component);
    component->setOwner(this);
    component->onAdd();
    if (_running) {
        component->onEnter();
        if (!isScheduled(kComponentUpdateKey))
            schedule(
                [this](float dt) {
                    Map<std::string, Component*> copy(extras().components);
                    for (auto& kv : copy)
                        if (kv.second->isEnabled()) kv.second->update(dt);
                },
                kComponentUpdateKey);
    }
    return true;
}

bool Node::removeComponent(const std::string& name) {
    Component* c = getComponent(name);
    if (!c) return false;
    c->retain();
    _extras->components.erase(name);
    if (_running) c->onExit();
    c->onRemove();
    c->setOwner(nullptr);
    c->release();
    if (_extras->components.empty()) unschedule(kComponentUpdateKey);
    return true;
}

bool Node::removeComponent(Component* component) {
    if (!component || getComponent(component->getName()) != component) return false;
    return removeComponent(component->getName());
}

void Node::removeAllComponents() {
    if (!_extras) return;
    for (const std::string& key : _extras->components.keys()) removeComponent(key);
}

// ---------------------------------------------------------------- state

GLProgram* Node::getGLProgram() const { return _glProgramState ? _glProgramState->getGLProgram() : nullptr; }

void Node::setGLProgram(GLProgram* program) {
    setGLProgramState(program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

void Node::setGLProgramState(GLProgramState* state) {
    if (state) state->retain();
    if (_glProgramState) _glProgramState->release();
    _glProgramState = state;
}

namespace {

// The setPhysicsBody calls in progress, innermost last. The bodies that leave
// their worlds in such a call run the separate handlers of their contacts, and
// a handler may set the same node's body again: that later call overtakes the
// earlier ones on its node, which then change nothing more.
struct BodyCall {
    const Node* node;
    bool overtaken;
};
std::vector<BodyCall> g_bodyCalls;

class BodyCallScope {
public:
    explicit BodyCallScope(const Node* node) : _index(g_bodyCalls.size()) {
        for (BodyCall& c : g_bodyCalls)
            if (c.node == node) c.overtaken = true;
        g_bodyCalls.push_back(BodyCall{node, false});
    }
    ~BodyCallScope() { g_bodyCalls.pop_back(); }
    BodyCallScope(const BodyCallScope&) = delete;
    BodyCallScope& operator=(const BodyCallScope&) = delete;
    // Calls nested in this one have ended when it asks.
    bool overtaken() const { return g_bodyCalls[_index].overtaken; }

private:
    size_t _index;
};

}  // namespace

void Node::setPhysicsBody(PhysicsBody* body) {
    // Counted even when it changes nothing: a handler that asks for no body
    // while the old one leaves has made the later call.
    BodyCallScope call(this);
    if (body == _physicsBody) return;
    // The bodies that leave their world run separate handlers at once, and a
    // handler may take this node or the body's old node from its parent: both
    // are held until the move is over, so neither is freed while a body or
    // this call still names it. A node inside its destructor has a count of 0
    // and is not held (RefHold).
    RefHold self(this);
    Node* oldOwner = body ? body->getOwner() : nullptr;
    RefHold holdOldOwner(oldOwner);
    // Held across the move: the old node may hold the body's only reference.
    if (body) body->retain();
    if (oldOwner) oldOwner->setPhysicsBody(nullptr);
    if (!call.overtaken() && _physicsBody) {
        PhysicsBody* old = _physicsBody;
        _physicsBody = nullptr;
        old->removeFromWorld();
        // A handler may have given the old body to another node meanwhile.
        if (old->getOwner() == this) old->setNode(nullptr);
        old->release();
    }
    // A later call won, or a handler gave the new body to another node: no
    // body is left naming a node that does not hold it.
    if (call.overtaken() || (body && body->getOwner())) {
        if (body) body->release();
        return;
    }
    _physicsBody = body;
    if (!body) return;
    body->setNode(this);
    Scene* scene = getScene();
    if (scene && scene->getPhysicsWorld()) scene->getPhysicsWorld()->addBody(body);
}

void Node::removeFromPhysicsWorld() {
    if (_physicsBody) _physicsBody->removeFromWorld();
    // A contact handler that the removal runs may change the children: each
    // is held until its turn is over.
    Vector<Node*> copy(_children);
    for (Node* child : copy) child->removeFromPhysicsWorld();
}

}  // namespace cc
