// Module "cc": the class tables of the sprites, sprite frames and their cache.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/Sprite.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_SpriteBatchNode_register(lua_State* L) {
    return binding::register_class<cc::SpriteBatchNode>(L, "SpriteBatchNode", "cc.Node", {});
}
int lua_cc_SpriteFrame_register(lua_State* L) {
    return binding::register_class<cc::SpriteFrame>(L, "SpriteFrame", "cc.Ref", {});
}
int lua_cc_SpriteFrameCache_register(lua_State* L) {
    return binding::register_class<cc::SpriteFrameCache>(L, "SpriteFrameCache", "cc.Ref", {});
}
int lua_cc_Sprite_register(lua_State* L) {
    return binding::register_class<cc::Sprite>(L, "Sprite", "cc.Node", {});
}
