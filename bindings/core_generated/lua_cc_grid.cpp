// Module "cc": the grids, the node that draws through a grid, the abstract
// grid actions and the grid effects.
#include "2d/Grid.h"
#include "actions/ActionGrid.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "renderer/Texture2D.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

// ---------------------------------------------------------------- grids

CC_BINDING(cc::GridBase, GridBase, setGridSize, Member, F<&cc::GridBase::setGridSize>)
CC_BINDING(cc::GridBase, GridBase, afterBlit, Member, F<&cc::GridBase::afterBlit>)
CC_BINDING(cc::GridBase, GridBase, afterDraw, Member, F<&cc::GridBase::afterDraw>)
CC_BINDING(cc::GridBase, GridBase, beforeDraw, Member, F<&cc::GridBase::beforeDraw>)
CC_BINDING(cc::GridBase, GridBase, calculateVertexPoints, Member, F<&cc::GridBase::calculateVertexPoints>)
CC_BINDING(cc::GridBase, GridBase, isTextureFlipped, Member, F<&cc::GridBase::isTextureFlipped>)
CC_BINDING(cc::GridBase, GridBase, getGridSize, Member, F<&cc::GridBase::getGridSize>)
CC_BINDING(cc::GridBase, GridBase, getStep, Member, F<&cc::GridBase::getStep>)
CC_BINDING(cc::GridBase, GridBase, set2DProjection, Member, F<&cc::GridBase::set2DProjection>)
CC_BINDING(cc::GridBase, GridBase, setStep, Member, F<&cc::GridBase::setStep>)
CC_BINDING(cc::GridBase, GridBase, setTextureFlipped, Member, F<&cc::GridBase::setTextureFlipped>)
CC_BINDING(cc::GridBase, GridBase, blit, Member, F<&cc::GridBase::blit>)
CC_BINDING(cc::GridBase, GridBase, setActive, Member, F<&cc::GridBase::setActive>)
CC_BINDING(cc::GridBase, GridBase, getReuseGrid, Member, F<&cc::GridBase::getReuseGrid>)
CC_BINDING(cc::GridBase, GridBase, initWithSize, MemberOverloaded,
           F<sig<bool(const cc::Size&)>(&cc::GridBase::initWithSize)>,
           F<sig<bool(const cc::Size&, cc::Texture2D*, bool)>(&cc::GridBase::initWithSize)>)
CC_BINDING(cc::GridBase, GridBase, beforeBlit, Member, F<&cc::GridBase::beforeBlit>)
CC_BINDING(cc::GridBase, GridBase, setReuseGrid, Member, F<&cc::GridBase::setReuseGrid>)
CC_BINDING(cc::GridBase, GridBase, isActive, Member, F<&cc::GridBase::isActive>)
CC_BINDING(cc::GridBase, GridBase, reuse, Member, F<&cc::GridBase::reuse>)
CC_BINDING(cc::GridBase, GridBase, create, StaticOverloaded,
           F<sig<cc::GridBase*(const cc::Size&)>(&cc::GridBase::create)>,
           F<sig<cc::GridBase*(const cc::Size&, cc::Texture2D*, bool)>(&cc::GridBase::create)>)

int lua_cc_GridBase_register(lua_State* L) {
    // Each CC_LINE names a binding that a CC_BINDING line above declared for the same class and
    // method pair. So adding a method takes both lines. initWithSize and create each carry two
    // forms, and sig<> picks one engine overload per form: either a size alone, or a size, a
    // Texture2D pointer and a bool. The table has no "new" entry, so from Lua a GridBase is made
    // only through create.
    return binding::register_class<cc::GridBase>(L, "GridBase", "cc.Ref", {
        CC_LINE(GridBase, setGridSize),
        CC_LINE(GridBase, afterBlit),
        CC_LINE(GridBase, afterDraw),
        CC_LINE(GridBase, beforeDraw),
        CC_LINE(GridBase, calculateVertexPoints),
        CC_LINE(GridBase, isTextureFlipped),
        CC_LINE(GridBase, getGridSize),
        CC_LINE(GridBase, getStep),
        CC_LINE(GridBase, set2DProjection),
        CC_LINE(GridBase, setStep),
        CC_LINE(GridBase, setTextureFlipped),
        CC_LINE(GridBase, blit),
        CC_LINE(GridBase, setActive),
        CC_LINE(GridBase, getReuseGrid),
        CC_LINE(GridBase, initWithSize),
        CC_LINE(GridBase, beforeBlit),
        CC_LINE(GridBase, setReuseGrid),
        CC_LINE(GridBase, isActive),
        CC_LINE(GridBase, reuse),
        CC_LINE(GridBase, create),
    });
}

