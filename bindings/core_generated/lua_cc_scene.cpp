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
#include "bindings/core_generated/lua_cc_names.h"
#include "events/Touch.h"
#include "renderer/Texture2D.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

// The physics world belongs to the physics module; a scene only returns it.
BINDING_LUA_NAME(cc::PhysicsWorld, "cc.PhysicsWorld")

namespace {

// A renderer that must not be null: no Lua class "cc.Renderer" exists, so the
// reading only ever sees nil, and a null renderer counts as a failed reading.
struct RequiredRenderer {
    // The only place in this file that fills this field is Arg<RequiredRenderer>::pass, once read
    // has returned true. Within this file, then, the pointer is not null when render forwards it
    // to Scene::render without a check of its own.
    cc::Renderer* renderer;
};

// The physics world passed back as the engine object it is; its class is not
// complete here.
struct OpaqueWorld {
    // This holds whatever pointer Scene::getPhysicsWorld returned, unchanged.
    // ValuePusher<OpaqueWorld> is its only reader here.
    cc::PhysicsWorld* world;
};

}  // namespace

namespace binding {
// A RequiredRenderer parameter is read in two steps. read fills a cc::Renderer* holder from stack
// index i and reports success or failure, and pass turns that holder into the value the form's
// function takes. A false read ends the reading of render's form before Scene::render can run.
template <>
struct Arg<RequiredRenderer> {
    using Holder = cc::Renderer*;
    static bool read(lua_State* L, int i, Holder& out) {
        // The holder is reset first, so a read that fails without writing leaves null in it
        // instead of an earlier value.
        out = nullptr;
        // The expected class name comes from LuaName<cc::Renderer>. The added out != nullptr test
        // turns a read that succeeds but yields null into a failure.
        return luaconv_read_object<cc::Renderer>(L, i, LuaName<cc::Renderer>::value, &out) && out != nullptr;
    }
    static RequiredRenderer pass(Holder v) { return RequiredRenderer{v}; }
};

// exists is set to true for OpaqueWorld, the return type of getPhysicsWorld's form. That form's
// result reaches Lua through push below rather than through a pusher for cc::PhysicsWorld itself.
template <>
struct ValuePusher<OpaqueWorld> {
    static constexpr bool exists = true;
    // A static_cast from PhysicsWorld* to Ref* needs the complete class, which is not available
    // here, so the pointer is reinterpreted instead. The result is correct only while Ref sits at
    // offset zero in PhysicsWorld. The object is pushed under the name BINDING_LUA_NAME set at the
    // top of the file.
    static void push(lua_State* L, const OpaqueWorld& v) {
        // A physics world is a cc::Ref as its first base.
        luaconv_push_object<cc::Ref>(L, LuaName<cc::PhysicsWorld>::value, reinterpret_cast<cc::Ref*>(v.world));
    }
};
}  // namespace binding

using binding::F;
using binding::sig;

// ---------------------------------------------------------------------------
// cc.Scene
// ---------------------------------------------------------------------------

namespace {
using cc::Scene;
// This free function takes Scene* first and serves as the Member form for render. Its
// RequiredRenderer parameter routes the script argument through Arg<RequiredRenderer>, so the null
// test there happens before s->render is reached.
void render(Scene* s, RequiredRenderer r) { s->render(r.renderer); }
// Wrapping the result in OpaqueWorld sends it to Lua through ValuePusher<OpaqueWorld>. No test is
// made here: whatever Scene::getPhysicsWorld gives is passed on.
OpaqueWorld getPhysicsWorld(Scene* s) { return OpaqueWorld{s->getPhysicsWorld()}; }
}  // namespace

// CC_BINDING takes the class tag, the class, the method name, the kind and the forms, and the
// register function names each binding again with CC_LINE using the same tag and method. The three
// create functions are Static, and getPhysicsWorld and render are Member bindings built on the
// free functions above.
CC_BINDING(Scene, Scene, create, Static, F<&Scene::create>)
CC_BINDING(Scene, Scene, createWithPhysics, Static, F<&Scene::createWithPhysics>)
CC_BINDING(Scene, Scene, createWithSize, Static, F<&Scene::createWithSize>)
CC_BINDING(Scene, Scene, getPhysicsWorld, Member, F<&getPhysicsWorld>)
CC_BINDING(Scene, Scene, render, Member, F<&render>)

