// Module "cc": the particle emitters, their quad-drawing subclass, the preset
// emitters and the batch node that draws emitters sharing one texture.
#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "events/Event.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

#include "bindings/cc/lua_cc_module.h"

// ---------------------------------------------------------------- ParticleSystem

BIND(ParticleSystem, getStartSizeVar, Member, F<&cc::ParticleSystem::getStartSizeVar>)
BIND(ParticleSystem, getTexture, Member, F<&cc::ParticleSystem::getTexture>)
BIND(ParticleSystem, isFull, Member, F<&cc::ParticleSystem::isFull>)
BIND(ParticleSystem, getBatchNode, Member, F<&cc::ParticleSystem::getBatchNode>)
BIND(ParticleSystem, getStartColor, Member, F<&cc::ParticleSystem::getStartColor>)
BIND(ParticleSystem, getPositionType, Member, F<&cc::ParticleSystem::getPositionType>)
BIND(ParticleSystem, setPosVar, Member, F<&cc::ParticleSystem::setPosVar>)
BIND(ParticleSystem, getEndSpin, Member, F<&cc::ParticleSystem::getEndSpin>)
BIND(ParticleSystem, setRotatePerSecondVar, Member, F<&cc::ParticleSystem::setRotatePerSecondVar>)
BIND(ParticleSystem, getStartSpinVar, Member, F<&cc::ParticleSystem::getStartSpinVar>)
BIND(ParticleSystem, getRadialAccelVar, Member, F<&cc::ParticleSystem::getRadialAccelVar>)
BIND(ParticleSystem, getEndSizeVar, Member, F<&cc::ParticleSystem::getEndSizeVar>)
BIND(ParticleSystem, setRotation, Member, F<&cc::ParticleSystem::setRotation>)
BIND(ParticleSystem, setTangentialAccel, Member, F<&cc::ParticleSystem::setTangentialAccel>)
BIND(ParticleSystem, setScaleY, Member, F<&cc::ParticleSystem::setScaleY>)
BIND(ParticleSystem, setScaleX, Member, F<&cc::ParticleSystem::setScaleX>)
BIND(ParticleSystem, getRadialAccel, Member, F<&cc::ParticleSystem::getRadialAccel>)
BIND(ParticleSystem, setStartRadius, Member, F<&cc::ParticleSystem::setStartRadius>)
BIND(ParticleSystem, setRotatePerSecond, Member, F<&cc::ParticleSystem::setRotatePerSecond>)
BIND(ParticleSystem, setEndSize, Member, F<&cc::ParticleSystem::setEndSize>)
BIND(ParticleSystem, getGravity, Member, F<&cc::ParticleSystem::getGravity>)
BIND(ParticleSystem, getTangentialAccel, Member, F<&cc::ParticleSystem::getTangentialAccel>)
BIND(ParticleSystem, setEndRadius, Member, F<&cc::ParticleSystem::setEndRadius>)
BIND(ParticleSystem, getSpeed, Member, F<&cc::ParticleSystem::getSpeed>)
BIND(ParticleSystem, getAngle, Member, F<&cc::ParticleSystem::getAngle>)
BIND(ParticleSystem, setEndColor, Member, F<&cc::ParticleSystem::setEndColor>)
BIND(ParticleSystem, setStartSpin, Member, F<&cc::ParticleSystem::setStartSpin>)
BIND(ParticleSystem, setDuration, Member, F<&cc::ParticleSystem::setDuration>)
BIND(ParticleSystem, setTexture, Member, F<&cc::ParticleSystem::setTexture>)
BIND(ParticleSystem, getPosVar, Member, F<&cc::ParticleSystem::getPosVar>)
BIND(ParticleSystem, updateWithNoTime, Member, F<&cc::ParticleSystem::updateWithNoTime>)
BIND(ParticleSystem, isBlendAdditive, Member, F<&cc::ParticleSystem::isBlendAdditive>)
BIND(ParticleSystem, getSpeedVar, Member, F<&cc::ParticleSystem::getSpeedVar>)
BIND(ParticleSystem, setPositionType, Member, F<&cc::ParticleSystem::setPositionType>)
BIND(ParticleSystem, stopSystem, Member, F<&cc::ParticleSystem::stopSystem>)
BIND(ParticleSystem, getSourcePosition, Member, F<&cc::ParticleSystem::getSourcePosition>)
BIND(ParticleSystem, setLifeVar, Member, F<&cc::ParticleSystem::setLifeVar>)
BIND(ParticleSystem, setTotalParticles, Member, F<&cc::ParticleSystem::setTotalParticles>)
BIND(ParticleSystem, setEndColorVar, Member, F<&cc::ParticleSystem::setEndColorVar>)
BIND(ParticleSystem, getAtlasIndex, Member, F<&cc::ParticleSystem::getAtlasIndex>)
BIND(ParticleSystem, getStartSize, Member, F<&cc::ParticleSystem::getStartSize>)
BIND(ParticleSystem, setStartSpinVar, Member, F<&cc::ParticleSystem::setStartSpinVar>)
BIND(ParticleSystem, resetSystem, Member, F<&cc::ParticleSystem::resetSystem>)
BIND(ParticleSystem, setAtlasIndex, Member, F<&cc::ParticleSystem::setAtlasIndex>)
BIND(ParticleSystem, setTangentialAccelVar, Member, F<&cc::ParticleSystem::setTangentialAccelVar>)
BIND(ParticleSystem, setEndRadiusVar, Member, F<&cc::ParticleSystem::setEndRadiusVar>)
BIND(ParticleSystem, getEndRadius, Member, F<&cc::ParticleSystem::getEndRadius>)
BIND(ParticleSystem, isOpacityModifyRGB, Member, F<&cc::ParticleSystem::isOpacityModifyRGB>)
BIND(ParticleSystem, isActive, Member, F<&cc::ParticleSystem::isActive>)
BIND(ParticleSystem, setRadialAccelVar, Member, F<&cc::ParticleSystem::setRadialAccelVar>)
BIND(ParticleSystem, setStartSize, Member, F<&cc::ParticleSystem::setStartSize>)
BIND(ParticleSystem, setSpeed, Member, F<&cc::ParticleSystem::setSpeed>)
BIND(ParticleSystem, getStartSpin, Member, F<&cc::ParticleSystem::getStartSpin>)
BIND(ParticleSystem, getRotatePerSecond, Member, F<&cc::ParticleSystem::getRotatePerSecond>)
BIND(ParticleSystem, setEmitterMode, Member, F<&cc::ParticleSystem::setEmitterMode>)
BIND(ParticleSystem, getDuration, Member, F<&cc::ParticleSystem::getDuration>)
BIND(ParticleSystem, setSourcePosition, Member, F<&cc::ParticleSystem::setSourcePosition>)
BIND(ParticleSystem, getEndSpinVar, Member, F<&cc::ParticleSystem::getEndSpinVar>)
BIND(ParticleSystem, setBlendAdditive, Member, F<&cc::ParticleSystem::setBlendAdditive>)
BIND(ParticleSystem, setLife, Member, F<&cc::ParticleSystem::setLife>)
BIND(ParticleSystem, setAngleVar, Member, F<&cc::ParticleSystem::setAngleVar>)
BIND(ParticleSystem, setRotationIsDir, Member, F<&cc::ParticleSystem::setRotationIsDir>)
BIND(ParticleSystem, setEndSizeVar, Member, F<&cc::ParticleSystem::setEndSizeVar>)
BIND(ParticleSystem, setAngle, Member, F<&cc::ParticleSystem::setAngle>)
BIND(ParticleSystem, setBatchNode, Member, F<&cc::ParticleSystem::setBatchNode>)
BIND(ParticleSystem, getTangentialAccelVar, Member, F<&cc::ParticleSystem::getTangentialAccelVar>)
BIND(ParticleSystem, getEmitterMode, Member, F<&cc::ParticleSystem::getEmitterMode>)
BIND(ParticleSystem, setEndSpinVar, Member, F<&cc::ParticleSystem::setEndSpinVar>)
BIND(ParticleSystem, getAngleVar, Member, F<&cc::ParticleSystem::getAngleVar>)
BIND(ParticleSystem, setStartColor, Member, F<&cc::ParticleSystem::setStartColor>)
BIND(ParticleSystem, getRotatePerSecondVar, Member, F<&cc::ParticleSystem::getRotatePerSecondVar>)
BIND(ParticleSystem, getEndSize, Member, F<&cc::ParticleSystem::getEndSize>)
BIND(ParticleSystem, getLife, Member, F<&cc::ParticleSystem::getLife>)
BIND(ParticleSystem, setSpeedVar, Member, F<&cc::ParticleSystem::setSpeedVar>)
BIND(ParticleSystem, setAutoRemoveOnFinish, Member, F<&cc::ParticleSystem::setAutoRemoveOnFinish>)
BIND(ParticleSystem, setGravity, Member, F<&cc::ParticleSystem::setGravity>)
BIND(ParticleSystem, postStep, Member, F<&cc::ParticleSystem::postStep>)
BIND(ParticleSystem, setEmissionRate, Member, F<&cc::ParticleSystem::setEmissionRate>)
BIND(ParticleSystem, getEndColorVar, Member, F<&cc::ParticleSystem::getEndColorVar>)
BIND(ParticleSystem, getRotationIsDir, Member, F<&cc::ParticleSystem::getRotationIsDir>)
BIND(ParticleSystem, setScale, Member, F<sig<void(float)>(&cc::ParticleSystem::setScale)>)
BIND(ParticleSystem, getEmissionRate, Member, F<&cc::ParticleSystem::getEmissionRate>)
BIND(ParticleSystem, getEndColor, Member, F<&cc::ParticleSystem::getEndColor>)
BIND(ParticleSystem, getLifeVar, Member, F<&cc::ParticleSystem::getLifeVar>)
BIND(ParticleSystem, setStartSizeVar, Member, F<&cc::ParticleSystem::setStartSizeVar>)
BIND(ParticleSystem, setOpacityModifyRGB, Member, F<&cc::ParticleSystem::setOpacityModifyRGB>)
BIND(ParticleSystem, addParticle, Member, F<&cc::ParticleSystem::addParticle>)
BIND(ParticleSystem, getStartRadius, Member, F<&cc::ParticleSystem::getStartRadius>)
BIND(ParticleSystem, getParticleCount, Member, F<&cc::ParticleSystem::getParticleCount>)
BIND(ParticleSystem, getStartRadiusVar, Member, F<&cc::ParticleSystem::getStartRadiusVar>)
BIND(ParticleSystem, setStartColorVar, Member, F<&cc::ParticleSystem::setStartColorVar>)
BIND(ParticleSystem, setEndSpin, Member, F<&cc::ParticleSystem::setEndSpin>)
BIND(ParticleSystem, setRadialAccel, Member, F<&cc::ParticleSystem::setRadialAccel>)
BIND(ParticleSystem, isAutoRemoveOnFinish, Member, F<&cc::ParticleSystem::isAutoRemoveOnFinish>)
BIND(ParticleSystem, getTotalParticles, Member, F<&cc::ParticleSystem::getTotalParticles>)
BIND(ParticleSystem, setStartRadiusVar, Member, F<&cc::ParticleSystem::setStartRadiusVar>)
BIND(ParticleSystem, getEndRadiusVar, Member, F<&cc::ParticleSystem::getEndRadiusVar>)
BIND(ParticleSystem, getStartColorVar, Member, F<&cc::ParticleSystem::getStartColorVar>)
BIND(ParticleSystem, create, Static, F<&cc::ParticleSystem::create>)
BIND(ParticleSystem, createWithTotalParticles, Static, F<&cc::ParticleSystem::createWithTotalParticles>)

