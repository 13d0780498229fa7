// Module "cc": the hand-written bindings of the engine build's animation classes.
#include "2d/HugeAnim.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_HugeAnimManager_register(lua_State* L) {
    return binding::register_class<cc::HugeAnimManager>(L, "HugeAnimManager", "", {},
                                                         binding::TypeMaps::ClassTypesOnly);
}
int lua_cc_HugeAnimeNode_register(lua_State* L) {
    return binding::register_class<cc::HugeAnimeNode>(L, "HugeAnimeNode", "cc.Node", {},
                                                      binding::TypeMaps::ClassTypesOnly);
}
