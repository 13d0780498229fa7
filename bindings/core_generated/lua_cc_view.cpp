// Module "cc": the bindings of cc.GLView and cc.GLViewImpl.
#include "bindings/core_generated/lua_cc_names.h"
#include "platform/GLView.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_GLView_register(lua_State* L) { return binding::register_class<cc::GLView>(L, "GLView", "cc.Ref", {}); }
int lua_cc_GLViewImpl_register(lua_State* L) {
    return binding::register_class<cc::GLViewImpl>(L, "GLViewImpl", "cc.GLView", {});
}
