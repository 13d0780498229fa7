// Module "cc": the bindings of cc.Ref and cc.Node.
#include "2d/Component.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "renderer/GLProgram.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

// The physics classes belong to the physics module; a node only stores and
// returns its body.
BINDING_LUA_NAME(cc::PhysicsBody, "cc.PhysicsBody")

namespace {

// A renderer that must not be null: no Lua class "cc.Renderer" exists, so the
// reading only ever sees nil, and a null renderer counts as a failed reading.
struct RequiredRenderer {
    // Holds the pointer that Arg<RequiredRenderer>::read accepted. Because that read fails on
    // null, draw3 and visit3 can pass it to the engine without checking again.
    cc::Renderer* renderer;
};

// A physics body passed back as the engine object it is; its class is not
// complete here.
struct OpaqueBody {
    // Copied from Node::getPhysicsBody with no check, and sent on unchanged by
    // ValuePusher<OpaqueBody>.
    cc::PhysicsBody* body;
};

}  // namespace

namespace binding {
// Teaches the binding to read a RequiredRenderer parameter: read fills a Holder (a raw renderer
// pointer), and pass turns the held value into the parameter that draw3 and visit3 receive.
template <>
struct Arg<RequiredRenderer> {
    using Holder = cc::Renderer*;
    // Succeeds only when luaconv_read_object succeeds and yields a non-null renderer. For example,
    // a nil argument gives out == nullptr, so read returns false even if the object reader
    // accepted it.
    static bool read(lua_State* L, int i, Holder& out) {
        // Cleared first so a failed read never leaves a stale pointer in the holder.
        out = nullptr;
        return luaconv_read_object<cc::Renderer>(L, i, LuaName<cc::Renderer>::value, &out) && out != nullptr;
    }
    // Wraps the already checked pointer, so no null test is needed here.
    static RequiredRenderer pass(Holder v) { return RequiredRenderer{v}; }
};

// Gives OpaqueBody a pusher. The exists flag marks it as returnable, which lets the getPhysicsBody
// wrapper below be bound as a normal getter.
template <>
struct ValuePusher<OpaqueBody> {
    static constexpr bool exists = true;
    // Pushes under the name set by BINDING_LUA_NAME at the top, so Lua sees "cc.PhysicsBody" even
    // though the object is handed over as a cc::Ref*.
    static void push(lua_State* L, const OpaqueBody& v) {
        // Every physics body is a cc::Ref as its first base.
        luaconv_push_object<cc::Ref>(L, LuaName<cc::PhysicsBody>::value, reinterpret_cast<cc::Ref*>(v.body));
    }
};
}  // namespace binding

using binding::F;
using binding::sig;

// ---------------------------------------------------------------------------
// cc.Ref
// ---------------------------------------------------------------------------

CC_BINDING(cc::Ref, Ref, getReferenceCount, Member, F<&cc::Ref::getReferenceCount>)
CC_BINDING(cc::Ref, Ref, release, Member, F<&cc::Ref::release>)
CC_BINDING(cc::Ref, Ref, retain, Member, F<&cc::Ref::retain>)

int lua_cc_Ref_register(lua_State* L) {
    // Only getReferenceCount, retain and release are exposed on cc.Ref. Node below names "cc.Ref"
    // as its parent.
    return binding::register_class<cc::Ref>(L, "Ref", "",
                                            {
                                                CC_LINE(Ref, getReferenceCount),
                                                CC_LINE(Ref, release),
                                                CC_LINE(Ref, retain),
                                            });
}

// ---------------------------------------------------------------------------
// cc.Node
// ---------------------------------------------------------------------------

