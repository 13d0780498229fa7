// LuaSocket's Lua modules, embedded at build time from the installed package.
#pragma once

struct EmbeddedScript {
    const char* name;    // the module name under package.preload
    const char* source;  // zero-terminated Lua source
};

// The ten modules in preload order, ended by an entry with null name and source.
extern const EmbeddedScript kEmbeddedSocketScripts[];
