// Module "cc": the particle emitters, their quad-drawing subclass, the preset
// emitters and the batch node that draws emitters sharing one texture.
#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "events/Event.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

// ---------------------------------------------------------------- ParticleSystem

CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartSizeVar, Member, F<&cc::ParticleSystem::getStartSizeVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getTexture, Member, F<&cc::ParticleSystem::getTexture>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, isFull, Member, F<&cc::ParticleSystem::isFull>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getBatchNode, Member, F<&cc::ParticleSystem::getBatchNode>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartColor, Member, F<&cc::ParticleSystem::getStartColor>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getPositionType, Member, F<&cc::ParticleSystem::getPositionType>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setPosVar, Member, F<&cc::ParticleSystem::setPosVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndSpin, Member, F<&cc::ParticleSystem::getEndSpin>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setRotatePerSecondVar, Member, F<&cc::ParticleSystem::setRotatePerSecondVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartSpinVar, Member, F<&cc::ParticleSystem::getStartSpinVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getRadialAccelVar, Member, F<&cc::ParticleSystem::getRadialAccelVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndSizeVar, Member, F<&cc::ParticleSystem::getEndSizeVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setRotation, Member, F<&cc::ParticleSystem::setRotation>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setTangentialAccel, Member, F<&cc::ParticleSystem::setTangentialAccel>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setScaleY, Member, F<&cc::ParticleSystem::setScaleY>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setScaleX, Member, F<&cc::ParticleSystem::setScaleX>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getRadialAccel, Member, F<&cc::ParticleSystem::getRadialAccel>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartRadius, Member, F<&cc::ParticleSystem::setStartRadius>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setRotatePerSecond, Member, F<&cc::ParticleSystem::setRotatePerSecond>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndSize, Member, F<&cc::ParticleSystem::setEndSize>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getGravity, Member, F<&cc::ParticleSystem::getGravity>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getTangentialAccel, Member, F<&cc::ParticleSystem::getTangentialAccel>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndRadius, Member, F<&cc::ParticleSystem::setEndRadius>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getSpeed, Member, F<&cc::ParticleSystem::getSpeed>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getAngle, Member, F<&cc::ParticleSystem::getAngle>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndColor, Member, F<&cc::ParticleSystem::setEndColor>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartSpin, Member, F<&cc::ParticleSystem::setStartSpin>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setDuration, Member, F<&cc::ParticleSystem::setDuration>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setTexture, Member, F<&cc::ParticleSystem::setTexture>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getPosVar, Member, F<&cc::ParticleSystem::getPosVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, updateWithNoTime, Member, F<&cc::ParticleSystem::updateWithNoTime>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, isBlendAdditive, Member, F<&cc::ParticleSystem::isBlendAdditive>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getSpeedVar, Member, F<&cc::ParticleSystem::getSpeedVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setPositionType, Member, F<&cc::ParticleSystem::setPositionType>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, stopSystem, Member, F<&cc::ParticleSystem::stopSystem>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getSourcePosition, Member, F<&cc::ParticleSystem::getSourcePosition>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setLifeVar, Member, F<&cc::ParticleSystem::setLifeVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setTotalParticles, Member, F<&cc::ParticleSystem::setTotalParticles>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndColorVar, Member, F<&cc::ParticleSystem::setEndColorVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getAtlasIndex, Member, F<&cc::ParticleSystem::getAtlasIndex>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartSize, Member, F<&cc::ParticleSystem::getStartSize>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartSpinVar, Member, F<&cc::ParticleSystem::setStartSpinVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, resetSystem, Member, F<&cc::ParticleSystem::resetSystem>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setAtlasIndex, Member, F<&cc::ParticleSystem::setAtlasIndex>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setTangentialAccelVar, Member, F<&cc::ParticleSystem::setTangentialAccelVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndRadiusVar, Member, F<&cc::ParticleSystem::setEndRadiusVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndRadius, Member, F<&cc::ParticleSystem::getEndRadius>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, isOpacityModifyRGB, Member, F<&cc::ParticleSystem::isOpacityModifyRGB>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, isActive, Member, F<&cc::ParticleSystem::isActive>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setRadialAccelVar, Member, F<&cc::ParticleSystem::setRadialAccelVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartSize, Member, F<&cc::ParticleSystem::setStartSize>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setSpeed, Member, F<&cc::ParticleSystem::setSpeed>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartSpin, Member, F<&cc::ParticleSystem::getStartSpin>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getRotatePerSecond, Member, F<&cc::ParticleSystem::getRotatePerSecond>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEmitterMode, Member, F<&cc::ParticleSystem::setEmitterMode>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getDuration, Member, F<&cc::ParticleSystem::getDuration>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setSourcePosition, Member, F<&cc::ParticleSystem::setSourcePosition>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndSpinVar, Member, F<&cc::ParticleSystem::getEndSpinVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setBlendAdditive, Member, F<&cc::ParticleSystem::setBlendAdditive>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setLife, Member, F<&cc::ParticleSystem::setLife>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setAngleVar, Member, F<&cc::ParticleSystem::setAngleVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setRotationIsDir, Member, F<&cc::ParticleSystem::setRotationIsDir>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndSizeVar, Member, F<&cc::ParticleSystem::setEndSizeVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setAngle, Member, F<&cc::ParticleSystem::setAngle>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setBatchNode, Member, F<&cc::ParticleSystem::setBatchNode>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getTangentialAccelVar, Member, F<&cc::ParticleSystem::getTangentialAccelVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEmitterMode, Member, F<&cc::ParticleSystem::getEmitterMode>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndSpinVar, Member, F<&cc::ParticleSystem::setEndSpinVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getAngleVar, Member, F<&cc::ParticleSystem::getAngleVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartColor, Member, F<&cc::ParticleSystem::setStartColor>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getRotatePerSecondVar, Member, F<&cc::ParticleSystem::getRotatePerSecondVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndSize, Member, F<&cc::ParticleSystem::getEndSize>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getLife, Member, F<&cc::ParticleSystem::getLife>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setSpeedVar, Member, F<&cc::ParticleSystem::setSpeedVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setAutoRemoveOnFinish, Member, F<&cc::ParticleSystem::setAutoRemoveOnFinish>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setGravity, Member, F<&cc::ParticleSystem::setGravity>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, postStep, Member, F<&cc::ParticleSystem::postStep>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEmissionRate, Member, F<&cc::ParticleSystem::setEmissionRate>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndColorVar, Member, F<&cc::ParticleSystem::getEndColorVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getRotationIsDir, Member, F<&cc::ParticleSystem::getRotationIsDir>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setScale, Member,
           F<sig<void(float)>(&cc::ParticleSystem::setScale)>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEmissionRate, Member, F<&cc::ParticleSystem::getEmissionRate>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndColor, Member, F<&cc::ParticleSystem::getEndColor>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getLifeVar, Member, F<&cc::ParticleSystem::getLifeVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartSizeVar, Member, F<&cc::ParticleSystem::setStartSizeVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setOpacityModifyRGB, Member, F<&cc::ParticleSystem::setOpacityModifyRGB>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, addParticle, Member, F<&cc::ParticleSystem::addParticle>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartRadius, Member, F<&cc::ParticleSystem::getStartRadius>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getParticleCount, Member, F<&cc::ParticleSystem::getParticleCount>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartRadiusVar, Member, F<&cc::ParticleSystem::getStartRadiusVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartColorVar, Member, F<&cc::ParticleSystem::setStartColorVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setEndSpin, Member, F<&cc::ParticleSystem::setEndSpin>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setRadialAccel, Member, F<&cc::ParticleSystem::setRadialAccel>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, isAutoRemoveOnFinish, Member, F<&cc::ParticleSystem::isAutoRemoveOnFinish>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getTotalParticles, Member, F<&cc::ParticleSystem::getTotalParticles>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, setStartRadiusVar, Member, F<&cc::ParticleSystem::setStartRadiusVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getEndRadiusVar, Member, F<&cc::ParticleSystem::getEndRadiusVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, getStartColorVar, Member, F<&cc::ParticleSystem::getStartColorVar>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, create, Static, F<&cc::ParticleSystem::create>)