namespace {
using cc::Node;

// Forms with the engine's default arguments, and the irregular calls.
void removeChild1(Node* n, Node* child) { n->removeChild(child, true); }
// Like removeChild1 above, this passes true as the engine's second argument, so a one-argument Lua
// call has the engine default. In the binding's list for removeChildByTag it comes before the
// two-argument engine method.
void removeChildByTag1(Node* n, int tag) { n->removeChildByTag(tag, true); }
// The same fixed-true form for removal by name. A Lua caller who wants false must pass it as a
// second argument, which reaches Node::removeChildByName directly.
void removeChildByName1(Node* n, const std::string& name) { n->removeChildByName(name, true); }
// A one-argument setCameraMask passes true as the engine's second argument. Listed before the
// engine method, which takes both values from Lua.
void setCameraMask1(Node* n, unsigned short mask) { n->setCameraMask(mask, true); }
// The four-argument draw form. Taking RequiredRenderer means a nil or null renderer makes the
// argument read fail, so Node::draw is never called with a null renderer from Lua. The
// zero-argument draw is the other overload.
void draw3(Node* n, RequiredRenderer r, const cc::Mat4& transform, uint32_t flags) {
    // r.renderer is non-null here by the rule in Arg<RequiredRenderer>::read.
    n->draw(r.renderer, transform, flags);
}
// The same guarded form for visit, with the same renderer rule as draw3.
void visit3(Node* n, RequiredRenderer r, const cc::Mat4& transform, uint32_t flags) {
    n->visit(r.renderer, transform, flags);
}
// Wraps the engine result in OpaqueBody so it goes through the ValuePusher above instead of an
// object pusher for cc::PhysicsBody. That class is not complete here, and a reinterpret_cast is
// used in place of a checked conversion.
OpaqueBody getPhysicsBody(Node* n) { return OpaqueBody{n->getPhysicsBody()}; }
}  // namespace

// Four addChild overloads are chosen with sig<> from the engine's overload set: (child), (child,
// int), (child, int, int) and (child, int, string). The last two differ only in whether the third
// Lua argument is a number or a string. Further down, getChildren and getParent also use sig<> to
// name the non-const engine forms. removeAllChildren and removeFromParent each pair the
// ...WithCleanup or ...AndCleanup function with the plain one and add binding::Expect<0>.
CC_BINDING(Node, Node, addChild, MemberOverloaded, F<sig<void(Node*, int)>(&Node::addChild)>,
           F<sig<void(Node*)>(&Node::addChild)>, F<sig<void(Node*, int, int)>(&Node::addChild)>,
           F<sig<void(Node*, int, const std::string&)>(&Node::addChild)>)
