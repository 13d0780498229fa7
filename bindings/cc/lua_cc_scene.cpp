// Module "cc": the bindings of the scene, the layer family, the protected
// node, the clipping nodes, the draw node, the motion streak, the progress
// timer, the component and the touch.
#include "2d/ClippingNode.h"
#include "2d/Component.h"
#include "2d/DrawNode.h"
#include "2d/Layer.h"
#include "2d/MotionStreak.h"
#include "2d/ProgressTimer.h"
#include "2d/ProtectedNode.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "events/Touch.h"
#include "physics/PhysicsWorld.h"
#include "renderer/Texture2D.h"

#include "bindings/cc/lua_cc_module.h"
#include "bindings/cc/lua_cc_renderer_arg.h"

// The physics world belongs to the physics module, which owns its Lua name; a
// scene only returns it, under the name the physics module registers.
constexpr const char* kPhysicsWorldType = "cc.PhysicsWorld";

namespace {

// The physics world: not reference counted, so it reaches scripts as plain
// userdata (cleared when the world goes).
struct OpaqueWorld {
    // Not owned here: the struct only carries the scene's pointer to the pusher below, and the
    // pointer is passed on exactly as the scene returned it.
    cc::PhysicsWorld* world;
};

}  // namespace

namespace binding {
// Specialised for OpaqueWorld so that the scene's getPhysicsWorld wrapper, which returns that
// type, has a way to put its result on the Lua stack.
template <>
struct ValuePusher<OpaqueWorld> {
    static constexpr bool exists = true;
    // Pushes exactly one value: the world pointer as userdata under the physics module's type
    // name. Any methods a script then calls on it come from what that module registered for the
    // name, not from this file.
    static void push(lua_State* L, const OpaqueWorld& v) {
        luaconv_push_object<cc::PhysicsWorld>(L, kPhysicsWorldType, v.world);
    }
};
}  // namespace binding

// ---------------------------------------------------------------------------
// cc.Scene
// ---------------------------------------------------------------------------

namespace {
using cc::Scene;
// Taking RequiredRenderer instead of cc::Renderer* routes the argument through
// Arg<RequiredRenderer>, whose reading fails on nil or a null pointer. As a result, s->render is
// only ever called with a non-null renderer.
void render(Scene* s, RequiredRenderer r) { s->render(r.renderer); }
// Wraps the raw world pointer in OpaqueWorld so the result is pushed by ValuePusher<OpaqueWorld>
// above, under the physics module's type name.
OpaqueWorld getPhysicsWorld(Scene* s) { return OpaqueWorld{s->getPhysicsWorld()}; }
}  // namespace

// The getPhysicsWorld and render entries name the wrappers in the unnamed namespace, not the
// engine's members. Unqualified &getPhysicsWorld and &render find those free functions, while the
// create entries take the engine's static functions directly.
BIND(Scene, create, Static, F<&Scene::create>)
BIND(Scene, createWithPhysics, Static, F<&Scene::createWithPhysics>)
BIND(Scene, createWithSize, Static, F<&Scene::createWithSize>)
BIND(Scene, getPhysicsWorld, Member, F<&getPhysicsWorld>)
BIND(Scene, render, Member, F<&render>)

// ---------------------------------------------------------------------------
// The layers
// ---------------------------------------------------------------------------

using cc::Color3B;
using cc::Color4B;
using cc::Layer;
using cc::LayerColor;
using cc::LayerGradient;
using cc::LayerMultiplex;
using cc::Vec2;

// For the overloaded creates in this file, sig<...>(&X::create) spells out the exact signature of
// one engine overload, since the address of an overloaded function cannot be taken without a
// target type. LayerColor's three forms take a colour with width and height, nothing, or a colour
// alone; LayerGradient's take two colours, nothing, or two colours with a vector.
BIND(Layer, create, Static, F<&Layer::create>)

BIND(LayerColor, changeHeight, Member, F<&LayerColor::changeHeight>)
BIND(LayerColor, changeWidth, Member, F<&LayerColor::changeWidth>)
BIND(LayerColor, changeWidthAndHeight, Member, F<&LayerColor::changeWidthAndHeight>)
BIND(LayerColor, create, StaticOverloaded, F<sig<LayerColor*(const Color4B&, float, float)>(&LayerColor::create)>,
     F<sig<LayerColor*()>(&LayerColor::create)>, F<sig<LayerColor*(const Color4B&)>(&LayerColor::create)>)

