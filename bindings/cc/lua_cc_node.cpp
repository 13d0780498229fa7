// Module "cc": the bindings of cc.Ref and cc.Node.
#include "2d/Component.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "physics/PhysicsBody.h"
#include "renderer/GLProgram.h"

#include "script_runtime/ScriptReferences.h"

#include "binding_templates/Manual.h"

#include "bindings/cc/lua_cc_action_arg.h"
#include "bindings/cc/lua_cc_child_arg.h"
#include "bindings/cc/lua_cc_module.h"
#include "bindings/cc/lua_cc_renderer_arg.h"

// The physics classes belong to the physics module, which owns their Lua
// names; a node only stores and returns its body, under the name the physics
// module registers.
constexpr const char* kPhysicsBodyType = "cc.PhysicsBody";

namespace {

// A node's physics body, under the Lua name the physics module registers.
struct NodeBody {
    // This holds the engine's body pointer, and it may be null for a node without a body. Wrapping
    // the pointer in its own type routes it through the ValuePusher and Arg specializations below,
    // and those always use kPhysicsBodyType as the Lua name.
    cc::PhysicsBody* body;
};

}  // namespace

namespace binding {
// The pusher lets bound functions return NodeBody, as getPhysicsBody below does, and the value
// reaches Lua as a "cc.PhysicsBody" object.
template <>
struct ValuePusher<NodeBody> {
    // This flag tells the binding templates that NodeBody has a pusher, so it may appear as a
    // return type.
    static constexpr bool exists = true;
    // The body is pushed under the physics module's name, not under a "cc" module class name, so
    // its methods come from the physics bindings.
    static void push(lua_State* L, const NodeBody& v) { luaconv_push_object(L, kPhysicsBodyType, v.body); }
};

// nil reads as no body.
template <>
struct Arg<NodeBody> {
    using Holder = cc::PhysicsBody*;
    // Reads the Lua value at index i into a raw body pointer. The result of luaconv_read_object
    // tells the caller whether the argument was accepted.
    static bool read(lua_State* L, int i, Holder& out) {
        // The holder is cleared first, so a read that writes nothing, such as nil, leaves it null,
        // which means "no body".
        out = nullptr;
        return luaconv_read_object(L, i, kPhysicsBodyType, &out);
    }
    // Wraps the read pointer back into a NodeBody for the bound function, such as setPhysicsBody
    // below.
    static NodeBody pass(Holder v) { return NodeBody{v}; }
};
}  // namespace binding

// ---------------------------------------------------------------------------
// cc.Ref
// ---------------------------------------------------------------------------

BIND(Ref, getReferenceCount, Member, F<&cc::Ref::getReferenceCount>)
// retain and release count the references scripts own, so that a release
// without a matching retain can never drop one of the engine's own.
BIND_MANUAL(Ref, release) {
    // self_as checks that index 1 is a cc.Ref and names "cc.Ref:release" in its error.
    auto* object = binding::self_as<cc::Ref>(L, "cc.Ref", "cc.Ref:release");
    // release takes no arguments besides self. A wrong count is reported with the member-count
    // message.
    binding::check_count(L, {binding::messages::kMemberCount, "cc.Ref", "release"}, 0);
    // The script ledger is checked and one entry is taken before the count is touched. A failing
    // check raises the Lua error and leaves the reference count as it was. For example, after
    // retain, retain, release, release, a third release errors and does not decrement.
    if (!luaref_script_take_release(object)) return luaL_error(L, "release without a matching retain");
    // This line is reached only when a script retain has just been consumed, so every decrement
    // made through Lua pairs with an earlier retain made through Lua.
    object->release();
    // release returns nothing to Lua.
    return 0;
}

// retain applies the same self and count checks as release.
BIND_MANUAL(Ref, retain) {
    auto* object = binding::self_as<cc::Ref>(L, "cc.Ref", "cc.Ref:retain");
    binding::check_count(L, {binding::messages::kMemberCount, "cc.Ref", "retain"}, 0);
    // The engine count is raised before the script ledger records it, so the ledger never holds a
    // retain that did not happen.
    object->retain();
    // Records one script-owned reference. A later release consumes exactly one of these.
    luaref_script_retained(object);
    // retain returns nothing to Lua.
    return 0;
}

