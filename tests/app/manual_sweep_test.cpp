// Every hand-made binding (kind Manual) and every variable that the registry
// lists, called directly in the launched state with each kind of bad self
// and bad argument list: nil, numbers, tables, the class table, a coroutine,
// an object of another class, a live object of the class, and an object the
// engine freed. Each call must return or raise a Lua error with a message;
// under the sanitizers a crash, a bad read or a leak fails the test.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"

#include "bridge/bridge.h"

#include "sweep_support.h"

namespace {

using binding::ClassInfo;
using binding::Method;
using binding::Variable;

struct Pusher {
    const char* what;
    std::function<void()> push;
};

struct ManualSweep : sweep::Launched {
    // The argument lists every function is given after its first argument.
    std::vector<Pusher> argument_lists() {
        auto n = [](int count, std::function<void()> one) {
            return [count, one] {
                for (int i = 0; i < count; ++i) one();
            };
        };
        return {
            {"nothing", [] {}},
            {"one nil", n(1, [this] { lua_pushnil(L); })},
            {"three nils", n(3, [this] { lua_pushnil(L); })},
            {"six nils", n(6, [this] { lua_pushnil(L); })},
            {"booleans", n(2, [this] { lua_pushboolean(L, 1); })},
            {"coroutines", n(3, [this] { push_coroutine(); })},
            {"negative numbers", n(3, [this] { lua_pushnumber(L, -1); })},
            {"huge numbers", n(5, [this] { lua_pushnumber(L, 1e300); })},
            {"not a number", n(2, [this] { lua_pushnumber(L, std::nan("")); })},
            {"strings", n(3, [this] { lua_pushstring(L, ""); })},
            {"empty tables", n(5, [this] { lua_newtable(L); })},
            {"a table of a huge length",
             [this] {
                 lua_newtable(L);
                 lua_pushnumber(L, 1);
                 lua_rawseti(L, -2, 1);
                 lua_pushnumber(L, 2e9);
             }},
        };
    }

    // The first argument: every kind of value a script could put there.
    std::vector<Pusher> firsts(const ClassInfo& c) {
        return {
            {"nil", [this] { lua_pushnil(L); }},
            {"a number", [this] { lua_pushnumber(L, 3); }},
            {"a table", [this] { lua_newtable(L); }},
            {"a coroutine", [this] { push_coroutine(); }},
            {"the class table", [this, &c] { push_class_table(c.luaName); }},
            {"an object of another class",
             [this, &c] {
                 if (c.luaName == "cc.Touch" || !push_live("cc.Touch")) push_live("cc.Node");
             }},
            {"a live object of the class",
             [this, &c] {
                 if (!push_live(c.luaName)) lua_pushnil(L);
             }},
        };
    }

    template <class Fn>
    void for_each_listed(Fn&& fn) {
        std::vector<ClassInfo> classes = binding::registered_classes();  // a copy: calls may register
        for (const ClassInfo& c : classes) fn(c);
    }

    int sweep(const std::string& where, lua_CFunction f, const ClassInfo& c) {
        int calls = 0;
        for (const Pusher& first : firsts(c))
            for (const Pusher& args : argument_lists()) {
                SCOPED_TRACE(where + " on " + first.what + " with " + args.what);
                sweep::Outcome out = call(f, [&] {
                    first.push();
                    args.push();
                });
                EXPECT_TRUE(out.ok || !out.message.empty());
                ++calls;
            }
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
        return calls;
    }
};

TEST_F(ManualSweep, HandMadeBindingsRefuseWhatTheyCannotUse) {
    int calls = 0, functions = 0;
    for_each_listed([&](const ClassInfo& c) {
        for (const Method& m : c.methods) {
            if (m.kind != binding::Kind::Manual) continue;
            calls += sweep(c.luaName + "." + m.name, m.function, c);
            ++functions;
        }
    });
    RecordProperty("calls", calls);
    EXPECT_GT(functions, 150);
}

TEST_F(ManualSweep, VariablesRefuseWhatTheyCannotUse) {
    int variables = 0;
    for_each_listed([&](const ClassInfo& c) {
        for (const Variable& v : c.variables) {
            sweep(c.luaName + "." + v.name + " get", v.get, c);
            if (v.set) sweep(c.luaName + "." + v.name + " set", v.set, c);
            ++variables;
        }
    });
    EXPECT_GE(variables, 17);
}

// The functions that hand-written additions put into the class metatables
// of the listed classes beside the listed ones (extensions, listeners, draw
// handlers), swept the same way. Events ("__index") and bridge records
// (".collector") are not functions scripts call.
TEST_F(ManualSweep, HandWrittenAdditionsRefuseWhatTheyCannotUse) {
    int functions = 0;
    for_each_listed([&](const ClassInfo& c) {
        std::set<lua_CFunction> listed;
        for (const Method& m : c.methods) listed.insert(m.function);
        std::vector<std::pair<std::string, lua_CFunction>> added;
        luaL_getmetatable(L, c.luaName.c_str());
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1)) {
                    std::string name = lua_tostring(L, -2);
                    lua_CFunction f = lua_tocfunction(L, -1);
                    if (name[0] != '_' && name[0] != '.' && !listed.count(f)) added.emplace_back(name, f);
                }
                lua_pop(L, 1);
            }
        }
        lua_settop(L, 0);
        for (const auto& f : added) {
            sweep(c.luaName + "." + f.first, f.second, c);
            ++functions;
        }
    });
    EXPECT_GT(functions, 100);
}

