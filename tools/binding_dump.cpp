// Lists every registered binding of a launched Lua state, one line each, so
// that a change of the binding scheme can be checked to leave what scripts see
// unchanged: compare the output before and after.
//
// Per class: its name, Lua name and base; per declared method: the Lua name,
// kind, argument counts of its forms, symbol, reported count and callback
// parameters; per declared variable: its getter and setter; then every function of the class metatable as Lua sees it
// (hand-written additions included), marked with the declared symbol when it
// is one.
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/ScriptSupport.h"

#include "script_runtime/LuaEngine.h"

#include "binding_templates/Binding.h"

#include "app/Registrations.h"

namespace {

std::string join(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(values[i]);
    }
    return out;
}

// The string keys of registry[luaName] whose values are functions, sorted,
// each with its function.
std::vector<std::pair<std::string, lua_CFunction>> metatable_functions(lua_State* L, const std::string& luaName) {
    std::vector<std::pair<std::string, lua_CFunction>> out;
    luaL_getmetatable(L, luaName.c_str());
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
                out.emplace_back(lua_tostring(L, -2), lua_tocfunction(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace

int main() {
    cc::LuaEngine* engine = cc::LuaEngine::getInstance();
    cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    lua_settop(L, 0);
    lua_cc_open_all_modules(L);
    lua_settop(L, 0);

    std::map<lua_CFunction, std::string> symbols;
    for (const binding::ClassInfo& c : binding::registered_classes())
        for (const binding::Method& m : c.methods) symbols[m.function] = m.symbol ? m.symbol : "";

    for (const binding::ClassInfo& c : binding::registered_classes()) {
        std::printf("class %s lua=%s base=%s methods=%zu\n", c.name.c_str(), c.luaName.c_str(), c.base.c_str(),
                    c.methods.size());
        for (const binding::Method& m : c.methods) {
            std::printf("  method %s kind=%s counts=[%s] symbol=%s reported=%d callbacks=[%s]\n", m.name,
                        binding::kindName(m.kind), join(m.counts).c_str(), m.symbol ? m.symbol : "", m.reported,
                        join(m.callbacks).c_str());
        }
        for (const binding::Variable& v : c.variables)
            std::printf("  variable %s get=%s set=%s\n", v.name, v.getSymbol, v.setSymbol);
        for (const auto& entry : metatable_functions(L, c.luaName)) {
            auto found = symbols.find(entry.second);
            std::printf("  lua %s -> %s\n", entry.first.c_str(),
                        entry.second == nullptr  ? "(lua function)"
                        : found != symbols.end() ? found->second.c_str()
                                                 : "(hand-written)");
        }
    }
    std::fflush(stdout);
    return 0;
}
