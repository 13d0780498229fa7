// The registration of the sound module ("cc.SimpleAudioEngine" in module
// "cc") and its entry point, the first of launch's module entries.
#include "audio/SimpleAudioEngine.h"

#include "script_runtime/ModuleEntry.h"

#include "bindings/audio/lua_cc_audio.h"
#include "bindings/audio/lua_cc_sound_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/audio/lua_cc_sound_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/audio/lua_cc_sound_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

// Module "cc" is made (or found) in the globals table, whatever the caller
// left on the stack.
int lua_cc_sound_register_all(lua_State* L) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    binding::register_module(L, "cc", kClasses, sizeof(kClasses) / sizeof(kClasses[0]));
    lua_pop(L, 1);
    return 1;
}

int lua_cc_sound_module_open(lua_State* L) {
    return lua_cc_module_entry(L, [](lua_State* s) { lua_cc_sound_register_all(s); });
}
