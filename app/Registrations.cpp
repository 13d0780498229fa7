// The registration orders of launch. LuaStack::init runs module "cc", module
// "gl" with "cc.GLNode" and "cc.DrawPrimitives", the hand-written core
// additions, the utils table and the math globals, module "ccexp" and its
// additions, the GLNode draw handlers, the physics classes and their
// additions, the deprecated API and the "ScriptHandlerMgr" class; launch then
// runs the module entry points: sound, network, builder, studio, ui,
// extension, skeleton, 3d, audio.
#include "app/Registrations.h"

#include <lua.hpp>

#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/StackRegistrations.h"

#include "bindings/audio/lua_cc_audio.h"
#include "bindings/cc/lua_cc_extend.h"
#include "bindings/cc/lua_cc_manual.h"
#include "bindings/cc/lua_cc_module.h"
#include "bindings/deprecated/lua_cc_deprecated.h"
#include "bindings/editor_files/lua_cc_editor_files.h"
#include "bindings/experimental/lua_cc_experimental.h"
#include "bindings/gl/lua_cc_gl.h"
#include "bindings/network/lua_cc_network.h"
#include "bindings/physics/lua_cc_physics.h"
#include "bindings/skeleton/lua_cc_skeleton.h"
#include "bindings/threed/lua_cc_3d.h"
#include "bindings/ui_extension/lua_cc_ui_extension.h"

namespace {

const lua_CFunction kStackOrder[] = {
    lua_cc_register_all,
    lua_cc_gl_register_all,
    lua_cc_extend_all,
    lua_cc_utils_register_all,
    lua_cc_math_register_all,
    lua_cc_experimental_register_all,
    lua_cc_experimental_extend_all,
    lua_cc_gl_GLNode_extend,
    lua_cc_physics_register_all,
    lua_cc_physics_extend_all,
    lua_cc_deprecated_register_all,
    lua_cc_deprecated_extend_all,
    bridge_script_handler_mgr_open,
};

const cc::StackRegistrations kStackRegistrations{kStackOrder, sizeof(kStackOrder) / sizeof(kStackOrder[0])};

const lua_CFunction kModuleOrder[] = {
    lua_cc_sound_module_open,    lua_cc_network_module_open, lua_cc_builder_module_open,
    lua_cc_studio_module_open,   lua_cc_ui_module_open,      lua_cc_extension_module_open,
    lua_cc_skeleton_module_open, lua_cc_3d_module_open,      lua_cc_audioengine_module_open,
};

}  // namespace

namespace app {

void install_registrations() { cc::setStackRegistrations(&kStackRegistrations); }

}  // namespace app

int lua_cc_open_all_modules(lua_State* L) {
    // As in LuaStack::init: registration makes no garbage, so the collector
    // waits until every module is open.
    lua_gc(L, LUA_GCSTOP, 0);
    for (lua_CFunction open : kModuleOrder) open(L);
    lua_gc(L, LUA_GCRESTART, 0);
    return 1;
}