CC_BINDING(cc::ParticleSystem, ParticleSystem, createWithTotalParticles, Static, F<&cc::ParticleSystem::createWithTotalParticles>)

int lua_cc_ParticleSystem_register(lua_State* L) {
    // Registers ParticleSystem under the name "ParticleSystem" with "cc.Node" as its parent name.
    // It passes one CC_LINE entry for each CC_BINDING defined above, and each of those bindings
    // has its entry here. A binding defined above but left out of this brace list would never be
    // handed to register_class, so a new binding needs both a CC_BINDING line and a CC_LINE line.
    // The two Static factories, create and createWithTotalParticles, sit at the end of the list
    // after all the member entries.
    return binding::register_class<cc::ParticleSystem>(L, "ParticleSystem", "cc.Node", {
        CC_LINE(ParticleSystem, getStartSizeVar),
        CC_LINE(ParticleSystem, getTexture),
        CC_LINE(ParticleSystem, isFull),
        CC_LINE(ParticleSystem, getBatchNode),
        CC_LINE(ParticleSystem, getStartColor),
        CC_LINE(ParticleSystem, getPositionType),
        CC_LINE(ParticleSystem, setPosVar),
        CC_LINE(ParticleSystem, getEndSpin),
        CC_LINE(ParticleSystem, setRotatePerSecondVar),
        CC_LINE(ParticleSystem, getStartSpinVar),
        CC_LINE(ParticleSystem, getRadialAccelVar),
        CC_LINE(ParticleSystem, getEndSizeVar),
        CC_LINE(ParticleSystem, setRotation),
        CC_LINE(ParticleSystem, setTangentialAccel),
        CC_LINE(ParticleSystem, setScaleY),
        CC_LINE(ParticleSystem, setScaleX),
        CC_LINE(ParticleSystem, getRadialAccel),
        CC_LINE(ParticleSystem, setStartRadius),
        CC_LINE(ParticleSystem, setRotatePerSecond),
        CC_LINE(ParticleSystem, setEndSize),
        CC_LINE(ParticleSystem, getGravity),
        CC_LINE(ParticleSystem, getTangentialAccel),
        CC_LINE(ParticleSystem, setEndRadius),
        CC_LINE(ParticleSystem, getSpeed),
        CC_LINE(ParticleSystem, getAngle),
        CC_LINE(ParticleSystem, setEndColor),
        CC_LINE(ParticleSystem, setStartSpin),
        CC_LINE(ParticleSystem, setDuration),
        CC_LINE(ParticleSystem, setTexture),
        CC_LINE(ParticleSystem, getPosVar),
        CC_LINE(ParticleSystem, updateWithNoTime),
        CC_LINE(ParticleSystem, isBlendAdditive),
        CC_LINE(ParticleSystem, getSpeedVar),
        CC_LINE(ParticleSystem, setPositionType),
        CC_LINE(ParticleSystem, stopSystem),
        CC_LINE(ParticleSystem, getSourcePosition),
        CC_LINE(ParticleSystem, setLifeVar),
        CC_LINE(ParticleSystem, setTotalParticles),
        CC_LINE(ParticleSystem, setEndColorVar),
        CC_LINE(ParticleSystem, getAtlasIndex),
        CC_LINE(ParticleSystem, getStartSize),
        CC_LINE(ParticleSystem, setStartSpinVar),
        CC_LINE(ParticleSystem, resetSystem),
        CC_LINE(ParticleSystem, setAtlasIndex),
        CC_LINE(ParticleSystem, setTangentialAccelVar),
        CC_LINE(ParticleSystem, setEndRadiusVar),
        CC_LINE(ParticleSystem, getEndRadius),
        CC_LINE(ParticleSystem, isOpacityModifyRGB),
        CC_LINE(ParticleSystem, isActive),
        CC_LINE(ParticleSystem, setRadialAccelVar),
        CC_LINE(ParticleSystem, setStartSize),
        CC_LINE(ParticleSystem, setSpeed),
        CC_LINE(ParticleSystem, getStartSpin),
        CC_LINE(ParticleSystem, getRotatePerSecond),
        CC_LINE(ParticleSystem, setEmitterMode),
        CC_LINE(ParticleSystem, getDuration),
        CC_LINE(ParticleSystem, setSourcePosition),
        CC_LINE(ParticleSystem, getEndSpinVar),
        CC_LINE(ParticleSystem, setBlendAdditive),
        CC_LINE(ParticleSystem, setLife),
        CC_LINE(ParticleSystem, setAngleVar),
        CC_LINE(ParticleSystem, setRotationIsDir),
        CC_LINE(ParticleSystem, setEndSizeVar),
        CC_LINE(ParticleSystem, setAngle),
        CC_LINE(ParticleSystem, setBatchNode),
        CC_LINE(ParticleSystem, getTangentialAccelVar),
        CC_LINE(ParticleSystem, getEmitterMode),
        CC_LINE(ParticleSystem, setEndSpinVar),
        CC_LINE(ParticleSystem, getAngleVar),
        CC_LINE(ParticleSystem, setStartColor),
        CC_LINE(ParticleSystem, getRotatePerSecondVar),
        CC_LINE(ParticleSystem, getEndSize),
        CC_LINE(ParticleSystem, getLife),
        CC_LINE(ParticleSystem, setSpeedVar),
        CC_LINE(ParticleSystem, setAutoRemoveOnFinish),
        CC_LINE(ParticleSystem, setGravity),
        CC_LINE(ParticleSystem, postStep),
        CC_LINE(ParticleSystem, setEmissionRate),
        CC_LINE(ParticleSystem, getEndColorVar),
        CC_LINE(ParticleSystem, getRotationIsDir),
        CC_LINE(ParticleSystem, setScale),
        CC_LINE(ParticleSystem, getEmissionRate),
        CC_LINE(ParticleSystem, getEndColor),
        CC_LINE(ParticleSystem, getLifeVar),
        CC_LINE(ParticleSystem, setStartSizeVar),
        CC_LINE(ParticleSystem, setOpacityModifyRGB),
        CC_LINE(ParticleSystem, addParticle),
        CC_LINE(ParticleSystem, getStartRadius),
        CC_LINE(ParticleSystem, getParticleCount),
        CC_LINE(ParticleSystem, getStartRadiusVar),
        CC_LINE(ParticleSystem, setStartColorVar),
        CC_LINE(ParticleSystem, setEndSpin),
        CC_LINE(ParticleSystem, setRadialAccel),
        CC_LINE(ParticleSystem, isAutoRemoveOnFinish),
        CC_LINE(ParticleSystem, getTotalParticles),
        CC_LINE(ParticleSystem, setStartRadiusVar),
        CC_LINE(ParticleSystem, getEndRadiusVar),
        CC_LINE(ParticleSystem, getStartColorVar),
        CC_LINE(ParticleSystem, create),
        CC_LINE(ParticleSystem, createWithTotalParticles),
    });
}