int lua_cc_Scene_register(lua_State* L) {
    // Scene registers under parent cc.Node with its five bindings. Each CC_LINE pairs the class
    // tag and method name of a CC_BINDING above, so renaming either one means changing both lines.
    return binding::register_class<Scene>(L, "Scene", "cc.Node",
                                          {
                                              CC_LINE(Scene, create),
                                              CC_LINE(Scene, createWithPhysics),
                                              CC_LINE(Scene, createWithSize),
                                              CC_LINE(Scene, getPhysicsWorld),
                                              CC_LINE(Scene, render),
                                          });
}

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

// Only create is bound for Layer, as a single Static form.
CC_BINDING(Layer, Layer, create, Static, F<&Layer::create>)

int lua_cc_Layer_register(lua_State* L) {
    // Layer is registered with cc.Node as its parent and a single entry.
    return binding::register_class<Layer>(L, "Layer", "cc.Node", {CC_LINE(Layer, create)});
}

// create has three forms in this order: a colour with two floats, no arguments, and a colour
// alone. LayerColor:create(c, 200, 100) has three arguments and fits only the first form, while
// create(c) fits only the third. changeHeight, changeWidth and changeWidthAndHeight each bind a
// single Member form.
CC_BINDING(LayerColor, LayerColor, changeHeight, Member, F<&LayerColor::changeHeight>)
CC_BINDING(LayerColor, LayerColor, changeWidth, Member, F<&LayerColor::changeWidth>)
CC_BINDING(LayerColor, LayerColor, changeWidthAndHeight, Member, F<&LayerColor::changeWidthAndHeight>)
CC_BINDING(LayerColor, LayerColor, create, StaticOverloaded,
           F<sig<LayerColor*(const Color4B&, float, float)>(&LayerColor::create)>,
           F<sig<LayerColor*()>(&LayerColor::create)>, F<sig<LayerColor*(const Color4B&)>(&LayerColor::create)>)

int lua_cc_LayerColor_register(lua_State* L) {
    // LayerColor registers under cc.Layer, and LayerGradient below registers under cc.LayerColor.
    // The parent names passed in this file form the chain Node, Layer, LayerColor, LayerGradient.
    return binding::register_class<LayerColor>(L, "LayerColor", "cc.Layer",
                                               {
                                                   CC_LINE(LayerColor, changeHeight),
                                                   CC_LINE(LayerColor, changeWidth),
                                                   CC_LINE(LayerColor, changeWidthAndHeight),
                                                   CC_LINE(LayerColor, create),
                                               });
}

// There are three create forms: start and end colours, no arguments, and start and end colours
// with a Vec2. A call with two colours fits the first form, and adding a vector fits the third.
CC_BINDING(LayerGradient, LayerGradient, create, StaticOverloaded,
           F<sig<LayerGradient*(const Color4B&, const Color4B&)>(&LayerGradient::create)>,
           F<sig<LayerGradient*()>(&LayerGradient::create)>,
           F<sig<LayerGradient*(const Color4B&, const Color4B&, const Vec2&)>(&LayerGradient::create)>)
CC_BINDING(LayerGradient, LayerGradient, getEndColor, Member, F<&LayerGradient::getEndColor>)
CC_BINDING(LayerGradient, LayerGradient, getEndOpacity, Member, F<&LayerGradient::getEndOpacity>)
CC_BINDING(LayerGradient, LayerGradient, getStartColor, Member, F<&LayerGradient::getStartColor>)
CC_BINDING(LayerGradient, LayerGradient, getStartOpacity, Member, F<&LayerGradient::getStartOpacity>)
CC_BINDING(LayerGradient, LayerGradient, getVector, Member, F<&LayerGradient::getVector>)
CC_BINDING(LayerGradient, LayerGradient, isCompressedInterpolation, Member,
           F<&LayerGradient::isCompressedInterpolation>)
CC_BINDING(LayerGradient, LayerGradient, setCompressedInterpolation, Member,
           F<&LayerGradient::setCompressedInterpolation>)