// The constructor is declared with LUA_BINDING directly rather than CC_BINDING. Its symbol,
// lua_cc_Grid3D_constructor, is the one the "new" entry below names. Ctor<cc::Grid3D> lists no
// parameter types, so this form takes no arguments.
LUA_BINDING(lua_cc_Grid3D_constructor, cc::Grid3D, Grid3D, Constructor, binding::Ctor<cc::Grid3D>)
CC_BINDING(cc::Grid3D, Grid3D, create, StaticOverloaded, F<sig<cc::Grid3D*(const cc::Size&)>(&cc::Grid3D::create)>,
           F<sig<cc::Grid3D*(const cc::Size&, cc::Texture2D*, bool)>(&cc::Grid3D::create)>)
CC_BINDING(cc::Grid3D, Grid3D, getNeedDepthTestForBlit, Member, F<&cc::Grid3D::getNeedDepthTestForBlit>)
CC_BINDING(cc::Grid3D, Grid3D, setNeedDepthTestForBlit, Member, F<&cc::Grid3D::setNeedDepthTestForBlit>)

int lua_cc_Grid3D_register(lua_State* L) {
    // The "new" entry repeats the class, the kind and the Ctor of the LUA_BINDING above, so the
    // two must be changed together. With cc.GridBase as its base, the grid inherits from GridBase,
    // and create is rebound with overloads that return Grid3D pointers.
    return binding::register_class<cc::Grid3D>(L, "Grid3D", "cc.GridBase", {
        LUA_METHOD("new", lua_cc_Grid3D_constructor, cc::Grid3D, Constructor, binding::Ctor<cc::Grid3D>),
        CC_LINE(Grid3D, getNeedDepthTestForBlit),
        CC_LINE(Grid3D, setNeedDepthTestForBlit),
        CC_LINE(Grid3D, create),
    });
}

// This follows the Grid3D pattern: a no-argument constructor bound under the symbol
// lua_cc_TiledGrid3D_constructor, plus its own two-form create.
LUA_BINDING(lua_cc_TiledGrid3D_constructor, cc::TiledGrid3D, TiledGrid3D, Constructor, binding::Ctor<cc::TiledGrid3D>)
CC_BINDING(cc::TiledGrid3D, TiledGrid3D, create, StaticOverloaded, F<sig<cc::TiledGrid3D*(const cc::Size&)>(&cc::TiledGrid3D::create)>,
           F<sig<cc::TiledGrid3D*(const cc::Size&, cc::Texture2D*, bool)>(&cc::TiledGrid3D::create)>)

int lua_cc_TiledGrid3D_register(lua_State* L) {
    // Only "new" and create are bound here. Every other grid method comes from the cc.GridBase
    // base.
    return binding::register_class<cc::TiledGrid3D>(L, "TiledGrid3D", "cc.GridBase", {
        LUA_METHOD("new", lua_cc_TiledGrid3D_constructor, cc::TiledGrid3D, Constructor, binding::Ctor<cc::TiledGrid3D>),
        CC_LINE(TiledGrid3D, create),
    });
}