CC_BINDING(Node, Node, addComponent, Member, F<&Node::addComponent>)
CC_BINDING(Node, Node, cleanup, Member, F<&Node::cleanup>)
CC_BINDING(Node, Node, convertToNodeSpace, Member, F<&Node::convertToNodeSpace>)
CC_BINDING(Node, Node, convertToNodeSpaceAR, Member, F<&Node::convertToNodeSpaceAR>)
CC_BINDING(Node, Node, convertToWorldSpace, Member, F<&Node::convertToWorldSpace>)
CC_BINDING(Node, Node, convertToWorldSpaceAR, Member, F<&Node::convertToWorldSpaceAR>)
CC_BINDING(Node, Node, convertTouchToNodeSpace, Member, F<&Node::convertTouchToNodeSpace>)
CC_BINDING(Node, Node, convertTouchToNodeSpaceAR, Member, F<&Node::convertTouchToNodeSpaceAR>)
CC_BINDING(Node, Node, create, Static, F<&Node::create>)
CC_BINDING(Node, Node, draw, MemberOverloaded, F<sig<void()>(&Node::draw)>, F<&draw3>)
CC_BINDING(Node, Node, getActionByTag, Member, F<&Node::getActionByTag>)
CC_BINDING(Node, Node, getActionManager, Member, F<&Node::getActionManager>)
CC_BINDING(Node, Node, getAnchorPoint, Member, F<&Node::getAnchorPoint>)
CC_BINDING(Node, Node, getAnchorPointInPoints, Member, F<&Node::getAnchorPointInPoints>)
CC_BINDING(Node, Node, getBoundingBox, Member, F<&Node::getBoundingBox>)
CC_BINDING(Node, Node, getCameraMask, Member, F<&Node::getCameraMask>)
CC_BINDING(Node, Node, getChildByName, Member, F<&Node::getChildByName>)
CC_BINDING(Node, Node, getChildByTag, Member, F<&Node::getChildByTag>)
CC_BINDING(Node, Node, getChildren, Member, F<sig<cc::Vector<Node*>&()>(&Node::getChildren)>)
CC_BINDING(Node, Node, getChildrenCount, Member, F<&Node::getChildrenCount>)
CC_BINDING(Node, Node, getColor, Member, F<&Node::getColor>)
CC_BINDING(Node, Node, getComponent, Member, F<&Node::getComponent>)
CC_BINDING(Node, Node, getContentSize, Member, F<&Node::getContentSize>)
CC_BINDING(Node, Node, getDescription, Member, F<&Node::getDescription>)
CC_BINDING(Node, Node, getDisplayedColor, Member, F<&Node::getDisplayedColor>)
CC_BINDING(Node, Node, getDisplayedOpacity, Member, F<&Node::getDisplayedOpacity>)
CC_BINDING(Node, Node, getEventDispatcher, Member, F<&Node::getEventDispatcher>)
CC_BINDING(Node, Node, getGLProgram, Member, F<&Node::getGLProgram>)
CC_BINDING(Node, Node, getGLProgramState, Member, F<&Node::getGLProgramState>)
CC_BINDING(Node, Node, getGlobalZOrder, Member, F<&Node::getGlobalZOrder>)
CC_BINDING(Node, Node, getLocalZOrder, Member, F<&Node::getLocalZOrder>)
CC_BINDING(Node, Node, getName, Member, F<&Node::getName>)
CC_BINDING(Node, Node, getNodeToParentAffineTransform, Member, F<&Node::getNodeToParentAffineTransform>)
CC_BINDING(Node, Node, getNodeToParentTransform, Member, F<&Node::getNodeToParentTransform>)
CC_BINDING(Node, Node, getNodeToWorldAffineTransform, Member, F<&Node::getNodeToWorldAffineTransform>)
CC_BINDING(Node, Node, getNodeToWorldTransform, Member, F<&Node::getNodeToWorldTransform>)
CC_BINDING(Node, Node, getNormalizedPosition, Member, F<&Node::getNormalizedPosition>)
CC_BINDING(Node, Node, getNumberOfRunningActions, Member, F<&Node::getNumberOfRunningActions>)
CC_BINDING(Node, Node, getOpacity, Member, F<&Node::getOpacity>)
CC_BINDING(Node, Node, getOrderOfArrival, Member, F<&Node::getOrderOfArrival>)
CC_BINDING(Node, Node, getParent, Member, F<sig<Node*()>(&Node::getParent)>)
CC_BINDING(Node, Node, getParentToNodeAffineTransform, Member, F<&Node::getParentToNodeAffineTransform>)
CC_BINDING(Node, Node, getParentToNodeTransform, Member, F<&Node::getParentToNodeTransform>)
CC_BINDING(Node, Node, getPhysicsBody, Member, F<&getPhysicsBody>)
CC_BINDING(Node, Node, getPosition3D, Member, F<&Node::getPosition3D>)
CC_BINDING(Node, Node, getPositionX, Member, F<&Node::getPositionX>)
CC_BINDING(Node, Node, getPositionY, Member, F<&Node::getPositionY>)
CC_BINDING(Node, Node, getPositionZ, Member, F<&Node::getPositionZ>)
CC_BINDING(Node, Node, getRotation, Member, F<&Node::getRotation>)
CC_BINDING(Node, Node, getRotation3D, Member, F<&Node::getRotation3D>)
CC_BINDING(Node, Node, getRotationSkewX, Member, F<&Node::getRotationSkewX>)
CC_BINDING(Node, Node, getRotationSkewY, Member, F<&Node::getRotationSkewY>)
CC_BINDING(Node, Node, getScale, Member, F<&Node::getScale>)
CC_BINDING(Node, Node, getScaleX, Member, F<&Node::getScaleX>)
CC_BINDING(Node, Node, getScaleY, Member, F<&Node::getScaleY>)
CC_BINDING(Node, Node, getScaleZ, Member, F<&Node::getScaleZ>)
CC_BINDING(Node, Node, getScene, Member, F<&Node::getScene>)
CC_BINDING(Node, Node, getScheduler, Member, F<&Node::getScheduler>)
CC_BINDING(Node, Node, getSkewX, Member, F<&Node::getSkewX>)
CC_BINDING(Node, Node, getSkewY, Member, F<&Node::getSkewY>)
CC_BINDING(Node, Node, getTag, Member, F<&Node::getTag>)
CC_BINDING(Node, Node, getWorldToNodeAffineTransform, Member, F<&Node::getWorldToNodeAffineTransform>)
CC_BINDING(Node, Node, getWorldToNodeTransform, Member, F<&Node::getWorldToNodeTransform>)
CC_BINDING(Node, Node, ignoreAnchorPointForPosition, Member, F<&Node::ignoreAnchorPointForPosition>)
CC_BINDING(Node, Node, isCascadeColorEnabled, Member, F<&Node::isCascadeColorEnabled>)
CC_BINDING(Node, Node, isCascadeOpacityEnabled, Member, F<&Node::isCascadeOpacityEnabled>)
CC_BINDING(Node, Node, isIgnoreAnchorPointForPosition, Member, F<&Node::isIgnoreAnchorPointForPosition>)
CC_BINDING(Node, Node, isOpacityModifyRGB, Member, F<&Node::isOpacityModifyRGB>)
CC_BINDING(Node, Node, isRunning, Member, F<&Node::isRunning>)
CC_BINDING(Node, Node, isScheduled, Member, F<&Node::isScheduled>)
CC_BINDING(Node, Node, isVisible, Member, F<&Node::isVisible>)
CC_BINDING(Node, Node, pause, Member, F<&Node::pause>)
CC_BINDING(Node, Node, removeAllChildren, MemberOverloaded, F<&Node::removeAllChildrenWithCleanup>,
           F<&Node::removeAllChildren>, binding::Expect<0>)
