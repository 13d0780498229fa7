/*
 * Builds a Lua state with the bridge's test module t, plus helpers that tests call against it.
 * register_test_classes declares four user types and chains Sprite to Node to Base, leaving Other
 * unrelated. The Base accessors read and write TestObject::value after checking self against
 * t.Base, and Node's setPosition reuses the setter. Each helper leaves the stack as it found it.
 */
#include "bridge_test_util.h"

int test_getValue(lua_State* L) {
    auto* self = static_cast<TestObject*>(bridge_toself(L, "t.Base", "t.Base:getValue"));
    lua_pushnumber(L, self->value);
    return 1;
}

int test_setValue(lua_State* L) {
    auto* self = static_cast<TestObject*>(bridge_toself(L, "t.Base", "t.Base:setValue"));
    // The double is truncated toward zero by the cast, so setValue(2.9) stores 2.
    self->value = static_cast<int>(bridge_tonumber(L, 2, 0));
    return 0;
}

static int test_spriteOnly(lua_State* L) {
    bridge_toself(L, "t.Sprite", "t.Sprite:spriteOnly");
    lua_pushstring(L, "sprite");
    return 1;
}

void register_test_classes(lua_State* L) {
    bridge_open(L);
    // The globals table is pushed before module t is declared and popped at the end, which SetUp's
    // empty-stack assertion depends on.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_module(L, "t", 0);
    bridge_beginmodule(L, "t");
    bridge_usertype(L, "t.Base");
    bridge_usertype(L, "t.Node");
    bridge_usertype(L, "t.Sprite");
    bridge_usertype(L, "t.Other");
    bridge_cclass(L, "Base", "t.Base", "", nullptr);
    bridge_beginmodule(L, "Base");
    bridge_function(L, "getValue", test_getValue);
    bridge_function(L, "setValue", test_setValue);
    bridge_endmodule(L);
    bridge_cclass(L, "Node", "t.Node", "t.Base", nullptr);
    bridge_beginmodule(L, "Node");
    bridge_function(L, "setPosition", test_setValue);
    bridge_endmodule(L);
    bridge_cclass(L, "Sprite", "t.Sprite", "t.Node", nullptr);
    bridge_beginmodule(L, "Sprite");
    bridge_function(L, "spriteOnly", test_spriteOnly);
    bridge_endmodule(L);
    bridge_cclass(L, "Other", "t.Other", "", nullptr);
    bridge_endmodule(L);
    lua_pop(L, 1);
}

void BridgeState::SetUp() {
    L = luaL_newstate();
    luaL_openlibs(L);
    register_test_classes(L);
    ASSERT_EQ(lua_gettop(L), 0);
}

void BridgeState::TearDown() {
    if (L) lua_close(L);
}

std::string BridgeState::run(const std::string& code) {
    int top = lua_gettop(L);
    std::string result;
    // A load error skips the call; either failure leaves its message on top, and a non-string
    // error object gives the placeholder.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 0, 0)) {
        const char* m = lua_tostring(L, -1);
        result = m ? m : "(error object)";
    }
    lua_settop(L, top);
    return result;
}

std::string BridgeState::eval(const std::string& expr) {
    int top = lua_gettop(L);
    // The tostring wrapper keeps the result a string: eval("1+1") runs "return tostring(1+1)" and
    // gives "2".
    std::string code = "return tostring(" + expr + ")";
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 1, 0)) {
        const char* m = lua_tostring(L, -1);
        result = std::string("error: ") + (m ? m : "?");
    } else {
        result = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return result;
}

void BridgeState::setGlobalObject(const char* name, void* object, const char* type, bool rooted) {
    if (rooted)
        bridge_pushusertype_rooted(L, object, type);
    else
        bridge_pushusertype(L, object, type);
    lua_setglobal(L, name);
}

int BridgeState::registryTableSize(const char* key) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    int n = 0;
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        // Only each value is popped; the key stays for the next step, so every key is counted,
        // array part and hash part alike.
        while (lua_next(L, -2)) {
            ++n;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return n;
}