// create is bound as a plain Static with a single form, unlike the overloaded create of the grids.
// setTarget and the grid accessors take and return engine objects.
CC_BINDING(cc::NodeGrid, NodeGrid, setTarget, Member, F<&cc::NodeGrid::setTarget>)
CC_BINDING(cc::NodeGrid, NodeGrid, getGrid, Member, F<&cc::NodeGrid::getGrid>)
CC_BINDING(cc::NodeGrid, NodeGrid, setGrid, Member, F<&cc::NodeGrid::setGrid>)
CC_BINDING(cc::NodeGrid, NodeGrid, create, Static, F<&cc::NodeGrid::create>)

int lua_cc_NodeGrid_register(lua_State* L) {
    // The base is cc.Node rather than cc.Ref, so this class sits in the node hierarchy. Its grid
    // is reached through getGrid and setGrid.
    return binding::register_class<cc::NodeGrid>(L, "NodeGrid", "cc.Node", {
        CC_LINE(NodeGrid, setTarget),
        CC_LINE(NodeGrid, getGrid),
        CC_LINE(NodeGrid, setGrid),
        CC_LINE(NodeGrid, create),
    });
}

// ---------------------------------------------------------------- the abstract grid actions

CC_BINDING(cc::GridAction, GridAction, getGrid, Member, F<&cc::GridAction::getGrid>)
int lua_cc_GridAction_register(lua_State* L) {
    // The abstract grid action binds only getGrid and no create, so Lua cannot build one directly.
    // Its base is cc.ActionInterval.
    return binding::register_class<cc::GridAction>(L, "GridAction", "cc.ActionInterval", {
        CC_LINE(GridAction, getGrid),
    });
}

// getGrid is bound again through the member pointer of this class rather than left to the
// GridAction entry. Each abstract level binds its own getGrid.
CC_BINDING(cc::Grid3DAction, Grid3DAction, getGrid, Member, F<&cc::Grid3DAction::getGrid>)
int lua_cc_Grid3DAction_register(lua_State* L) {
    // Grid3DAction is the base named by the non-tiled effects below: FlipX3D, Lens3D, Liquid,
    // PageTurn3D, Ripple3D, Shaky3D, Twirl, Waves and Waves3D.
    return binding::register_class<cc::Grid3DAction>(L, "Grid3DAction", "cc.GridAction", {
        CC_LINE(Grid3DAction, getGrid),
    });
}

// This is the tiled counterpart of Grid3DAction, and it also binds its own getGrid member pointer.
CC_BINDING(cc::TiledGrid3DAction, TiledGrid3DAction, getGrid, Member, F<&cc::TiledGrid3DAction::getGrid>)
int lua_cc_TiledGrid3DAction_register(lua_State* L) {
    // This class is the base of the tiled effects: the FadeOut tiles, JumpTiles3D and the shaky,
    // shattered, shuffle, split, turn-off and tile-wave actions.
    return binding::register_class<cc::TiledGrid3DAction>(L, "TiledGrid3DAction", "cc.GridAction", {
        CC_LINE(TiledGrid3DAction, getGrid),
    });
}

// ---------------------------------------------------------------- the grid effects

CC_BINDING(cc::FadeOutTRTiles, FadeOutTRTiles, turnOnTile, Member, F<&cc::FadeOutTRTiles::turnOnTile>)
CC_BINDING(cc::FadeOutTRTiles, FadeOutTRTiles, turnOffTile, Member, F<&cc::FadeOutTRTiles::turnOffTile>)
CC_BINDING(cc::FadeOutTRTiles, FadeOutTRTiles, transformTile, Member, F<&cc::FadeOutTRTiles::transformTile>)
CC_BINDING(cc::FadeOutTRTiles, FadeOutTRTiles, testFunc, Member, F<&cc::FadeOutTRTiles::testFunc>)
CC_BINDING(cc::FadeOutTRTiles, FadeOutTRTiles, create, Static, F<&cc::FadeOutTRTiles::create>)
int lua_cc_FadeOutTRTiles_register(lua_State* L) {
    // Besides create, the tile hooks turnOnTile, turnOffTile, transformTile and testFunc are
    // bound. FadeOutBLTiles and FadeOutUpTiles name this class as their base.
    return binding::register_class<cc::FadeOutTRTiles>(L, "FadeOutTRTiles", "cc.TiledGrid3DAction", {
        CC_LINE(FadeOutTRTiles, turnOnTile),
        CC_LINE(FadeOutTRTiles, turnOffTile),
        CC_LINE(FadeOutTRTiles, transformTile),
        CC_LINE(FadeOutTRTiles, testFunc),
        CC_LINE(FadeOutTRTiles, create),
    });
}