CC_BINDING(Node, Node, removeAllComponents, Member, F<&Node::removeAllComponents>)
CC_BINDING(Node, Node, removeChild, Member, F<&removeChild1>, F<&Node::removeChild>)
CC_BINDING(Node, Node, removeChildByName, Member, F<&removeChildByName1>, F<&Node::removeChildByName>)
CC_BINDING(Node, Node, removeChildByTag, Member, F<&removeChildByTag1>, F<&Node::removeChildByTag>)
CC_BINDING(Node, Node, removeComponent, MemberOverloaded, F<sig<bool(cc::Component*)>(&Node::removeComponent)>,
           F<sig<bool(const std::string&)>(&Node::removeComponent)>)
CC_BINDING(Node, Node, removeFromParent, MemberOverloaded, F<&Node::removeFromParentAndCleanup>,
           F<&Node::removeFromParent>, binding::Expect<0>)
CC_BINDING(Node, Node, removeFromPhysicsWorld, Member, F<&Node::removeFromPhysicsWorld>)
CC_BINDING(Node, Node, reorderChild, Member, F<&Node::reorderChild>)
CC_BINDING(Node, Node, resume, Member, F<&Node::resume>)
CC_BINDING(Node, Node, runAction, Member, F<&Node::runAction>)
CC_BINDING(Node, Node, setActionManager, Member, F<&Node::setActionManager>)
CC_BINDING(Node, Node, setCameraMask, Member, F<&setCameraMask1>, F<&Node::setCameraMask>)
CC_BINDING(Node, Node, setCascadeColorEnabled, Member, F<&Node::setCascadeColorEnabled>)
CC_BINDING(Node, Node, setCascadeOpacityEnabled, Member, F<&Node::setCascadeOpacityEnabled>)
CC_BINDING(Node, Node, setColor, Member, F<&Node::setColor>)
CC_BINDING(Node, Node, setEventDispatcher, Member, F<&Node::setEventDispatcher>)
CC_BINDING(Node, Node, setGLProgram, Member, F<&Node::setGLProgram>)
CC_BINDING(Node, Node, setGLProgramState, Member, F<&Node::setGLProgramState>)
CC_BINDING(Node, Node, setGlobalZOrder, Member, F<&Node::setGlobalZOrder>)
CC_BINDING(Node, Node, setLocalZOrder, Member, F<&Node::setLocalZOrder>)
CC_BINDING(Node, Node, setName, Member, F<&Node::setName>)
CC_BINDING(Node, Node, setNodeToParentTransform, Member, F<&Node::setNodeToParentTransform>)
CC_BINDING(Node, Node, setNormalizedPosition, Member, F<&Node::setNormalizedPosition>)
CC_BINDING(Node, Node, setOnEnterCallback, Member, F<&Node::setOnEnterCallback>)
CC_BINDING(Node, Node, setOnExitCallback, Member, F<&Node::setOnExitCallback>)
CC_BINDING(Node, Node, setOpacity, Member, F<&Node::setOpacity>)
CC_BINDING(Node, Node, setOpacityModifyRGB, Member, F<&Node::setOpacityModifyRGB>)
CC_BINDING(Node, Node, setOrderOfArrival, Member, F<&Node::setOrderOfArrival>)
CC_BINDING(Node, Node, setParent, Member, F<&Node::setParent>)
CC_BINDING(Node, Node, setPhysicsBody, Member, F<&Node::setPhysicsBody>)
CC_BINDING(Node, Node, setPosition, MemberOverloaded, F<sig<void(float, float)>(&Node::setPosition)>,
           F<sig<void(const cc::Vec2&)>(&Node::setPosition)>)