CC_BINDING(LayerGradient, LayerGradient, setEndColor, Member, F<&LayerGradient::setEndColor>)
CC_BINDING(LayerGradient, LayerGradient, setEndOpacity, Member, F<&LayerGradient::setEndOpacity>)
CC_BINDING(LayerGradient, LayerGradient, setStartColor, Member, F<&LayerGradient::setStartColor>)
CC_BINDING(LayerGradient, LayerGradient, setStartOpacity, Member, F<&LayerGradient::setStartOpacity>)
CC_BINDING(LayerGradient, LayerGradient, setVector, Member, F<&LayerGradient::setVector>)

int lua_cc_LayerGradient_register(lua_State* L) {
    // The registration lists create and the twelve accessors above under parent cc.LayerColor.
    // Each accessor binds one engine method with a single form.
    return binding::register_class<LayerGradient>(L, "LayerGradient", "cc.LayerColor",
                                                  {
                                                      CC_LINE(LayerGradient, create),
                                                      CC_LINE(LayerGradient, getEndColor),
                                                      CC_LINE(LayerGradient, getEndOpacity),
                                                      CC_LINE(LayerGradient, getStartColor),
                                                      CC_LINE(LayerGradient, getStartOpacity),
                                                      CC_LINE(LayerGradient, getVector),
                                                      CC_LINE(LayerGradient, isCompressedInterpolation),
                                                      CC_LINE(LayerGradient, setCompressedInterpolation),
                                                      CC_LINE(LayerGradient, setEndColor),
                                                      CC_LINE(LayerGradient, setEndOpacity),
                                                      CC_LINE(LayerGradient, setStartColor),
                                                      CC_LINE(LayerGradient, setStartOpacity),
                                                      CC_LINE(LayerGradient, setVector),
                                                  });
}

// The class's create entry comes from the hand-written core additions.
CC_BINDING(LayerMultiplex, LayerMultiplex, addLayer, Member, F<&LayerMultiplex::addLayer>)
CC_BINDING(LayerMultiplex, LayerMultiplex, switchTo, Member, F<&LayerMultiplex::switchTo>)
CC_BINDING(LayerMultiplex, LayerMultiplex, switchToAndReleaseMe, Member, F<&LayerMultiplex::switchToAndReleaseMe>)

int lua_cc_LayerMultiplex_register(lua_State* L) {
    // LayerMultiplex is registered under cc.Layer with only the three Member bindings above.
    return binding::register_class<LayerMultiplex>(L, "LayerMultiplex", "cc.Layer",
                                                   {
                                                       CC_LINE(LayerMultiplex, addLayer),
                                                       CC_LINE(LayerMultiplex, switchTo),
                                                       CC_LINE(LayerMultiplex, switchToAndReleaseMe),
                                                   });
}

// ---------------------------------------------------------------------------
// cc.ProtectedNode
// ---------------------------------------------------------------------------

namespace {
using cc::Node;
using cc::ProtectedNode;
// This fixes the engine's second argument at true for the one-argument shape and is listed ahead
// of the engine's two-parameter method. For example, node:removeProtectedChild(child) calls
// n->removeProtectedChild(child, true).
void removeProtectedChild1(ProtectedNode* n, Node* child) { n->removeProtectedChild(child, true); }
// This is the tag counterpart of removeProtectedChild1: node:removeProtectedChildByTag(7) calls
// n->removeProtectedChildByTag(7, true). The engine form after it covers calls that pass the
// second value.
void removeProtectedChildByTag1(ProtectedNode* n, int tag) { n->removeProtectedChildByTag(tag, true); }
}  // namespace

// addProtectedChild has three MemberOverloaded forms: a child with one int, a child alone, and a
// child with two ints. A call with a child and two ints fits only the third. removeProtectedChild
// and removeProtectedChildByTag use the Member kind even though each has two forms.
CC_BINDING(ProtectedNode, ProtectedNode, addProtectedChild, MemberOverloaded,
           F<sig<void(Node*, int)>(&ProtectedNode::addProtectedChild)>,
           F<sig<void(Node*)>(&ProtectedNode::addProtectedChild)>,
           F<sig<void(Node*, int, int)>(&ProtectedNode::addProtectedChild)>)