// create is the only binding of its own. The tile hooks come from the FadeOutTRTiles base named
// below.
CC_BINDING(cc::FadeOutBLTiles, FadeOutBLTiles, create, Static, F<&cc::FadeOutBLTiles::create>)
int lua_cc_FadeOutBLTiles_register(lua_State* L) {
    // The base is the Lua class cc.FadeOutTRTiles rather than the tiled action base.
    return binding::register_class<cc::FadeOutBLTiles>(L, "FadeOutBLTiles", "cc.FadeOutTRTiles", {
        CC_LINE(FadeOutBLTiles, create),
    });
}

// transformTile is rebound through the member pointer of this class, so its table carries its own
// entry instead of the FadeOutTRTiles one.
CC_BINDING(cc::FadeOutUpTiles, FadeOutUpTiles, transformTile, Member, F<&cc::FadeOutUpTiles::transformTile>)
CC_BINDING(cc::FadeOutUpTiles, FadeOutUpTiles, create, Static, F<&cc::FadeOutUpTiles::create>)
int lua_cc_FadeOutUpTiles_register(lua_State* L) {
    // FadeOutDownTiles below names this class as its base, which makes a three-step chain from
    // FadeOutTRTiles.
    return binding::register_class<cc::FadeOutUpTiles>(L, "FadeOutUpTiles", "cc.FadeOutTRTiles", {
        CC_LINE(FadeOutUpTiles, transformTile),
        CC_LINE(FadeOutUpTiles, create),
    });
}

// Only create is bound. The chain below supplies the rest.
CC_BINDING(cc::FadeOutDownTiles, FadeOutDownTiles, create, Static, F<&cc::FadeOutDownTiles::create>)
int lua_cc_FadeOutDownTiles_register(lua_State* L) {
    // The base is cc.FadeOutUpTiles, so this class inherits the rebound transformTile from there.
    return binding::register_class<cc::FadeOutDownTiles>(L, "FadeOutDownTiles", "cc.FadeOutUpTiles", {
        CC_LINE(FadeOutDownTiles, create),
    });
}

// create is the only binding. The effect's other methods come from cc.Grid3DAction.
CC_BINDING(cc::FlipX3D, FlipX3D, create, Static, F<&cc::FlipX3D::create>)
int lua_cc_FlipX3D_register(lua_State* L) {
    // FlipY3D names this class as its base.
    return binding::register_class<cc::FlipX3D>(L, "FlipX3D", "cc.Grid3DAction", {
        CC_LINE(FlipX3D, create),
    });
}

// Only create is bound for this class.
CC_BINDING(cc::FlipY3D, FlipY3D, create, Static, F<&cc::FlipY3D::create>)
int lua_cc_FlipY3D_register(lua_State* L) {
    // The base is cc.FlipX3D rather than cc.Grid3DAction directly.
    return binding::register_class<cc::FlipY3D>(L, "FlipY3D", "cc.FlipX3D", {
        CC_LINE(FlipY3D, create),
    });
}