// ---------------------------------------------------------------------------
// cc.Node
// ---------------------------------------------------------------------------

namespace {
using cc::Node;

// Forms with the engine's default arguments, and the irregular calls.
void removeChild1(Node* n, Node* child) { n->removeChild(child, true); }
// The child must be there (ChildArg); the forms are those of the engine.
void addChild1(Node* n, ChildArg child) { n->addChild(child.node); }
// The one- and two-argument forms call the engine's addChild with its own defaults for tag or
// name.
void addChild2(Node* n, ChildArg child, int localZOrder) { n->addChild(child.node, localZOrder); }
// This and addChildWithName both take three values. They differ only in the last one: a number
// reaches the tag form and a string reaches the name form.
void addChildWithTag(Node* n, ChildArg child, int localZOrder, int tag) { n->addChild(child.node, localZOrder, tag); }
// This form places the child at the local z order and gives it the name.
void addChildWithName(Node* n, ChildArg child, int localZOrder, const std::string& name) {
    n->addChild(child.node, localZOrder, name);
}
// Only the two-argument form is exposed. The child arrives through ChildArg, as it does for
// addChild.
void reorderChild1(Node* n, ChildArg child, int localZOrder) { n->reorderChild(child.node, localZOrder); }
// The action must be there (ActionArg); stopAction takes nil or a freed action
// as nothing to stop.
cc::Action* runAction1(Node* n, ActionArg<cc::Action> action) { return n->runAction(action.action); }
// The one-argument Lua call passes true for the engine's cleanup flag. A two-argument call reaches
// Node::removeChildByTag with the caller's flag, as the removeChildByTag binding lists both.
void removeChildByTag1(Node* n, int tag) { n->removeChildByTag(tag, true); }
// This is the same pattern for names: one argument means cleanup true, and two reach the engine
// form directly.
void removeChildByName1(Node* n, const std::string& name) { n->removeChildByName(name, true); }
// The one-argument form passes true as the engine's second parameter. A two-argument call goes to
// Node::setCameraMask with the caller's value.
void setCameraMask1(Node* n, unsigned short mask) { n->setCameraMask(mask, true); }
// The three-argument draw needs a renderer, and RequiredRenderer enforces that. A call with no
// arguments goes instead to the engine's no-argument draw, as listed in the draw binding.
void draw3(Node* n, RequiredRenderer r, const cc::Mat4& transform, uint32_t flags) {
    n->draw(r.renderer, transform, flags);
}
// This mirrors draw3 for visit: renderer, transform and flags are passed through unchanged.
void visit3(Node* n, RequiredRenderer r, const cc::Mat4& transform, uint32_t flags) {
    n->visit(r.renderer, transform, flags);
}
// Wrapping the result makes the NodeBody pusher push the body as "cc.PhysicsBody".
NodeBody getPhysicsBody(Node* n) { return NodeBody{n->getPhysicsBody()}; }
// The body is read through Arg<NodeBody>, so a nil argument passes a null pointer to the engine.
void setPhysicsBody(Node* n, NodeBody body) { n->setPhysicsBody(body.body); }
}  // namespace