// ---------------------------------------------------------------- ParticleSystemQuad

// A string names a file; otherwise a table is an emitter dictionary.

BIND(ParticleSystemQuad, setDisplayFrame, Member, F<&cc::ParticleSystemQuad::setDisplayFrame>)
BIND(ParticleSystemQuad, setTextureWithRect, Member, F<&cc::ParticleSystemQuad::setTextureWithRect>)
BIND(ParticleSystemQuad, listenRendererRecreated, Member, F<&cc::ParticleSystemQuad::listenRendererRecreated>)
BIND(ParticleSystemQuad, create, StaticOverloaded,
     F<sig<cc::ParticleSystemQuad*(const std::string&)>(&cc::ParticleSystemQuad::create)>,
     F<sig<cc::ParticleSystemQuad*()>(&cc::ParticleSystemQuad::create)>,
     F<sig<cc::ParticleSystemQuad*(const cc::ValueMap&)>(&cc::ParticleSystemQuad::create)>, Expect<1>)
BIND(ParticleSystemQuad, createWithTotalParticles, Static, F<&cc::ParticleSystemQuad::createWithTotalParticles>)

// ---------------------------------------------------------------- ParticleBatchNode

namespace {
// The one-argument forms take the default capacity.
cc::ParticleBatchNode* batchCreate1(const std::string& file) {
    // A Lua call ParticleBatchNode.create(file) reaches this wrapper, which fills in
    // DEFAULT_CAPACITY. A call with a file and a capacity goes straight to the engine's
    // two-parameter create, listed second in the create binding. The engine's result is returned
    // unchanged, so whatever create gives for a file it cannot load is what the script receives.
    return cc::ParticleBatchNode::create(file, cc::ParticleBatchNode::DEFAULT_CAPACITY);
}
// This is the texture counterpart of batchCreate1. The texture pointer is passed as read, with no
// check here, and the capacity again comes from DEFAULT_CAPACITY.
cc::ParticleBatchNode* batchCreateWithTexture1(cc::Texture2D* texture) {
    // A two-argument createWithTexture call bypasses this wrapper and passes the caller's
    // capacity.
    return cc::ParticleBatchNode::createWithTexture(texture, cc::ParticleBatchNode::DEFAULT_CAPACITY);
}
}  // namespace