// Four amplitude accessors and create are bound. The same set appears for Liquid, Waves, Waves3D
// and WavesTiles3D.
CC_BINDING(cc::JumpTiles3D, JumpTiles3D, getAmplitudeRate, Member, F<&cc::JumpTiles3D::getAmplitudeRate>)
CC_BINDING(cc::JumpTiles3D, JumpTiles3D, setAmplitude, Member, F<&cc::JumpTiles3D::setAmplitude>)
CC_BINDING(cc::JumpTiles3D, JumpTiles3D, setAmplitudeRate, Member, F<&cc::JumpTiles3D::setAmplitudeRate>)
CC_BINDING(cc::JumpTiles3D, JumpTiles3D, getAmplitude, Member, F<&cc::JumpTiles3D::getAmplitude>)
CC_BINDING(cc::JumpTiles3D, JumpTiles3D, create, Static, F<&cc::JumpTiles3D::create>)
int lua_cc_JumpTiles3D_register(lua_State* L) {
    // The base is the tiled action class.
    return binding::register_class<cc::JumpTiles3D>(L, "JumpTiles3D", "cc.TiledGrid3DAction", {
        CC_LINE(JumpTiles3D, getAmplitudeRate),
        CC_LINE(JumpTiles3D, setAmplitude),
        CC_LINE(JumpTiles3D, setAmplitudeRate),
        CC_LINE(JumpTiles3D, getAmplitude),
        CC_LINE(JumpTiles3D, create),
    });
}

// Setters for position, concavity and lens effect are bound. The getters are bound for position
// and lens effect only.
CC_BINDING(cc::Lens3D, Lens3D, setPosition, Member, F<&cc::Lens3D::setPosition>)
CC_BINDING(cc::Lens3D, Lens3D, setConcave, Member, F<&cc::Lens3D::setConcave>)
CC_BINDING(cc::Lens3D, Lens3D, setLensEffect, Member, F<&cc::Lens3D::setLensEffect>)
CC_BINDING(cc::Lens3D, Lens3D, getPosition, Member, F<&cc::Lens3D::getPosition>)
CC_BINDING(cc::Lens3D, Lens3D, getLensEffect, Member, F<&cc::Lens3D::getLensEffect>)
CC_BINDING(cc::Lens3D, Lens3D, create, Static, F<&cc::Lens3D::create>)
int lua_cc_Lens3D_register(lua_State* L) {
    // The base is cc.Grid3DAction. Six entries are listed, all declared above.
    return binding::register_class<cc::Lens3D>(L, "Lens3D", "cc.Grid3DAction", {
        CC_LINE(Lens3D, setPosition),
        CC_LINE(Lens3D, setConcave),
        CC_LINE(Lens3D, setLensEffect),
        CC_LINE(Lens3D, getPosition),
        CC_LINE(Lens3D, getLensEffect),
        CC_LINE(Lens3D, create),
    });
}

// Liquid binds the same amplitude set as JumpTiles3D, but through its own member pointers.
CC_BINDING(cc::Liquid, Liquid, getAmplitudeRate, Member, F<&cc::Liquid::getAmplitudeRate>)
CC_BINDING(cc::Liquid, Liquid, setAmplitude, Member, F<&cc::Liquid::setAmplitude>)
CC_BINDING(cc::Liquid, Liquid, setAmplitudeRate, Member, F<&cc::Liquid::setAmplitudeRate>)
CC_BINDING(cc::Liquid, Liquid, getAmplitude, Member, F<&cc::Liquid::getAmplitude>)
CC_BINDING(cc::Liquid, Liquid, create, Static, F<&cc::Liquid::create>)
int lua_cc_Liquid_register(lua_State* L) {
    // The base is the non-tiled cc.Grid3DAction.
    return binding::register_class<cc::Liquid>(L, "Liquid", "cc.Grid3DAction", {
        CC_LINE(Liquid, getAmplitudeRate),
        CC_LINE(Liquid, setAmplitude),
        CC_LINE(Liquid, setAmplitudeRate),
        CC_LINE(Liquid, getAmplitude),
        CC_LINE(Liquid, create),
    });
}