// addChild uses the overloaded form because two of its four forms take the same number of values.
// Choosing between those two depends on the type of the last argument, not only on the count.
BIND(Node, addChild, MemberOverloaded, F<&addChild2>, F<&addChild1>, F<&addChildWithTag>, F<&addChildWithName>)
BIND(Node, addComponent, Member, F<&Node::addComponent>)
BIND(Node, cleanup, Member, F<&Node::cleanup>)
BIND(Node, convertToNodeSpace, Member, F<&Node::convertToNodeSpace>)
BIND(Node, convertToNodeSpaceAR, Member, F<&Node::convertToNodeSpaceAR>)
BIND(Node, convertToWorldSpace, Member, F<&Node::convertToWorldSpace>)
BIND(Node, convertToWorldSpaceAR, Member, F<&Node::convertToWorldSpaceAR>)
BIND(Node, convertTouchToNodeSpace, Member, F<&Node::convertTouchToNodeSpace>)
BIND(Node, convertTouchToNodeSpaceAR, Member, F<&Node::convertTouchToNodeSpaceAR>)
BIND(Node, create, Static, F<&Node::create>)
BIND(Node, draw, MemberOverloaded, F<sig<void()>(&Node::draw)>, F<&draw3>)
BIND(Node, getActionByTag, Member, F<&Node::getActionByTag>)
BIND(Node, getActionManager, Member, F<&Node::getActionManager>)
BIND(Node, getAnchorPoint, Member, F<&Node::getAnchorPoint>)
BIND(Node, getAnchorPointInPoints, Member, F<&Node::getAnchorPointInPoints>)
BIND(Node, getBoundingBox, Member, F<&Node::getBoundingBox>)
BIND(Node, getCameraMask, Member, F<&Node::getCameraMask>)
BIND(Node, getChildByName, Member, F<&Node::getChildByName>)
BIND(Node, getChildByTag, Member, F<&Node::getChildByTag>)
BIND(Node, getChildren, Member, F<sig<cc::Vector<Node*>&()>(&Node::getChildren)>)
BIND(Node, getChildrenCount, Member, F<&Node::getChildrenCount>)
BIND(Node, getColor, Member, F<&Node::getColor>)
BIND(Node, getComponent, Member, F<&Node::getComponent>)
BIND(Node, getContentSize, Member, F<&Node::getContentSize>)
BIND(Node, getDescription, Member, F<&Node::getDescription>)
BIND(Node, getDisplayedColor, Member, F<&Node::getDisplayedColor>)
BIND(Node, getDisplayedOpacity, Member, F<&Node::getDisplayedOpacity>)
BIND(Node, getEventDispatcher, Member, F<&Node::getEventDispatcher>)
BIND(Node, getGLProgram, Member, F<&Node::getGLProgram>)
BIND(Node, getGLProgramState, Member, F<&Node::getGLProgramState>)
BIND(Node, getGlobalZOrder, Member, F<&Node::getGlobalZOrder>)
BIND(Node, getLocalZOrder, Member, F<&Node::getLocalZOrder>)
BIND(Node, getName, Member, F<&Node::getName>)
BIND(Node, getNodeToParentAffineTransform, Member, F<&Node::getNodeToParentAffineTransform>)
BIND(Node, getNodeToParentTransform, Member, F<&Node::getNodeToParentTransform>)
BIND(Node, getNodeToWorldAffineTransform, Member, F<&Node::getNodeToWorldAffineTransform>)
BIND(Node, getNodeToWorldTransform, Member, F<&Node::getNodeToWorldTransform>)
BIND(Node, getNormalizedPosition, Member, F<&Node::getNormalizedPosition>)
BIND(Node, getNumberOfRunningActions, Member, F<&Node::getNumberOfRunningActions>)
BIND(Node, getOpacity, Member, F<&Node::getOpacity>)
BIND(Node, getOrderOfArrival, Member, F<&Node::getOrderOfArrival>)
BIND(Node, getParent, Member, F<sig<Node*()>(&Node::getParent)>)
BIND(Node, getParentToNodeAffineTransform, Member, F<&Node::getParentToNodeAffineTransform>)
BIND(Node, getParentToNodeTransform, Member, F<&Node::getParentToNodeTransform>)
BIND(Node, getPhysicsBody, Member, F<&getPhysicsBody>)
BIND(Node, getPosition3D, Member, F<&Node::getPosition3D>)
BIND(Node, getPositionX, Member, F<&Node::getPositionX>)
BIND(Node, getPositionY, Member, F<&Node::getPositionY>)
BIND(Node, getPositionZ, Member, F<&Node::getPositionZ>)
BIND(Node, getRotation, Member, F<&Node::getRotation>)
BIND(Node, getRotation3D, Member, F<&Node::getRotation3D>)
BIND(Node, getRotationSkewX, Member, F<&Node::getRotationSkewX>)
BIND(Node, getRotationSkewY, Member, F<&Node::getRotationSkewY>)
BIND(Node, getScale, Member, F<&Node::getScale>)
BIND(Node, getScaleX, Member, F<&Node::getScaleX>)
BIND(Node, getScaleY, Member, F<&Node::getScaleY>)
BIND(Node, getScaleZ, Member, F<&Node::getScaleZ>)
BIND(Node, getScene, Member, F<&Node::getScene>)
BIND(Node, getScheduler, Member, F<&Node::getScheduler>)
BIND(Node, getSkewX, Member, F<&Node::getSkewX>)
BIND(Node, getSkewY, Member, F<&Node::getSkewY>)
BIND(Node, getTag, Member, F<&Node::getTag>)
BIND(Node, getWorldToNodeAffineTransform, Member, F<&Node::getWorldToNodeAffineTransform>)
BIND(Node, getWorldToNodeTransform, Member, F<&Node::getWorldToNodeTransform>)
BIND(Node, ignoreAnchorPointForPosition, Member, F<&Node::ignoreAnchorPointForPosition>)
BIND(Node, isCascadeColorEnabled, Member, F<&Node::isCascadeColorEnabled>)
BIND(Node, isCascadeOpacityEnabled, Member, F<&Node::isCascadeOpacityEnabled>)
BIND(Node, isIgnoreAnchorPointForPosition, Member, F<&Node::isIgnoreAnchorPointForPosition>)
BIND(Node, isOpacityModifyRGB, Member, F<&Node::isOpacityModifyRGB>)
BIND(Node, isRunning, Member, F<&Node::isRunning>)
BIND(Node, isScheduled, Member, F<&Node::isScheduled>)
BIND(Node, isVisible, Member, F<&Node::isVisible>)
BIND(Node, pause, Member, F<&Node::pause>)
BIND(Node, removeAllChildren, MemberOverloaded, F<&Node::removeAllChildrenWithCleanup>, F<&Node::removeAllChildren>,
     Expect<0>)
