// Every generated binding of every registered class, called directly with
// wrong argument counts, wrong argument types and bad selves, in the launched
// state. Each must raise its exact message (or a Lua error for a bad self)
// and never reach the engine with what it could not read.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <set>
#include <string>

#include "base/AutoreleasePool.h"

#include "bridge/bridge.h"

#include "sweep_support.h"

namespace {

using binding::ClassInfo;
using binding::Kind;
using binding::Method;

// Classes whose member bindings cannot be given a live self of their own Lua
// class: their objects reach scripts under the Lua types of other classes.
// The solve records of physics contacts exist only inside contact callbacks
// (the Lua specs call them there).
const std::set<std::string> kNoSelf = {"cc.TransitionEaseScene", "cc.PhysicsContactPreSolve",
                                       "cc.PhysicsContactPostSolve"};

struct Sweep : sweep::Launched {
    template <class Fn>
    void for_each_generated(Fn&& fn) {
        // A copy: calls may register nothing, but the listing must not move under us.
        std::vector<ClassInfo> classes = binding::registered_classes();
        ASSERT_GE(classes.size(), 254u);
        for (const ClassInfo& c : classes)
            for (const Method& m : c.methods)
                if (m.kind != Kind::Manual) fn(c, m);
    }

    // Pushes argument 1: a live object of the class for a member binding, the
    // class table otherwise. False when a member binding has no live self.
    bool push_first(const ClassInfo& c, const Method& m) {
        if (!sweep::is_member(m.kind)) {
            push_class_table(c.luaName);
            return true;
        }
        return push_live(c.luaName);
    }

    bool has_self(const ClassInfo& c) {
        bool ok = push_live(c.luaName);
        lua_settop(L, 0);
        return ok;
    }
};

std::string where(const ClassInfo& c, const Method& m) { return c.luaName + "." + m.name; }

TEST_F(Sweep, BindingsAreNamedAfterTheirClassAndMethod) {
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        SCOPED_TRACE(where(c, m));
        ASSERT_NE(m.symbol, nullptr);
        ASSERT_FALSE(m.counts.empty()) << "a generated binding has forms";
        EXPECT_EQ(m.callbacks.size(), m.counts.size());
        if (c.luaName.compare(0, 5, "ccui.") == 0) {
            std::string prefix = "lua_cc_ui_" + c.name + "_";
            EXPECT_EQ(std::string(m.symbol).compare(0, prefix.size(), prefix), 0) << m.symbol;
            ++checked;
            return;
        }
        if (c.luaName.compare(0, 3, "cc.") != 0) return;
        // lua_cc_<Class>_<method>, or lua_cc_<module>_<Class>_<method> for the
        // classes that other modules add to "cc" ("cc.SimpleAudioEngine").
        std::string symbol = m.symbol;
        std::string own = "_" + c.name + "_";
        size_t at = symbol.find(own);
        EXPECT_EQ(symbol.compare(0, 7, "lua_cc_"), 0) << symbol;
        ASSERT_NE(at, std::string::npos) << symbol;
        if (at + 1 != 7) {
            EXPECT_EQ(symbol.find('_', 7), at) << "one module word at most: " << symbol;
        }
        if (m.kind == Kind::Constructor) {
            EXPECT_STREQ(m.name, "new");
            EXPECT_EQ(symbol.substr(at), own + "constructor");
        }
        ++checked;
    });
    RecordProperty("checked", checked);
    EXPECT_GT(checked, 0);
}

TEST_F(Sweep, WrongCountsGiveTheCountMessageOfTheirKind) {
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        SCOPED_TRACE(where(c, m));
        if (sweep::is_member(m.kind) && !has_self(c)) {
            if ((sweep::find_class(c.luaName) || c.luaName.compare(0, 5, "ccui.") == 0) && !kNoSelf.count(c.luaName))
                ADD_FAILURE() << "no live object to call the member binding on "
                                 "(a class whose objects need arguments takes a maker in sweep_support.cpp)";
            return;
        }
        int argc = *std::max_element(m.counts.begin(), m.counts.end()) + 1;
        sweep::Outcome out = call(m.function, [&] {
            push_first(c, m);
            for (int i = 0; i < argc; ++i) lua_pushboolean(L, 1);
        });
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, sweep::count_message(c, m, argc));
        if (!sweep::is_member(m.kind)) {
            // Called with a dot and nothing at all: the count is -1.
            out = call(m.function, [] {});
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(out.message, sweep::count_message(c, m, -1));
        }
        ++checked;
    });
    RecordProperty("checked", checked);
    EXPECT_GT(checked, 0);
}

