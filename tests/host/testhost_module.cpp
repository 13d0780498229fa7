#include "testhost_module.h"

#include <lua.hpp>

#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"

namespace {

// testhost.step([frames [, dt]]): runs frames with a fixed time step.
int th_step(lua_State* L) {
    lua_Integer frames = luaL_optinteger(L, 1, 1);
    lua_Number dt = luaL_optnumber(L, 2, 1.0 / 60.0);
    if (frames < 0 || frames > 1000000) return luaL_error(L, "testhost.step: frame count out of range");
    if (!(dt > 0 && dt < 3600)) return luaL_error(L, "testhost.step: time step out of range");
    cc::Director* director = cc::Director::getInstance();
    float saved = director->getFixedDeltaTime();
    director->setFixedDeltaTime(float(dt));
    for (lua_Integer i = 0; i < frames; ++i) director->mainLoop();
    director->setFixedDeltaTime(saved);
    return 0;
}

// testhost.log(): the lines written through the engine log since the last clear.
int th_log(lua_State* L) {
    const auto& lines = cc::LogSink::getInstance()->lines();
    lua_createtable(L, int(lines.size()), 0);
    int i = 1;
    for (const auto& line : lines) {
        lua_pushlstring(L, line.data(), line.size());
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

int th_clear_log(lua_State*) {
    cc::LogSink::getInstance()->clear();
    return 0;
}

int th_drain(lua_State*) {
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}

int th_live_objects(lua_State* L) {
    lua_pushinteger(L, cc::ref_live_count());
    return 1;
}

}  // namespace

int luaopen_testhost(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"step", th_step},
        {"log", th_log},
        {"clear_log", th_clear_log},
        {"drain", th_drain},
        {"live_objects", th_live_objects},
        {nullptr, nullptr},
    };
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}
