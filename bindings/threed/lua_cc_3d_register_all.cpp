// The registration of the 3D classes of module "cc", in list order, and the
// module's entry point.
#include "3d/Animation3D.h"
#include "3d/BillBoard.h"
#include "3d/Mesh.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"

#include "script_runtime/ModuleEntry.h"

#include "bindings/threed/lua_cc_3d.h"
#include "bindings/threed/lua_cc_3d_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/threed/lua_cc_3d_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/threed/lua_cc_3d_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("cc", kClasses)

int lua_cc_3d_Sprite3D_extend(lua_State* L);
int lua_cc_3d_manual_register_all(lua_State* L);

int lua_cc_3d_extend_all(lua_State* L) {
    if (L) lua_cc_3d_Sprite3D_extend(L);
    return 0;
}

int lua_cc_3d_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) {
        int top = lua_gettop(s);
        // The generated registration makes its classes in the table on top:
        // the globals, whatever the caller left there.
        lua_pushvalue(s, LUA_GLOBALSINDEX);
        lua_cc_3d_register_all(s);
        lua_settop(s, top);
        lua_cc_3d_Sprite3D_extend(s);
        lua_cc_3d_manual_register_all(s);
        lua_settop(s, top);
    });
}