// ---------------------------------------------------------------- ParticleSystemQuad

CC_BINDING(cc::ParticleSystemQuad, ParticleSystemQuad, setDisplayFrame, Member,
           F<&cc::ParticleSystemQuad::setDisplayFrame>)
CC_BINDING(cc::ParticleSystemQuad, ParticleSystemQuad, setTextureWithRect, Member,
           F<&cc::ParticleSystemQuad::setTextureWithRect>)
CC_BINDING(cc::ParticleSystemQuad, ParticleSystemQuad, listenRendererRecreated, Member,
           F<&cc::ParticleSystemQuad::listenRendererRecreated>)
// A string names a file; otherwise a table is an emitter dictionary.
CC_BINDING(cc::ParticleSystemQuad, ParticleSystemQuad, create, StaticOverloaded,
           F<sig<cc::ParticleSystemQuad*(const std::string&)>(&cc::ParticleSystemQuad::create)>,
           F<sig<cc::ParticleSystemQuad*()>(&cc::ParticleSystemQuad::create)>,
           F<sig<cc::ParticleSystemQuad*(const cc::ValueMap&)>(&cc::ParticleSystemQuad::create)>,
           binding::Expect<1>)
CC_BINDING(cc::ParticleSystemQuad, ParticleSystemQuad, createWithTotalParticles, Static,
           F<&cc::ParticleSystemQuad::createWithTotalParticles>)

