// The network module's class "cc.XMLHttpRequest": its binding file includes
// this header first (symbols lua_cc_network_<Class>_<method>).
#pragma once
struct lua_State;
class LuaMinXmlHttpRequest;
int lua_cc_network_XMLHttpRequest_collect(lua_State* L);

#define BINDING_MODULE cc_network
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "bindings/modules/lua_cc_network_classes.inc"
#include "script_runtime/binding/expand/end.h"
