// The registration of "cc.CSLoader" in module "cc" and its hand-written addition.
#include "studio/CSLoader.h"

#include "bindings/editor_files/lua_cc_csloader_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/editor_files/lua_cc_csloader_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

#include "binding_templates/expand/extensions.h"
BINDING_EXTENSION(CSLoader)
#include "binding_templates/expand/end.h"

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/editor_files/lua_cc_csloader_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

int lua_cc_csloader_register_all(lua_State* L) {
    int top = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    ::binding::register_module(L, "cc", kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    lua_settop(L, top);
    return 1;
}
