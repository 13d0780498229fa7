// The classes whose bindings are all hand-made (the 3D value classes, the
// request object, the builder proxy, the custom widget reader, the GL node
// and the deprecated globals): each is in its module's list, so the registry
// lists it where launch registers it, with its functions, variables, base,
// collector and type-map entries as scripts see them.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <typeinfo>
#include <vector>

#include "3d/AABB.h"
#include "3d/OBB.h"
#include "3d/Ray.h"
#include "deprecated/Array.h"
#include "deprecated/Boxes.h"

#include "script_runtime/LuaTypeMaps.h"

#include "bindings/editor_files/CCBProxy.h"
#include "bindings/editor_files/CustomGUIReader.h"
#include "bindings/gl/GLNode.h"
#include "bindings/network/LuaMinXmlHttpRequest.h"

#include "sweep_support.h"

namespace {

using Names = std::vector<std::string>;

// How each class's name maps are expected to be set: kNone means neither map points at it;
// kTypeNameOnly means g_luaTypeNames maps its C++ type name to its Lua name; kBoth means
// g_luaClassTypes also maps its plain class name to that Lua name.
enum Maps { kNone, kTypeNameOnly, kBoth };

// One expected registry entry. The tests below find the registered class by luaName and compare
// the rest against it field by field.
struct Listed {
    // The key the tests use to look the class up in registered_classes(). It is also the registry
    // name of its metatable for luaL_getmetatable.
    const char* luaName;
    const char* name;    // the class table's name in its module
    const char* module;  // the global that holds the class table ("" for the globals)
    // The Lua name of the expected base class, or "" when the registry entry has no base.
    const char* base;
    // typeid(void) marks a class with no C++ type behind it, so the type-name map check is skipped
    // for it.
    const std::type_info& type;
    Maps maps;
    // Whether the class metatable's ".collector" field must be a function.
    bool collector;
    // Function names in registration order, duplicates included; they are compared as a whole
    // vector, so order and repeats both count.
    Names functions;
    Names variables;
    // The test reads all[at - 1] and matches its luaName against this, so the registration order
    // is pinned one neighbour at a time.
    const char* follows;  // the class registered right before it
};

// Each name is listed twice because the registry is expected to hold each function twice. The
// class-table test then expects only the later entry of each name to be what the table holds.
const Names kValueNew = {"new", "new_local", ".call", "new", "new_local", ".call"};

// A function-local static, built on first call and shared by every test in this file.
const std::vector<Listed>& listed() {
    static const std::vector<Listed> classes = {
        {"cc.GLNode",
         "GLNode",
         "cc",
         "cc.Node",
         typeid(GLNode),
         kNone,
         true,
         {"create", "setShaderProgram"},
         {},
         "cc.ScrollMenu"},
        {"CCPoint",
         "CCPoint",
         "",
         "",
         typeid(void),
         kNone,
         false,
         kValueNew,
         {},
         "cc.EventListenerPhysicsContactWithShapes"},
        {"CCRect", "CCRect", "", "", typeid(void), kNone, false, kValueNew, {}, "CCPoint"},
        {"CCSize", "CCSize", "", "", typeid(void), kNone, false, kValueNew, {}, "CCRect"},
        {"CCArray",
         "CCArray",
         "",
         "CCObject",
         typeid(cc::__Array),
         kNone,
         false,
         {"create",
          "createWithObject",
          "createWithArray",
          "createWithCapacity",
          "createWithContentsOfFile",
          "count",
          "capacity",
          "indexOfObject",
          "objectAtIndex",
          "lastObject",
          "randomObject",
          "isEqualToArray",
          "containsObject",
          "addObject",
          "addObjectsFromArray",
          "insertObject",
          "removeLastObject",
          "removeObject",
          "removeObjectAtIndex",
          "removeObjectsInArray",
          "removeAllObjects",
          "fastRemoveObject",
          "fastRemoveObjectAtIndex",
          "exchangeObject",
          "exchangeObjectAtIndex",
          "reverseObjects",
          "reduceMemoryFootprint",
          "replaceObjectAtIndex"},
         {},
         "CCSize"},
        {"CCString",
         "CCString",
         "",
         "cc.Ref",
         typeid(cc::__String),
         kNone,
         false,
         {"intValue", "uintValue", "floatValue", "doubleValue", "boolValue", "getCString", "length", "compare",
          "isEqual", "create", "createWithData", "createWithContentsOfFile"},
         {},
         "CCArray"},
        {"cc.XMLHttpRequest",
         "XMLHttpRequest",
         "cc",
         "cc.Ref",
         typeid(LuaMinXmlHttpRequest),
         kNone,
         true,
         {"new", "open", "send", "abort", "setRequestHeader", "getAllResponseHeaders", "getResponseHeader",
          "registerScriptHandler", "unregisterScriptHandler"},
         {"responseType", "withCredentials", "timeout", "readyState", "status", "statusText", "responseText",
          "response"},
         "cc.SimpleAudioEngine"},
        {"cc.CCBProxy",
         "CCBProxy",
         "cc",
         "cc.Layer",
         typeid(CCBProxy),
         kTypeNameOnly,
         false,
         {"create", "createCCBReader", "readCCBFromFile", "getNodeTypeName", "setCallback"},
         {},
         "cc.CCBReader"},
        {"ccs.CustomGUIReader",
         "CustomGUIReader",
         "ccs",
         "cc.Ref",
         typeid(studio::CustomGUIReader),
         kBoth,
         false,
         {"create"},
         {},
         "cc.CSLoader"},
        {"cc.AABB",
         "AABB",
         "cc",
         "",
         typeid(cc::AABB),
         kBoth,
         true,
         {"new", "reset", "set", "transform", "getCenter", "isEmpty", "getCorners", "updateMinMax", "containPoint"},
         {"_min", "_max"},
         "cc.Bone3D"},
        {"cc.OBB",
         "OBB",
         "cc",
         "",
         typeid(cc::OBB),
         kBoth,
         true,
         {"new", "reset", "set", "transform", "containPoint", "intersects", "getCorners"},
         {"_center", "_xAxis", "_yAxis", "_zAxis", "_extents"},
         "cc.AABB"},
        {"cc.Ray",
         "Ray",
         "cc",
         "",
         typeid(cc::Ray),
         kBoth,
         true,
         {"new", "set", "transform", "intersects"},
         {"_origin", "_direction"},
         "cc.OBB"},
    };
    return classes;
}

// Fixture whose Lua state L the helpers and tests read.
struct ListedClasses : sweep::Launched {
    // Pushes the class table as scripts reach it.
    bool push_class(const Listed& c) {
        // A non-empty module means the class table is a field of that global table. An empty
        // module means the class table is itself a global under name.
        if (*c.module) {
            lua_getglobal(L, c.module);
            // If the module global is no table, this returns false with that value still pushed.
            if (!lua_istable(L, -1)) return false;
            lua_getfield(L, -1, c.name);
            // Drops the module table so that exactly one value, the class table or nil, is left
            // above the caller's stack.
            lua_remove(L, -2);
        } else {
            lua_getglobal(L, c.name);
        }
        // The pushed value stays on the stack whether or not it is a table.
        return lua_istable(L, -1);
    }
};

TEST_F(ListedClasses, TheRegistryListsEachWhereLaunchRegistersIt) {
    const auto& all = binding::registered_classes();
    for (const Listed& want : listed()) {
        SCOPED_TRACE(want.luaName);
        // at starts at all.size() to mean "not found". The loop keeps the last match, so if a Lua
        // name repeats, the later entry is the one checked.
        size_t at = all.size();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].luaName == want.luaName) at = i;
        ASSERT_LT(at, all.size()) << "not listed";
        // An index of 0 would leave no predecessor to read at at - 1. For example, cc.OBB must sit
        // right after cc.AABB.
        ASSERT_GT(at, 0u);
        EXPECT_EQ(all[at - 1].luaName, want.follows);
        const binding::ClassInfo& got = all[at];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.base, want.base);
        Names functions, variables;
        for (const binding::Method& m : got.methods) {
            functions.push_back(m.name);
            // Every function of these classes must be entered with Kind::Manual.
            EXPECT_EQ(m.kind, binding::Kind::Manual) << m.name;
        }
        for (const binding::Variable& v : got.variables) variables.push_back(v.name);
        EXPECT_EQ(functions, want.functions);
        EXPECT_EQ(variables, want.variables);
    }
}