// getGrid is rebound here through this class's own member pointer, as the abstract actions do.
CC_BINDING(cc::PageTurn3D, PageTurn3D, getGrid, Member, F<&cc::PageTurn3D::getGrid>)
CC_BINDING(cc::PageTurn3D, PageTurn3D, create, Static, F<&cc::PageTurn3D::create>)
int lua_cc_PageTurn3D_register(lua_State* L) {
    // The base is cc.Grid3DAction, and the entries are getGrid and create.
    return binding::register_class<cc::PageTurn3D>(L, "PageTurn3D", "cc.Grid3DAction", {
        CC_LINE(PageTurn3D, getGrid),
        CC_LINE(PageTurn3D, create),
    });
}

// Ripple3D binds the amplitude accessors plus a position getter and setter, the same set as Twirl.
CC_BINDING(cc::Ripple3D, Ripple3D, setAmplitudeRate, Member, F<&cc::Ripple3D::setAmplitudeRate>)
CC_BINDING(cc::Ripple3D, Ripple3D, getAmplitudeRate, Member, F<&cc::Ripple3D::getAmplitudeRate>)
CC_BINDING(cc::Ripple3D, Ripple3D, setAmplitude, Member, F<&cc::Ripple3D::setAmplitude>)
CC_BINDING(cc::Ripple3D, Ripple3D, getAmplitude, Member, F<&cc::Ripple3D::getAmplitude>)
CC_BINDING(cc::Ripple3D, Ripple3D, setPosition, Member, F<&cc::Ripple3D::setPosition>)
CC_BINDING(cc::Ripple3D, Ripple3D, getPosition, Member, F<&cc::Ripple3D::getPosition>)
CC_BINDING(cc::Ripple3D, Ripple3D, create, Static, F<&cc::Ripple3D::create>)
int lua_cc_Ripple3D_register(lua_State* L) {
    // Seven entries are listed. The base is cc.Grid3DAction.
    return binding::register_class<cc::Ripple3D>(L, "Ripple3D", "cc.Grid3DAction", {
        CC_LINE(Ripple3D, setAmplitudeRate),
        CC_LINE(Ripple3D, getAmplitudeRate),
        CC_LINE(Ripple3D, setAmplitude),
        CC_LINE(Ripple3D, getAmplitude),
        CC_LINE(Ripple3D, setPosition),
        CC_LINE(Ripple3D, getPosition),
        CC_LINE(Ripple3D, create),
    });
}

// create is the only binding.
CC_BINDING(cc::Shaky3D, Shaky3D, create, Static, F<&cc::Shaky3D::create>)
int lua_cc_Shaky3D_register(lua_State* L) {
    // This is the non-tiled shaky effect. Its tiled sibling, ShakyTiles3D, is registered next.
    return binding::register_class<cc::Shaky3D>(L, "Shaky3D", "cc.Grid3DAction", {
        CC_LINE(Shaky3D, create),
    });
}

// create is the only binding.
CC_BINDING(cc::ShakyTiles3D, ShakyTiles3D, create, Static, F<&cc::ShakyTiles3D::create>)
int lua_cc_ShakyTiles3D_register(lua_State* L) {
    // The base is cc.TiledGrid3DAction.
    return binding::register_class<cc::ShakyTiles3D>(L, "ShakyTiles3D", "cc.TiledGrid3DAction", {
        CC_LINE(ShakyTiles3D, create),
    });
}

// create is the only binding.
CC_BINDING(cc::ShatteredTiles3D, ShatteredTiles3D, create, Static, F<&cc::ShatteredTiles3D::create>)
int lua_cc_ShatteredTiles3D_register(lua_State* L) {
    // The base is the tiled action class.
    return binding::register_class<cc::ShatteredTiles3D>(L, "ShatteredTiles3D", "cc.TiledGrid3DAction", {
        CC_LINE(ShatteredTiles3D, create),
    });
}