CC_BINDING(ProtectedNode, ProtectedNode, create, Static, F<&ProtectedNode::create>)
CC_BINDING(ProtectedNode, ProtectedNode, disableCascadeColor, Member, F<&ProtectedNode::disableCascadeColor>)
CC_BINDING(ProtectedNode, ProtectedNode, disableCascadeOpacity, Member, F<&ProtectedNode::disableCascadeOpacity>)
CC_BINDING(ProtectedNode, ProtectedNode, getProtectedChildByTag, Member, F<&ProtectedNode::getProtectedChildByTag>)
CC_BINDING(ProtectedNode, ProtectedNode, removeAllProtectedChildren, Member,
           F<&ProtectedNode::removeAllProtectedChildren>)
CC_BINDING(ProtectedNode, ProtectedNode, removeAllProtectedChildrenWithCleanup, Member,
           F<&ProtectedNode::removeAllProtectedChildrenWithCleanup>)
CC_BINDING(ProtectedNode, ProtectedNode, removeProtectedChild, Member, F<&removeProtectedChild1>,
           F<&ProtectedNode::removeProtectedChild>)
CC_BINDING(ProtectedNode, ProtectedNode, removeProtectedChildByTag, Member, F<&removeProtectedChildByTag1>,
           F<&ProtectedNode::removeProtectedChildByTag>)
CC_BINDING(ProtectedNode, ProtectedNode, reorderProtectedChild, Member, F<&ProtectedNode::reorderProtectedChild>)
CC_BINDING(ProtectedNode, ProtectedNode, sortAllProtectedChildren, Member,
           F<&ProtectedNode::sortAllProtectedChildren>)

int lua_cc_ProtectedNode_register(lua_State* L) {
    // ProtectedNode registers eleven entries under cc.Node. Each one is a CC_LINE for a binding
    // above, so the Lua names equal the engine method names.
    return binding::register_class<ProtectedNode>(L, "ProtectedNode", "cc.Node",
                                                  {
                                                      CC_LINE(ProtectedNode, addProtectedChild),
                                                      CC_LINE(ProtectedNode, create),
                                                      CC_LINE(ProtectedNode, disableCascadeColor),
                                                      CC_LINE(ProtectedNode, disableCascadeOpacity),
                                                      CC_LINE(ProtectedNode, getProtectedChildByTag),
                                                      CC_LINE(ProtectedNode, removeAllProtectedChildren),
                                                      CC_LINE(ProtectedNode, removeAllProtectedChildrenWithCleanup),
                                                      CC_LINE(ProtectedNode, removeProtectedChild),
                                                      CC_LINE(ProtectedNode, removeProtectedChildByTag),
                                                      CC_LINE(ProtectedNode, reorderProtectedChild),
                                                      CC_LINE(ProtectedNode, sortAllProtectedChildren),
                                                  });
}

// ---------------------------------------------------------------------------
// The clipping nodes
// ---------------------------------------------------------------------------

using cc::ClippingNode;
using cc::ClippingRectangleNode;

// The first create form takes a Node* and the second takes nothing. ClippingNode:create() fits
// only the second. Every other binding here has a single Member form.
CC_BINDING(ClippingNode, ClippingNode, create, StaticOverloaded, F<sig<ClippingNode*(Node*)>(&ClippingNode::create)>,
           F<sig<ClippingNode*()>(&ClippingNode::create)>)
CC_BINDING(ClippingNode, ClippingNode, getAlphaThreshold, Member, F<&ClippingNode::getAlphaThreshold>)
CC_BINDING(ClippingNode, ClippingNode, getStencil, Member, F<&ClippingNode::getStencil>)
CC_BINDING(ClippingNode, ClippingNode, hasContent, Member, F<&ClippingNode::hasContent>)
CC_BINDING(ClippingNode, ClippingNode, isInverted, Member, F<&ClippingNode::isInverted>)
CC_BINDING(ClippingNode, ClippingNode, setAlphaThreshold, Member, F<&ClippingNode::setAlphaThreshold>)
CC_BINDING(ClippingNode, ClippingNode, setInverted, Member, F<&ClippingNode::setInverted>)
CC_BINDING(ClippingNode, ClippingNode, setStencil, Member, F<&ClippingNode::setStencil>)