TEST_F(ListedClasses, ClassTablesHoldTheLastFunctionOfEachNameAndTheVariables) {
    for (const Listed& want : listed()) {
        SCOPED_TRACE(want.luaName);
        const binding::ClassInfo* got = nullptr;
        for (const binding::ClassInfo& c : binding::registered_classes())
            if (c.luaName == want.luaName) got = &c;
        ASSERT_NE(got, nullptr);
        ASSERT_TRUE(push_class(want)) << "no class table";
        int cls = lua_gettop(L);
        // last is false when a later method has the same name. For CCPoint, "new" at index 0 is
        // repeated at index 3, so the class table's "new" must not be the function at index 0 but
        // must be the one at index 3.
        for (size_t i = 0; i < got->methods.size(); ++i) {
            const binding::Method& m = got->methods[i];
            bool last = true;
            for (size_t j = i + 1; j < got->methods.size(); ++j)
                if (std::string(got->methods[j].name) == m.name) last = false;
            lua_getfield(L, cls, m.name);
            // lua_tocfunction gives NULL for anything but a C function. A non-last entry passes
            // only when the table holds a different function.
            EXPECT_EQ(lua_tocfunction(L, -1) == m.function, last) << m.name;
            lua_pop(L, 1);
        }
        // The variables are served from the class metatable's getter table.
        luaL_getmetatable(L, want.luaName);
        lua_getfield(L, -1, ".get");
        for (const binding::Variable& v : got->variables) {
            lua_getfield(L, -1, v.name);
            EXPECT_EQ(lua_tocfunction(L, -1), v.get) << v.name;
            lua_pop(L, 1);
        }
        // Clears the class table, metatable and getter table so that the next class's cls index
        // again starts from the bottom.
        lua_settop(L, 0);
    }
}