BIND(Node, removeAllComponents, Member, F<&Node::removeAllComponents>)
BIND(Node, removeChild, Member, F<&removeChild1>, F<&Node::removeChild>)
BIND(Node, removeChildByName, Member, F<&removeChildByName1>, F<&Node::removeChildByName>)
BIND(Node, removeChildByTag, Member, F<&removeChildByTag1>, F<&Node::removeChildByTag>)
BIND(Node, removeComponent, MemberOverloaded, F<sig<bool(cc::Component*)>(&Node::removeComponent)>,
     F<sig<bool(const std::string&)>(&Node::removeComponent)>)
BIND(Node, removeFromParent, MemberOverloaded, F<&Node::removeFromParentAndCleanup>, F<&Node::removeFromParent>,
     Expect<0>)
BIND(Node, removeFromPhysicsWorld, Member, F<&Node::removeFromPhysicsWorld>)
BIND(Node, reorderChild, Member, F<&reorderChild1>)
BIND(Node, resume, Member, F<&Node::resume>)
BIND(Node, runAction, Member, F<&runAction1>)
BIND(Node, setActionManager, Member, F<&Node::setActionManager>)
BIND(Node, setCameraMask, Member, F<&setCameraMask1>, F<&Node::setCameraMask>)
BIND(Node, setCascadeColorEnabled, Member, F<&Node::setCascadeColorEnabled>)
BIND(Node, setCascadeOpacityEnabled, Member, F<&Node::setCascadeOpacityEnabled>)
BIND(Node, setColor, Member, F<&Node::setColor>)
BIND(Node, setEventDispatcher, Member, F<&Node::setEventDispatcher>)
BIND(Node, setGLProgram, Member, F<&Node::setGLProgram>)
BIND(Node, setGLProgramState, Member, F<&Node::setGLProgramState>)
BIND(Node, setGlobalZOrder, Member, F<&Node::setGlobalZOrder>)
BIND(Node, setLocalZOrder, Member, F<&Node::setLocalZOrder>)
BIND(Node, setName, Member, F<&Node::setName>)
BIND(Node, setNodeToParentTransform, Member, F<&Node::setNodeToParentTransform>)
BIND(Node, setNormalizedPosition, Member, F<&Node::setNormalizedPosition>)
BIND(Node, setOnEnterCallback, Member, F<&Node::setOnEnterCallback>)
BIND(Node, setOnExitCallback, Member, F<&Node::setOnExitCallback>)
BIND(Node, setOpacity, Member, F<&Node::setOpacity>)
BIND(Node, setOpacityModifyRGB, Member, F<&Node::setOpacityModifyRGB>)
BIND(Node, setOrderOfArrival, Member, F<&Node::setOrderOfArrival>)
BIND(Node, setParent, Member, F<&Node::setParent>)
BIND(Node, setPhysicsBody, Member, F<&setPhysicsBody>)
BIND(Node, setPosition, MemberOverloaded, F<sig<void(float, float)>(&Node::setPosition)>,
     F<sig<void(const cc::Vec2&)>(&Node::setPosition)>)