CC_BINDING(Node, Node, setPosition3D, Member, F<&Node::setPosition3D>)
CC_BINDING(Node, Node, setPositionX, Member, F<&Node::setPositionX>)
CC_BINDING(Node, Node, setPositionY, Member, F<&Node::setPositionY>)
CC_BINDING(Node, Node, setPositionZ, Member, F<&Node::setPositionZ>)
CC_BINDING(Node, Node, setRotation, Member, F<&Node::setRotation>)
CC_BINDING(Node, Node, setRotation3D, Member, F<&Node::setRotation3D>)
CC_BINDING(Node, Node, setRotationSkewX, Member, F<&Node::setRotationSkewX>)
CC_BINDING(Node, Node, setRotationSkewY, Member, F<&Node::setRotationSkewY>)
CC_BINDING(Node, Node, setScale, MemberOverloaded, F<sig<void(float, float)>(&Node::setScale)>,
           F<sig<void(float)>(&Node::setScale)>)
CC_BINDING(Node, Node, setScaleX, Member, F<&Node::setScaleX>)
CC_BINDING(Node, Node, setScaleY, Member, F<&Node::setScaleY>)
CC_BINDING(Node, Node, setScaleZ, Member, F<&Node::setScaleZ>)
CC_BINDING(Node, Node, setScheduler, Member, F<&Node::setScheduler>)
CC_BINDING(Node, Node, setSkewX, Member, F<&Node::setSkewX>)
CC_BINDING(Node, Node, setSkewY, Member, F<&Node::setSkewY>)
CC_BINDING(Node, Node, setTag, Member, F<&Node::setTag>)
CC_BINDING(Node, Node, setUserObject, Member, F<&Node::setUserObject>)
CC_BINDING(Node, Node, setVisible, Member, F<&Node::setVisible>)
CC_BINDING(Node, Node, setonEnterTransitionDidFinishCallback, Member,
           F<&Node::setonEnterTransitionDidFinishCallback>)