int lua_cc_ParticleSystemQuad_register(lua_State* L) {
    // Registers ParticleSystemQuad with "cc.ParticleSystem" as its parent name. That is the same
    // module-qualified form the preset emitters below use when they name "cc.ParticleSystemQuad".
    // Only five entries are listed; the size, colour, spin, radius and emission getters and
    // setters appear only in the ParticleSystem list above. The create entry carries three C++
    // forms, taking a string, nothing, or a cc::ValueMap, gathered under one StaticOverloaded
    // binding. createWithTotalParticles has a single form.
    return binding::register_class<cc::ParticleSystemQuad>(L, "ParticleSystemQuad", "cc.ParticleSystem",
                                                           {
                                                               CC_LINE(ParticleSystemQuad, setDisplayFrame),
                                                               CC_LINE(ParticleSystemQuad, setTextureWithRect),
                                                               CC_LINE(ParticleSystemQuad, listenRendererRecreated),
                                                               CC_LINE(ParticleSystemQuad, create),
                                                               CC_LINE(ParticleSystemQuad, createWithTotalParticles),
                                                           });
}

// ---------------------------------------------------------------- ParticleBatchNode

namespace {
// The one-argument forms take the default capacity.
cc::ParticleBatchNode* batchCreate1(const std::string& file) {
    // Forwards the file string unchanged and fixes the capacity to
    // ParticleBatchNode::DEFAULT_CAPACITY. A one-argument Lua call therefore gets whatever that
    // constant holds when this file is compiled. A two-argument call goes straight to
    // cc::ParticleBatchNode::create through the second F in the create binding below. The pointer
    // that create returns is passed back as is, with no check added here.
    return cc::ParticleBatchNode::create(file, cc::ParticleBatchNode::DEFAULT_CAPACITY);
}
// Texture counterpart of batchCreate1: the pointer is handed to createWithTexture exactly as
// received, with the same default capacity. It is bound beside the full two-argument
// createWithTexture below. Both helpers sit in an unnamed namespace, so they have internal linkage
// and are visible only inside this translation unit.
cc::ParticleBatchNode* batchCreateWithTexture1(cc::Texture2D* texture) {
    // Uses the same capacity constant as batchCreate1, so the file and texture paths stay
    // consistent. If one helper is changed to another capacity, the other should be checked too.
    return cc::ParticleBatchNode::createWithTexture(texture, cc::ParticleBatchNode::DEFAULT_CAPACITY);
}
}  // namespace

