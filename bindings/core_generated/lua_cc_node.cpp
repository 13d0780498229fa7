// Module "cc": the bindings of cc.Ref and cc.Node.
#include "2d/Node.h"
#include "base/Ref.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Ref_register(lua_State* L) { return binding::register_class<cc::Ref>(L, "Ref", "", {}); }

int lua_cc_Node_register(lua_State* L) { return binding::register_class<cc::Node>(L, "Node", "cc.Ref", {}); }