// getDelta and create are the only bindings of this class.
CC_BINDING(cc::ShuffleTiles, ShuffleTiles, getDelta, Member, F<&cc::ShuffleTiles::getDelta>)
CC_BINDING(cc::ShuffleTiles, ShuffleTiles, create, Static, F<&cc::ShuffleTiles::create>)
int lua_cc_ShuffleTiles_register(lua_State* L) {
    // The base is cc.TiledGrid3DAction.
    return binding::register_class<cc::ShuffleTiles>(L, "ShuffleTiles", "cc.TiledGrid3DAction", {
        CC_LINE(ShuffleTiles, getDelta),
        CC_LINE(ShuffleTiles, create),
    });
}

// create is the only binding.
CC_BINDING(cc::SplitCols, SplitCols, create, Static, F<&cc::SplitCols::create>)
int lua_cc_SplitCols_register(lua_State* L) {
    // SplitCols and SplitRows are registered the same way, each on the tiled action base.
    return binding::register_class<cc::SplitCols>(L, "SplitCols", "cc.TiledGrid3DAction", {
        CC_LINE(SplitCols, create),
    });
}

// create is the only binding.
CC_BINDING(cc::SplitRows, SplitRows, create, Static, F<&cc::SplitRows::create>)
int lua_cc_SplitRows_register(lua_State* L) {
    // The base is cc.TiledGrid3DAction.
    return binding::register_class<cc::SplitRows>(L, "SplitRows", "cc.TiledGrid3DAction", {
        CC_LINE(SplitRows, create),
    });
}

// TurnOffTiles binds the tile on and off hooks itself rather than through FadeOutTRTiles.
CC_BINDING(cc::TurnOffTiles, TurnOffTiles, turnOnTile, Member, F<&cc::TurnOffTiles::turnOnTile>)
CC_BINDING(cc::TurnOffTiles, TurnOffTiles, turnOffTile, Member, F<&cc::TurnOffTiles::turnOffTile>)
CC_BINDING(cc::TurnOffTiles, TurnOffTiles, create, StaticOverloaded,
           F<sig<cc::TurnOffTiles*(float, const cc::Size&, unsigned int)>(&cc::TurnOffTiles::create)>,
           F<sig<cc::TurnOffTiles*(float, const cc::Size&)>(&cc::TurnOffTiles::create)>)
int lua_cc_TurnOffTiles_register(lua_State* L) {
    // create carries two forms chosen by sig<>. The form that ends with an unsigned int is listed
    // first, and the form that takes only the float and the size second.
    return binding::register_class<cc::TurnOffTiles>(L, "TurnOffTiles", "cc.TiledGrid3DAction", {
        CC_LINE(TurnOffTiles, turnOnTile),
        CC_LINE(TurnOffTiles, turnOffTile),
        CC_LINE(TurnOffTiles, create),
    });
}

// Twirl binds the same six accessors as Ripple3D, plus create.
CC_BINDING(cc::Twirl, Twirl, setAmplitudeRate, Member, F<&cc::Twirl::setAmplitudeRate>)
CC_BINDING(cc::Twirl, Twirl, getAmplitudeRate, Member, F<&cc::Twirl::getAmplitudeRate>)
CC_BINDING(cc::Twirl, Twirl, setAmplitude, Member, F<&cc::Twirl::setAmplitude>)
CC_BINDING(cc::Twirl, Twirl, getAmplitude, Member, F<&cc::Twirl::getAmplitude>)
CC_BINDING(cc::Twirl, Twirl, setPosition, Member, F<&cc::Twirl::setPosition>)
CC_BINDING(cc::Twirl, Twirl, getPosition, Member, F<&cc::Twirl::getPosition>)
CC_BINDING(cc::Twirl, Twirl, create, Static, F<&cc::Twirl::create>)
int lua_cc_Twirl_register(lua_State* L) {
    // The base is cc.Grid3DAction. Seven entries are listed.
    return binding::register_class<cc::Twirl>(L, "Twirl", "cc.Grid3DAction", {
        CC_LINE(Twirl, setAmplitudeRate),
        CC_LINE(Twirl, getAmplitudeRate),
        CC_LINE(Twirl, setAmplitude),
        CC_LINE(Twirl, getAmplitude),
        CC_LINE(Twirl, setPosition),
        CC_LINE(Twirl, getPosition),
        CC_LINE(Twirl, create),
    });
}