// ParticleBatchNode gets eight member bindings, then two factories. create and createWithTexture
// each list a one-argument helper first and the full C++ factory second, so both the one- and
// two-argument calls are reachable under one Lua name. The helpers are referenced by plain
// address; they are not overloaded, so no sig<> cast is needed for them.
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, setTexture, Member, F<&cc::ParticleBatchNode::setTexture>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, disableParticle, Member,
           F<&cc::ParticleBatchNode::disableParticle>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, getTexture, Member, F<&cc::ParticleBatchNode::getTexture>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, setTextureAtlas, Member,
           F<&cc::ParticleBatchNode::setTextureAtlas>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, removeAllChildrenWithCleanup, Member,
           F<&cc::ParticleBatchNode::removeAllChildrenWithCleanup>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, getTextureAtlas, Member,
           F<&cc::ParticleBatchNode::getTextureAtlas>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, insertChild, Member, F<&cc::ParticleBatchNode::insertChild>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, removeChildAtIndex, Member,
           F<&cc::ParticleBatchNode::removeChildAtIndex>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, create, Static, F<&batchCreate1>,
           F<&cc::ParticleBatchNode::create>)
CC_BINDING(cc::ParticleBatchNode, ParticleBatchNode, createWithTexture, Static, F<&batchCreateWithTexture1>,
           F<&cc::ParticleBatchNode::createWithTexture>)

