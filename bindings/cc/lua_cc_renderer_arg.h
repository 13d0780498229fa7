// The renderer argument of the node and scene draw bindings: one that must
// not be null. No Lua class "cc.Renderer" exists, so the reading only ever
// sees nil, and a null renderer counts as a failed reading.
#pragma once
#include "renderer/Renderer.h"

#include "bindings/cc/lua_cc_module.h"

struct RequiredRenderer {
    cc::Renderer* renderer;
};

namespace binding {
template <>
struct Arg<RequiredRenderer> {
    using Holder = cc::Renderer*;
    static bool read(lua_State* L, int i, Holder& out) {
        out = nullptr;
        return luaconv_read_object<cc::Renderer>(L, i, LuaName<cc::Renderer>::value, &out) && out != nullptr;
    }
    static RequiredRenderer pass(Holder v) { return RequiredRenderer{v}; }
};
}  // namespace binding