BIND(LayerGradient, create, StaticOverloaded,
     F<sig<LayerGradient*(const Color4B&, const Color4B&)>(&LayerGradient::create)>,
     F<sig<LayerGradient*()>(&LayerGradient::create)>,
     F<sig<LayerGradient*(const Color4B&, const Color4B&, const Vec2&)>(&LayerGradient::create)>)
BIND(LayerGradient, getEndColor, Member, F<&LayerGradient::getEndColor>)
BIND(LayerGradient, getEndOpacity, Member, F<&LayerGradient::getEndOpacity>)
BIND(LayerGradient, getStartColor, Member, F<&LayerGradient::getStartColor>)
BIND(LayerGradient, getStartOpacity, Member, F<&LayerGradient::getStartOpacity>)
BIND(LayerGradient, getVector, Member, F<&LayerGradient::getVector>)
BIND(LayerGradient, isCompressedInterpolation, Member, F<&LayerGradient::isCompressedInterpolation>)
BIND(LayerGradient, setCompressedInterpolation, Member, F<&LayerGradient::setCompressedInterpolation>)
BIND(LayerGradient, setEndColor, Member, F<&LayerGradient::setEndColor>)
BIND(LayerGradient, setEndOpacity, Member, F<&LayerGradient::setEndOpacity>)
BIND(LayerGradient, setStartColor, Member, F<&LayerGradient::setStartColor>)
BIND(LayerGradient, setStartOpacity, Member, F<&LayerGradient::setStartOpacity>)
BIND(LayerGradient, setVector, Member, F<&LayerGradient::setVector>)

// The class's create entry comes from the hand-written core additions.

BIND(LayerMultiplex, addLayer, Member, F<&LayerMultiplex::addLayer>)
BIND(LayerMultiplex, switchTo, Member, F<&LayerMultiplex::switchTo>)
BIND(LayerMultiplex, switchToAndReleaseMe, Member, F<&LayerMultiplex::switchToAndReleaseMe>)

// ---------------------------------------------------------------------------
// cc.ProtectedNode
// ---------------------------------------------------------------------------

namespace {
using cc::Node;
using cc::ProtectedNode;
// The one-argument form of removeProtectedChild: the child is passed on with true as the second
// argument. The binding lists this wrapper ahead of the engine's two-argument method.
void removeProtectedChild1(ProtectedNode* n, Node* child) { n->removeProtectedChild(child, true); }
// Same pattern for removal by tag: removeProtectedChildByTag(5) becomes
// n->removeProtectedChildByTag(5, true).
void removeProtectedChildByTag1(ProtectedNode* n, int tag) { n->removeProtectedChildByTag(tag, true); }
}  // namespace

// Three forms of addProtectedChild are listed: the child and one int first, then the child alone,
// then the child with two ints. They differ only in argument count, so a call's count is what
// separates them.
BIND(ProtectedNode, addProtectedChild, MemberOverloaded, F<sig<void(Node*, int)>(&ProtectedNode::addProtectedChild)>,
     F<sig<void(Node*)>(&ProtectedNode::addProtectedChild)>,
     F<sig<void(Node*, int, int)>(&ProtectedNode::addProtectedChild)>)
BIND(ProtectedNode, create, Static, F<&ProtectedNode::create>)
BIND(ProtectedNode, disableCascadeColor, Member, F<&ProtectedNode::disableCascadeColor>)
BIND(ProtectedNode, disableCascadeOpacity, Member, F<&ProtectedNode::disableCascadeOpacity>)
BIND(ProtectedNode, getProtectedChildByTag, Member, F<&ProtectedNode::getProtectedChildByTag>)
BIND(ProtectedNode, removeAllProtectedChildren, Member, F<&ProtectedNode::removeAllProtectedChildren>)
BIND(ProtectedNode, removeAllProtectedChildrenWithCleanup, Member,
     F<&ProtectedNode::removeAllProtectedChildrenWithCleanup>)
BIND(ProtectedNode, removeProtectedChild, Member, F<&removeProtectedChild1>, F<&ProtectedNode::removeProtectedChild>)
BIND(ProtectedNode, removeProtectedChildByTag, Member, F<&removeProtectedChildByTag1>,
     F<&ProtectedNode::removeProtectedChildByTag>)
BIND(ProtectedNode, reorderProtectedChild, Member, F<&ProtectedNode::reorderProtectedChild>)
BIND(ProtectedNode, sortAllProtectedChildren, Member, F<&ProtectedNode::sortAllProtectedChildren>)

// ---------------------------------------------------------------------------
// The clipping nodes
// ---------------------------------------------------------------------------

using cc::ClippingNode;
using cc::ClippingRectangleNode;