int lua_cc_ParticleBatchNode_register(lua_State* L) {
    // Registers the batch node with "cc.Node" as its parent name, not "cc.ParticleSystem". None of
    // the emitter members bound earlier are listed for it, and its own ten entries come only from
    // the ParticleBatchNode bindings above. batchCreate1 and batchCreateWithTexture1 have no
    // entries of their own. They reach Lua only as the first form inside create and
    // createWithTexture.
    return binding::register_class<cc::ParticleBatchNode>(L, "ParticleBatchNode", "cc.Node",
                                                          {
                                                              CC_LINE(ParticleBatchNode, setTexture),
                                                              CC_LINE(ParticleBatchNode, disableParticle),
                                                              CC_LINE(ParticleBatchNode, getTexture),
                                                              CC_LINE(ParticleBatchNode, setTextureAtlas),
                                                              CC_LINE(ParticleBatchNode, removeAllChildrenWithCleanup),
                                                              CC_LINE(ParticleBatchNode, getTextureAtlas),
                                                              CC_LINE(ParticleBatchNode, insertChild),
                                                              CC_LINE(ParticleBatchNode, removeChildAtIndex),
                                                              CC_LINE(ParticleBatchNode, create),
                                                              CC_LINE(ParticleBatchNode, createWithTexture),
                                                          });
}

// ---------------------------------------------------------------- the preset emitters

CC_BINDING(cc::ParticleExplosion, ParticleExplosion, create, Static, F<&cc::ParticleExplosion::create>)
CC_BINDING(cc::ParticleExplosion, ParticleExplosion, createWithTotalParticles, Static, F<&cc::ParticleExplosion::createWithTotalParticles>)
int lua_cc_ParticleExplosion_register(lua_State* L) {
    // Each preset emitter from here to the end of the file follows one pattern: two Static
    // bindings, create and createWithTotalParticles, then a register function naming
    // "cc.ParticleSystemQuad" as its parent. That gives the name chain preset, then
    // "cc.ParticleSystemQuad", then "cc.ParticleSystem", then "cc.Node". The presets register no
    // members of their own. Every instance method this file binds for them is one listed under the
    // ParticleSystemQuad or ParticleSystem names.
    return binding::register_class<cc::ParticleExplosion>(L, "ParticleExplosion", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleExplosion, create), CC_LINE(ParticleExplosion, createWithTotalParticles)});
}

// Both factories are taken by plain address with no sig<> cast. That compiles only while
// ParticleFire has exactly one function named create and one named createWithTotalParticles.
// Adding an overload of either would make the address ambiguous, and the line would then need a
// sig<> cast like the one used for ParticleSystemQuad::create.
CC_BINDING(cc::ParticleFire, ParticleFire, create, Static, F<&cc::ParticleFire::create>)
CC_BINDING(cc::ParticleFire, ParticleFire, createWithTotalParticles, Static, F<&cc::ParticleFire::createWithTotalParticles>)
int lua_cc_ParticleFire_register(lua_State* L) {
    // The second argument is the name string used for registration, and the two CC_LINE entries
    // refer to the bindings by the short name ParticleFire and the method name. Those must match
    // the second and third arguments of the CC_BINDING lines just above. A mismatch refers to a
    // binding that was never defined.
    return binding::register_class<cc::ParticleFire>(L, "ParticleFire", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleFire, create), CC_LINE(ParticleFire, createWithTotalParticles)});
}

