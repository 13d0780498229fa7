/*
 * Builds the Lua fixture that the conversion tests share. SetUp opens a fresh state with the
 * standard libraries, the bridge and the object registry, registers the test classes under the cc
 * module, and installs a RegistryScriptEngine so that engine objects freed during a test are
 * dropped from Lua. TearDown undoes this in reverse order and clears the type-name map that
 * registration filled. The push, run, setGlobal, typeOfTop and destroy helpers then drive that
 * state from each test.
 */
#include "conv_test_util.h"

#include <typeinfo>

void RegistryScriptEngine::removeScriptObject(cc::Ref* object) {
    // An object that was never pushed to Lua keeps _luaId 0, so the registry is not asked about
    // it.
    if (L && object && object->_luaId) luaref_remove_object_by_refid(L, object->_luaId);
}

namespace {

void registerClasses(lua_State* L) {
    struct Entry {
        const char* shortName;
        const char* luaType;
        const char* base;
    };
    // Each base is named by its Lua type, and bases are listed before the classes that derive from
    // them; an empty base makes a root, as for cc.Ref and cc.Plain.
    static const Entry entries[] = {
        {"Ref", "cc.Ref", ""},
        {"Node", "cc.Node", "cc.Ref"},
        {"Sprite", "cc.Sprite", "cc.Node"},
        {"Label", "cc.Label", "cc.Node"},
        {"Layer", "cc.Layer", "cc.Node"},
        {"Action", "cc.Action", "cc.Ref"},
        {"Plain", "cc.Plain", ""},
    };
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    // Every usertype is declared in a first pass, so each one exists before the second pass
    // defines the classes and links them to their bases.
    for (const Entry& e : entries) bridge_usertype(L, e.luaType);
    for (const Entry& e : entries) bridge_cclass(L, e.shortName, e.luaType, e.base, nullptr);
    bridge_endmodule(L);
    lua_pop(L, 1);

    // Maps the C++ dynamic type name to a Lua class. TestUnnamed gets no entry, so lookups for it
    // fall back to the caller's default.
    g_luaTypeNames.clear();
    g_luaTypeNames[typeid(TestNode).name()] = "cc.Node";
    g_luaTypeNames[typeid(TestSprite).name()] = "cc.Sprite";
    g_luaTypeNames[typeid(TestLabel).name()] = "cc.Label";
    g_luaTypeNames[typeid(TestLayer).name()] = "cc.Layer";
    g_luaTypeNames[typeid(TestAction).name()] = "cc.Action";
    g_luaTypeNames[typeid(TestPlainDerived).name()] = "cc.Plain";
}

}  // namespace

void ConvState::SetUp() {
    L = luaL_newstate();
    luaL_openlibs(L);
    bridge_open(L);
    luaref_open(L);
    registerClasses(L);
    engine = new RegistryScriptEngine(L);
    // Installed before any test frees an object, so each final release reaches removeScriptObject.
    cc::ScriptEngineManager::getInstance()->setScriptEngine(engine);
    // Tests address their values from index 1, so setup must leave the stack empty.
    ASSERT_EQ(lua_gettop(L), 0);
}

void ConvState::TearDown() {
    // Detached before the engine is deleted and the state closed, so the manager keeps no pointer
    // to either.
    cc::ScriptEngineManager::getInstance()->removeScriptEngine();
    delete engine;
    if (L) lua_close(L);
    g_luaTypeNames.clear();
}

void ConvState::push(const std::string& expr) {
    std::string code = "return " + expr;
    // A compile or runtime error leaves one message on the stack. It is replaced by nil, so push
    // always leaves exactly one value.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 1, 0)) {
        ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

std::string ConvState::run(const std::string& code) {
    int top = lua_gettop(L);
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 0, 0)) {
        const char* m = lua_tostring(L, -1);
        // lua_tostring gives null for a non-string error value, so such an error is reported as
        // "(error object)".
        result = m ? m : "(error object)";
    }
    // Restores the stack height whether or not the chunk failed.
    lua_settop(L, top);
    return result;
}

void ConvState::setGlobal(const char* name, cc::Ref* object, const char* luaType) {
    // Passes the address of _luaId so the registry can record the object's Lua reference on it.
    luaref_push_object(L, object->_objectId, &object->_luaId, object, luaType);
    lua_setglobal(L, name);
}

std::string ConvState::typeOfTop() {
    // lua_getmetatable pushes nothing on failure, so the early return leaves the stack as it was.
    // On success the registry, keyed by the metatable, gives the class name, and the pop restores
    // the stack.
    if (!lua_isuserdata(L, -1) || !lua_getmetatable(L, -1)) return "";
    lua_rawget(L, LUA_REGISTRYINDEX);
    std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return name;
}

void ConvState::destroy(cc::Ref* object) {
    // The engine calls removeScriptObject from the destructor.
    while (object->getReferenceCount() > 1) object->release();
    object->release();
}