// Waves binds the shared amplitude set through its own member pointers.
CC_BINDING(cc::Waves, Waves, getAmplitudeRate, Member, F<&cc::Waves::getAmplitudeRate>)
CC_BINDING(cc::Waves, Waves, setAmplitude, Member, F<&cc::Waves::setAmplitude>)
CC_BINDING(cc::Waves, Waves, setAmplitudeRate, Member, F<&cc::Waves::setAmplitudeRate>)
CC_BINDING(cc::Waves, Waves, getAmplitude, Member, F<&cc::Waves::getAmplitude>)
CC_BINDING(cc::Waves, Waves, create, Static, F<&cc::Waves::create>)
int lua_cc_Waves_register(lua_State* L) {
    // The base is cc.Grid3DAction.
    return binding::register_class<cc::Waves>(L, "Waves", "cc.Grid3DAction", {
        CC_LINE(Waves, getAmplitudeRate),
        CC_LINE(Waves, setAmplitude),
        CC_LINE(Waves, setAmplitudeRate),
        CC_LINE(Waves, getAmplitude),
        CC_LINE(Waves, create),
    });
}

// Waves3D binds the same amplitude set as Waves.
CC_BINDING(cc::Waves3D, Waves3D, getAmplitudeRate, Member, F<&cc::Waves3D::getAmplitudeRate>)
CC_BINDING(cc::Waves3D, Waves3D, setAmplitude, Member, F<&cc::Waves3D::setAmplitude>)
CC_BINDING(cc::Waves3D, Waves3D, setAmplitudeRate, Member, F<&cc::Waves3D::setAmplitudeRate>)
CC_BINDING(cc::Waves3D, Waves3D, getAmplitude, Member, F<&cc::Waves3D::getAmplitude>)
CC_BINDING(cc::Waves3D, Waves3D, create, Static, F<&cc::Waves3D::create>)
int lua_cc_Waves3D_register(lua_State* L) {
    // The base is the non-tiled cc.Grid3DAction.
    return binding::register_class<cc::Waves3D>(L, "Waves3D", "cc.Grid3DAction", {
        CC_LINE(Waves3D, getAmplitudeRate),
        CC_LINE(Waves3D, setAmplitude),
        CC_LINE(Waves3D, setAmplitudeRate),
        CC_LINE(Waves3D, getAmplitude),
        CC_LINE(Waves3D, create),
    });
}

// This is the tiled counterpart of Waves3D, with the same amplitude bindings.
CC_BINDING(cc::WavesTiles3D, WavesTiles3D, getAmplitudeRate, Member, F<&cc::WavesTiles3D::getAmplitudeRate>)
CC_BINDING(cc::WavesTiles3D, WavesTiles3D, setAmplitude, Member, F<&cc::WavesTiles3D::setAmplitude>)
CC_BINDING(cc::WavesTiles3D, WavesTiles3D, setAmplitudeRate, Member, F<&cc::WavesTiles3D::setAmplitudeRate>)
CC_BINDING(cc::WavesTiles3D, WavesTiles3D, getAmplitude, Member, F<&cc::WavesTiles3D::getAmplitude>)
CC_BINDING(cc::WavesTiles3D, WavesTiles3D, create, Static, F<&cc::WavesTiles3D::create>)
int lua_cc_WavesTiles3D_register(lua_State* L) {
    // Unlike Waves3D, the base is cc.TiledGrid3DAction.
    return binding::register_class<cc::WavesTiles3D>(L, "WavesTiles3D", "cc.TiledGrid3DAction", {
        CC_LINE(WavesTiles3D, getAmplitudeRate),
        CC_LINE(WavesTiles3D, setAmplitude),
        CC_LINE(WavesTiles3D, setAmplitudeRate),
        CC_LINE(WavesTiles3D, getAmplitude),
        CC_LINE(WavesTiles3D, create),
    });
}