// createWithTotalParticles is bound by plain address, so the count passes to the C++ factory
// without any conversion or bounds check written in this file. Zero, very large or otherwise
// unusual counts are left to ParticleFireworks and the binding layer to handle.
CC_BINDING(cc::ParticleFireworks, ParticleFireworks, create, Static, F<&cc::ParticleFireworks::create>)
CC_BINDING(cc::ParticleFireworks, ParticleFireworks, createWithTotalParticles, Static, F<&cc::ParticleFireworks::createWithTotalParticles>)
int lua_cc_ParticleFireworks_register(lua_State* L) {
    // Same layout as the ParticleExplosion and ParticleFire registrations above, with
    // "cc.ParticleSystemQuad" as the parent name. Only the two factories are listed, so this
    // preset adds no Lua methods beyond those registered under its parent names.
    return binding::register_class<cc::ParticleFireworks>(L, "ParticleFireworks", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleFireworks, create), CC_LINE(ParticleFireworks, createWithTotalParticles)});
}

// Two Static bindings, as for every preset: create with the arguments of ParticleFlower::create
// and createWithTotalParticles with a particle count. Neither is a Member binding, so neither is
// bound to act on an existing emitter instance.
CC_BINDING(cc::ParticleFlower, ParticleFlower, create, Static, F<&cc::ParticleFlower::create>)
CC_BINDING(cc::ParticleFlower, ParticleFlower, createWithTotalParticles, Static, F<&cc::ParticleFlower::createWithTotalParticles>)
int lua_cc_ParticleFlower_register(lua_State* L) {
    // Registers ParticleFlower under "cc.ParticleSystemQuad". The brace list holds exactly the two
    // entries defined just above, in the same order as their CC_BINDING lines.
    return binding::register_class<cc::ParticleFlower>(L, "ParticleFlower", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleFlower, create), CC_LINE(ParticleFlower, createWithTotalParticles)});
}

// As with the other presets, ParticleGalaxy's factories are bound by address without a sig<> cast.
// Each name must therefore stay a single, non-overloaded function in the C++ class.
CC_BINDING(cc::ParticleGalaxy, ParticleGalaxy, create, Static, F<&cc::ParticleGalaxy::create>)
CC_BINDING(cc::ParticleGalaxy, ParticleGalaxy, createWithTotalParticles, Static, F<&cc::ParticleGalaxy::createWithTotalParticles>)
int lua_cc_ParticleGalaxy_register(lua_State* L) {
    // Registers ParticleGalaxy with the shared preset layout. The parent string must match the
    // name ParticleSystemQuad registers with above, prefixed by the "cc." module name, for the
    // chain to line up.
    return binding::register_class<cc::ParticleGalaxy>(L, "ParticleGalaxy", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleGalaxy, create), CC_LINE(ParticleGalaxy, createWithTotalParticles)});
}

// ParticleMeteor's two factories are bound the same way as the other presets. Any settings the
// preset applies live inside these C++ functions, and this file passes nothing extra to them.
CC_BINDING(cc::ParticleMeteor, ParticleMeteor, create, Static, F<&cc::ParticleMeteor::create>)
CC_BINDING(cc::ParticleMeteor, ParticleMeteor, createWithTotalParticles, Static, F<&cc::ParticleMeteor::createWithTotalParticles>)
int lua_cc_ParticleMeteor_register(lua_State* L) {
    // Registers ParticleMeteor with "cc.ParticleSystemQuad" as the parent name and only its two
    // Static entries.
    return binding::register_class<cc::ParticleMeteor>(L, "ParticleMeteor", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleMeteor, create), CC_LINE(ParticleMeteor, createWithTotalParticles)});
}