// A getter or setter handed an object of a class that is not its own (nor
// derived from it) reads and writes nothing: it gives no value.
TEST_F(ManualSweep, VariablesGiveNothingForAnObjectOfAnotherClass) {
    int checked = 0;
    for_each_listed([&](const ClassInfo& c) {
        for (const Variable& v : c.variables) {
            for (lua_CFunction f : {v.get, v.set}) {
                if (!f) continue;
                SCOPED_TRACE(c.luaName + "." + v.name);
                lua_settop(L, 0);
                lua_pushcfunction(L, f);
                ASSERT_TRUE(push_live("cc.Touch"));
                lua_newtable(L);
                ASSERT_EQ(lua_pcall(L, 2, LUA_MULTRET, 0), 0) << lua_tostring(L, -1);
                EXPECT_EQ(lua_gettop(L), 0) << "a value from an object of another class";
                ++checked;
            }
        }
    });
    lua_settop(L, 0);
    EXPECT_GE(checked, 20);
}

// One object of each class with hand-made bindings that Lua knows and the
// engine then frees: every hand-made binding and variable refuses it.
TEST_F(ManualSweep, ObjectsTheEngineFreedAreRefused) {
    std::vector<std::pair<ClassInfo, int>> dead;
    for_each_listed([&](const ClassInfo& c) {
        bool manual = !c.variables.empty();
        for (const Method& m : c.methods) manual = manual || m.kind == binding::Kind::Manual;
        if (!manual) return;
        sweep::Sample s = sweep::make_sample(c.luaName);
        if (s.ref && s.fresh)
            push_sample(c.luaName, s);
        else if (!s && push_new(c.luaName))
            ;  // made by its own "new"
        else
            return;
        dead.emplace_back(c, luaL_ref(L, LUA_REGISTRYINDEX));
    });
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    int checked = 0;
    for (const auto& entry : dead) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, entry.second);
        bool freed = bridge_tousertype(L, -1, nullptr) == nullptr;
        lua_settop(L, 0);
        if (!freed) continue;  // Lua owns it, or the engine keeps it
        auto push_dead = [&] { lua_rawgeti(L, LUA_REGISTRYINDEX, entry.second); };
        std::vector<std::pair<std::string, lua_CFunction>> functions;
        for (const Method& m : entry.first.methods)
            if (m.kind == binding::Kind::Manual) functions.emplace_back(m.name, m.function);
        for (const Variable& v : entry.first.variables) {
            functions.emplace_back(std::string(v.name) + " get", v.get);
            if (v.set) functions.emplace_back(std::string(v.name) + " set", v.set);
        }
        for (const auto& f : functions) {
            for (int argc : {0, 1, 3}) {
                SCOPED_TRACE(entry.first.luaName + "." + f.first + " with " + std::to_string(argc) + " numbers");
                sweep::Outcome out = call(f.second, [&] {
                    push_dead();
                    for (int i = 0; i < argc; ++i) lua_pushnumber(L, 1);
                });
                EXPECT_TRUE(out.ok || !out.message.empty());
                ++checked;
            }
        }
        luaL_unref(L, LUA_REGISTRYINDEX, entry.second);
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
