// The registration of the builder classes in module "cc", the hand-written
// additions and the proxy layer, and the builder module's entry point.
#include "builder/CCBReader.h"

#include "script_runtime/ModuleEntry.h"

#include "bindings/editor_files/CCBProxy.h"
#include "bindings/editor_files/lua_cc_builder_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/editor_files/lua_cc_builder_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

#include "binding_templates/expand/extensions.h"
BINDING_EXTENSION(CCBReader)
BINDING_EXTENSION(CCBAnimationManager)
#include "binding_templates/expand/end.h"

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/editor_files/lua_cc_builder_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

int lua_cc_builder_register_all(lua_State* L) {
    int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    ::binding::register_module(L, "cc", kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    lua_settop(L, top);
    return 1;
}

int lua_cc_builder_extend_all(lua_State* L) {
    if (!L) return 0;
    lua_cc_builder_CCBProxy_register(L);
    lua_cc_builder_CCBReader_extend(L);
    lua_cc_builder_CCBAnimationManager_extend(L);
    return 0;
}

int lua_cc_builder_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        lua_cc_builder_register_all(s);
        lua_cc_builder_extend_all(s);
    });
}
