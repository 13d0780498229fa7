// Installs the hand-written additions into the class tables of module "cc",
// one extend function per class, in their fixed order.
#include "manual/cc/lua_cc_extend.h"

namespace {

using ExtendFunction = void (*)(lua_State*);

const ExtendFunction kExtendOrder[] = {
    lua_cc_Node_extend,
    lua_cc_Layer_extend,
    lua_cc_MenuItem_extend,
    lua_cc_Scheduler_extend,
    lua_cc_CallFunc_extend,
    lua_cc_EventListenerKeyboard_extend,
    lua_cc_EventListenerTouchOneByOne_extend,
    lua_cc_EventListenerTouchAllAtOnce_extend,
    lua_cc_EventListenerMouse_extend,
    lua_cc_EventListenerCustom_extend,
    lua_cc_EventListenerAcceleration_extend,
};

}  // namespace

int lua_cc_extend_all(lua_State* L) {
    if (!L) return 0;
    for (ExtendFunction extend : kExtendOrder) extend(L);
    return 0;
}