TEST_F(ListedClasses, CollectorsAndTypeMapsAreTheOnesEachClassIsRegisteredWith) {
    for (const Listed& want : listed()) {
        SCOPED_TRACE(want.luaName);
        luaL_getmetatable(L, want.luaName);
        ASSERT_TRUE(lua_istable(L, -1));
        lua_getfield(L, -1, ".collector");
        // lua_isfunction returns an int, so it is turned into a bool before the comparison.
        EXPECT_EQ(lua_isfunction(L, -1) != 0, want.collector);
        lua_settop(L, 0);
        // Only classes with a real C++ type can have a g_luaTypeNames entry. That map is keyed by
        // std::type_info::name(), whose text is implementation-defined.
        if (want.type != typeid(void)) {
            auto t = g_luaTypeNames.find(want.type.name());
            EXPECT_EQ(t != g_luaTypeNames.end() && t->second == want.luaName, want.maps != kNone);
        }
        // g_luaClassTypes is keyed by the plain class name, for example "AABB" mapping to
        // "cc.AABB", and must have that entry only for kBoth classes.
        auto n = g_luaClassTypes.find(want.name);
        EXPECT_EQ(n != g_luaClassTypes.end() && n->second == want.luaName, want.maps == kBoth);
    }
    // A base that no type stands for gives nothing to inherit.
    EXPECT_EQ(run("assert(CCArray.count ~= nil and CCArray.retain == nil); assert(CCString.retain ~= nil)"), "");
}

}  // namespace