int lua_cc_ClippingNode_register(lua_State* L) {
    // ClippingNode is registered under cc.Node with create and its seven accessors.
    return binding::register_class<ClippingNode>(L, "ClippingNode", "cc.Node",
                                                 {
                                                     CC_LINE(ClippingNode, create),
                                                     CC_LINE(ClippingNode, getAlphaThreshold),
                                                     CC_LINE(ClippingNode, getStencil),
                                                     CC_LINE(ClippingNode, hasContent),
                                                     CC_LINE(ClippingNode, isInverted),
                                                     CC_LINE(ClippingNode, setAlphaThreshold),
                                                     CC_LINE(ClippingNode, setInverted),
                                                     CC_LINE(ClippingNode, setStencil),
                                                 });
}

// There are two create forms, no arguments or one cc::Rect. getClippingRegion and
// setClippingRegion are separate Member bindings for reading and changing that rectangle after
// creation.
CC_BINDING(ClippingRectangleNode, ClippingRectangleNode, create, StaticOverloaded,
           F<sig<ClippingRectangleNode*()>(&ClippingRectangleNode::create)>,
           F<sig<ClippingRectangleNode*(const cc::Rect&)>(&ClippingRectangleNode::create)>)
CC_BINDING(ClippingRectangleNode, ClippingRectangleNode, getClippingRegion, Member,
           F<&ClippingRectangleNode::getClippingRegion>)
CC_BINDING(ClippingRectangleNode, ClippingRectangleNode, isClippingEnabled, Member,
           F<&ClippingRectangleNode::isClippingEnabled>)
CC_BINDING(ClippingRectangleNode, ClippingRectangleNode, setClippingEnabled, Member,
           F<&ClippingRectangleNode::setClippingEnabled>)
CC_BINDING(ClippingRectangleNode, ClippingRectangleNode, setClippingRegion, Member,
           F<&ClippingRectangleNode::setClippingRegion>)

int lua_cc_ClippingRectangleNode_register(lua_State* L) {
    // ClippingRectangleNode is registered under cc.Node with create and its four accessors.
    return binding::register_class<ClippingRectangleNode>(L, "ClippingRectangleNode", "cc.Node",
                                                          {
                                                              CC_LINE(ClippingRectangleNode, create),
                                                              CC_LINE(ClippingRectangleNode, getClippingRegion),
                                                              CC_LINE(ClippingRectangleNode, isClippingEnabled),
                                                              CC_LINE(ClippingRectangleNode, setClippingEnabled),
                                                              CC_LINE(ClippingRectangleNode, setClippingRegion),
                                                          });
}

// ---------------------------------------------------------------------------
// cc.DrawNode
// ---------------------------------------------------------------------------

using cc::Color4F;
using cc::DrawNode;

// The two drawCircle forms differ by two floats placed before the colour, six parameters against
// eight, so the number of arguments alone tells them apart. Only drawCircle, drawRect and
// drawSolidCircle are MemberOverloaded in this class.
CC_BINDING(DrawNode, DrawNode, clear, Member, F<&DrawNode::clear>)
CC_BINDING(DrawNode, DrawNode, create, Static, F<&DrawNode::create>)
CC_BINDING(DrawNode, DrawNode, drawCircle, MemberOverloaded,
           F<sig<void(const Vec2&, float, float, unsigned int, bool, const Color4F&)>(&DrawNode::drawCircle)>,
           F<sig<void(const Vec2&, float, float, unsigned int, bool, float, float, const Color4F&)>(
               &DrawNode::drawCircle)>)
CC_BINDING(DrawNode, DrawNode, drawCubicBezier, Member, F<&DrawNode::drawCubicBezier>)
CC_BINDING(DrawNode, DrawNode, drawDot, Member, F<&DrawNode::drawDot>)
CC_BINDING(DrawNode, DrawNode, drawLine, Member, F<&DrawNode::drawLine>)
CC_BINDING(DrawNode, DrawNode, drawPoint, Member, F<&DrawNode::drawPoint>)
CC_BINDING(DrawNode, DrawNode, drawQuadBezier, Member, F<&DrawNode::drawQuadBezier>)
CC_BINDING(DrawNode, DrawNode, drawRect, MemberOverloaded,
           F<sig<void(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4F&)>(&DrawNode::drawRect)>,
           F<sig<void(const Vec2&, const Vec2&, const Color4F&)>(&DrawNode::drawRect)>)
