/*
 * Pins down the shape of the engine classes that the script module "cc" knows, partly at compile
 * time and partly at run time. The BASE static_asserts require each class to be polymorphic and to
 * have the named engine class among its bases, and the ROOT asserts require a few polymorphic
 * classes to have no Ref base at all; a wrong base stops the build rather than failing a test. One
 * test gathers the typeid names of every listed class, Ref and TextureCache included, and requires
 * them all to differ. The other checks, class by class, that a pointer to the class and the same
 * pointer converted to Ref* hold one address.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "2d/Animation.h"
#include "2d/AtlasNode.h"
#include "2d/Camera.h"
#include "2d/Component.h"
#include "2d/Grid.h"
#include "2d/HugeAnim.h"
#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "2d/Node.h"
#include "2d/Particle.h"
#include "2d/Scene.h"
#include "2d/SpecialNodes.h"
#include "2d/Sprite.h"
#include "2d/Transition.h"
#include "actions/Action.h"
#include "actions/ActionEase.h"
#include "actions/ActionGrid.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInstants.h"
#include "actions/ActionInterval.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "storage/LocalStorage.h"
#include "storage/UserDefault.h"
#include "text/Label.h"
#include "tilemap/TMX.h"
#include "tilemap/TileMapAtlas.h"

using namespace cc;

// Every class scripts know under module "cc", with its direct engine base.
#define BASE(C, B) static_assert(std::is_base_of<B, C>::value && std::is_polymorphic<C>::value, #C);
// std::is_base_of also holds for indirect bases, so each BASE line proves ancestry, not the direct
// base; together with Scene from Node and Node from Ref further down, this line proves
// TransitionScene reaches Ref.
BASE(TransitionScene, Scene)
BASE(TransitionSceneOriented, TransitionScene)
BASE(TransitionRotoZoom, TransitionScene)
BASE(TransitionJumpZoom, TransitionScene)
BASE(TransitionShrinkGrow, TransitionScene)
BASE(TransitionFade, TransitionScene)
BASE(TransitionCrossFade, TransitionScene)
BASE(TransitionPageTurn, TransitionScene)
BASE(TransitionMoveInL, TransitionScene)
BASE(TransitionMoveInR, TransitionMoveInL)
BASE(TransitionMoveInT, TransitionMoveInL)
BASE(TransitionMoveInB, TransitionMoveInL)
BASE(TransitionSlideInL, TransitionScene)
BASE(TransitionSlideInR, TransitionSlideInL)
BASE(TransitionSlideInT, TransitionSlideInL)
BASE(TransitionSlideInB, TransitionSlideInL)
BASE(TransitionFlipX, TransitionSceneOriented)
BASE(TransitionFlipY, TransitionSceneOriented)
BASE(TransitionFlipAngular, TransitionSceneOriented)
BASE(TransitionZoomFlipX, TransitionSceneOriented)
BASE(TransitionZoomFlipY, TransitionSceneOriented)
BASE(TransitionZoomFlipAngular, TransitionSceneOriented)
BASE(TransitionSplitCols, TransitionScene)
BASE(TransitionSplitRows, TransitionSplitCols)
BASE(TransitionFadeTR, TransitionScene)
BASE(TransitionFadeBL, TransitionFadeTR)
BASE(TransitionFadeUp, TransitionFadeTR)
BASE(TransitionFadeDown, TransitionFadeTR)
BASE(TransitionTurnOffTiles, TransitionScene)
BASE(TransitionProgress, TransitionScene)
BASE(TransitionProgressRadialCCW, TransitionProgress)
BASE(TransitionProgressRadialCW, TransitionProgress)
BASE(TransitionProgressHorizontal, TransitionProgress)
BASE(TransitionProgressVertical, TransitionProgress)
BASE(TransitionProgressInOut, TransitionProgress)
BASE(TransitionProgressOutIn, TransitionProgress)
BASE(AtlasNode, Node)
BASE(TileMapAtlas, AtlasNode)
BASE(LabelAtlas, AtlasNode)
BASE(TMXTilesetInfo, Ref)
BASE(TMXLayerInfo, Ref)
BASE(TMXObjectGroup, Ref)
BASE(TMXMapInfo, Ref)
BASE(TMXLayer, SpriteBatchNode)
BASE(TMXTiledMap, Node)
BASE(ParticleSystem, Node)
BASE(ParticleSystemQuad, ParticleSystem)
BASE(ParticleBatchNode, Node)
BASE(ParticleFire, ParticleSystemQuad)
BASE(ParticleFireworks, ParticleSystemQuad)
BASE(ParticleSun, ParticleSystemQuad)
BASE(ParticleGalaxy, ParticleSystemQuad)
BASE(ParticleFlower, ParticleSystemQuad)
BASE(ParticleMeteor, ParticleSystemQuad)
BASE(ParticleSpiral, ParticleSystemQuad)
BASE(ParticleExplosion, ParticleSystemQuad)
BASE(ParticleSmoke, ParticleSystemQuad)
BASE(ParticleSnow, ParticleSystemQuad)
BASE(ParticleRain, ParticleSystemQuad)
BASE(GridBase, Ref)
BASE(Grid3D, GridBase)
BASE(TiledGrid3D, GridBase)
BASE(NodeGrid, Node)
BASE(Sprite, Node)
BASE(SpriteBatchNode, Node)
BASE(SpriteFrame, Ref)
BASE(SpriteFrameCache, Ref)
BASE(AnimationFrame, Ref)
BASE(Animation, Ref)
BASE(AnimationCache, Ref)
BASE(Label, Node)
BASE(Menu, Layer)
BASE(ScrollMenu, Menu)
BASE(MenuItemLabel, MenuItem)
BASE(MenuItemAtlasFont, MenuItemLabel)
BASE(MenuItemFont, MenuItemLabel)
BASE(MenuItemSprite, MenuItem)
BASE(MenuItemImage, MenuItemSprite)
BASE(MenuItemToggle, MenuItem)
BASE(ProtectedNode, Node)
BASE(ClippingNode, Node)
BASE(ClippingRectangleNode, Node)
BASE(DrawNode, Node)
BASE(MotionStreak, Node)
BASE(ProgressTimer, Node)
BASE(ParallaxNode, Node)
BASE(RenderTexture, Node)
BASE(Camera, Node)
BASE(BaseLight, Node)
BASE(AmbientLight, BaseLight)
BASE(DirectionLight, BaseLight)
BASE(PointLight, BaseLight)
BASE(SpotLight, BaseLight)
BASE(Show, ActionInstant)
BASE(Hide, ActionInstant)
BASE(ToggleVisibility, ActionInstant)
BASE(RemoveSelf, ActionInstant)
BASE(FlipX, ActionInstant)
BASE(FlipY, ActionInstant)
BASE(Place, ActionInstant)
BASE(StopGrid, ActionInstant)
BASE(ReuseGrid, ActionInstant)
BASE(Sequence, ActionInterval)
BASE(Repeat, ActionInterval)
BASE(RepeatForever, ActionInterval)
BASE(Spawn, ActionInterval)
BASE(RotateTo, ActionInterval)
BASE(RotateBy, ActionInterval)
BASE(MoveBy, ActionInterval)
BASE(SkewTo, ActionInterval)
BASE(JumpBy, ActionInterval)
BASE(BezierBy, ActionInterval)
BASE(ScaleTo, ActionInterval)
BASE(Blink, ActionInterval)
BASE(FadeTo, ActionInterval)
BASE(TintTo, ActionInterval)
BASE(TintBy, ActionInterval)
BASE(DelayTime, ActionInterval)
BASE(Animate, ActionInterval)
BASE(TargetedAction, ActionInterval)
BASE(ActionTween, ActionInterval)
BASE(ProgressTo, ActionInterval)
BASE(ProgressFromTo, ActionInterval)
BASE(CardinalSplineTo, ActionInterval)
BASE(CustomRotateBy, ActionInterval)
BASE(MoveTo, MoveBy)
BASE(SkewBy, SkewTo)
BASE(JumpTo, JumpBy)
BASE(BezierTo, BezierBy)
BASE(ScaleBy, ScaleTo)
BASE(FadeIn, FadeTo)
BASE(FadeOut, FadeTo)
BASE(CardinalSplineBy, CardinalSplineTo)
BASE(CatmullRomTo, CardinalSplineTo)
BASE(CatmullRomBy, CardinalSplineBy)
BASE(ActionCamera, ActionInterval)
BASE(OrbitCamera, ActionCamera)
BASE(Speed, Action)
BASE(Follow, Action)
BASE(ActionEase, ActionInterval)
BASE(EaseRateAction, ActionEase)
BASE(EaseIn, EaseRateAction)
BASE(EaseOut, EaseRateAction)
BASE(EaseInOut, EaseRateAction)
BASE(EaseExponentialIn, ActionEase)
BASE(EaseExponentialOut, ActionEase)
BASE(EaseExponentialInOut, ActionEase)
BASE(EaseSineIn, ActionEase)
BASE(EaseSineOut, ActionEase)
BASE(EaseSineInOut, ActionEase)
BASE(EaseBackIn, ActionEase)
BASE(EaseBackOut, ActionEase)
BASE(EaseBackInOut, ActionEase)
BASE(EaseBezierAction, ActionEase)
BASE(EaseQuadraticActionIn, ActionEase)
BASE(EaseQuadraticActionOut, ActionEase)
BASE(EaseQuadraticActionInOut, ActionEase)
BASE(EaseQuarticActionIn, ActionEase)
BASE(EaseQuarticActionOut, ActionEase)
BASE(EaseQuarticActionInOut, ActionEase)
BASE(EaseQuinticActionIn, ActionEase)
BASE(EaseQuinticActionOut, ActionEase)
BASE(EaseQuinticActionInOut, ActionEase)
BASE(EaseCircleActionIn, ActionEase)
BASE(EaseCircleActionOut, ActionEase)
BASE(EaseCircleActionInOut, ActionEase)
BASE(EaseCubicActionIn, ActionEase)
BASE(EaseCubicActionOut, ActionEase)
BASE(EaseCubicActionInOut, ActionEase)
BASE(EaseElastic, ActionEase)
BASE(EaseElasticIn, EaseElastic)
BASE(EaseElasticOut, EaseElastic)
BASE(EaseElasticInOut, EaseElastic)
BASE(EaseBounce, ActionEase)
BASE(EaseBounceIn, EaseBounce)
BASE(EaseBounceOut, EaseBounce)
BASE(EaseBounceInOut, EaseBounce)
BASE(GridAction, ActionInterval)
BASE(Grid3DAction, GridAction)
BASE(TiledGrid3DAction, GridAction)
BASE(Waves3D, Grid3DAction)
BASE(FlipX3D, Grid3DAction)
BASE(Lens3D, Grid3DAction)
BASE(Ripple3D, Grid3DAction)
BASE(Shaky3D, Grid3DAction)
BASE(Liquid, Grid3DAction)
BASE(Waves, Grid3DAction)
BASE(Twirl, Grid3DAction)
BASE(PageTurn3D, Grid3DAction)
BASE(FlipY3D, FlipX3D)
BASE(ShakyTiles3D, TiledGrid3DAction)
BASE(ShatteredTiles3D, TiledGrid3DAction)
BASE(ShuffleTiles, TiledGrid3DAction)
BASE(FadeOutTRTiles, TiledGrid3DAction)
BASE(TurnOffTiles, TiledGrid3DAction)
BASE(WavesTiles3D, TiledGrid3DAction)
BASE(JumpTiles3D, TiledGrid3DAction)
BASE(SplitRows, TiledGrid3DAction)
BASE(SplitCols, TiledGrid3DAction)
BASE(FadeOutBLTiles, FadeOutTRTiles)
BASE(FadeOutUpTiles, FadeOutTRTiles)
BASE(FadeOutDownTiles, FadeOutUpTiles)
BASE(Console, Ref)
BASE(Image, Ref)
BASE(Node, Ref)
BASE(Scene, Node)
BASE(Layer, Node)
BASE(LayerColor, Layer)
BASE(LayerGradient, LayerColor)
BASE(LayerMultiplex, Layer)
BASE(Action, Ref)
BASE(FiniteTimeAction, Action)
BASE(ActionInterval, FiniteTimeAction)
BASE(ActionInstant, FiniteTimeAction)
BASE(CallFunc, ActionInstant)
BASE(ActionManager, Ref)
BASE(Event, Ref)
BASE(EventTouch, Event)
BASE(EventKeyboard, Event)
BASE(EventMouse, Event)
BASE(EventAcceleration, Event)
BASE(EventCustom, Event)
BASE(EventFocus, Event)
BASE(EventListener, Ref)
BASE(EventListenerTouchOneByOne, EventListener)
BASE(EventListenerTouchAllAtOnce, EventListener)
BASE(EventListenerKeyboard, EventListener)
BASE(EventListenerMouse, EventListener)
BASE(EventListenerAcceleration, EventListener)
BASE(EventListenerCustom, EventListener)
BASE(EventListenerFocus, EventListener)
BASE(EventDispatcher, Ref)
BASE(Touch, Ref)
BASE(Director, Ref)
BASE(Scheduler, Ref)
BASE(Timer, Ref)
BASE(GLView, Ref)
BASE(GLViewImpl, GLView)
BASE(Component, Ref)
BASE(MenuItem, Node)
BASE(GLProgram, Ref)
BASE(GLProgramState, Ref)
BASE(GLProgramCache, Ref)
BASE(HugeAnimeNode, Node)
BASE(Texture2D, Ref)
static_assert(std::is_polymorphic<Ref>::value, "Ref");
// The opposite of BASE: these classes have virtual functions yet no Ref among their bases,
// directly or through another class.
#define ROOT(C) static_assert(std::is_polymorphic<C>::value && !std::is_base_of<Ref, C>::value, #C);
// A class listed here must not gain Ref as a base by any path, or the build stops at this line.
ROOT(Application)
ROOT(FileUtils)
ROOT(UserDefault)
ROOT(Device)
ROOT(LocalStorage)
ROOT(HugeAnimManager)
// TextureCache comes with the texture work; its own header decides its shape.
ROOT(TransitionEaseScene)

TEST(EngineClasses, AllModuleClassesAreDistinctTypes) {
    // A std::set keeps one copy of equal strings, so two entries that name the same type, for
    // example a class made an alias of another, collapse into one.
    std::set<std::string> names = {
        typeid(Ref).name(),
        typeid(TransitionScene).name(),
        typeid(TransitionSceneOriented).name(),
        typeid(TransitionRotoZoom).name(),
        typeid(TransitionJumpZoom).name(),
        typeid(TransitionShrinkGrow).name(),
        typeid(TransitionFade).name(),
        typeid(TransitionCrossFade).name(),
        typeid(TransitionPageTurn).name(),
        typeid(TransitionMoveInL).name(),
        typeid(TransitionMoveInR).name(),
        typeid(TransitionMoveInT).name(),
        typeid(TransitionMoveInB).name(),
        typeid(TransitionSlideInL).name(),
        typeid(TransitionSlideInR).name(),
        typeid(TransitionSlideInT).name(),
        typeid(TransitionSlideInB).name(),
        typeid(TransitionFlipX).name(),
        typeid(TransitionFlipY).name(),
        typeid(TransitionFlipAngular).name(),
        typeid(TransitionZoomFlipX).name(),
        typeid(TransitionZoomFlipY).name(),
        typeid(TransitionZoomFlipAngular).name(),
        typeid(TransitionSplitCols).name(),
        typeid(TransitionSplitRows).name(),
        typeid(TransitionFadeTR).name(),
        typeid(TransitionFadeBL).name(),
        typeid(TransitionFadeUp).name(),
        typeid(TransitionFadeDown).name(),
        typeid(TransitionTurnOffTiles).name(),
        typeid(TransitionProgress).name(),
        typeid(TransitionProgressRadialCCW).name(),
        typeid(TransitionProgressRadialCW).name(),
        typeid(TransitionProgressHorizontal).name(),
        typeid(TransitionProgressVertical).name(),
        typeid(TransitionProgressInOut).name(),
        typeid(TransitionProgressOutIn).name(),
        typeid(AtlasNode).name(),
        typeid(TileMapAtlas).name(),
        typeid(LabelAtlas).name(),
        typeid(TMXTilesetInfo).name(),
        typeid(TMXLayerInfo).name(),
        typeid(TMXObjectGroup).name(),
        typeid(TMXMapInfo).name(),
        typeid(TMXLayer).name(),
        typeid(TMXTiledMap).name(),
        typeid(ParticleSystem).name(),
        typeid(ParticleSystemQuad).name(),
        typeid(ParticleBatchNode).name(),
        typeid(ParticleFire).name(),
        typeid(ParticleFireworks).name(),
        typeid(ParticleSun).name(),
        typeid(ParticleGalaxy).name(),
        typeid(ParticleFlower).name(),
        typeid(ParticleMeteor).name(),
        typeid(ParticleSpiral).name(),
        typeid(ParticleExplosion).name(),
        typeid(ParticleSmoke).name(),
        typeid(ParticleSnow).name(),
        typeid(ParticleRain).name(),
        typeid(GridBase).name(),
        typeid(Grid3D).name(),
        typeid(TiledGrid3D).name(),
        typeid(NodeGrid).name(),
        typeid(Sprite).name(),
        typeid(SpriteBatchNode).name(),
        typeid(SpriteFrame).name(),
        typeid(SpriteFrameCache).name(),
        typeid(AnimationFrame).name(),
        typeid(Animation).name(),
        typeid(AnimationCache).name(),
        typeid(Label).name(),
        typeid(Menu).name(),
        typeid(ScrollMenu).name(),
        typeid(MenuItemLabel).name(),
        typeid(MenuItemAtlasFont).name(),
        typeid(MenuItemFont).name(),
        typeid(MenuItemSprite).name(),
        typeid(MenuItemImage).name(),
        typeid(MenuItemToggle).name(),
        typeid(ProtectedNode).name(),
        typeid(ClippingNode).name(),
        typeid(ClippingRectangleNode).name(),
        typeid(DrawNode).name(),
        typeid(MotionStreak).name(),
        typeid(ProgressTimer).name(),
        typeid(ParallaxNode).name(),
        typeid(RenderTexture).name(),
        typeid(Camera).name(),
        typeid(BaseLight).name(),
        typeid(AmbientLight).name(),
        typeid(DirectionLight).name(),
        typeid(PointLight).name(),
        typeid(SpotLight).name(),
        typeid(Show).name(),
        typeid(Hide).name(),
        typeid(ToggleVisibility).name(),
        typeid(RemoveSelf).name(),
        typeid(FlipX).name(),
        typeid(FlipY).name(),
        typeid(Place).name(),
        typeid(StopGrid).name(),
        typeid(ReuseGrid).name(),
        typeid(Sequence).name(),
        typeid(Repeat).name(),
        typeid(RepeatForever).name(),
        typeid(Spawn).name(),
        typeid(RotateTo).name(),
        typeid(RotateBy).name(),
        typeid(MoveBy).name(),
        typeid(SkewTo).name(),
        typeid(JumpBy).name(),
        typeid(BezierBy).name(),
        typeid(ScaleTo).name(),
        typeid(Blink).name(),
        typeid(FadeTo).name(),
        typeid(TintTo).name(),
        typeid(TintBy).name(),
        typeid(DelayTime).name(),
        typeid(Animate).name(),
        typeid(TargetedAction).name(),
        typeid(ActionTween).name(),
        typeid(ProgressTo).name(),
        typeid(ProgressFromTo).name(),
        typeid(CardinalSplineTo).name(),
        typeid(CustomRotateBy).name(),
        typeid(MoveTo).name(),
        typeid(SkewBy).name(),
        typeid(JumpTo).name(),
        typeid(BezierTo).name(),
        typeid(ScaleBy).name(),
        typeid(FadeIn).name(),
        typeid(FadeOut).name(),
        typeid(CardinalSplineBy).name(),
        typeid(CatmullRomTo).name(),
        typeid(CatmullRomBy).name(),
        typeid(ActionCamera).name(),
        typeid(OrbitCamera).name(),
        typeid(Speed).name(),
        typeid(Follow).name(),
        typeid(ActionEase).name(),
        typeid(EaseRateAction).name(),
        typeid(EaseIn).name(),
        typeid(EaseOut).name(),
        typeid(EaseInOut).name(),
        typeid(EaseExponentialIn).name(),
        typeid(EaseExponentialOut).name(),
        typeid(EaseExponentialInOut).name(),
        typeid(EaseSineIn).name(),
        typeid(EaseSineOut).name(),
        typeid(EaseSineInOut).name(),
        typeid(EaseBackIn).name(),
        typeid(EaseBackOut).name(),
        typeid(EaseBackInOut).name(),
        typeid(EaseBezierAction).name(),
        typeid(EaseQuadraticActionIn).name(),
        typeid(EaseQuadraticActionOut).name(),
        typeid(EaseQuadraticActionInOut).name(),
        typeid(EaseQuarticActionIn).name(),
        typeid(EaseQuarticActionOut).name(),
        typeid(EaseQuarticActionInOut).name(),
        typeid(EaseQuinticActionIn).name(),
        typeid(EaseQuinticActionOut).name(),
        typeid(EaseQuinticActionInOut).name(),
        typeid(EaseCircleActionIn).name(),
        typeid(EaseCircleActionOut).name(),
        typeid(EaseCircleActionInOut).name(),
        typeid(EaseCubicActionIn).name(),
        typeid(EaseCubicActionOut).name(),
        typeid(EaseCubicActionInOut).name(),
        typeid(EaseElastic).name(),
        typeid(EaseElasticIn).name(),
        typeid(EaseElasticOut).name(),
        typeid(EaseElasticInOut).name(),
        typeid(EaseBounce).name(),
        typeid(EaseBounceIn).name(),
        typeid(EaseBounceOut).name(),
        typeid(EaseBounceInOut).name(),
        typeid(GridAction).name(),
        typeid(Grid3DAction).name(),
        typeid(TiledGrid3DAction).name(),
        typeid(Waves3D).name(),
        typeid(FlipX3D).name(),
        typeid(Lens3D).name(),
        typeid(Ripple3D).name(),
        typeid(Shaky3D).name(),
        typeid(Liquid).name(),
        typeid(Waves).name(),
        typeid(Twirl).name(),
        typeid(PageTurn3D).name(),
        typeid(FlipY3D).name(),
        typeid(ShakyTiles3D).name(),
        typeid(ShatteredTiles3D).name(),
        typeid(ShuffleTiles).name(),
        typeid(FadeOutTRTiles).name(),
        typeid(TurnOffTiles).name(),
        typeid(WavesTiles3D).name(),
        typeid(JumpTiles3D).name(),
        typeid(SplitRows).name(),
        typeid(SplitCols).name(),
        typeid(FadeOutBLTiles).name(),
        typeid(FadeOutUpTiles).name(),
        typeid(FadeOutDownTiles).name(),
        typeid(Console).name(),
        typeid(Image).name(),
        typeid(Node).name(),
        typeid(Scene).name(),
        typeid(Layer).name(),
        typeid(LayerColor).name(),
        typeid(LayerGradient).name(),
        typeid(LayerMultiplex).name(),
        typeid(Action).name(),
        typeid(FiniteTimeAction).name(),
        typeid(ActionInterval).name(),
        typeid(ActionInstant).name(),
        typeid(CallFunc).name(),
        typeid(ActionManager).name(),
        typeid(Event).name(),
        typeid(EventTouch).name(),
        typeid(EventKeyboard).name(),
        typeid(EventMouse).name(),
        typeid(EventAcceleration).name(),
        typeid(EventCustom).name(),
        typeid(EventFocus).name(),
        typeid(EventListener).name(),
        typeid(EventListenerTouchOneByOne).name(),
        typeid(EventListenerTouchAllAtOnce).name(),
        typeid(EventListenerKeyboard).name(),
        typeid(EventListenerMouse).name(),
        typeid(EventListenerAcceleration).name(),
        typeid(EventListenerCustom).name(),
        typeid(EventListenerFocus).name(),
        typeid(EventDispatcher).name(),
        typeid(Touch).name(),
        typeid(Director).name(),
        typeid(Scheduler).name(),
        typeid(Timer).name(),
        typeid(GLView).name(),
        typeid(GLViewImpl).name(),
        typeid(Component).name(),
        typeid(MenuItem).name(),
        typeid(GLProgram).name(),
        typeid(GLProgramState).name(),
        typeid(GLProgramCache).name(),
        typeid(HugeAnimeNode).name(),
        typeid(Texture2D).name(),
        typeid(Application).name(),
        typeid(FileUtils).name(),
        typeid(UserDefault).name(),
        typeid(Device).name(),
        typeid(LocalStorage).name(),
        typeid(HugeAnimManager).name(),
        typeid(TextureCache).name(),
        typeid(TransitionEaseScene).name(),
    };
    // The count must equal the number of typeid entries above: adding a class means adding its
    // entry and raising this number by one. The names are implementation-defined; with GCC and
    // Clang they are mangled names, which differ for different classes.
    EXPECT_EQ(names.size(), 254u);
}

namespace {
// The primary template answers false; it is used whenever the specialisation below does not apply.
template <class T, class = void>
struct HasBareCreate : std::false_type {};
// void_t makes the specialisation exist only when T::create() compiles with no arguments; the
// answer is then whether its result converts to T*, so a create() returning some other type also
// counts as no bare create.
template <class T>
struct HasBareCreate<T, std::void_t<decltype(T::create())>> : std::is_convertible<decltype(T::create()), T*> {};

// True when the Ref base of T lies at offset zero, so T* and Ref* of one object are the same
// address and a void* made from either can be cast back to the other.
template <class T>
bool refComesFirst() {
    // Chosen at compile time, so the branch not taken need not compile for T.
    if constexpr (HasBareCreate<T>::value) {
        // A real object, made when the class can create one with no arguments.
        T* object = T::create();
        // A null result also fails the check, so for these classes a creator that returns null
        // fails the test just as a misplaced base does.
        return object && static_cast<void*>(static_cast<Ref*>(object)) == static_cast<void*>(object);
    } else {
        // Creators with arguments: the base offset, taken on an address where no object lives.
        T* probe = reinterpret_cast<T*>(std::uintptr_t(alignof(T)) * 1024);
        // The probe is a non-null, aligned address, e.g. 8 * 1024 = 8192 for an alignment of 8,
        // because converting a null pointer gives null whatever the offset and would always
        // compare equal; for a non-virtual base the cast only adds the offset fixed at compile
        // time and reads nothing there.
        return static_cast<void*>(static_cast<Ref*>(probe)) == static_cast<void*>(probe);
    }
}
}  // namespace

// Which branch of refComesFirst a class takes depends on HasBareCreate and is not shown per line;
// the streamed name tells which class failed, since the call alone does not print it.
TEST(EngineClasses, RefIsTheFirstBaseOfCreatedObjects) {
    // TransitionScene reaches Ref through Scene and Node, as the BASE lines assert, and every
    // transition checked below has it as a base.
    EXPECT_TRUE(refComesFirst<TransitionScene>()) << "TransitionScene";
    // One level deeper: TransitionSceneOriented, TransitionScene, Scene, Node, Ref.
    EXPECT_TRUE(refComesFirst<TransitionSceneOriented>()) << "TransitionSceneOriented";
    EXPECT_TRUE(refComesFirst<TransitionRotoZoom>()) << "TransitionRotoZoom";
    EXPECT_TRUE(refComesFirst<TransitionJumpZoom>()) << "TransitionJumpZoom";
    EXPECT_TRUE(refComesFirst<TransitionShrinkGrow>()) << "TransitionShrinkGrow";
    EXPECT_TRUE(refComesFirst<TransitionFade>()) << "TransitionFade";
    EXPECT_TRUE(refComesFirst<TransitionCrossFade>()) << "TransitionCrossFade";
    EXPECT_TRUE(refComesFirst<TransitionPageTurn>()) << "TransitionPageTurn";
    EXPECT_TRUE(refComesFirst<TransitionMoveInL>()) << "TransitionMoveInL";
    // The R, T and B move-ins are asserted against TransitionMoveInL, not against each other.
    EXPECT_TRUE(refComesFirst<TransitionMoveInR>()) << "TransitionMoveInR";
    EXPECT_TRUE(refComesFirst<TransitionMoveInT>()) << "TransitionMoveInT";
    EXPECT_TRUE(refComesFirst<TransitionMoveInB>()) << "TransitionMoveInB";
    EXPECT_TRUE(refComesFirst<TransitionSlideInL>()) << "TransitionSlideInL";
    // The slide-ins follow the same pattern, with TransitionSlideInL as their named base.
    EXPECT_TRUE(refComesFirst<TransitionSlideInR>()) << "TransitionSlideInR";
    EXPECT_TRUE(refComesFirst<TransitionSlideInT>()) << "TransitionSlideInT";
    EXPECT_TRUE(refComesFirst<TransitionSlideInB>()) << "TransitionSlideInB";
    // The six flip transitions from here down are asserted against TransitionSceneOriented,
    // checked two lines above.
    EXPECT_TRUE(refComesFirst<TransitionFlipX>()) << "TransitionFlipX";
    EXPECT_TRUE(refComesFirst<TransitionFlipY>()) << "TransitionFlipY";
    EXPECT_TRUE(refComesFirst<TransitionFlipAngular>()) << "TransitionFlipAngular";
    EXPECT_TRUE(refComesFirst<TransitionZoomFlipX>()) << "TransitionZoomFlipX";
    EXPECT_TRUE(refComesFirst<TransitionZoomFlipY>()) << "TransitionZoomFlipY";
    EXPECT_TRUE(refComesFirst<TransitionZoomFlipAngular>()) << "TransitionZoomFlipAngular";
    EXPECT_TRUE(refComesFirst<TransitionSplitCols>()) << "TransitionSplitCols";
    // TransitionSplitRows is asserted against TransitionSplitCols.
    EXPECT_TRUE(refComesFirst<TransitionSplitRows>()) << "TransitionSplitRows";
    EXPECT_TRUE(refComesFirst<TransitionFadeTR>()) << "TransitionFadeTR";
    // FadeBL, FadeUp and FadeDown are each asserted against TransitionFadeTR, not against one
    // another.
    EXPECT_TRUE(refComesFirst<TransitionFadeBL>()) << "TransitionFadeBL";
    EXPECT_TRUE(refComesFirst<TransitionFadeUp>()) << "TransitionFadeUp";
    EXPECT_TRUE(refComesFirst<TransitionFadeDown>()) << "TransitionFadeDown";
    EXPECT_TRUE(refComesFirst<TransitionTurnOffTiles>()) << "TransitionTurnOffTiles";
    // TransitionProgress is the named base of the six progress transitions that follow.
    EXPECT_TRUE(refComesFirst<TransitionProgress>()) << "TransitionProgress";
    EXPECT_TRUE(refComesFirst<TransitionProgressRadialCCW>()) << "TransitionProgressRadialCCW";
    EXPECT_TRUE(refComesFirst<TransitionProgressRadialCW>()) << "TransitionProgressRadialCW";
    EXPECT_TRUE(refComesFirst<TransitionProgressHorizontal>()) << "TransitionProgressHorizontal";
    EXPECT_TRUE(refComesFirst<TransitionProgressVertical>()) << "TransitionProgressVertical";
    EXPECT_TRUE(refComesFirst<TransitionProgressInOut>()) << "TransitionProgressInOut";
    EXPECT_TRUE(refComesFirst<TransitionProgressOutIn>()) << "TransitionProgressOutIn";
    // AtlasNode has Node as a base, and TileMapAtlas and LabelAtlas are asserted against
    // AtlasNode.
    EXPECT_TRUE(refComesFirst<AtlasNode>()) << "AtlasNode";
    EXPECT_TRUE(refComesFirst<TileMapAtlas>()) << "TileMapAtlas";
    EXPECT_TRUE(refComesFirst<LabelAtlas>()) << "LabelAtlas";
    // The four TMX info classes are asserted against Ref rather than Node.
    EXPECT_TRUE(refComesFirst<TMXTilesetInfo>()) << "TMXTilesetInfo";
    EXPECT_TRUE(refComesFirst<TMXLayerInfo>()) << "TMXLayerInfo";
    EXPECT_TRUE(refComesFirst<TMXObjectGroup>()) << "TMXObjectGroup";
    EXPECT_TRUE(refComesFirst<TMXMapInfo>()) << "TMXMapInfo";
    // TMXLayer is asserted against SpriteBatchNode, which in turn has Node as a base.
    EXPECT_TRUE(refComesFirst<TMXLayer>()) << "TMXLayer";
    EXPECT_TRUE(refComesFirst<TMXTiledMap>()) << "TMXTiledMap";
    // ParticleSystem has Node as a base and ParticleSystemQuad has ParticleSystem; the eleven
    // named kinds from ParticleFire to ParticleRain are asserted against ParticleSystemQuad.
    EXPECT_TRUE(refComesFirst<ParticleSystem>()) << "ParticleSystem";
    EXPECT_TRUE(refComesFirst<ParticleSystemQuad>()) << "ParticleSystemQuad";
    // ParticleBatchNode is asserted against Node only, not against ParticleSystem.
    EXPECT_TRUE(refComesFirst<ParticleBatchNode>()) << "ParticleBatchNode";
    EXPECT_TRUE(refComesFirst<ParticleFire>()) << "ParticleFire";
    EXPECT_TRUE(refComesFirst<ParticleFireworks>()) << "ParticleFireworks";
    EXPECT_TRUE(refComesFirst<ParticleSun>()) << "ParticleSun";
    EXPECT_TRUE(refComesFirst<ParticleGalaxy>()) << "ParticleGalaxy";
    EXPECT_TRUE(refComesFirst<ParticleFlower>()) << "ParticleFlower";
    EXPECT_TRUE(refComesFirst<ParticleMeteor>()) << "ParticleMeteor";
    EXPECT_TRUE(refComesFirst<ParticleSpiral>()) << "ParticleSpiral";
    EXPECT_TRUE(refComesFirst<ParticleExplosion>()) << "ParticleExplosion";
    EXPECT_TRUE(refComesFirst<ParticleSmoke>()) << "ParticleSmoke";
    EXPECT_TRUE(refComesFirst<ParticleSnow>()) << "ParticleSnow";
    EXPECT_TRUE(refComesFirst<ParticleRain>()) << "ParticleRain";
    // GridBase is asserted against Ref; Grid3D and TiledGrid3D against GridBase, while NodeGrid is
    // a Node.
    EXPECT_TRUE(refComesFirst<GridBase>()) << "GridBase";
    EXPECT_TRUE(refComesFirst<Grid3D>()) << "Grid3D";
    EXPECT_TRUE(refComesFirst<TiledGrid3D>()) << "TiledGrid3D";
    EXPECT_TRUE(refComesFirst<NodeGrid>()) << "NodeGrid";
    EXPECT_TRUE(refComesFirst<Sprite>()) << "Sprite";
    EXPECT_TRUE(refComesFirst<SpriteBatchNode>()) << "SpriteBatchNode";
    // SpriteFrame, SpriteFrameCache and the three animation classes are asserted against Ref, not
    // Node.
    EXPECT_TRUE(refComesFirst<SpriteFrame>()) << "SpriteFrame";
    EXPECT_TRUE(refComesFirst<SpriteFrameCache>()) << "SpriteFrameCache";
    EXPECT_TRUE(refComesFirst<AnimationFrame>()) << "AnimationFrame";
    EXPECT_TRUE(refComesFirst<Animation>()) << "Animation";
    EXPECT_TRUE(refComesFirst<AnimationCache>()) << "AnimationCache";
    EXPECT_TRUE(refComesFirst<Label>()) << "Label";
    // Menu is asserted against Layer, and ScrollMenu against Menu.
    EXPECT_TRUE(refComesFirst<Menu>()) << "Menu";
    EXPECT_TRUE(refComesFirst<ScrollMenu>()) << "ScrollMenu";
    // MenuItemLabel, MenuItemSprite and MenuItemToggle are asserted against MenuItem, itself a
    // Node; MenuItemAtlasFont and MenuItemFont sit over MenuItemLabel, MenuItemImage over
    // MenuItemSprite.
    EXPECT_TRUE(refComesFirst<MenuItemLabel>()) << "MenuItemLabel";
    EXPECT_TRUE(refComesFirst<MenuItemAtlasFont>()) << "MenuItemAtlasFont";
    EXPECT_TRUE(refComesFirst<MenuItemFont>()) << "MenuItemFont";
    EXPECT_TRUE(refComesFirst<MenuItemSprite>()) << "MenuItemSprite";
    EXPECT_TRUE(refComesFirst<MenuItemImage>()) << "MenuItemImage";
    EXPECT_TRUE(refComesFirst<MenuItemToggle>()) << "MenuItemToggle";
    // Each class from here down to Camera is asserted against Node.
    EXPECT_TRUE(refComesFirst<ProtectedNode>()) << "ProtectedNode";
    EXPECT_TRUE(refComesFirst<ClippingNode>()) << "ClippingNode";
    EXPECT_TRUE(refComesFirst<ClippingRectangleNode>()) << "ClippingRectangleNode";
    EXPECT_TRUE(refComesFirst<DrawNode>()) << "DrawNode";
    EXPECT_TRUE(refComesFirst<MotionStreak>()) << "MotionStreak";
    EXPECT_TRUE(refComesFirst<ProgressTimer>()) << "ProgressTimer";
    EXPECT_TRUE(refComesFirst<ParallaxNode>()) << "ParallaxNode";
    EXPECT_TRUE(refComesFirst<RenderTexture>()) << "RenderTexture";
    EXPECT_TRUE(refComesFirst<Camera>()) << "Camera";
    // The four lights are asserted against BaseLight, which has Node as a base.
    EXPECT_TRUE(refComesFirst<BaseLight>()) << "BaseLight";
    EXPECT_TRUE(refComesFirst<AmbientLight>()) << "AmbientLight";
    EXPECT_TRUE(refComesFirst<DirectionLight>()) << "DirectionLight";
    EXPECT_TRUE(refComesFirst<PointLight>()) << "PointLight";
    EXPECT_TRUE(refComesFirst<SpotLight>()) << "SpotLight";
    // The instant actions reach Ref through ActionInstant, FiniteTimeAction and Action.
    EXPECT_TRUE(refComesFirst<Show>()) << "Show";
    EXPECT_TRUE(refComesFirst<Hide>()) << "Hide";
    EXPECT_TRUE(refComesFirst<ToggleVisibility>()) << "ToggleVisibility";
    EXPECT_TRUE(refComesFirst<RemoveSelf>()) << "RemoveSelf";
    EXPECT_TRUE(refComesFirst<FlipX>()) << "FlipX";
    EXPECT_TRUE(refComesFirst<FlipY>()) << "FlipY";
    EXPECT_TRUE(refComesFirst<Place>()) << "Place";
    EXPECT_TRUE(refComesFirst<StopGrid>()) << "StopGrid";
    EXPECT_TRUE(refComesFirst<ReuseGrid>()) << "ReuseGrid";
    // Interval actions reach Ref through ActionInterval, FiniteTimeAction and Action.
    EXPECT_TRUE(refComesFirst<Sequence>()) << "Sequence";
    EXPECT_TRUE(refComesFirst<Repeat>()) << "Repeat";
    EXPECT_TRUE(refComesFirst<RepeatForever>()) << "RepeatForever";
    EXPECT_TRUE(refComesFirst<Spawn>()) << "Spawn";
    EXPECT_TRUE(refComesFirst<RotateTo>()) << "RotateTo";
    EXPECT_TRUE(refComesFirst<RotateBy>()) << "RotateBy";
    EXPECT_TRUE(refComesFirst<MoveBy>()) << "MoveBy";
    EXPECT_TRUE(refComesFirst<SkewTo>()) << "SkewTo";
    EXPECT_TRUE(refComesFirst<JumpBy>()) << "JumpBy";
    EXPECT_TRUE(refComesFirst<BezierBy>()) << "BezierBy";
    EXPECT_TRUE(refComesFirst<ScaleTo>()) << "ScaleTo";
    EXPECT_TRUE(refComesFirst<Blink>()) << "Blink";
    EXPECT_TRUE(refComesFirst<FadeTo>()) << "FadeTo";
    EXPECT_TRUE(refComesFirst<TintTo>()) << "TintTo";
    EXPECT_TRUE(refComesFirst<TintBy>()) << "TintBy";
    EXPECT_TRUE(refComesFirst<DelayTime>()) << "DelayTime";
    EXPECT_TRUE(refComesFirst<Animate>()) << "Animate";
    EXPECT_TRUE(refComesFirst<TargetedAction>()) << "TargetedAction";
    EXPECT_TRUE(refComesFirst<ActionTween>()) << "ActionTween";
    EXPECT_TRUE(refComesFirst<ProgressTo>()) << "ProgressTo";
    EXPECT_TRUE(refComesFirst<ProgressFromTo>()) << "ProgressFromTo";
    EXPECT_TRUE(refComesFirst<CardinalSplineTo>()) << "CardinalSplineTo";
    EXPECT_TRUE(refComesFirst<CustomRotateBy>()) << "CustomRotateBy";
    // From MoveTo to CatmullRomBy each class is asserted against another action class, for example
    // MoveTo against MoveBy and FadeIn against FadeTo.
    EXPECT_TRUE(refComesFirst<MoveTo>()) << "MoveTo";
    EXPECT_TRUE(refComesFirst<SkewBy>()) << "SkewBy";
    EXPECT_TRUE(refComesFirst<JumpTo>()) << "JumpTo";
    EXPECT_TRUE(refComesFirst<BezierTo>()) << "BezierTo";
    EXPECT_TRUE(refComesFirst<ScaleBy>()) << "ScaleBy";
    EXPECT_TRUE(refComesFirst<FadeIn>()) << "FadeIn";
    EXPECT_TRUE(refComesFirst<FadeOut>()) << "FadeOut";
    EXPECT_TRUE(refComesFirst<CardinalSplineBy>()) << "CardinalSplineBy";
    EXPECT_TRUE(refComesFirst<CatmullRomTo>()) << "CatmullRomTo";
    // CatmullRomBy has the longest action chain here: CardinalSplineBy, CardinalSplineTo,
    // ActionInterval, FiniteTimeAction, Action, Ref.
    EXPECT_TRUE(refComesFirst<CatmullRomBy>()) << "CatmullRomBy";
    EXPECT_TRUE(refComesFirst<ActionCamera>()) << "ActionCamera";
    // OrbitCamera is asserted against ActionCamera, an ActionInterval.
    EXPECT_TRUE(refComesFirst<OrbitCamera>()) << "OrbitCamera";
    // Speed and Follow are asserted against Action only, not FiniteTimeAction.
    EXPECT_TRUE(refComesFirst<Speed>()) << "Speed";
    EXPECT_TRUE(refComesFirst<Follow>()) << "Follow";
    // Every ease action is asserted against ActionEase, an ActionInterval; EaseIn, EaseOut and
    // EaseInOut also go through EaseRateAction.
    EXPECT_TRUE(refComesFirst<ActionEase>()) << "ActionEase";
    EXPECT_TRUE(refComesFirst<EaseRateAction>()) << "EaseRateAction";
    EXPECT_TRUE(refComesFirst<EaseIn>()) << "EaseIn";
    EXPECT_TRUE(refComesFirst<EaseOut>()) << "EaseOut";
    EXPECT_TRUE(refComesFirst<EaseInOut>()) << "EaseInOut";
    EXPECT_TRUE(refComesFirst<EaseExponentialIn>()) << "EaseExponentialIn";
    EXPECT_TRUE(refComesFirst<EaseExponentialOut>()) << "EaseExponentialOut";
    EXPECT_TRUE(refComesFirst<EaseExponentialInOut>()) << "EaseExponentialInOut";
    EXPECT_TRUE(refComesFirst<EaseSineIn>()) << "EaseSineIn";
    EXPECT_TRUE(refComesFirst<EaseSineOut>()) << "EaseSineOut";
    EXPECT_TRUE(refComesFirst<EaseSineInOut>()) << "EaseSineInOut";
    EXPECT_TRUE(refComesFirst<EaseBackIn>()) << "EaseBackIn";
    EXPECT_TRUE(refComesFirst<EaseBackOut>()) << "EaseBackOut";
    EXPECT_TRUE(refComesFirst<EaseBackInOut>()) << "EaseBackInOut";
    EXPECT_TRUE(refComesFirst<EaseBezierAction>()) << "EaseBezierAction";
    EXPECT_TRUE(refComesFirst<EaseQuadraticActionIn>()) << "EaseQuadraticActionIn";
    EXPECT_TRUE(refComesFirst<EaseQuadraticActionOut>()) << "EaseQuadraticActionOut";
    EXPECT_TRUE(refComesFirst<EaseQuadraticActionInOut>()) << "EaseQuadraticActionInOut";
    EXPECT_TRUE(refComesFirst<EaseQuarticActionIn>()) << "EaseQuarticActionIn";
    EXPECT_TRUE(refComesFirst<EaseQuarticActionOut>()) << "EaseQuarticActionOut";
    EXPECT_TRUE(refComesFirst<EaseQuarticActionInOut>()) << "EaseQuarticActionInOut";
    EXPECT_TRUE(refComesFirst<EaseQuinticActionIn>()) << "EaseQuinticActionIn";
    EXPECT_TRUE(refComesFirst<EaseQuinticActionOut>()) << "EaseQuinticActionOut";
    EXPECT_TRUE(refComesFirst<EaseQuinticActionInOut>()) << "EaseQuinticActionInOut";
    EXPECT_TRUE(refComesFirst<EaseCircleActionIn>()) << "EaseCircleActionIn";
    EXPECT_TRUE(refComesFirst<EaseCircleActionOut>()) << "EaseCircleActionOut";
    EXPECT_TRUE(refComesFirst<EaseCircleActionInOut>()) << "EaseCircleActionInOut";
    EXPECT_TRUE(refComesFirst<EaseCubicActionIn>()) << "EaseCubicActionIn";
    EXPECT_TRUE(refComesFirst<EaseCubicActionOut>()) << "EaseCubicActionOut";
    EXPECT_TRUE(refComesFirst<EaseCubicActionInOut>()) << "EaseCubicActionInOut";
    // The elastic and bounce eases have EaseElastic and EaseBounce between them and ActionEase.
    EXPECT_TRUE(refComesFirst<EaseElastic>()) << "EaseElastic";
    EXPECT_TRUE(refComesFirst<EaseElasticIn>()) << "EaseElasticIn";
    EXPECT_TRUE(refComesFirst<EaseElasticOut>()) << "EaseElasticOut";
    EXPECT_TRUE(refComesFirst<EaseElasticInOut>()) << "EaseElasticInOut";
    EXPECT_TRUE(refComesFirst<EaseBounce>()) << "EaseBounce";
    EXPECT_TRUE(refComesFirst<EaseBounceIn>()) << "EaseBounceIn";
    EXPECT_TRUE(refComesFirst<EaseBounceOut>()) << "EaseBounceOut";
    EXPECT_TRUE(refComesFirst<EaseBounceInOut>()) << "EaseBounceInOut";
    // GridAction is asserted against ActionInterval; Grid3DAction and TiledGrid3DAction against
    // GridAction.
    EXPECT_TRUE(refComesFirst<GridAction>()) << "GridAction";
    EXPECT_TRUE(refComesFirst<Grid3DAction>()) << "Grid3DAction";
    EXPECT_TRUE(refComesFirst<TiledGrid3DAction>()) << "TiledGrid3DAction";
    EXPECT_TRUE(refComesFirst<Waves3D>()) << "Waves3D";
    EXPECT_TRUE(refComesFirst<FlipX3D>()) << "FlipX3D";
    EXPECT_TRUE(refComesFirst<Lens3D>()) << "Lens3D";
    EXPECT_TRUE(refComesFirst<Ripple3D>()) << "Ripple3D";
    EXPECT_TRUE(refComesFirst<Shaky3D>()) << "Shaky3D";
    EXPECT_TRUE(refComesFirst<Liquid>()) << "Liquid";
    EXPECT_TRUE(refComesFirst<Waves>()) << "Waves";
    EXPECT_TRUE(refComesFirst<Twirl>()) << "Twirl";
    EXPECT_TRUE(refComesFirst<PageTurn3D>()) << "PageTurn3D";
    // FlipY3D is asserted against FlipX3D.
    EXPECT_TRUE(refComesFirst<FlipY3D>()) << "FlipY3D";
    EXPECT_TRUE(refComesFirst<ShakyTiles3D>()) << "ShakyTiles3D";
    EXPECT_TRUE(refComesFirst<ShatteredTiles3D>()) << "ShatteredTiles3D";
    EXPECT_TRUE(refComesFirst<ShuffleTiles>()) << "ShuffleTiles";
    EXPECT_TRUE(refComesFirst<FadeOutTRTiles>()) << "FadeOutTRTiles";
    EXPECT_TRUE(refComesFirst<TurnOffTiles>()) << "TurnOffTiles";
    EXPECT_TRUE(refComesFirst<WavesTiles3D>()) << "WavesTiles3D";
    EXPECT_TRUE(refComesFirst<JumpTiles3D>()) << "JumpTiles3D";
    EXPECT_TRUE(refComesFirst<SplitRows>()) << "SplitRows";
    EXPECT_TRUE(refComesFirst<SplitCols>()) << "SplitCols";
    EXPECT_TRUE(refComesFirst<FadeOutBLTiles>()) << "FadeOutBLTiles";
    EXPECT_TRUE(refComesFirst<FadeOutUpTiles>()) << "FadeOutUpTiles";
    // The deepest chain in the module: FadeOutUpTiles, FadeOutTRTiles, TiledGrid3DAction,
    // GridAction, ActionInterval, FiniteTimeAction, Action, Ref.
    EXPECT_TRUE(refComesFirst<FadeOutDownTiles>()) << "FadeOutDownTiles";
    // Console and Image are asserted against Ref.
    EXPECT_TRUE(refComesFirst<Console>()) << "Console";
    EXPECT_TRUE(refComesFirst<Image>()) << "Image";
    // Node itself, the named base of every Node class checked above.
    EXPECT_TRUE(refComesFirst<Node>()) << "Node";
    EXPECT_TRUE(refComesFirst<Scene>()) << "Scene";
    EXPECT_TRUE(refComesFirst<Layer>()) << "Layer";
    // LayerGradient reaches Ref through LayerColor, Layer and Node.
    EXPECT_TRUE(refComesFirst<LayerColor>()) << "LayerColor";
    EXPECT_TRUE(refComesFirst<LayerGradient>()) << "LayerGradient";
    // LayerMultiplex is asserted against Layer.
    EXPECT_TRUE(refComesFirst<LayerMultiplex>()) << "LayerMultiplex";
    // Component is asserted against Ref, and MenuItem against Node.
    EXPECT_TRUE(refComesFirst<Component>()) << "Component";
    // The last check; the classes after MenuItem in the module list are covered here only by the
    // BASE asserts and the typeid test.
    EXPECT_TRUE(refComesFirst<MenuItem>()) << "MenuItem";
}
