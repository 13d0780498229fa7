// Module "cc": the grids, the node that draws through a grid, the abstract
// grid actions and the grid effects.
#include "2d/Grid.h"
#include "actions/ActionGrid.h"
#include "renderer/Texture2D.h"

#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------- grids

BIND(GridBase, setGridSize, Member, F<&cc::GridBase::setGridSize>)
BIND(GridBase, afterBlit, Member, F<&cc::GridBase::afterBlit>)
BIND(GridBase, afterDraw, Member, F<&cc::GridBase::afterDraw>)
BIND(GridBase, beforeDraw, Member, F<&cc::GridBase::beforeDraw>)
BIND(GridBase, calculateVertexPoints, Member, F<&cc::GridBase::calculateVertexPoints>)
BIND(GridBase, isTextureFlipped, Member, F<&cc::GridBase::isTextureFlipped>)
BIND(GridBase, getGridSize, Member, F<&cc::GridBase::getGridSize>)
BIND(GridBase, getStep, Member, F<&cc::GridBase::getStep>)
BIND(GridBase, set2DProjection, Member, F<&cc::GridBase::set2DProjection>)
BIND(GridBase, setStep, Member, F<&cc::GridBase::setStep>)
BIND(GridBase, setTextureFlipped, Member, F<&cc::GridBase::setTextureFlipped>)
BIND(GridBase, blit, Member, F<&cc::GridBase::blit>)
BIND(GridBase, setActive, Member, F<&cc::GridBase::setActive>)
BIND(GridBase, getReuseGrid, Member, F<&cc::GridBase::getReuseGrid>)
BIND(GridBase, initWithSize, MemberOverloaded, F<sig<bool(const cc::Size&)>(&cc::GridBase::initWithSize)>,
     F<sig<bool(const cc::Size&, cc::Texture2D*, bool)>(&cc::GridBase::initWithSize)>)
BIND(GridBase, beforeBlit, Member, F<&cc::GridBase::beforeBlit>)
BIND(GridBase, setReuseGrid, Member, F<&cc::GridBase::setReuseGrid>)
BIND(GridBase, isActive, Member, F<&cc::GridBase::isActive>)
BIND(GridBase, reuse, Member, F<&cc::GridBase::reuse>)
BIND(GridBase, create, StaticOverloaded, F<sig<cc::GridBase*(const cc::Size&)>(&cc::GridBase::create)>,
     F<sig<cc::GridBase*(const cc::Size&, cc::Texture2D*, bool)>(&cc::GridBase::create)>)

BIND_NEW(Grid3D, New<>)
BIND(Grid3D, getNeedDepthTestForBlit, Member, F<&cc::Grid3D::getNeedDepthTestForBlit>)
BIND(Grid3D, setNeedDepthTestForBlit, Member, F<&cc::Grid3D::setNeedDepthTestForBlit>)
BIND(Grid3D, create, StaticOverloaded, F<sig<cc::Grid3D*(const cc::Size&)>(&cc::Grid3D::create)>,
     F<sig<cc::Grid3D*(const cc::Size&, cc::Texture2D*, bool)>(&cc::Grid3D::create)>)

BIND_NEW(TiledGrid3D, New<>)
BIND(TiledGrid3D, create, StaticOverloaded, F<sig<cc::TiledGrid3D*(const cc::Size&)>(&cc::TiledGrid3D::create)>,
     F<sig<cc::TiledGrid3D*(const cc::Size&, cc::Texture2D*, bool)>(&cc::TiledGrid3D::create)>)

BIND(NodeGrid, setTarget, Member, F<&cc::NodeGrid::setTarget>)
BIND(NodeGrid, getGrid, Member, F<&cc::NodeGrid::getGrid>)
BIND(NodeGrid, setGrid, Member, F<&cc::NodeGrid::setGrid>)
BIND(NodeGrid, create, Static, F<&cc::NodeGrid::create>)

// ---------------------------------------------------------------- the abstract grid actions

BIND(GridAction, getGrid, Member, F<&cc::GridAction::getGrid>)

BIND(Grid3DAction, getGrid, Member, F<&cc::Grid3DAction::getGrid>)

BIND(TiledGrid3DAction, getGrid, Member, F<&cc::TiledGrid3DAction::getGrid>)

// ---------------------------------------------------------------- the grid effects

BIND(FadeOutTRTiles, turnOnTile, Member, F<&cc::FadeOutTRTiles::turnOnTile>)
BIND(FadeOutTRTiles, turnOffTile, Member, F<&cc::FadeOutTRTiles::turnOffTile>)
BIND(FadeOutTRTiles, transformTile, Member, F<&cc::FadeOutTRTiles::transformTile>)
BIND(FadeOutTRTiles, testFunc, Member, F<&cc::FadeOutTRTiles::testFunc>)
BIND(FadeOutTRTiles, create, Static, F<&cc::FadeOutTRTiles::create>)

BIND(FadeOutBLTiles, create, Static, F<&cc::FadeOutBLTiles::create>)

BIND(FadeOutUpTiles, transformTile, Member, F<&cc::FadeOutUpTiles::transformTile>)
BIND(FadeOutUpTiles, create, Static, F<&cc::FadeOutUpTiles::create>)

BIND(FadeOutDownTiles, create, Static, F<&cc::FadeOutDownTiles::create>)

BIND(FlipX3D, create, Static, F<&cc::FlipX3D::create>)

BIND(FlipY3D, create, Static, F<&cc::FlipY3D::create>)

