// The scene-graph node: a tree of children ordered by z-order then arrival, with
// transforms, colour and opacity, scheduling, actions and components.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/MathBase.h"

namespace cc {

class Action;
class ActionManager;
class Camera;
class Component;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class NodeWatch;

// What most nodes never use, kept apart from the node and made on its first
// use: the inverse and additional transforms, the enter and exit callbacks,
// the components and the watches that name the node.
struct NodeExtras {
    NodeExtras();
    NodeExtras(const NodeExtras&) = delete;
    NodeExtras& operator=(const NodeExtras&) = delete;
    ~NodeExtras();  // where a component's type is known
    Mat4 inverse;
    Mat4 additionalTransform;
    bool useAdditionalTransform = false;
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onEnterTransitionDidFinish;
    std::function<void()> onExitTransitionDidStart;
    Map<std::string, Component*> components;
    std::vector<NodeWatch*> watches;
};

class Node : public Ref {
public:
    // Tag of a node that has none.
    static const int INVALID_TAG = -1;
    // The flags that visit and draw pass down.
    enum : int { FLAGS_TRANSFORM_DIRTY = 1, FLAGS_CONTENT_SIZE_DIRTY = 2, FLAGS_RENDER_AS_3D = 8 };

    static Node* create();
    virtual bool init();
    virtual std::string getDescription() const;

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls the callback with each child whose name matches until it returns true.
    virtual void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;
    // The list may be changed through this reference: the next visit sorts it.
    virtual Vector<Node*>& getChildren() {
        _reorderChildDirty = true;
        return _children;
    }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    // Refuses this node and its descendants (they would make a cycle), a
    // parent that does not hold this node among its children, and any change
    // while the parent named holds it: a node names the one parent that
    // lists it (removeFromParent takes it out of the list).
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    // The scene at the root of this node's tree, or null.
    virtual Scene* getScene() const;

    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual void* getUserData() { return _userData; }
    virtual void setUserData(void* data) { _userData = data; }
    virtual Ref* getUserObject() { return _userObject; }
    virtual void setUserObject(Ref* object);

    virtual void setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    virtual void setOrderOfArrival(int order) {
        _orderOfArrival = order;
        if (_parent) _parent->_reorderChildDirty = true;
    }
    virtual int getOrderOfArrival() const { return _orderOfArrival; }

    // --- geometry
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    // Writes x and y through the pointers that are not null.
    virtual void getPosition(float* x, float* y) const {
        if (x) *x = _position.x;
        if (y) *y = _position.y;
    }
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // A position in fractions of the parent's content size.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    // The x scale (the same as y for a uniformly scaled node).
    virtual float getScale() const { return _scaleX; }
    virtual void setScaleX(float s);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float s);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float s);
    virtual float getScaleZ() const { return _scaleZ; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotationSkewX(float degrees);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float degrees);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const { return _skewY; }

    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    virtual unsigned short getCameraMask() const { return _cameraMask; }
    // True outside a camera's pass and when the mask has the flag of the camera drawing.
    bool isVisitableByVisitingCamera() const;
    // The start of visit for a node that queues its own drawing: false when
    // this pass draws nothing of it (no renderer, where Node::visit ran
    // instead; invisible; or a camera its mask does not name), else true with
    // the draw counted and *transform its transform for this pass.
    bool beginOwnVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags, Mat4* transform);
    // parentTransform * getNodeToParentTransform(), by the affine product when
    // the node's transform stays in the plane (the same floats).
    void worldTransform(const Mat4& parentTransform, Mat4* transform) const;

    // --- transforms
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    // Replaces the computed transform until a geometry setter runs again.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    // Applied after the node's own transform; null turns it off.
    void setAdditionalTransform(const Mat4* additional);
    void setAdditionalTransform(const AffineTransform& additional);
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A null touch gives (0, 0).
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    virtual Rect getBoundingBox() const;
    virtual void updateTransform() {}

    // --- life in the running scene
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled work here and in every child.
    virtual void cleanup();
    virtual bool isRunning() const { return _running; }
    void setOnEnterCallback(const std::function<void()>& callback) {
        if (callback || _extras) extras().onEnter = callback;
    }
    const std::function<void()>& getOnEnterCallback() const;
    void setOnExitCallback(const std::function<void()>& callback) {
        if (callback || _extras) extras().onExit = callback;
    }
    const std::function<void()>& getOnExitCallback() const;
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        if (callback || _extras) extras().onEnterTransitionDidFinish = callback;
    }
    const std::function<void()>& getonEnterTransitionDidFinishCallback() const;
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        if (callback || _extras) extras().onExitTransitionDidStart = callback;
    }
    const std::function<void()>& getonExitTransitionDidStartCallback() const;

    // --- drawing (recorded: without a GL context nothing is drawn)
    virtual void draw();
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void visit();
    // A null renderer is refused.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);

    // --- scheduling
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // A per-frame update whose script handler receives SCHEDULE_EVENT after update(dt).
    void scheduleUpdateWithPriorityLua(int handler, int priority);
    int getUpdateScriptHandler() const { return _updateScriptHandler; }
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Pauses or resumes scheduled work, actions and event listeners of this node.
    virtual void resume();
    virtual void pause();
    virtual void update(float delta) {}

    // --- actions
    virtual void setActionManager(ActionManager* manager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    // Returns the action; null is refused.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    // --- events
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // --- colour and opacity, optionally cascaded to the children
    virtual GLubyte getOpacity() const { return _realOpacity; }
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(GLubyte opacity);
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool value) { _opacityModifyRGB = value; }
    virtual bool isOpacityModifyRGB() const { return _opacityModifyRGB; }

    // --- components (looked up by name)
    Component* getComponent(const std::string& name);
    // False for null, a nameless component, a taken name or one owned elsewhere.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();

    // --- state kept for other families
    // A node's program is its program state's program: null without a state
    // (the node draws with its family's default program).
    virtual GLProgram* getGLProgram() const;
    // Gives the node the program's shared state (the one the get-or-create
    // cache gives for it, whose uniforms every node given it this way
    // shares); null takes the state away.
    virtual void setGLProgram(GLProgram* program);
    virtual GLProgramState* getGLProgramState() const { return _glProgramState; }
    // The node then draws with the state's program, whatever it is at the draw.
    virtual void setGLProgramState(GLProgramState* state);
    virtual PhysicsBody* getPhysicsBody() const { return _physicsBody; }
    // The node retains its body and shows it; a body has one node at a time.
    virtual void setPhysicsBody(PhysicsBody* body);
    // Takes the bodies of this node and its descendants out of their world.
    virtual void removeFromPhysicsWorld();

    // How many times visit has drawn this node (the record tier of drawing).
    unsigned int getDrawCount() const { return _drawCount; }

