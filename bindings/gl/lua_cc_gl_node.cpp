// Class "cc.GLNode": its creator, its shader program and its script draw
// handler.
#include <lua.hpp>

#include <cstdio>
#include <new>

#include "renderer/GLProgram.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/TableFields.h"

#include "binding_templates/Messages.h"

#include "bindings/gl/GLNode.h"
#include "bindings/gl/lua_cc_gl.h"

using binding::messages::kManualConversion;

namespace {

// kType is both the registry key of the class table and the type name tested on receivers and
// given to new nodes.
constexpr const char* kType = "cc.GLNode";

// The engine object at index as a T, or null (nil, a destroyed object).
template <class T>
T* objectAt(lua_State* L, int index) {
    auto* ref = static_cast<cc::Ref*>(bridge_tousertype(L, index, nullptr));
    // dynamic_cast turns an engine object of another class into null as well.
    return ref ? dynamic_cast<T*>(ref) : nullptr;
}

// Raises "#ferror in function '<name>'." for the failed test.
void argumentError(lua_State* L, const char* name, bridge_Error* err) {
    char message[96];
    snprintf(message, sizeof message, kManualConversion, name);
    // bridge_error raises, so the callers' return 0 after this is not reached.
    bridge_error(L, message, err);
}

// The live node of argument 1; a nil or destroyed receiver raises
// "invalid 'self' in function '<name>'".
GLNode* selfNode(lua_State* L, const char* name) {
    GLNode* node = objectAt<GLNode>(L, 1);
    if (!node) luaL_error(L, "invalid 'self' in function '%s'", name);
    return node;
}

}  // namespace

int lua_cc_gl_GLNode_create(lua_State* L) {
    bridge_Error err{};
    // create is called on the class, so argument 1 is the class table, and any second argument
    // fails.
    if (!bridge_isusertable(L, 1, kType, 0, &err) || !bridge_isnoobj(L, 2, &err)) {
        argumentError(L, "create", &err);
        return 0;
    }
    GLNode* node = new (std::nothrow) GLNode();
    // If allocation fails, create returns no value instead of raising.
    if (!node) return 0;
    // The node is autoreleased before it is pushed, so the engine's pool holds it. Lua does not
    // own it, and collect does not run for it.
    node->autorelease();
    cc::Ref* ref = node;
    luaref_push_object(L, ref->_objectId, &ref->_luaId, ref, kType);
    return 1;
}

int lua_cc_gl_GLNode_setShaderProgram(lua_State* L) {
    bridge_Error err{};
    if (!bridge_isusertype(L, 1, kType, 0, &err) || !bridge_isusertype(L, 2, "cc.GLProgram", 0, &err) ||
        !bridge_isnoobj(L, 3, &err)) {
        argumentError(L, "setShaderProgram", &err);
        return 0;
    }
    // The type test passes for a userdata whose object is gone, so selfNode checks that the
    // receiver is still live.
    GLNode* node = selfNode(L, "setShaderProgram");
    // A destroyed program reaches setGLProgram as null.
    node->setGLProgram(objectAt<cc::GLProgram>(L, 2));
    return 0;
}

int lua_cc_gl_GLNode_registerScriptDrawHandler(lua_State* L) {
    bridge_Error err{};
    // Nil is rejected before the function test, so a nil handler gives the argument error.
    if (!bridge_isusertype(L, 1, kType, 0, &err) || bridge_isvaluenil(L, 2, &err) ||
        !luaref_is_function(L, 2, "LUA_FUNCTION", 0, &err) || !bridge_isnoobj(L, 3, &err)) {
        argumentError(L, "registerScriptDrawHandler", &err);
        return 0;
    }
    GLNode* node = selfNode(L, "registerScriptDrawHandler");
    // The function is referenced and the reference id is handed to the handler manager under the
    // GL-node draw kind.
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(node, handler, cc::ScriptHandlerKind::GL_NODE_DRAW);
    return 0;
}

int lua_cc_gl_GLNode_unregisterScriptDrawHandler(lua_State* L) {
    bridge_Error err{};
    if (!bridge_isusertype(L, 1, kType, 0, &err) || !bridge_isnoobj(L, 2, &err)) {
        argumentError(L, "unregisterScriptDrawHandler", &err);
        return 0;
    }
    GLNode* node = selfNode(L, "unregisterScriptDrawHandler");
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(node, cc::ScriptHandlerKind::GL_NODE_DRAW);
    return 0;
}

// Only called for userdata Lua owns, which create never makes.
int lua_cc_gl_GLNode_collect(lua_State* L) {
    // The object is released from the bridge's records before it is deleted.
    bridge_collected_object(L);
    delete objectAt<GLNode>(L, 1);
    return 0;
}

int lua_cc_gl_GLNode_extend(lua_State* L) {
    if (!L) return 0;
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, kType);
    // If the class is not registered, nothing is added. The looked-up value is popped either way.
    if (lua_istable(L, -1)) {
        luaconv_table::setFunction(L, "registerScriptDrawHandler", lua_cc_gl_GLNode_registerScriptDrawHandler);
        luaconv_table::setFunction(L, "unregisterScriptDrawHandler", lua_cc_gl_GLNode_unregisterScriptDrawHandler);
        bridge_members_changed(L);
    }
    lua_pop(L, 1);
    return 1;
}