// ClippingNode has two create forms, with a stencil node or without one, and ClippingRectangleNode
// has two, with a rectangle or without one. Each pair differs in count: one argument against none.
BIND(ClippingNode, create, StaticOverloaded, F<sig<ClippingNode*(Node*)>(&ClippingNode::create)>,
     F<sig<ClippingNode*()>(&ClippingNode::create)>)
BIND(ClippingNode, getAlphaThreshold, Member, F<&ClippingNode::getAlphaThreshold>)
BIND(ClippingNode, getStencil, Member, F<&ClippingNode::getStencil>)
BIND(ClippingNode, hasContent, Member, F<&ClippingNode::hasContent>)
BIND(ClippingNode, isInverted, Member, F<&ClippingNode::isInverted>)
BIND(ClippingNode, setAlphaThreshold, Member, F<&ClippingNode::setAlphaThreshold>)
BIND(ClippingNode, setInverted, Member, F<&ClippingNode::setInverted>)
BIND(ClippingNode, setStencil, Member, F<&ClippingNode::setStencil>)

BIND(ClippingRectangleNode, create, StaticOverloaded, F<sig<ClippingRectangleNode*()>(&ClippingRectangleNode::create)>,
     F<sig<ClippingRectangleNode*(const cc::Rect&)>(&ClippingRectangleNode::create)>)
BIND(ClippingRectangleNode, getClippingRegion, Member, F<&ClippingRectangleNode::getClippingRegion>)
BIND(ClippingRectangleNode, isClippingEnabled, Member, F<&ClippingRectangleNode::isClippingEnabled>)
BIND(ClippingRectangleNode, setClippingEnabled, Member, F<&ClippingRectangleNode::setClippingEnabled>)
BIND(ClippingRectangleNode, setClippingRegion, Member, F<&ClippingRectangleNode::setClippingRegion>)

// ---------------------------------------------------------------------------
// cc.DrawNode
// ---------------------------------------------------------------------------

using cc::Color4F;
using cc::DrawNode;

// The overloaded drawing methods here each have two forms that differ in argument count:
// drawCircle takes 6 or 8, drawRect 5 or 3, and drawSolidCircle 5 or 7. In every form the colour
// comes last.
BIND(DrawNode, clear, Member, F<&DrawNode::clear>)
BIND(DrawNode, create, Static, F<&DrawNode::create>)
BIND(DrawNode, drawCircle, MemberOverloaded,
     F<sig<void(const Vec2&, float, float, unsigned int, bool, const Color4F&)>(&DrawNode::drawCircle)>,
     F<sig<void(const Vec2&, float, float, unsigned int, bool, float, float, const Color4F&)>(&DrawNode::drawCircle)>)
BIND(DrawNode, drawCubicBezier, Member, F<&DrawNode::drawCubicBezier>)
BIND(DrawNode, drawDot, Member, F<&DrawNode::drawDot>)
BIND(DrawNode, drawLine, Member, F<&DrawNode::drawLine>)
BIND(DrawNode, drawPoint, Member, F<&DrawNode::drawPoint>)
BIND(DrawNode, drawQuadBezier, Member, F<&DrawNode::drawQuadBezier>)
BIND(DrawNode, drawRect, MemberOverloaded,
     F<sig<void(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4F&)>(&DrawNode::drawRect)>,
     F<sig<void(const Vec2&, const Vec2&, const Color4F&)>(&DrawNode::drawRect)>)
BIND(DrawNode, drawSegment, Member, F<&DrawNode::drawSegment>)
BIND(DrawNode, drawSolidCircle, MemberOverloaded,
     F<sig<void(const Vec2&, float, float, unsigned int, const Color4F&)>(&DrawNode::drawSolidCircle)>,
     F<sig<void(const Vec2&, float, float, unsigned int, float, float, const Color4F&)>(&DrawNode::drawSolidCircle)>)
BIND(DrawNode, drawSolidRect, Member, F<&DrawNode::drawSolidRect>)
BIND(DrawNode, drawTriangle, Member, F<&DrawNode::drawTriangle>)
BIND(DrawNode, onDraw, Member, F<&DrawNode::onDraw>)
BIND(DrawNode, onDrawGLLine, Member, F<&DrawNode::onDrawGLLine>)
BIND(DrawNode, onDrawGLPoint, Member, F<&DrawNode::onDrawGLPoint>)

// ---------------------------------------------------------------------------
// cc.MotionStreak
// ---------------------------------------------------------------------------

using cc::MotionStreak;
using cc::Texture2D;