BIND(JumpTiles3D, getAmplitudeRate, Member, F<&cc::JumpTiles3D::getAmplitudeRate>)
BIND(JumpTiles3D, setAmplitude, Member, F<&cc::JumpTiles3D::setAmplitude>)
BIND(JumpTiles3D, setAmplitudeRate, Member, F<&cc::JumpTiles3D::setAmplitudeRate>)
BIND(JumpTiles3D, getAmplitude, Member, F<&cc::JumpTiles3D::getAmplitude>)
BIND(JumpTiles3D, create, Static, F<&cc::JumpTiles3D::create>)

BIND(Lens3D, setPosition, Member, F<&cc::Lens3D::setPosition>)
BIND(Lens3D, setConcave, Member, F<&cc::Lens3D::setConcave>)
BIND(Lens3D, setLensEffect, Member, F<&cc::Lens3D::setLensEffect>)
BIND(Lens3D, getPosition, Member, F<&cc::Lens3D::getPosition>)
BIND(Lens3D, getLensEffect, Member, F<&cc::Lens3D::getLensEffect>)
BIND(Lens3D, create, Static, F<&cc::Lens3D::create>)

BIND(Liquid, getAmplitudeRate, Member, F<&cc::Liquid::getAmplitudeRate>)
BIND(Liquid, setAmplitude, Member, F<&cc::Liquid::setAmplitude>)
BIND(Liquid, setAmplitudeRate, Member, F<&cc::Liquid::setAmplitudeRate>)
BIND(Liquid, getAmplitude, Member, F<&cc::Liquid::getAmplitude>)
BIND(Liquid, create, Static, F<&cc::Liquid::create>)

BIND(PageTurn3D, getGrid, Member, F<&cc::PageTurn3D::getGrid>)
BIND(PageTurn3D, create, Static, F<&cc::PageTurn3D::create>)

BIND(Ripple3D, setAmplitudeRate, Member, F<&cc::Ripple3D::setAmplitudeRate>)
BIND(Ripple3D, getAmplitudeRate, Member, F<&cc::Ripple3D::getAmplitudeRate>)
BIND(Ripple3D, setAmplitude, Member, F<&cc::Ripple3D::setAmplitude>)
BIND(Ripple3D, getAmplitude, Member, F<&cc::Ripple3D::getAmplitude>)
BIND(Ripple3D, setPosition, Member, F<&cc::Ripple3D::setPosition>)
BIND(Ripple3D, getPosition, Member, F<&cc::Ripple3D::getPosition>)
BIND(Ripple3D, create, Static, F<&cc::Ripple3D::create>)

BIND(Shaky3D, create, Static, F<&cc::Shaky3D::create>)

BIND(ShakyTiles3D, create, Static, F<&cc::ShakyTiles3D::create>)

BIND(ShatteredTiles3D, create, Static, F<&cc::ShatteredTiles3D::create>)

BIND(ShuffleTiles, getDelta, Member, F<&cc::ShuffleTiles::getDelta>)
BIND(ShuffleTiles, create, Static, F<&cc::ShuffleTiles::create>)

BIND(SplitCols, create, Static, F<&cc::SplitCols::create>)

BIND(SplitRows, create, Static, F<&cc::SplitRows::create>)

BIND(TurnOffTiles, turnOnTile, Member, F<&cc::TurnOffTiles::turnOnTile>)
BIND(TurnOffTiles, turnOffTile, Member, F<&cc::TurnOffTiles::turnOffTile>)
BIND(TurnOffTiles, create, StaticOverloaded,
     F<sig<cc::TurnOffTiles*(float, const cc::Size&, unsigned int)>(&cc::TurnOffTiles::create)>,
     F<sig<cc::TurnOffTiles*(float, const cc::Size&)>(&cc::TurnOffTiles::create)>)

BIND(Twirl, setAmplitudeRate, Member, F<&cc::Twirl::setAmplitudeRate>)
BIND(Twirl, getAmplitudeRate, Member, F<&cc::Twirl::getAmplitudeRate>)
BIND(Twirl, setAmplitude, Member, F<&cc::Twirl::setAmplitude>)
BIND(Twirl, getAmplitude, Member, F<&cc::Twirl::getAmplitude>)
BIND(Twirl, setPosition, Member, F<&cc::Twirl::setPosition>)
BIND(Twirl, getPosition, Member, F<&cc::Twirl::getPosition>)
BIND(Twirl, create, Static, F<&cc::Twirl::create>)

BIND(Waves, getAmplitudeRate, Member, F<&cc::Waves::getAmplitudeRate>)
BIND(Waves, setAmplitude, Member, F<&cc::Waves::setAmplitude>)
BIND(Waves, setAmplitudeRate, Member, F<&cc::Waves::setAmplitudeRate>)
BIND(Waves, getAmplitude, Member, F<&cc::Waves::getAmplitude>)
BIND(Waves, create, Static, F<&cc::Waves::create>)

BIND(Waves3D, getAmplitudeRate, Member, F<&cc::Waves3D::getAmplitudeRate>)
BIND(Waves3D, setAmplitude, Member, F<&cc::Waves3D::setAmplitude>)
BIND(Waves3D, setAmplitudeRate, Member, F<&cc::Waves3D::setAmplitudeRate>)
BIND(Waves3D, getAmplitude, Member, F<&cc::Waves3D::getAmplitude>)
BIND(Waves3D, create, Static, F<&cc::Waves3D::create>)

BIND(WavesTiles3D, getAmplitudeRate, Member, F<&cc::WavesTiles3D::getAmplitudeRate>)
BIND(WavesTiles3D, setAmplitude, Member, F<&cc::WavesTiles3D::setAmplitude>)
BIND(WavesTiles3D, setAmplitudeRate, Member, F<&cc::WavesTiles3D::setAmplitudeRate>)
BIND(WavesTiles3D, getAmplitude, Member, F<&cc::WavesTiles3D::getAmplitude>)
BIND(WavesTiles3D, create, Static, F<&cc::WavesTiles3D::create>)