// ParticleRain follows the preset pattern: create and createWithTotalParticles, both Static, both
// taken by plain address.
CC_BINDING(cc::ParticleRain, ParticleRain, create, Static, F<&cc::ParticleRain::create>)
CC_BINDING(cc::ParticleRain, ParticleRain, createWithTotalParticles, Static, F<&cc::ParticleRain::createWithTotalParticles>)
int lua_cc_ParticleRain_register(lua_State* L) {
    // Registers ParticleRain with the two entries just above. Adding a member for this preset
    // would mean a new CC_BINDING line with Member and a CC_LINE entry in this list.
    return binding::register_class<cc::ParticleRain>(L, "ParticleRain", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleRain, create), CC_LINE(ParticleRain, createWithTotalParticles)});
}

// ParticleSmoke's factories are bound by plain address like the others. createWithTotalParticles
// forwards the count with no check written in this file.
CC_BINDING(cc::ParticleSmoke, ParticleSmoke, create, Static, F<&cc::ParticleSmoke::create>)
CC_BINDING(cc::ParticleSmoke, ParticleSmoke, createWithTotalParticles, Static, F<&cc::ParticleSmoke::createWithTotalParticles>)
int lua_cc_ParticleSmoke_register(lua_State* L) {
    // Registers ParticleSmoke under "cc.ParticleSystemQuad" with its two Static entries.
    return binding::register_class<cc::ParticleSmoke>(L, "ParticleSmoke", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleSmoke, create), CC_LINE(ParticleSmoke, createWithTotalParticles)});
}

// ParticleSnow uses the same two Static factory bindings as every other preset in this file.
CC_BINDING(cc::ParticleSnow, ParticleSnow, create, Static, F<&cc::ParticleSnow::create>)
CC_BINDING(cc::ParticleSnow, ParticleSnow, createWithTotalParticles, Static, F<&cc::ParticleSnow::createWithTotalParticles>)
int lua_cc_ParticleSnow_register(lua_State* L) {
    // Registers ParticleSnow with its two entries; the parent name is the same string as for all
    // the presets.
    return binding::register_class<cc::ParticleSnow>(L, "ParticleSnow", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleSnow, create), CC_LINE(ParticleSnow, createWithTotalParticles)});
}

// ParticleSpiral's two factories are bound by address without a sig<> cast. Overloading either C++
// name would break this line until a cast picks one form.
CC_BINDING(cc::ParticleSpiral, ParticleSpiral, create, Static, F<&cc::ParticleSpiral::create>)
CC_BINDING(cc::ParticleSpiral, ParticleSpiral, createWithTotalParticles, Static, F<&cc::ParticleSpiral::createWithTotalParticles>)
int lua_cc_ParticleSpiral_register(lua_State* L) {
    // Registers ParticleSpiral under "cc.ParticleSystemQuad" with only its two Static entries.
    return binding::register_class<cc::ParticleSpiral>(L, "ParticleSpiral", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleSpiral, create), CC_LINE(ParticleSpiral, createWithTotalParticles)});
}

// ParticleSun is the last preset and follows the same two-factory pattern as the others.
CC_BINDING(cc::ParticleSun, ParticleSun, create, Static, F<&cc::ParticleSun::create>)
CC_BINDING(cc::ParticleSun, ParticleSun, createWithTotalParticles, Static, F<&cc::ParticleSun::createWithTotalParticles>)
int lua_cc_ParticleSun_register(lua_State* L) {
    // Registers ParticleSun, the last of the twelve lua_cc_*_register functions here. Each one
    // returns register_class's result directly. None of these functions calls another, so any
    // required order among them, such as a parent name before its children, is up to the caller.
    return binding::register_class<cc::ParticleSun>(L, "ParticleSun", "cc.ParticleSystemQuad",
                                               {CC_LINE(ParticleSun, create), CC_LINE(ParticleSun, createWithTotalParticles)});
}
