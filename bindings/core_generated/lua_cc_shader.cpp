// Module "cc": the class tables of the GL programs, their cache and their states.
// Each class is registered with its base; the methods join as they are bound.
#include "renderer/GLProgram.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_GLProgramState_register(lua_State* L) {
    return binding::register_class<cc::GLProgramState>(L, "GLProgramState", "cc.Ref", {});
}
int lua_cc_GLProgram_register(lua_State* L) {
    return binding::register_class<cc::GLProgram>(L, "GLProgram", "cc.Ref", {});
}
int lua_cc_GLProgramCache_register(lua_State* L) {
    return binding::register_class<cc::GLProgramCache>(L, "GLProgramCache", "cc.Ref", {});
}
