// lua_cc_gl_register_all: class "cc.GLNode" and table "cc.DrawPrimitives"
// inside module "cc", then the global table "gl" with its 128 names. It
// records nothing in the type-name maps, so engine code that hands a GL node
// to Lua gives it as a cc.Node.
#include <lua.hpp>

#include "manual/cc/lua_cc_gl.h"
#include "manual/cc/lua_cc_manual.h"
#include "script_runtime/bridge/bridge.h"

int lua_cc_gl_register_all(lua_State* L) {
    bridge_open(L);
    bridge_usertype(L, "cc.GLNode");
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);

    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    bridge_cclass(L, "GLNode", "cc.GLNode", "cc.Node", lua_cc_gl_GLNode_collect);
    bridge_beginmodule(L, "GLNode");
    bridge_function(L, "create", lua_cc_gl_GLNode_create);
    bridge_function(L, "setShaderProgram", lua_cc_gl_GLNode_setShaderProgram);
    bridge_endmodule(L);

    bridge_module(L, "DrawPrimitives", 0);
    bridge_beginmodule(L, "DrawPrimitives");
#define GL_REGISTER_PRIMITIVE(name) bridge_function(L, #name, lua_cc_gl_DrawPrimitives_##name);
    GL_DRAW_PRIMITIVES(GL_REGISTER_PRIMITIVE)
#undef GL_REGISTER_PRIMITIVE
    bridge_endmodule(L);
    bridge_endmodule(L);

    bridge_module(L, "gl", 0);
    bridge_beginmodule(L, "gl");
#define GL_FUNCTION(luaName, function) bridge_function(L, luaName, lua_cc_gl_##function);
#include "manual/cc/lua_cc_gl_functions.inc"
#undef GL_FUNCTION
    bridge_endmodule(L);

    bridge_endmodule(L);
    return 1;
}