CC_BINDING(Node, Node, setonExitTransitionDidStartCallback, Member, F<&Node::setonExitTransitionDidStartCallback>)
CC_BINDING(Node, Node, sortAllChildren, Member, F<&Node::sortAllChildren>)
CC_BINDING(Node, Node, stopAction, Member, F<&Node::stopAction>)
CC_BINDING(Node, Node, stopActionByTag, Member, F<&Node::stopActionByTag>)
CC_BINDING(Node, Node, stopAllActions, Member, F<&Node::stopAllActions>)
CC_BINDING(Node, Node, stopAllActionsByTag, Member, F<&Node::stopAllActionsByTag>)
CC_BINDING(Node, Node, update, Member, F<&Node::update>)
CC_BINDING(Node, Node, updateDisplayedColor, Member, F<&Node::updateDisplayedColor>)
CC_BINDING(Node, Node, updateDisplayedOpacity, Member, F<&Node::updateDisplayedOpacity>)
CC_BINDING(Node, Node, updateTransform, Member, F<&Node::updateTransform>)
CC_BINDING(Node, Node, visit, MemberOverloaded, F<sig<void()>(&Node::visit)>, F<&visit3>)

int lua_cc_Node_register(lua_State* L) {
    // Registers cc.Node under "cc.Ref". Every name listed has a CC_BINDING above, and the list is
    // in the same alphabetical order. A new binding stays unreachable from this class table until
    // its CC_LINE is added here. getPhysicsBody, draw, visit and the remove... forms reach the
    // engine through the helpers in the anonymous namespace rather than directly.
    return binding::register_class<cc::Node>(
        L, "Node", "cc.Ref",
        {
            CC_LINE(Node, addChild),
            CC_LINE(Node, addComponent),
            CC_LINE(Node, cleanup),
            CC_LINE(Node, convertToNodeSpace),
            CC_LINE(Node, convertToNodeSpaceAR),
            CC_LINE(Node, convertToWorldSpace),
            CC_LINE(Node, convertToWorldSpaceAR),
            CC_LINE(Node, convertTouchToNodeSpace),
            CC_LINE(Node, convertTouchToNodeSpaceAR),
            CC_LINE(Node, create),
            CC_LINE(Node, draw),
            CC_LINE(Node, getActionByTag),
            CC_LINE(Node, getActionManager),
            CC_LINE(Node, getAnchorPoint),
            CC_LINE(Node, getAnchorPointInPoints),
            CC_LINE(Node, getBoundingBox),
            CC_LINE(Node, getCameraMask),
            CC_LINE(Node, getChildByName),
            CC_LINE(Node, getChildByTag),
            CC_LINE(Node, getChildren),
            CC_LINE(Node, getChildrenCount),
            CC_LINE(Node, getColor),
            CC_LINE(Node, getComponent),
            CC_LINE(Node, getContentSize),
            CC_LINE(Node, getDescription),
            CC_LINE(Node, getDisplayedColor),
            CC_LINE(Node, getDisplayedOpacity),
            CC_LINE(Node, getEventDispatcher),
            CC_LINE(Node, getGLProgram),
            CC_LINE(Node, getGLProgramState),
            CC_LINE(Node, getGlobalZOrder),
            CC_LINE(Node, getLocalZOrder),
            CC_LINE(Node, getName),
            CC_LINE(Node, getNodeToParentAffineTransform),
            CC_LINE(Node, getNodeToParentTransform),
            CC_LINE(Node, getNodeToWorldAffineTransform),
            CC_LINE(Node, getNodeToWorldTransform),
            CC_LINE(Node, getNormalizedPosition),
            CC_LINE(Node, getNumberOfRunningActions),
            CC_LINE(Node, getOpacity),
            CC_LINE(Node, getOrderOfArrival),
            CC_LINE(Node, getParent),
            CC_LINE(Node, getParentToNodeAffineTransform),
            CC_LINE(Node, getParentToNodeTransform),
            CC_LINE(Node, getPhysicsBody),
            CC_LINE(Node, getPosition3D),
            CC_LINE(Node, getPositionX),
            CC_LINE(Node, getPositionY),
            CC_LINE(Node, getPositionZ),
            CC_LINE(Node, getRotation),
            CC_LINE(Node, getRotation3D),
            CC_LINE(Node, getRotationSkewX),
            CC_LINE(Node, getRotationSkewY),
            CC_LINE(Node, getScale),
            CC_LINE(Node, getScaleX),
            CC_LINE(Node, getScaleY),
            CC_LINE(Node, getScaleZ),
            CC_LINE(Node, getScene),
            CC_LINE(Node, getScheduler),
            CC_LINE(Node, getSkewX),
            CC_LINE(Node, getSkewY),
            CC_LINE(Node, getTag),
            CC_LINE(Node, getWorldToNodeAffineTransform),
            CC_LINE(Node, getWorldToNodeTransform),
            CC_LINE(Node, ignoreAnchorPointForPosition),
            CC_LINE(Node, isCascadeColorEnabled),
            CC_LINE(Node, isCascadeOpacityEnabled),
            CC_LINE(Node, isIgnoreAnchorPointForPosition),
            CC_LINE(Node, isOpacityModifyRGB),
            CC_LINE(Node, isRunning),
            CC_LINE(Node, isScheduled),
            CC_LINE(Node, isVisible),
            CC_LINE(Node, pause),
            CC_LINE(Node, removeAllChildren),
            CC_LINE(Node, removeAllComponents),
            CC_LINE(Node, removeChild),
            CC_LINE(Node, removeChildByName),
            CC_LINE(Node, removeChildByTag),
            CC_LINE(Node, removeComponent),
            CC_LINE(Node, removeFromParent),
            CC_LINE(Node, removeFromPhysicsWorld),
            CC_LINE(Node, reorderChild),
            CC_LINE(Node, resume),
            CC_LINE(Node, runAction),
            CC_LINE(Node, setActionManager),
            CC_LINE(Node, setCameraMask),
            CC_LINE(Node, setCascadeColorEnabled),
            CC_LINE(Node, setCascadeOpacityEnabled),
            CC_LINE(Node, setColor),
            CC_LINE(Node, setEventDispatcher),
            CC_LINE(Node, setGLProgram),
            CC_LINE(Node, setGLProgramState),
            CC_LINE(Node, setGlobalZOrder),
            CC_LINE(Node, setLocalZOrder),
            CC_LINE(Node, setName),
            CC_LINE(Node, setNodeToParentTransform),
            CC_LINE(Node, setNormalizedPosition),
            CC_LINE(Node, setOnEnterCallback),
            CC_LINE(Node, setOnExitCallback),
            CC_LINE(Node, setOpacity),
            CC_LINE(Node, setOpacityModifyRGB),
            CC_LINE(Node, setOrderOfArrival),
            CC_LINE(Node, setParent),
            CC_LINE(Node, setPhysicsBody),
            CC_LINE(Node, setPosition),
            CC_LINE(Node, setPosition3D),
            CC_LINE(Node, setPositionX),
            CC_LINE(Node, setPositionY),
            CC_LINE(Node, setPositionZ),
            CC_LINE(Node, setRotation),
            CC_LINE(Node, setRotation3D),
            CC_LINE(Node, setRotationSkewX),
            CC_LINE(Node, setRotationSkewY),
            CC_LINE(Node, setScale),
            CC_LINE(Node, setScaleX),
            CC_LINE(Node, setScaleY),
            CC_LINE(Node, setScaleZ),
            CC_LINE(Node, setScheduler),
            CC_LINE(Node, setSkewX),
            CC_LINE(Node, setSkewY),
            CC_LINE(Node, setTag),
            CC_LINE(Node, setUserObject),
            CC_LINE(Node, setVisible),
            CC_LINE(Node, setonEnterTransitionDidFinishCallback),
            CC_LINE(Node, setonExitTransitionDidStartCallback),
            CC_LINE(Node, sortAllChildren),
            CC_LINE(Node, stopAction),
            CC_LINE(Node, stopActionByTag),
            CC_LINE(Node, stopAllActions),
            CC_LINE(Node, stopAllActionsByTag),
            CC_LINE(Node, update),
            CC_LINE(Node, updateDisplayedColor),
            CC_LINE(Node, updateDisplayedOpacity),
            CC_LINE(Node, updateTransform),
            CC_LINE(Node, visit),
        });
}