CC_BINDING(DrawNode, DrawNode, drawSegment, Member, F<&DrawNode::drawSegment>)
CC_BINDING(DrawNode, DrawNode, drawSolidCircle, MemberOverloaded,
           F<sig<void(const Vec2&, float, float, unsigned int, const Color4F&)>(&DrawNode::drawSolidCircle)>,
           F<sig<void(const Vec2&, float, float, unsigned int, float, float, const Color4F&)>(
               &DrawNode::drawSolidCircle)>)
CC_BINDING(DrawNode, DrawNode, drawSolidRect, Member, F<&DrawNode::drawSolidRect>)
CC_BINDING(DrawNode, DrawNode, drawTriangle, Member, F<&DrawNode::drawTriangle>)
CC_BINDING(DrawNode, DrawNode, onDraw, Member, F<&DrawNode::onDraw>)
CC_BINDING(DrawNode, DrawNode, onDrawGLLine, Member, F<&DrawNode::onDrawGLLine>)
CC_BINDING(DrawNode, DrawNode, onDrawGLPoint, Member, F<&DrawNode::onDrawGLPoint>)

int lua_cc_DrawNode_register(lua_State* L) {
    // drawRect has a four-corner form with a colour (five arguments) and a two-point form with a
    // colour (three). drawSolidCircle has five- and seven-parameter forms. onDraw, onDrawGLLine
    // and onDrawGLPoint are registered like any other Member method, so scripts can call them by
    // those names.
    return binding::register_class<DrawNode>(L, "DrawNode", "cc.Node",
                                             {
                                                 CC_LINE(DrawNode, clear),
                                                 CC_LINE(DrawNode, create),
                                                 CC_LINE(DrawNode, drawCircle),
                                                 CC_LINE(DrawNode, drawCubicBezier),
                                                 CC_LINE(DrawNode, drawDot),
                                                 CC_LINE(DrawNode, drawLine),
                                                 CC_LINE(DrawNode, drawPoint),
                                                 CC_LINE(DrawNode, drawQuadBezier),
                                                 CC_LINE(DrawNode, drawRect),
                                                 CC_LINE(DrawNode, drawSegment),
                                                 CC_LINE(DrawNode, drawSolidCircle),
                                                 CC_LINE(DrawNode, drawSolidRect),
                                                 CC_LINE(DrawNode, drawTriangle),
                                                 CC_LINE(DrawNode, onDraw),
                                                 CC_LINE(DrawNode, onDrawGLLine),
                                                 CC_LINE(DrawNode, onDrawGLPoint),
                                             });
}

// ---------------------------------------------------------------------------
// cc.MotionStreak
// ---------------------------------------------------------------------------

using cc::MotionStreak;
using cc::Texture2D;

// The two create forms share four leading parameters and differ only in the last one, a Texture2D*
// or a std::string. A call that ends in a string fits only the second form, and one that ends in a
// texture object fits only the first.
CC_BINDING(MotionStreak, MotionStreak, create, StaticOverloaded,
           F<sig<MotionStreak*(float, float, float, const Color3B&, Texture2D*)>(&MotionStreak::create)>,
           F<sig<MotionStreak*(float, float, float, const Color3B&, const std::string&)>(&MotionStreak::create)>)
CC_BINDING(MotionStreak, MotionStreak, getTexture, Member, F<&MotionStreak::getTexture>)
CC_BINDING(MotionStreak, MotionStreak, isFastMode, Member, F<&MotionStreak::isFastMode>)
CC_BINDING(MotionStreak, MotionStreak, isStartingPositionInitialized, Member,
           F<&MotionStreak::isStartingPositionInitialized>)
CC_BINDING(MotionStreak, MotionStreak, reset, Member, F<&MotionStreak::reset>)
CC_BINDING(MotionStreak, MotionStreak, setFastMode, Member, F<&MotionStreak::setFastMode>)
CC_BINDING(MotionStreak, MotionStreak, setStartingPositionInitialized, Member,
           F<&MotionStreak::setStartingPositionInitialized>)