BIND(Node, setPosition3D, Member, F<&Node::setPosition3D>)
BIND(Node, setPositionX, Member, F<&Node::setPositionX>)
BIND(Node, setPositionY, Member, F<&Node::setPositionY>)
BIND(Node, setPositionZ, Member, F<&Node::setPositionZ>)
BIND(Node, setRotation, Member, F<&Node::setRotation>)
BIND(Node, setRotation3D, Member, F<&Node::setRotation3D>)
BIND(Node, setRotationSkewX, Member, F<&Node::setRotationSkewX>)
BIND(Node, setRotationSkewY, Member, F<&Node::setRotationSkewY>)
BIND(Node, setScale, MemberOverloaded, F<sig<void(float, float)>(&Node::setScale)>,
     F<sig<void(float)>(&Node::setScale)>)
BIND(Node, setScaleX, Member, F<&Node::setScaleX>)
BIND(Node, setScaleY, Member, F<&Node::setScaleY>)
BIND(Node, setScaleZ, Member, F<&Node::setScaleZ>)
BIND(Node, setScheduler, Member, F<&Node::setScheduler>)
BIND(Node, setSkewX, Member, F<&Node::setSkewX>)
BIND(Node, setSkewY, Member, F<&Node::setSkewY>)
BIND(Node, setTag, Member, F<&Node::setTag>)
BIND(Node, setUserObject, Member, F<&Node::setUserObject>)
BIND(Node, setVisible, Member, F<&Node::setVisible>)
BIND(Node, setonEnterTransitionDidFinishCallback, Member, F<&Node::setonEnterTransitionDidFinishCallback>)
BIND(Node, setonExitTransitionDidStartCallback, Member, F<&Node::setonExitTransitionDidStartCallback>)
BIND(Node, sortAllChildren, Member, F<&Node::sortAllChildren>)
BIND(Node, stopAction, Member, F<&Node::stopAction>)
BIND(Node, stopActionByTag, Member, F<&Node::stopActionByTag>)
BIND(Node, stopAllActions, Member, F<&Node::stopAllActions>)
BIND(Node, stopAllActionsByTag, Member, F<&Node::stopAllActionsByTag>)
BIND(Node, update, Member, F<&Node::update>)
BIND(Node, updateDisplayedColor, Member, F<&Node::updateDisplayedColor>)
BIND(Node, updateDisplayedOpacity, Member, F<&Node::updateDisplayedOpacity>)
BIND(Node, updateTransform, Member, F<&Node::updateTransform>)
BIND(Node, visit, MemberOverloaded, F<sig<void()>(&Node::visit)>, F<&visit3>)
