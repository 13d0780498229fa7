// The network module's preloading: LuaSocket's C modules, the pack module and
// LuaSocket's embedded Lua modules become package.preload entries, so scripts
// require them without touching the file system. Nothing runs until required.
#include <lua.hpp>

#include "bindings/modules/lua_pack.h"
#include "bindings/modules/lua_socket_scripts.h"

extern "C" {
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace {

struct NativeModule {
    const char* name;
    lua_CFunction opener;
};

const NativeModule kNativeModules[] = {
    {"socket.core", luaopen_socket_core},
    {"mime.core", luaopen_mime_core},
    {"pack", open_pack_module},
    {nullptr, nullptr},
};

// The embedded modules ask for "socket.socket", "socket.ltn12" and "socket.mime";
// these give them the modules of the plain names.
const char* const kAliases[][2] = {
    {"socket.socket", "socket"},
    {"socket.ltn12", "ltn12"},
    {"socket.mime", "mime"},
};

int requireAlias(lua_State* L) {
    lua_getglobal(L, "require");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 1, 1);
    return 1;
}

// Pushes package.preload; false (with nothing pushed) when either is missing.
bool pushPreload(lua_State* L) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, "preload");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        return false;
    }
    return true;
}

// The loader of an embedded module (upvalue 1: its EmbeddedScript): compiles
// the source when the module is first required, so that launch compiles
// nothing, and runs the chunk with require's arguments.
int loadEmbedded(lua_State* L) {
    const auto* script = static_cast<const EmbeddedScript*>(lua_touserdata(L, lua_upvalueindex(1)));
    int args = lua_gettop(L);
    if (luaL_loadstring(L, script->source)) return lua_error(L);
    lua_insert(L, 1);
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L);
}

}  // namespace

// Stores a loader of each embedded module under its name.
void preload_embedded_scripts(lua_State* L) {
    if (!pushPreload(L)) return;
    for (const EmbeddedScript* s = kEmbeddedSocketScripts; s->source; ++s) {
        lua_pushlightuserdata(L, const_cast<EmbeddedScript*>(s));
        lua_pushcclosure(L, loadEmbedded, 1);
        lua_setfield(L, -2, s->name);
    }
    for (const auto& alias : kAliases) {
        lua_pushstring(L, alias[1]);
        lua_pushcclosure(L, requireAlias, 1);
        lua_setfield(L, -2, alias[0]);
    }
    lua_pop(L, 2);
}

void lua_cc_network_preload_all(lua_State* L) {
    if (!L) return;
    if (pushPreload(L)) {
        for (const NativeModule* m = kNativeModules; m->opener; ++m) {
            lua_pushcfunction(L, m->opener);
            lua_setfield(L, -2, m->name);
        }
        lua_pop(L, 2);
    }
    preload_embedded_scripts(L);
}
