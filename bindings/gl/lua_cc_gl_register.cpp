// lua_cc_gl_register_all: class "cc.GLNode" (the list lua_cc_gl_classes.inc)
// and table "cc.DrawPrimitives" inside module "cc", then the global table
// "gl" with its 128 names. It records nothing in the type-name maps, so
// engine code that hands a GL node to Lua gives it as a cc.Node.
#include <lua.hpp>

#include "bridge/bridge.h"

#include "bindings/gl/GLNode.h"
#include "bindings/gl/lua_cc_gl_module.h"

// The class's functions (lua_cc_gl_node.cpp), in registration order; the
// draw handlers come later, from lua_cc_gl_GLNode_extend.
BIND_DECLARED(GLNode, create, "create")
BIND_DECLARED(GLNode, setShaderProgram, "setShaderProgram")

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/gl/lua_cc_gl_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

int lua_cc_gl_register_all(lua_State* L) {
    bridge_open(L);
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);

    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    lua_cc_gl_GLNode_register(L);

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
#include "bindings/gl/lua_cc_gl_functions.inc"
#undef GL_FUNCTION
    bridge_endmodule(L);

    bridge_endmodule(L);
    return 1;
}
