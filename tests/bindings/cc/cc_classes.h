// The classes of module "cc" as scripts must see them: in registration order,
// each with the Lua name of its base ("" for the classes registered without one).
#pragma once

// X(Class, "base Lua name") for every class, in registration order.
// A list of juxtaposed X(...) entries, laid out by hand: clang-format would mangle it.
// clang-format off
#define CC_CLASSES(X) \
    X(Ref, "") X(Console, "cc.Ref") X(Node, "cc.Ref") X(Scene, "cc.Node") X(TransitionScene, "cc.Scene") \
    X(TransitionEaseScene, "") X(TransitionMoveInL, "cc.TransitionScene") \
    X(TransitionMoveInB, "cc.TransitionMoveInL") X(AtlasNode, "cc.Node") X(TileMapAtlas, "cc.AtlasNode") \
    X(TransitionMoveInT, "cc.TransitionMoveInL") X(TMXTilesetInfo, "cc.Ref") \
    X(TransitionMoveInR, "cc.TransitionMoveInL") X(Action, "cc.Ref") X(FiniteTimeAction, "cc.Action") \
    X(ActionInstant, "cc.FiniteTimeAction") X(Hide, "cc.ActionInstant") X(ParticleSystem, "cc.Node") \
    X(ParticleSystemQuad, "cc.ParticleSystem") X(ParticleSpiral, "cc.ParticleSystemQuad") X(GridBase, "cc.Ref") \
    X(AnimationCache, "cc.Ref") X(ActionInterval, "cc.FiniteTimeAction") X(ActionCamera, "cc.ActionInterval") \
    X(ProgressFromTo, "cc.ActionInterval") X(MoveBy, "cc.ActionInterval") X(MoveTo, "cc.MoveBy") \
    X(JumpBy, "cc.ActionInterval") X(EventListener, "cc.Ref") X(EventListenerKeyboard, "cc.EventListener") \
    X(EventListenerMouse, "cc.EventListener") X(TransitionRotoZoom, "cc.TransitionScene") X(Director, "") \
    X(Scheduler, "cc.Ref") X(ActionEase, "cc.ActionInterval") X(EaseElastic, "cc.ActionEase") \
    X(EaseElasticOut, "cc.EaseElastic") X(EaseQuadraticActionInOut, "cc.ActionEase") \
    X(EaseBackOut, "cc.ActionEase") X(Texture2D, "cc.Ref") X(TransitionSceneOriented, "cc.TransitionScene") \
    X(TransitionFlipX, "cc.TransitionSceneOriented") X(GridAction, "cc.ActionInterval") \
    X(TiledGrid3DAction, "cc.GridAction") X(FadeOutTRTiles, "cc.TiledGrid3DAction") \
    X(FadeOutUpTiles, "cc.FadeOutTRTiles") X(FadeOutDownTiles, "cc.FadeOutUpTiles") \
    X(StopGrid, "cc.ActionInstant") X(ParticleBatchNode, "cc.Node") X(SkewTo, "cc.ActionInterval") \
    X(SkewBy, "cc.SkewTo") X(EaseQuadraticActionOut, "cc.ActionEase") \
    X(TransitionProgress, "cc.TransitionScene") X(TransitionProgressVertical, "cc.TransitionProgress") \
    X(Layer, "cc.Node") X(TMXTiledMap, "cc.Node") X(Grid3DAction, "cc.GridAction") X(BaseLight, "cc.Node") \
    X(SpotLight, "cc.BaseLight") X(FadeTo, "cc.ActionInterval") X(FadeIn, "cc.FadeTo") \
    X(DirectionLight, "cc.BaseLight") X(GLProgramState, "cc.Ref") X(EventListenerCustom, "cc.EventListener") \
    X(FlipX3D, "cc.Grid3DAction") X(FlipY3D, "cc.FlipX3D") X(EaseSineInOut, "cc.ActionEase") \
    X(TransitionFlipAngular, "cc.TransitionSceneOriented") X(EaseElasticInOut, "cc.EaseElastic") \
    X(EaseBounce, "cc.ActionEase") X(Show, "cc.ActionInstant") X(FadeOut, "cc.FadeTo") \
    X(CallFunc, "cc.ActionInstant") X(Event, "cc.Ref") X(EventMouse, "cc.Event") X(GLView, "cc.Ref") \
    X(EaseBezierAction, "cc.ActionEase") X(ParticleFireworks, "cc.ParticleSystemQuad") X(MenuItem, "cc.Node") \
    X(MenuItemSprite, "cc.MenuItem") X(MenuItemImage, "cc.MenuItemSprite") \
    X(ParticleFire, "cc.ParticleSystemQuad") X(TransitionZoomFlipAngular, "cc.TransitionSceneOriented") \
    X(EaseRateAction, "cc.ActionEase") X(EaseIn, "cc.EaseRateAction") X(EaseExponentialInOut, "cc.ActionEase") \
    X(EaseBackInOut, "cc.ActionEase") X(Waves3D, "cc.Grid3DAction") X(EaseExponentialOut, "cc.ActionEase") \
    X(SpriteBatchNode, "cc.Node") X(Label, "cc.SpriteBatchNode") X(Application, "") \
    X(DelayTime, "cc.ActionInterval") X(LabelAtlas, "cc.AtlasNode") X(ParticleSnow, "cc.ParticleSystemQuad") \
    X(EaseElasticIn, "cc.EaseElastic") X(EaseCircleActionInOut, "cc.ActionEase") \
    X(EaseQuarticActionOut, "cc.ActionEase") X(EventAcceleration, "cc.Event") \
    X(EaseCubicActionIn, "cc.ActionEase") X(TextureCache, "cc.Ref") X(ActionTween, "cc.ActionInterval") \
    X(TransitionFadeTR, "cc.TransitionScene") X(TransitionFadeDown, "cc.TransitionFadeTR") \
    X(ParticleSun, "cc.ParticleSystemQuad") X(TransitionProgressHorizontal, "cc.TransitionProgress") \
    X(TMXObjectGroup, "cc.Ref") X(TMXLayer, "cc.SpriteBatchNode") X(FlipX, "cc.ActionInstant") \
    X(FlipY, "cc.ActionInstant") X(EventKeyboard, "cc.Event") X(TransitionSplitCols, "cc.TransitionScene") \
    X(Timer, "cc.Ref") X(RepeatForever, "cc.ActionInterval") X(Place, "cc.ActionInstant") \
    X(EventListenerAcceleration, "cc.EventListener") X(TiledGrid3D, "cc.GridBase") \
    X(EaseBounceOut, "cc.EaseBounce") X(RenderTexture, "cc.Node") X(TintBy, "cc.ActionInterval") \
    X(TransitionShrinkGrow, "cc.TransitionScene") X(ClippingNode, "cc.Node") \
    X(ParticleFlower, "cc.ParticleSystemQuad") X(EaseCircleActionIn, "cc.ActionEase") \
    X(ParticleSmoke, "cc.ParticleSystemQuad") X(Image, "cc.Ref") X(LayerMultiplex, "cc.Layer") \
    X(Blink, "cc.ActionInterval") X(JumpTo, "cc.JumpBy") X(ParticleExplosion, "cc.ParticleSystemQuad") \
    X(TransitionJumpZoom, "cc.TransitionScene") X(Touch, "cc.Ref") X(AnimationFrame, "cc.Ref") \
    X(NodeGrid, "cc.Node") X(TMXLayerInfo, "cc.Ref") X(EaseSineIn, "cc.ActionEase") \
    X(EaseBounceIn, "cc.EaseBounce") X(Camera, "cc.Node") X(GLProgram, "cc.Ref") \
    X(ParticleGalaxy, "cc.ParticleSystemQuad") X(Twirl, "cc.Grid3DAction") X(MenuItemLabel, "cc.MenuItem") \
    X(EaseQuinticActionIn, "cc.ActionEase") X(LayerColor, "cc.Layer") X(FadeOutBLTiles, "cc.FadeOutTRTiles") \
    X(LayerGradient, "cc.LayerColor") X(EventListenerTouchAllAtOnce, "cc.EventListener") \
    X(GLViewImpl, "cc.GLView") X(ToggleVisibility, "cc.ActionInstant") X(Repeat, "cc.ActionInterval") \
    X(CardinalSplineTo, "cc.ActionInterval") X(CardinalSplineBy, "cc.CardinalSplineTo") \
    X(TransitionFlipY, "cc.TransitionSceneOriented") X(TurnOffTiles, "cc.TiledGrid3DAction") \
    X(TintTo, "cc.ActionInterval") X(CatmullRomTo, "cc.CardinalSplineTo") \
    X(TransitionFadeBL, "cc.TransitionFadeTR") X(TargetedAction, "cc.ActionInterval") X(DrawNode, "cc.Node") \
    X(TransitionTurnOffTiles, "cc.TransitionScene") X(RotateTo, "cc.ActionInterval") \
    X(TransitionSplitRows, "cc.TransitionSplitCols") X(Device, "") \
    X(TransitionProgressRadialCCW, "cc.TransitionProgress") X(EventListenerFocus, "cc.EventListener") \
    X(TransitionPageTurn, "cc.TransitionScene") X(BezierBy, "cc.ActionInterval") X(BezierTo, "cc.BezierBy") \
    X(Menu, "cc.Layer") X(SpriteFrame, "cc.Ref") X(ActionManager, "cc.Ref") X(UserDefault, "") \
    X(TransitionZoomFlipX, "cc.TransitionSceneOriented") X(EventFocus, "cc.Event") \
    X(EaseQuinticActionInOut, "cc.ActionEase") X(SpriteFrameCache, "cc.Ref") X(PointLight, "cc.BaseLight") \
    X(TransitionCrossFade, "cc.TransitionScene") X(Ripple3D, "cc.Grid3DAction") X(Lens3D, "cc.Grid3DAction") \
    X(ScaleTo, "cc.ActionInterval") X(Spawn, "cc.ActionInterval") X(EaseQuarticActionInOut, "cc.ActionEase") \
    X(ShakyTiles3D, "cc.TiledGrid3DAction") X(PageTurn3D, "cc.Grid3DAction") \
    X(TransitionSlideInL, "cc.TransitionScene") X(TransitionSlideInT, "cc.TransitionSlideInL") \
    X(Grid3D, "cc.GridBase") X(EaseCircleActionOut, "cc.ActionEase") \
    X(TransitionProgressInOut, "cc.TransitionProgress") X(EaseCubicActionInOut, "cc.ActionEase") \
    X(EaseBackIn, "cc.ActionEase") X(SplitRows, "cc.TiledGrid3DAction") X(Follow, "cc.Action") \
    X(Animate, "cc.ActionInterval") X(ShuffleTiles, "cc.TiledGrid3DAction") X(ProgressTimer, "cc.Node") \
    X(ParticleMeteor, "cc.ParticleSystemQuad") X(EaseQuarticActionIn, "cc.ActionEase") \
    X(EaseInOut, "cc.EaseRateAction") X(TransitionZoomFlipY, "cc.TransitionSceneOriented") \
    X(ScaleBy, "cc.ScaleTo") X(EventTouch, "cc.Event") X(Animation, "cc.Ref") X(TMXMapInfo, "") \
    X(EaseExponentialIn, "cc.ActionEase") X(ReuseGrid, "cc.ActionInstant") \
    X(EaseQuinticActionOut, "cc.ActionEase") X(EventDispatcher, "cc.Ref") \
    X(MenuItemAtlasFont, "cc.MenuItemLabel") X(Liquid, "cc.Grid3DAction") X(OrbitCamera, "cc.ActionCamera") \
    X(ParallaxNode, "cc.Node") X(ClippingRectangleNode, "cc.Node") X(EventCustom, "cc.Event") \
    X(TransitionFade, "cc.TransitionScene") X(Component, "cc.Ref") X(EaseCubicActionOut, "cc.ActionEase") \
    X(EventListenerTouchOneByOne, "cc.EventListener") X(ParticleRain, "cc.ParticleSystemQuad") \
    X(Waves, "cc.Grid3DAction") X(EaseOut, "cc.EaseRateAction") X(MenuItemFont, "cc.MenuItemLabel") \
    X(TransitionFadeUp, "cc.TransitionFadeTR") X(EaseSineOut, "cc.ActionEase") \
    X(JumpTiles3D, "cc.TiledGrid3DAction") X(MenuItemToggle, "cc.MenuItem") X(RemoveSelf, "cc.ActionInstant") \
    X(SplitCols, "cc.TiledGrid3DAction") X(ProtectedNode, "cc.Node") X(MotionStreak, "cc.Node") \
    X(CustomRotateBy, "cc.ActionInterval") X(RotateBy, "cc.ActionInterval") X(FileUtils, "") \
    X(Sprite, "cc.Node") X(ProgressTo, "cc.ActionInterval") X(TransitionProgressOutIn, "cc.TransitionProgress") \
    X(CatmullRomBy, "cc.CardinalSplineBy") X(Sequence, "cc.ActionInterval") X(Shaky3D, "cc.Grid3DAction") \
    X(TransitionProgressRadialCW, "cc.TransitionProgress") X(EaseBounceInOut, "cc.EaseBounce") \
    X(TransitionSlideInR, "cc.TransitionSlideInL") X(AmbientLight, "cc.BaseLight") X(GLProgramCache, "cc.Ref") \
    X(EaseQuadraticActionIn, "cc.ActionEase") X(WavesTiles3D, "cc.TiledGrid3DAction") \
    X(TransitionSlideInB, "cc.TransitionSlideInL") X(Speed, "cc.Action") \
    X(ShatteredTiles3D, "cc.TiledGrid3DAction") X(LocalStorage, "") X(HugeAnimeNode, "cc.Node") \
    X(HugeAnimManager, "") X(ScrollMenu, "cc.Menu")
// clang-format on
