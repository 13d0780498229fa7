// LuaSocket's Lua modules, embedded at build time from the installed package
// as the chunks that compiling their texts gives (the text is each chunk's
// source, as with luaL_loadstring).
#pragma once
#include <cstddef>

struct EmbeddedScript {
    const char* name;   // the module name under package.preload
    const char* chunk;  // the compiled chunk, as lua_dump writes it
    size_t size;        // its length in bytes
};

// The ten modules in preload order, ended by an entry with null name and chunk.
extern const EmbeddedScript kEmbeddedSocketScripts[];
