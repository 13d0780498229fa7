// Module "cc": the class tables of the textures, images and render textures.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/SpecialNodes.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Texture2D_register(lua_State* L) {
    return binding::register_class<cc::Texture2D>(L, "Texture2D", "cc.Ref", {});
}
int lua_cc_TextureCache_register(lua_State* L) {
    return binding::register_class<cc::TextureCache>(L, "TextureCache", "cc.Ref", {});
}
int lua_cc_RenderTexture_register(lua_State* L) {
    return binding::register_class<cc::RenderTexture>(L, "RenderTexture", "cc.Node", {});
}
int lua_cc_Image_register(lua_State* L) {
    return binding::register_class<cc::Image>(L, "Image", "cc.Ref", {});
}
