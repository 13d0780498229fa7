// The registration of module "cc": its classes in their fixed order with their
// bases, their class tables and the two type-name maps.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "tilemap/ExperimentalTMX.h"
#include "tilemap/TMX.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"

#include "binding_templates/Binding.h"

#include "bindings/cc/lua_cc_module.h"

#include "app/Registrations.h"

#include "sweep_support.h"

namespace {

// The classes that enter only the class-name map, and those without base.
const std::set<std::string> kClassTypesOnly = {"LocalStorage", "HugeAnimeNode", "HugeAnimManager", "ScrollMenu"};
const std::set<std::string> kWithoutBase = {"Ref",          "TransitionEaseScene", "Director",   "Application",
                                            "Device",       "UserDefault",         "TMXMapInfo", "FileUtils",
                                            "LocalStorage", "HugeAnimManager"};
// The classes whose registration enters no method.
const std::set<std::string> kWithoutMethods = {"ActionInstant",
                                               "EventListenerKeyboard",
                                               "EventListenerMouse",
                                               "EventListenerCustom",
                                               "EaseBounce",
                                               "EventAcceleration",
                                               "EventListenerAcceleration",
                                               "EventListenerTouchAllAtOnce",
                                               "EventListenerFocus",
                                               "BezierBy",
                                               "BezierTo",
                                               "Spawn",
                                               "MenuItemAtlasFont",
                                               "Sequence"};

// Pushes registry[name] (a class metatable) and returns whether it is a table.
bool push_metatable(lua_State* L, const std::string& luaName) {
    luaL_getmetatable(L, luaName.c_str());
    return lua_istable(L, -1);
}

// Checks, in state L whose globals hold module "cc", that every class table is
// a marked class table with its class metatable, and that each class
// metatable has its base's metatable as its own metatable.
void expect_class_tables(lua_State* L, const std::vector<sweep::CcClass>& classes = sweep::cc_classes()) {
    int top = lua_gettop(L);
    std::set<const void*> classMetatables;
    for (const auto* list : {&sweep::cc_classes(), &sweep::module_classes()})
        for (const sweep::CcClass& c : *list) {
            if (push_metatable(L, c.luaName)) classMetatables.insert(lua_topointer(L, -1));
            lua_pop(L, 1);
        }
    lua_getglobal(L, "cc");
    ASSERT_TRUE(lua_istable(L, -1)) << "the global cc";
    for (const sweep::CcClass& c : classes) {
        SCOPED_TRACE(c.luaName);
        lua_getfield(L, -1, c.name);
        ASSERT_TRUE(lua_istable(L, -1)) << "class table";
        lua_pushstring(L, ".isclass");
        lua_rawget(L, -2);
        EXPECT_TRUE(lua_toboolean(L, -1)) << "marked .isclass";
        lua_pop(L, 1);
        ASSERT_TRUE(lua_getmetatable(L, -1)) << "class table has a metatable";
        ASSERT_TRUE(push_metatable(L, c.luaName)) << "class metatable";
        EXPECT_TRUE(lua_rawequal(L, -1, -2)) << "the class table's metatable is the class metatable";
        // The base: the metatable of the class metatable.
        bool hasSuper = lua_getmetatable(L, -1);
        const void* super = hasSuper ? lua_topointer(L, -1) : nullptr;
        if (c.base.empty()) {
            EXPECT_EQ(classMetatables.count(super), 0u) << "no class of the module as base";
        } else {
            ASSERT_TRUE(push_metatable(L, c.base));
            EXPECT_EQ(super, lua_topointer(L, -1)) << "base " << c.base;
            lua_pop(L, 1);
        }
        lua_settop(L, top + 1);
    }
    lua_settop(L, top);
}

}  // namespace