protected:
    Node();
    ~Node() override;

    // True when node is this node or one of its ancestors. A child that a
    // removal of all children has done with stays listed under its old parent
    // until the removal ends, and counts as under it here, so that nothing
    // can close a cycle through that list.
    bool isSelfOrAncestor(const Node* node) const;
    // True when node is one of this node's children (of any list it keeps).
    virtual bool holdsChild(const Node* node) const { return _children.contains(const_cast<Node*>(node)); }
    // The geometry changed: recompute transforms on demand.
    void markTransformDirty();
    void updateCascadeOpacity();
    void updateCascadeColor();
    void disableCascadeOpacity();
    void disableCascadeColor();
    virtual void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    // Sends a node event to the script engine.
    void sendScriptEvent(int action);
    void insertChildSorted(Node* child);
    void updateNormalizedPosition() const;

    // The members go by alignment (the two flags first, where they fill the
    // tail of Ref; then pointers and other 8-byte members; 4-byte values;
    // the camera mask; bytes last), so that no padding falls between them.
    // Keep that order when adding one.

    // Set while the node's removal sends its exit and cleanup events, so a
    // handler that removes the node again does not send them twice.
    bool _detaching = false;
    // Set when the child list may be out of drawing order; sortAllChildren
    // does nothing while it is clear.
    bool _reorderChildDirty = false;

    Vector<Node*> _children;
    Node* _parent = nullptr;
    // The parent whose removal of all children has taken this node's parent
    // but still lists it, until that removal ends; null otherwise.
    Node* _listedUnder = nullptr;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    // Made on first use (extras()); null for most nodes.
    mutable std::unique_ptr<NodeExtras> _extras;
    NodeExtras& extras() const {
        if (!_extras) _extras.reset(new NodeExtras);
        return *_extras;
    }
    GLProgramState* _glProgramState = nullptr;
    PhysicsBody* _physicsBody = nullptr;

    int _tag = INVALID_TAG;
    int _localZOrder = 0;
    float _globalZOrder = 0.f;
    int _orderOfArrival = 0;
    mutable Vec2 _position;
    float _positionZ = 0.f;
    Vec2 _normalizedPosition;
    float _scaleX = 1.f, _scaleY = 1.f, _scaleZ = 1.f;
    float _rotationX = 0.f, _rotationY = 0.f;
    float _rotationZ_X = 0.f, _rotationZ_Y = 0.f;
    float _skewX = 0.f, _skewY = 0.f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    mutable Mat4 _transform;
    int _updateScriptHandler = 0;
    unsigned int _drawCount = 0;

    unsigned short _cameraMask = 1;

    GLubyte _displayedOpacity = 255, _realOpacity = 255;
    Color3B _displayedColor{255, 255, 255}, _realColor{255, 255, 255};
    mutable bool _usingNormalizedPosition = false;
    mutable bool _normalizedPositionDirty = false;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _transformSet = false;
    bool _running = false;
    bool _transitionFinished = false;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    bool _opacityModifyRGB = false;

    static int s_globalOrderOfArrival;

private:
    // The watches that name this node (in its extras) read null once it is freed.
    friend class NodeWatch;
};

// A node named without a reference to it (an action's target): it reads as
// null once the node is freed, so the name never reaches freed memory.
class NodeWatch {
public:
    NodeWatch() = default;
    NodeWatch(const NodeWatch& other) { reset(other._node); }
    ~NodeWatch() { reset(nullptr); }
    NodeWatch& operator=(const NodeWatch& other) {
        reset(other._node);
        return *this;
    }
    NodeWatch& operator=(Node* node) {
        reset(node);
        return *this;
    }
    Node* get() const { return _node; }
    operator Node*() const { return _node; }
    Node* operator->() const { return _node; }
    void reset(Node* node);

private:
    friend class Node;
    Node* _node = nullptr;
    size_t _index = 0;  // where this watch sits in the node's list
};

// Draw calls recorded by every node since the start (the record tier of drawing).
unsigned long node_draw_calls();

}  // namespace cc