// The batch node's members are bound directly to the engine methods, including insertChild,
// removeChildAtIndex and disableParticle. removeAllChildrenWithCleanup keeps its engine name as a
// separate method, unlike Node, where both engine forms share the single Lua name
// removeAllChildren. Only create and createWithTexture have one-argument wrappers, and those are
// listed ahead of the engine forms in each Static binding.
BIND(ParticleBatchNode, setTexture, Member, F<&cc::ParticleBatchNode::setTexture>)
BIND(ParticleBatchNode, disableParticle, Member, F<&cc::ParticleBatchNode::disableParticle>)
BIND(ParticleBatchNode, getTexture, Member, F<&cc::ParticleBatchNode::getTexture>)
BIND(ParticleBatchNode, setTextureAtlas, Member, F<&cc::ParticleBatchNode::setTextureAtlas>)
BIND(ParticleBatchNode, removeAllChildrenWithCleanup, Member, F<&cc::ParticleBatchNode::removeAllChildrenWithCleanup>)
BIND(ParticleBatchNode, getTextureAtlas, Member, F<&cc::ParticleBatchNode::getTextureAtlas>)
BIND(ParticleBatchNode, insertChild, Member, F<&cc::ParticleBatchNode::insertChild>)
BIND(ParticleBatchNode, removeChildAtIndex, Member, F<&cc::ParticleBatchNode::removeChildAtIndex>)
BIND(ParticleBatchNode, create, Static, F<&batchCreate1>, F<&cc::ParticleBatchNode::create>)
BIND(ParticleBatchNode, createWithTexture, Static, F<&batchCreateWithTexture1>,
     F<&cc::ParticleBatchNode::createWithTexture>)

