// The child argument of the bindings that add or reorder a child (addChild in
// every form, reorderChild). nil would otherwise read as no node, and so would
// a node whose engine object was destroyed, and the engine would quietly do
// nothing: a script that re-adds a node it forgot to retain would believe the
// node is back. Either raises a Lua error naming the argument. Any other value
// that is no node fails the reading, as for every object parameter.
#pragma once
#include "2d/Node.h"

#include "bindings/cc/lua_cc_module.h"

struct ChildArg {
    cc::Node* node;
};

namespace binding {
template <>
struct Arg<ChildArg> {
    using Holder = cc::Node*;
    static bool read(lua_State* L, int i, Holder& out) {
        out = nullptr;
        if (!luaconv_read_object<cc::Node>(L, i, LuaName<cc::Node>::value, &out)) return false;
        if (!out)
            luaL_argerror(L, i, lua_isnil(L, i) ? "the child is nil" : "the child's cc.Node object was destroyed");
        return true;
    }
    static ChildArg pass(Holder v) { return ChildArg{v}; }
};
}  // namespace binding