CC_BINDING(MotionStreak, MotionStreak, setTexture, Member, F<&MotionStreak::setTexture>)
CC_BINDING(MotionStreak, MotionStreak, tintWithColor, Member, F<&MotionStreak::tintWithColor>)

int lua_cc_MotionStreak_register(lua_State* L) {
    // MotionStreak is registered under cc.Node with create and its eight Member bindings.
    return binding::register_class<MotionStreak>(L, "MotionStreak", "cc.Node",
                                                 {
                                                     CC_LINE(MotionStreak, create),
                                                     CC_LINE(MotionStreak, getTexture),
                                                     CC_LINE(MotionStreak, isFastMode),
                                                     CC_LINE(MotionStreak, isStartingPositionInitialized),
                                                     CC_LINE(MotionStreak, reset),
                                                     CC_LINE(MotionStreak, setFastMode),
                                                     CC_LINE(MotionStreak, setStartingPositionInitialized),
                                                     CC_LINE(MotionStreak, setTexture),
                                                     CC_LINE(MotionStreak, tintWithColor),
                                                 });
}

// ---------------------------------------------------------------------------
// cc.ProgressTimer
// ---------------------------------------------------------------------------

using cc::ProgressTimer;

// sig pins create to the Sprite* signature, so this Static binding has one form that takes a
// single sprite argument.
CC_BINDING(ProgressTimer, ProgressTimer, create, Static, F<sig<ProgressTimer*(cc::Sprite*)>(&ProgressTimer::create)>)
CC_BINDING(ProgressTimer, ProgressTimer, getBarChangeRate, Member, F<&ProgressTimer::getBarChangeRate>)
CC_BINDING(ProgressTimer, ProgressTimer, getMidpoint, Member, F<&ProgressTimer::getMidpoint>)
CC_BINDING(ProgressTimer, ProgressTimer, getPercentage, Member, F<&ProgressTimer::getPercentage>)
CC_BINDING(ProgressTimer, ProgressTimer, getSprite, Member, F<&ProgressTimer::getSprite>)
CC_BINDING(ProgressTimer, ProgressTimer, getType, Member, F<&ProgressTimer::getType>)
CC_BINDING(ProgressTimer, ProgressTimer, isReverseDirection, Member, F<&ProgressTimer::isReverseDirection>)
CC_BINDING(ProgressTimer, ProgressTimer, setBarChangeRate, Member, F<&ProgressTimer::setBarChangeRate>)
CC_BINDING(ProgressTimer, ProgressTimer, setMidpoint, Member, F<&ProgressTimer::setMidpoint>)
CC_BINDING(ProgressTimer, ProgressTimer, setPercentage, Member, F<&ProgressTimer::setPercentage>)
// The Lua method setReverseDirection: its binding and messages keep the
// engine's older name of the method, and a failed reading ends in the count
// message.
CC_BINDING(ProgressTimer, ProgressTimer, setReverseProgress, MemberOverloaded,
                 F<&ProgressTimer::setReverseDirection>)
CC_BINDING(ProgressTimer, ProgressTimer, setSprite, Member, F<&ProgressTimer::setSprite>)
CC_BINDING(ProgressTimer, ProgressTimer, setType, Member, F<&ProgressTimer::setType>)

int lua_cc_ProgressTimer_register(lua_State* L) {
    // CC_LINE registers a binding under the method name given to CC_BINDING. Calling the generated
    // line_ProgressTimer_setReverseProgress directly with "setReverseDirection" registers that
    // binding under a different Lua name. Touch's registration uses the same device for getId.
    return binding::register_class<ProgressTimer>(L, "ProgressTimer", "cc.Node",
                                                  {
                                                      CC_LINE(ProgressTimer, create),
                                                      CC_LINE(ProgressTimer, getBarChangeRate),
                                                      CC_LINE(ProgressTimer, getMidpoint),
                                                      CC_LINE(ProgressTimer, getPercentage),
                                                      CC_LINE(ProgressTimer, getSprite),
                                                      CC_LINE(ProgressTimer, getType),
                                                      CC_LINE(ProgressTimer, isReverseDirection),
                                                      CC_LINE(ProgressTimer, setBarChangeRate),
                                                      CC_LINE(ProgressTimer, setMidpoint),
                                                      CC_LINE(ProgressTimer, setPercentage),
                                                      line_ProgressTimer_setReverseProgress("setReverseDirection"),
                                                      CC_LINE(ProgressTimer, setSprite),
                                                      CC_LINE(ProgressTimer, setType),
                                                  });
}

