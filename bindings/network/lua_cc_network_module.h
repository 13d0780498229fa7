// The network module's class "cc.XMLHttpRequest": its binding file includes
// this header first (symbols lua_cc_network_<Class>_<method>).
#pragma once
struct lua_State;
class LuaMinXmlHttpRequest;
int lua_cc_network_XMLHttpRequest_collect(lua_State* L);

#define BINDING_MODULE cc_network
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/network/lua_cc_network_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
