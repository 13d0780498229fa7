// The registration of module "ccexp" (the tile maps: "ccexp.TMXTiledMap",
// then "ccexp.TMXLayer") and lua_cc_experimental_extend_all with the
// hand-written getTileGIDAt. Both run inside LuaStack::init, after the math
// globals. The audio classes of the same module word come later, from the
// audio entry.
#include "tilemap/ExperimentalTMX.h"

#include "bindings/experimental/lua_cc_experimental.h"
#include "bindings/experimental/lua_cc_experimental_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/experimental/lua_cc_experimental_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

// clang-format off
#include "binding_templates/expand/extension_declarations.h"
#include "bindings/experimental/lua_cc_experimental_extensions.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/extensions.h"
#include "bindings/experimental/lua_cc_experimental_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/experimental/lua_cc_experimental_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/experimental/lua_cc_experimental_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

// Module "ccexp" is made (or found) in the globals table, whatever the
// caller left on the stack.
int lua_cc_experimental_register_all(lua_State* L) {
    if (!L) return 1;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    binding::register_module(L, "ccexp", kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    lua_pop(L, 1);
    return 1;
}

BIND_EXTEND_ALL(kExtensions)