// Both create forms take five arguments with the same first four (three floats and a Color3B).
// They differ only in the fifth, a Texture2D object or a string, so the fifth argument's kind is
// what tells them apart.
BIND(MotionStreak, create, StaticOverloaded,
     F<sig<MotionStreak*(float, float, float, const Color3B&, Texture2D*)>(&MotionStreak::create)>,
     F<sig<MotionStreak*(float, float, float, const Color3B&, const std::string&)>(&MotionStreak::create)>)
BIND(MotionStreak, getTexture, Member, F<&MotionStreak::getTexture>)
BIND(MotionStreak, isFastMode, Member, F<&MotionStreak::isFastMode>)
BIND(MotionStreak, isStartingPositionInitialized, Member, F<&MotionStreak::isStartingPositionInitialized>)
BIND(MotionStreak, reset, Member, F<&MotionStreak::reset>)
BIND(MotionStreak, setFastMode, Member, F<&MotionStreak::setFastMode>)
BIND(MotionStreak, setStartingPositionInitialized, Member, F<&MotionStreak::setStartingPositionInitialized>)
BIND(MotionStreak, setTexture, Member, F<&MotionStreak::setTexture>)
BIND(MotionStreak, tintWithColor, Member, F<&MotionStreak::tintWithColor>)

// ---------------------------------------------------------------------------
// cc.ProgressTimer
// ---------------------------------------------------------------------------

using cc::ProgressTimer;

// The Lua method setReverseDirection: its binding and messages keep the
// engine's older name of the method, and a failed reading ends in the count
// message.

BIND(ProgressTimer, create, Static, F<sig<ProgressTimer*(cc::Sprite*)>(&ProgressTimer::create)>)
BIND(ProgressTimer, getBarChangeRate, Member, F<&ProgressTimer::getBarChangeRate>)
BIND(ProgressTimer, getMidpoint, Member, F<&ProgressTimer::getMidpoint>)
BIND(ProgressTimer, getPercentage, Member, F<&ProgressTimer::getPercentage>)
BIND(ProgressTimer, getSprite, Member, F<&ProgressTimer::getSprite>)
BIND(ProgressTimer, getType, Member, F<&ProgressTimer::getType>)
BIND(ProgressTimer, isReverseDirection, Member, F<&ProgressTimer::isReverseDirection>)
BIND(ProgressTimer, setBarChangeRate, Member, F<&ProgressTimer::setBarChangeRate>)
BIND(ProgressTimer, setMidpoint, Member, F<&ProgressTimer::setMidpoint>)
BIND(ProgressTimer, setPercentage, Member, F<&ProgressTimer::setPercentage>)
BIND_AS(ProgressTimer, setReverseProgress, "setReverseDirection", MemberOverloaded,
        F<&ProgressTimer::setReverseDirection>)
BIND(ProgressTimer, setSprite, Member, F<&ProgressTimer::setSprite>)
BIND(ProgressTimer, setType, Member, F<&ProgressTimer::setType>)

// ---------------------------------------------------------------------------
// cc.Component
// ---------------------------------------------------------------------------

using cc::Component;

// Each Component entry has a single form. create is the only static entry of the class; every
// other entry is called on a Component instance.
BIND(Component, create, Static, F<&Component::create>)
BIND(Component, getName, Member, F<&Component::getName>)
BIND(Component, getOwner, Member, F<&Component::getOwner>)
BIND(Component, init, Member, F<&Component::init>)
BIND(Component, isEnabled, Member, F<&Component::isEnabled>)
BIND(Component, setEnabled, Member, F<&Component::setEnabled>)
BIND(Component, setName, Member, F<&Component::setName>)
BIND(Component, setOwner, Member, F<&Component::setOwner>)
BIND(Component, update, Member, F<&Component::update>)

// ---------------------------------------------------------------------------
// cc.Touch
// ---------------------------------------------------------------------------

using cc::Touch;

// The Lua method getId binds the engine's getID.

BIND_NEW(Touch, New<>)
BIND(Touch, getDelta, Member, F<&Touch::getDelta>)
BIND_AS(Touch, getID, "getId", Member, F<&Touch::getID>)
BIND(Touch, getLocation, Member, F<&Touch::getLocation>)
BIND(Touch, getLocationInView, Member, F<&Touch::getLocationInView>)
BIND(Touch, getPreviousLocation, Member, F<&Touch::getPreviousLocation>)
BIND(Touch, getPreviousLocationInView, Member, F<&Touch::getPreviousLocationInView>)
BIND(Touch, getStartLocation, Member, F<&Touch::getStartLocation>)
BIND(Touch, getStartLocationInView, Member, F<&Touch::getStartLocationInView>)
BIND(Touch, setTouchInfo, Member, F<&Touch::setTouchInfo>)