// ---------------------------------------------------------------- the preset emitters

BIND(ParticleExplosion, create, Static, F<&cc::ParticleExplosion::create>)
BIND(ParticleExplosion, createWithTotalParticles, Static, F<&cc::ParticleExplosion::createWithTotalParticles>)

BIND(ParticleFire, create, Static, F<&cc::ParticleFire::create>)
BIND(ParticleFire, createWithTotalParticles, Static, F<&cc::ParticleFire::createWithTotalParticles>)

BIND(ParticleFireworks, create, Static, F<&cc::ParticleFireworks::create>)
BIND(ParticleFireworks, createWithTotalParticles, Static, F<&cc::ParticleFireworks::createWithTotalParticles>)

BIND(ParticleFlower, create, Static, F<&cc::ParticleFlower::create>)
BIND(ParticleFlower, createWithTotalParticles, Static, F<&cc::ParticleFlower::createWithTotalParticles>)

BIND(ParticleGalaxy, create, Static, F<&cc::ParticleGalaxy::create>)
BIND(ParticleGalaxy, createWithTotalParticles, Static, F<&cc::ParticleGalaxy::createWithTotalParticles>)

BIND(ParticleMeteor, create, Static, F<&cc::ParticleMeteor::create>)
BIND(ParticleMeteor, createWithTotalParticles, Static, F<&cc::ParticleMeteor::createWithTotalParticles>)

BIND(ParticleRain, create, Static, F<&cc::ParticleRain::create>)
BIND(ParticleRain, createWithTotalParticles, Static, F<&cc::ParticleRain::createWithTotalParticles>)

BIND(ParticleSmoke, create, Static, F<&cc::ParticleSmoke::create>)
BIND(ParticleSmoke, createWithTotalParticles, Static, F<&cc::ParticleSmoke::createWithTotalParticles>)

BIND(ParticleSnow, create, Static, F<&cc::ParticleSnow::create>)
BIND(ParticleSnow, createWithTotalParticles, Static, F<&cc::ParticleSnow::createWithTotalParticles>)

BIND(ParticleSpiral, create, Static, F<&cc::ParticleSpiral::create>)
BIND(ParticleSpiral, createWithTotalParticles, Static, F<&cc::ParticleSpiral::createWithTotalParticles>)

BIND(ParticleSun, create, Static, F<&cc::ParticleSun::create>)
BIND(ParticleSun, createWithTotalParticles, Static, F<&cc::ParticleSun::createWithTotalParticles>)
