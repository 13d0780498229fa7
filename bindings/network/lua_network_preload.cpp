// The network module's preloading: LuaSocket's C modules, the pack module and
// LuaSocket's embedded Lua modules (compiled at launch) become package.preload
// entries, so scripts require them without touching the file system. Nothing
// runs until required.
#include <lua.hpp>

#include <cstring>

#include "bindings/network/lua_pack.h"
#include "bindings/network/lua_socket_scripts.h"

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

// The embedded modules ask for "socket.socket", "socket.ltn12" and
// "socket.mime". A searcher at the end of package.loaders gives them the
// modules of the plain names, so a game's own file of such a name wins.
const char* const kAliases[][2] = {
    {"socket.socket", "socket"},
    {"socket.ltn12", "ltn12"},
    {"socket.mime", "mime"},
};

// The loader of an alias (upvalue 1: the plain name): requires that module.
int requireAlias(lua_State* L) {
    lua_getglobal(L, "require");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 1, 1);
    return 1;
}

// The searcher: a loader for the three alias names; nothing (no message
// in require's list either) for any other.
int searchAlias(lua_State* L) {
    const char* name = lua_tostring(L, 1);
    if (!name) return 0;
    for (const auto& alias : kAliases) {
        if (std::strcmp(name, alias[0]) != 0) continue;
        lua_pushstring(L, alias[1]);
        lua_pushcclosure(L, requireAlias, 1);
        return 1;
    }
    return 0;
}

// Pushes package.<field>; false (with nothing pushed) when either is no table.
bool pushPackageTable(lua_State* L, const char* field) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, field);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        return false;
    }
    return true;
}

void appendAliasSearcher(lua_State* L) {
    if (!pushPackageTable(L, "loaders")) return;
    lua_pushcfunction(L, searchAlias);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 2);
}

}  // namespace

// Loads each embedded module's chunk, compiled from its text at build time
// (the text is the chunk's source, as luaL_loadstring gives it), and stores
// it, or the load error, under the module's name.
void preload_embedded_scripts(lua_State* L) {
    if (!pushPackageTable(L, "preload")) return;
    for (const EmbeddedScript* s = kEmbeddedSocketScripts; s->chunk; ++s) {
        luaL_loadbuffer(L, s->chunk, s->size, s->name);
        lua_setfield(L, -2, s->name);
    }
    lua_pop(L, 2);
}

void lua_cc_network_preload_all(lua_State* L) {
    if (!L) return;
    if (pushPackageTable(L, "preload")) {
        for (const NativeModule* m = kNativeModules; m->opener; ++m) {
            lua_pushcfunction(L, m->opener);
            lua_setfield(L, -2, m->name);
        }
        lua_pop(L, 2);
    }
    preload_embedded_scripts(L);
    appendAliasSearcher(L);
}