TEST(ModuleRegistration, RegistersTheClassesInOrderWithTheirBasesAndMethods) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaref_open(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    binding::registered_classes().clear();

    EXPECT_EQ(lua_cc_register_all(L), 1);
    EXPECT_EQ(lua_gettop(L), 1) << "the stack is as it was";
    ASSERT_TRUE(lua_rawequal(L, -1, LUA_GLOBALSINDEX));

    const auto& got = binding::registered_classes();
    const auto& want = sweep::cc_classes();
    ASSERT_EQ(want.size(), 254u);
    ASSERT_EQ(got.size(), want.size());
    std::set<std::string> withoutBase;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].luaName);
        EXPECT_EQ(got[i].name, want[i].name) << "position " << i + 1;
        EXPECT_EQ(got[i].luaName, want[i].luaName);
        EXPECT_EQ(got[i].base, want[i].base);
        if (got[i].base.empty()) withoutBase.insert(got[i].name);
        if (kWithoutMethods.count(want[i].name)) {
            EXPECT_TRUE(got[i].methods.empty()) << "enters no method";
        }
    }
    EXPECT_EQ(withoutBase, kWithoutBase);
    expect_class_tables(L);

    // Every line of a class table is reached through the class table.
    lua_getglobal(L, "cc");
    for (const binding::ClassInfo& c : got) {
        lua_getfield(L, -1, c.name.c_str());
        for (const binding::Method& m : c.methods) {
            lua_getfield(L, -1, m.name);
            EXPECT_EQ(lua_tocfunction(L, -1), m.function) << c.luaName << "." << m.name;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_close(L);
}

struct LaunchedRegistration : sweep::Launched {};

TEST_F(LaunchedRegistration, ClassTablesSurviveTheLaterRegistrations) { expect_class_tables(L); }

TEST_F(LaunchedRegistration, TypeMapsNameEveryClass) {
    // Module "ccexp" registers after module "cc" and takes over these short names.
    const std::map<std::string, std::string> replaced = {{"TMXLayer", "ccexp.TMXLayer"},
                                                         {"TMXTiledMap", "ccexp.TMXTiledMap"}};
    for (const sweep::CcClass& c : sweep::cc_classes()) {
        SCOPED_TRACE(c.luaName);
        auto later = replaced.find(c.name);
        EXPECT_EQ(g_luaClassTypes[c.name], later == replaced.end() ? c.luaName : later->second);
        auto found = g_luaTypeNames.find(c.type->name());
        if (kClassTypesOnly.count(c.name)) {
            EXPECT_TRUE(found == g_luaTypeNames.end()) << "enters the class-name map only";
        } else {
            ASSERT_TRUE(found != g_luaTypeNames.end());
            EXPECT_EQ(found->second, c.luaName);
        }
    }
    // The engine build's rotation is a type of its own beside the engine's.
    const sweep::CcClass* rotate = sweep::find_class("cc.RotateBy");
    const sweep::CcClass* custom = sweep::find_class("cc.CustomRotateBy");
    ASSERT_TRUE(rotate && custom);
    EXPECT_STRNE(rotate->type->name(), custom->type->name());
    EXPECT_EQ(g_luaTypeNames[rotate->type->name()], "cc.RotateBy");
    EXPECT_EQ(g_luaTypeNames[custom->type->name()], "cc.CustomRotateBy");
}

TEST_F(LaunchedRegistration, LaterModulesNameTheirOwnClasses) {
    const struct {
        const std::type_info& type;
        const char* name;
        const char* luaName;
    } cases[] = {
        {typeid(cc::experimental::TMXTiledMap), "TMXTiledMap", "ccexp.TMXTiledMap"},
        {typeid(cc::experimental::TMXLayer), "TMXLayer", "ccexp.TMXLayer"},
        {typeid(cc::experimental::AudioProfile), "AudioProfile", "ccexp.AudioProfile"},
        {typeid(cc::experimental::AudioEngine), "AudioEngine", "ccexp.AudioEngine"},
        {typeid(sound::SimpleAudioEngine), "SimpleAudioEngine", "cc.SimpleAudioEngine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.luaName);
        EXPECT_EQ(g_luaClassTypes[c.name], c.luaName);
        EXPECT_EQ(g_luaTypeNames[c.type.name()], c.luaName);
    }
    // The core classes keep their run-time names.
    EXPECT_EQ(g_luaTypeNames[typeid(cc::TMXLayer).name()], "cc.TMXLayer");
    EXPECT_EQ(g_luaTypeNames[typeid(cc::TMXTiledMap).name()], "cc.TMXTiledMap");
}

TEST_F(LaunchedRegistration, PhysicsAnd3DClassesFollowInOrderWithTheirBasesAndFunctions) {
    // The registrations in launch order: the physics classes at start-up, the
    // 3D classes from their module entry.
    std::vector<const binding::ClassInfo*> got;
    for (const binding::ClassInfo& c : binding::registered_classes())
        if (sweep::find_class(c.luaName) && std::string(sweep::find_class(c.luaName)->family) != "lua_cc_")
            got.push_back(&c);
    const auto& want = sweep::module_classes();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].luaName);
        EXPECT_EQ(got[i]->luaName, want[i].luaName) << "position " << i + 1;
        EXPECT_EQ(got[i]->base, want[i].base);
        EXPECT_EQ(int(got[i]->methods.size()), want[i].functions);
        EXPECT_EQ(g_luaClassTypes[want[i].name], want[i].luaName);
        EXPECT_EQ(g_luaTypeNames[want[i].type->name()], want[i].luaName);
    }
    // Each class table is marked, has its class metatable and reaches its base.
    expect_class_tables(L, want);
}
