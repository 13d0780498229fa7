// Module "cc": the class tables of the labels and atlas nodes.
// Each class is registered with its base; the methods join as they are bound.
#include "2d/AtlasNode.h"
#include "2d/Label.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_AtlasNode_register(lua_State* L) {
    return binding::register_class<cc::AtlasNode>(L, "AtlasNode", "cc.Node", {});
}
int lua_cc_Label_register(lua_State* L) {
    return binding::register_class<cc::Label>(L, "Label", "cc.SpriteBatchNode", {});
}
int lua_cc_LabelAtlas_register(lua_State* L) {
    return binding::register_class<cc::LabelAtlas>(L, "LabelAtlas", "cc.AtlasNode", {});
}
