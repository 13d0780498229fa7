// The byte-string packer: string.pack and string.unpack, registered into the
// string table when a script requires "pack".
#pragma once
#include <lua.hpp>

int pack_values(lua_State* L);
int unpack_values(lua_State* L);
// Adds "pack" and "unpack" to the global table "string".
int open_pack_module(lua_State* L);