TEST_F(Sweep, WrongTypesGiveTheConversionOrTheCountMessage) {
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        if (sweep::is_member(m.kind) && !has_self(c)) return;  // reported by the count sweep
        std::set<int> seen;
        for (size_t f = 0; f < m.counts.size(); ++f) {
            int n = m.counts[f];
            if (n == 0 || !seen.insert(n).second) continue;
            SCOPED_TRACE(where(c, m) + " with " + std::to_string(n) + " coroutines");
            // A coroutine passes no reader; only callbacks, which are never read, take it.
            bool firstTakesAll = m.callbacks[f] == n;
            bool anyTakesAll = false;
            for (size_t g = f; g < m.counts.size(); ++g)
                if (m.counts[g] == n && m.callbacks[g] == n) anyTakesAll = true;
            sweep::Outcome out = call(m.function, [&] {
                push_first(c, m);
                for (int i = 0; i < n; ++i) push_coroutine();
            });
            if (sweep::is_overloaded(m.kind)) {
                EXPECT_EQ(out.ok, anyTakesAll) << out.message;
                if (!anyTakesAll) {
                    EXPECT_EQ(out.message, sweep::count_message(c, m, n));
                }
            } else {
                EXPECT_EQ(out.ok, firstTakesAll) << out.message;
                if (!firstTakesAll) {
                    EXPECT_EQ(out.message, sweep::conversion_message(m));
                }
            }
            ++checked;
        }
    });
    RecordProperty("checked", checked);
    EXPECT_GT(checked, 0);
}

TEST_F(Sweep, NilForeignAndClassTableSelvesAreRefused) {
    // A touch is of no class but its own and cc.Ref; a node stands in for it.
    sweep::Sample touch = sweep::make_sample("cc.Touch");
    sweep::Sample node = sweep::make_sample("cc.Node");
    ASSERT_TRUE(touch && node);
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        if (!sweep::is_member(m.kind)) return;
        SCOPED_TRACE(where(c, m));
        int argc = m.counts.front();
        auto pushArgs = [&] {
            for (int i = 0; i < argc; ++i) lua_pushnil(L);
        };
        struct Self {
            const char* what;
            std::function<void()> push;
        } selves[] = {
            {"nil", [&] { lua_pushnil(L); }},
            {"a number", [&] { lua_pushnumber(L, 1); }},
            {"a table", [&] { lua_newtable(L); }},
            {"the class table", [&] { push_class_table(c.luaName); }},
            {"an object of another class",
             [&] {
                 if (c.luaName == "cc.Touch")
                     push_sample("cc.Node", node);
                 else
                     push_sample("cc.Touch", touch);
             }},
        };
        for (const Self& s : selves) {
            if (c.luaName == "cc.Ref" && std::string(s.what) == "an object of another class") continue;
            sweep::Outcome out = call(m.function, [&] {
                s.push();
                pushArgs();
            });
            EXPECT_FALSE(out.ok) << s.what;
            EXPECT_NE(out.message.find("invalid self"), std::string::npos) << s.what << ": " << out.message;
        }
        ++checked;
    });
    RecordProperty("checked", checked);
    EXPECT_GT(checked, 0);
}

TEST_F(Sweep, SelvesTheEngineFreedAreRefused) {
    // One fresh object per class with member bindings, known to Lua, then freed
    // by the engine when the pool drains.
    std::vector<std::pair<std::string, int>> dead;  // Lua name, registry reference
    std::set<std::string> withMembers;
    for (const ClassInfo& c : binding::registered_classes())
        for (const Method& m : c.methods)
            if (sweep::is_member(m.kind)) withMembers.insert(c.luaName);
    for (const std::string& luaName : withMembers) {
        sweep::Sample s = sweep::make_sample(luaName);
        if (s.ref && s.fresh)
            push_sample(luaName, s);
        else if (!s && push_new(luaName))
            ;  // made by its own "new", autoreleased
        else
            continue;
        dead.emplace_back(luaName, luaL_ref(L, LUA_REGISTRYINDEX));
    }
    cc::PoolManager::getInstance()->getCurrentPool()->clear();

    int checked = 0;
    for (const auto& entry : dead) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, entry.second);
        bool freed = bridge_tousertype(L, -1, nullptr) == nullptr;
        lua_settop(L, 0);
        if (!freed) continue;  // something in the engine keeps it (a cache, a parent)
        for (const ClassInfo& c : binding::registered_classes()) {
            if (c.luaName != entry.first) continue;
            for (const Method& m : c.methods) {
                if (!sweep::is_member(m.kind)) continue;
                SCOPED_TRACE(where(c, m));
                sweep::Outcome out = call(m.function, [&] {
                    lua_rawgeti(L, LUA_REGISTRYINDEX, entry.second);
                    for (int i = 0; i < m.counts.front(); ++i) lua_pushnil(L);
                });
                EXPECT_FALSE(out.ok);
                EXPECT_NE(out.message.find("destroyed"), std::string::npos) << out.message;
                ++checked;
            }
        }
        luaL_unref(L, LUA_REGISTRYINDEX, entry.second);
    }
    RecordProperty("checked", checked);
    EXPECT_GT(checked, 0);
}

}  // namespace
