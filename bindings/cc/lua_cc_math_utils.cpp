// The four matrix and vector globals (mat4_getInversed, mat4_transformVector,
// mat4_decompose, vec3_cross) and the table cc.utils (captureScreen,
// findChildren). None of them raises a count error: a math call that does
// not fit returns nothing; the two cc.utils functions read what is missing as
// nil or "" and always call the engine.
#include <lua.hpp>

#include <string>

#include "2d/Node.h"
#include "2d/Utils.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "bindings/cc/lua_cc_manual.h"

namespace {

// ------------------------------------------------------------------ math globals

int lua_cc_math_mat4_getInversed(lua_State* L) {
    cc::Mat4 m;
    if (!luaconv_read_mat4(L, 1, &m, "mat4_getInversed")) return 0;
    luaconv_push_mat4(L, m.getInversed());
    return 1;
}

int lua_cc_math_mat4_transformVector(lua_State* L) {
    const char* name = "mat4_transformVector";
    int argc = lua_gettop(L);
    cc::Mat4 m;
    if (argc == 3) {
        cc::Vec4 v, dst;
        if (!luaconv_read_mat4(L, 1, &m, name) || !luaconv_read_vec4(L, 2, &v, name) ||
            !luaconv_read_vec4(L, 3, &dst, name))
            return 0;
        m.transformVector(v, &dst);
        luaconv_push_vec4(L, dst);
        return 1;
    }
    if (argc == 6) {
        cc::Vec3 dst;
        if (!luaconv_read_mat4(L, 1, &m, name)) return 0;
        float x = static_cast<float>(bridge_tonumber(L, 2, 0)), y = static_cast<float>(bridge_tonumber(L, 3, 0)),
              z = static_cast<float>(bridge_tonumber(L, 4, 0)), w = static_cast<float>(bridge_tonumber(L, 5, 0));
        if (!luaconv_read_vec3(L, 6, &dst, name)) return 0;
        m.transformVector(x, y, z, w, &dst);
        luaconv_push_vec3(L, dst);
        return 1;
    }
    return 0;
}

int lua_cc_math_mat4_decompose(lua_State* L) {
    const char* name = "mat4_decompose";
    if (lua_gettop(L) != 4) return 0;
    cc::Mat4 m;
    cc::Vec3 scale, translation;
    cc::Quaternion rotation;
    if (!luaconv_read_mat4(L, 1, &m, name) || !luaconv_read_vec3(L, 2, &scale, name) ||
        !luaconv_read_quaternion(L, 3, &rotation, name) || !luaconv_read_vec3(L, 4, &translation, name))
        return 0;
    m.decompose(&scale, &rotation, &translation);
    luaconv_push_vec3(L, scale);
    luaconv_push_quaternion(L, rotation);
    luaconv_push_vec3(L, translation);
    return 3;
}

int lua_cc_math_vec3_cross(lua_State* L) {
    const char* name = "vec3_cross";
    int argc = lua_gettop(L);
    cc::Vec3 a, b;
    if (argc == 2) {
        if (!luaconv_read_vec3(L, 1, &a, name) || !luaconv_read_vec3(L, 2, &b, name)) return 0;
        a = a.cross(b);
        luaconv_push_vec3(L, a);
        return 1;
    }
    if (argc == 3) {
        cc::Vec3 dst;
        if (!luaconv_read_vec3(L, 1, &a, name) || !luaconv_read_vec3(L, 2, &b, name) ||
            !luaconv_read_vec3(L, 3, &dst, name))
            return 0;
        cc::Vec3::cross(a, b, &dst);
        luaconv_push_vec3(L, dst);
        return 1;
    }
    return 0;
}

// ------------------------------------------------------------------ cc.utils

// A file or node name argument: its text, "" when it is missing or has none.
std::string name_arg(lua_State* L, int index) {
    const char* text = bridge_tostring(L, index, "");
    return text ? text : "";
}

// cc.utils:captureScreen(fn, file): fn(succeeded, output file) once, after the
// next frame is drawn; the function is released after its call.
int lua_cc_utils_captureScreen(lua_State* L) {
    int handler = luaref_ref_function(L, 2, 0);
    std::string file = name_arg(L, 3);
    cc::utils::captureScreen(
        [handler](bool succeeded, const std::string& outputFile) {
            cc::callScriptHandlerOnce(handler, succeeded, outputFile);
        },
        file);
    return 0;
}

// cc.utils:findChildren(node, name): the matching nodes; an empty table when
// argument 2 is no live node.
int lua_cc_utils_findChildren(lua_State* L) {
    auto* node = dynamic_cast<cc::Node*>(luaconv_object_of_class(L, 2, "cc.Node"));
    cc::Vector<cc::Node*> found = cc::utils::findChildren(node, name_arg(L, 3));
    lua_newtable(L);
    int position = 1;
    for (cc::Node* child : found) {
        if (!child) continue;
        luaconv_push_object<cc::Node>(L, "cc.Node", child);
        lua_rawseti(L, -2, position++);
    }
    return 1;
}

}  // namespace

int lua_cc_math_register_all(lua_State* L) {
    if (!L) return 0;
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);
    bridge_function(L, "mat4_getInversed", lua_cc_math_mat4_getInversed);
    bridge_function(L, "mat4_transformVector", lua_cc_math_mat4_transformVector);
    bridge_function(L, "mat4_decompose", lua_cc_math_mat4_decompose);
    bridge_function(L, "vec3_cross", lua_cc_math_vec3_cross);
    bridge_endmodule(L);
    return 0;
}

int lua_cc_utils_register_all(lua_State* L) {
    if (!L) return 0;
    bridge_open(L);
    // From the global table, as every module registration must start.
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);
    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    bridge_module(L, "utils", 0);
    bridge_beginmodule(L, "utils");
    bridge_function(L, "captureScreen", lua_cc_utils_captureScreen);
    bridge_function(L, "findChildren", lua_cc_utils_findChildren);
    bridge_endmodule(L);
    bridge_endmodule(L);
    bridge_endmodule(L);
    return 0;
}
