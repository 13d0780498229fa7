// Module "cc": the class tables of the particle systems.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Particle.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_ParticleSystem_register(lua_State* L) {
    return binding::register_class<cc::ParticleSystem>(L, "ParticleSystem", "cc.Node", {});
}
int lua_cc_ParticleSystemQuad_register(lua_State* L) {
    return binding::register_class<cc::ParticleSystemQuad>(L, "ParticleSystemQuad", "cc.ParticleSystem", {});
}
int lua_cc_ParticleSpiral_register(lua_State* L) {
    return binding::register_class<cc::ParticleSpiral>(L, "ParticleSpiral", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleBatchNode_register(lua_State* L) {
    return binding::register_class<cc::ParticleBatchNode>(L, "ParticleBatchNode", "cc.Node", {});
}
int lua_cc_ParticleFireworks_register(lua_State* L) {
    return binding::register_class<cc::ParticleFireworks>(L, "ParticleFireworks", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleFire_register(lua_State* L) {
    return binding::register_class<cc::ParticleFire>(L, "ParticleFire", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleSnow_register(lua_State* L) {
    return binding::register_class<cc::ParticleSnow>(L, "ParticleSnow", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleSun_register(lua_State* L) {
    return binding::register_class<cc::ParticleSun>(L, "ParticleSun", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleFlower_register(lua_State* L) {
    return binding::register_class<cc::ParticleFlower>(L, "ParticleFlower", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleSmoke_register(lua_State* L) {
    return binding::register_class<cc::ParticleSmoke>(L, "ParticleSmoke", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleExplosion_register(lua_State* L) {
    return binding::register_class<cc::ParticleExplosion>(L, "ParticleExplosion", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleGalaxy_register(lua_State* L) {
    return binding::register_class<cc::ParticleGalaxy>(L, "ParticleGalaxy", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleMeteor_register(lua_State* L) {
    return binding::register_class<cc::ParticleMeteor>(L, "ParticleMeteor", "cc.ParticleSystemQuad", {});
}
int lua_cc_ParticleRain_register(lua_State* L) {
    return binding::register_class<cc::ParticleRain>(L, "ParticleRain", "cc.ParticleSystemQuad", {});
}