// ---------------------------------------------------------------------------
// cc.Component
// ---------------------------------------------------------------------------

using cc::Component;

// Component is bound with parent cc.Ref rather than cc.Node. init and update are bound as ordinary
// Member methods, so a script can call them directly.
CC_BINDING(Component, Component, create, Static, F<&Component::create>)
CC_BINDING(Component, Component, getName, Member, F<&Component::getName>)
CC_BINDING(Component, Component, getOwner, Member, F<&Component::getOwner>)
CC_BINDING(Component, Component, init, Member, F<&Component::init>)
CC_BINDING(Component, Component, isEnabled, Member, F<&Component::isEnabled>)
CC_BINDING(Component, Component, setEnabled, Member, F<&Component::setEnabled>)
CC_BINDING(Component, Component, setName, Member, F<&Component::setName>)
CC_BINDING(Component, Component, setOwner, Member, F<&Component::setOwner>)
CC_BINDING(Component, Component, update, Member, F<&Component::update>)

int lua_cc_Component_register(lua_State* L) {
    // Component is registered with its nine entries, and every Lua name equals the engine method's
    // name.
    return binding::register_class<Component>(L, "Component", "cc.Ref",
                                              {
                                                  CC_LINE(Component, create),
                                                  CC_LINE(Component, getName),
                                                  CC_LINE(Component, getOwner),
                                                  CC_LINE(Component, init),
                                                  CC_LINE(Component, isEnabled),
                                                  CC_LINE(Component, setEnabled),
                                                  CC_LINE(Component, setName),
                                                  CC_LINE(Component, setOwner),
                                                  CC_LINE(Component, update),
                                              });
}

// ---------------------------------------------------------------------------
// cc.Touch
// ---------------------------------------------------------------------------

using cc::Touch;

// CC_BINDING_NAMED builds a Constructor binding from binding::Ctor<Touch> with constructor as its
// method name. The registration below places it under the Lua name new.
CC_BINDING_NAMED(Touch, Touch, constructor, Touch, Constructor, binding::Ctor<Touch>)
CC_BINDING(Touch, Touch, getDelta, Member, F<&Touch::getDelta>)
// The Lua method getId binds the engine's getID.
CC_BINDING(Touch, Touch, getID, Member, F<&Touch::getID>)
CC_BINDING(Touch, Touch, getLocation, Member, F<&Touch::getLocation>)
CC_BINDING(Touch, Touch, getLocationInView, Member, F<&Touch::getLocationInView>)
CC_BINDING(Touch, Touch, getPreviousLocation, Member, F<&Touch::getPreviousLocation>)
CC_BINDING(Touch, Touch, getPreviousLocationInView, Member, F<&Touch::getPreviousLocationInView>)
CC_BINDING(Touch, Touch, getStartLocation, Member, F<&Touch::getStartLocation>)
CC_BINDING(Touch, Touch, getStartLocationInView, Member, F<&Touch::getStartLocationInView>)
CC_BINDING(Touch, Touch, setTouchInfo, Member, F<&Touch::setTouchInfo>)

int lua_cc_Touch_register(lua_State* L) {
    // Two entries call line_ functions with their own Lua names, new and getId. The remaining
    // entries use CC_LINE, and the class sits under parent cc.Ref.
    return binding::register_class<Touch>(L, "Touch", "cc.Ref",
                                          {
                                              line_Touch_constructor("new"),
                                              CC_LINE(Touch, getDelta),
                                              line_Touch_getID("getId"),
                                              CC_LINE(Touch, getLocation),
                                              CC_LINE(Touch, getLocationInView),
                                              CC_LINE(Touch, getPreviousLocation),
                                              CC_LINE(Touch, getPreviousLocationInView),
                                              CC_LINE(Touch, getStartLocation),
                                              CC_LINE(Touch, getStartLocationInView),
                                              CC_LINE(Touch, setTouchInfo),
                                          });
}
