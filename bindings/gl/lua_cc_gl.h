// Module "gl", class "cc.GLNode" and table "cc.DrawPrimitives": the native
// functions and their registration, lua_cc_gl_register_all, and the two
// draw-handler methods that lua_cc_gl_GLNode_extend adds to "cc.GLNode" later
// during start-up (launch runs both, in its registration order).
#pragma once

struct lua_State;

int lua_cc_gl_register_all(lua_State* L);
int lua_cc_gl_GLNode_extend(lua_State* L);

#define GL_FUNCTION(luaName, function) int lua_cc_gl_##function(lua_State* L);
#include "bindings/gl/lua_cc_gl_functions.inc"
#undef GL_FUNCTION

int lua_cc_gl_GLNode_create(lua_State* L);
int lua_cc_gl_GLNode_setShaderProgram(lua_State* L);
int lua_cc_gl_GLNode_registerScriptDrawHandler(lua_State* L);
int lua_cc_gl_GLNode_unregisterScriptDrawHandler(lua_State* L);
int lua_cc_gl_GLNode_collect(lua_State* L);

// A list of juxtaposed X(...) entries, laid out by hand: clang-format would mangle it.
// clang-format off
#define GL_DRAW_PRIMITIVES(X)                                                                       \
    X(drawPoint) X(drawPoints) X(drawLine) X(drawRect) X(drawSolidRect) X(drawPoly) X(drawSolidPoly) \
    X(drawCircle) X(drawSolidCircle) X(drawQuadBezier) X(drawCubicBezier) X(drawCatmullRom)          \
    X(drawCardinalSpline) X(drawColor4B) X(drawColor4F) X(setPointSize)
// clang-format on

#define GL_DECLARE_PRIMITIVE(name) int lua_cc_gl_DrawPrimitives_##name(lua_State* L);
GL_DRAW_PRIMITIVES(GL_DECLARE_PRIMITIVE)
#undef GL_DECLARE_PRIMITIVE
