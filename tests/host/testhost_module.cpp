#include "testhost_module.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Acceleration.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/IMEDispatcher.h"

#include "binding_templates/Binding.h"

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

cc::EventDispatcher* dispatcher_or_error(lua_State* L, const char* fn) {
    cc::EventDispatcher* dispatcher = cc::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) luaL_error(L, "testhost.%s: the director has no event dispatcher", fn);
    return dispatcher;
}

// testhost.touch(phase, id, x, y) or testhost.touch(phase, {id, x, y}, ...):
// touches in frame pixels (origin at the top left), handed to the director's
// view as the platform would. phase is "began", "moved", "ended" or "cancelled".
int th_touch(lua_State* L) {
    static const char* const phases[] = {"began", "moved", "ended", "cancelled", nullptr};
    int phase = luaL_checkoption(L, 1, nullptr, phases);
    cc::GLView* view = cc::Director::getInstance()->getOpenGLView();
    if (!view) return luaL_error(L, "testhost.touch: the director has no view");

    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    auto add = [&](lua_Number id, lua_Number x, lua_Number y) {
        ids.push_back(intptr_t(id));
        xs.push_back(float(x));
        ys.push_back(float(y));
    };
    if (lua_istable(L, 2)) {
        int top = lua_gettop(L);
        for (int i = 2; i <= top; ++i) {
            luaL_checktype(L, i, LUA_TTABLE);
            for (int k = 1; k <= 3; ++k) lua_rawgeti(L, i, k);
            add(luaL_checknumber(L, -3), luaL_checknumber(L, -2), luaL_checknumber(L, -1));
            lua_pop(L, 3);
        }
    } else {
        add(luaL_checknumber(L, 2), luaL_checknumber(L, 3), luaL_checknumber(L, 4));
    }
    if (ids.size() > size_t(cc::EventTouch::MAX_TOUCHES))
        return luaL_error(L, "testhost.touch: at most %d touches", cc::EventTouch::MAX_TOUCHES);

    int n = int(ids.size());
    switch (phase) {
        case 0: view->handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
        case 1: view->handleTouchesMove(n, ids.data(), xs.data(), ys.data()); break;
        case 2: view->handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
        default: view->handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
    }
    return 0;
}

// testhost.key(code [, pressed]): a key press (true), release (false), or
// both in turn when pressed is absent, through the director's dispatcher.
int th_key(lua_State* L) {
    int code = int(luaL_checkinteger(L, 1));
    cc::EventDispatcher* dispatcher = dispatcher_or_error(L, "key");
    auto send = [&](bool pressed) {
        cc::EventKeyboard event(cc::EventKeyboard::KeyCode(code), pressed);
        dispatcher->dispatchEvent(&event);
    };
    if (lua_isnoneornil(L, 2)) {
        send(true);
        send(false);
    } else {
        send(lua_toboolean(L, 2) != 0);
    }
    return 0;
}

// testhost.accelerate(x, y, z [, timestamp]): one accelerometer reading.
int th_accelerate(lua_State* L) {
    cc::Acceleration reading(luaL_checknumber(L, 1), luaL_checknumber(L, 2), luaL_checknumber(L, 3),
                             luaL_optnumber(L, 4, 0));
    cc::EventDispatcher* dispatcher = dispatcher_or_error(L, "accelerate");
    cc::EventAcceleration event(reading);
    dispatcher->dispatchEvent(&event);
    return 0;
}

// testhost.text(s): typed text for the attached text input; each "\b" deletes
// backward. Returns whether an attached input received it.
int th_text(lua_State* L) {
    size_t len = 0;
    const char* text = luaL_checklstring(L, 1, &len);
    cc::IMEDispatcher* ime = cc::IMEDispatcher::getInstance();
    bool received = ime->isAnyDelegateAttached();
    size_t start = 0;
    for (size_t i = 0; i <= len; ++i) {
        if (i < len && text[i] != '\b') continue;
        if (i > start) ime->dispatchInsertText(text + start, i - start);
        if (i < len) ime->dispatchDeleteBackward();
        start = i + 1;
    }
    lua_pushboolean(L, received);
    return 1;
}

// testhost.set_writable_path(path): where the game may write ("" for the default).
int th_set_writable_path(lua_State* L) {
    cc::FileUtils::getInstance()->setWritablePath(luaL_checkstring(L, 1));
    return 0;
}

// testhost.audio_mix([reset]): what the audio engine has mixed into its
// loopback device: {frames =, audible =, peak =, loopback =}; with reset true
// the counts start again from 0 after they are read.
int th_audio_mix(lua_State* L) {
    using cc::experimental::AudioEngine;
    AudioEngine::MixStats stats = AudioEngine::getMixStats();
    lua_createtable(L, 0, 4);
    lua_pushnumber(L, lua_Number(stats.frames));
    lua_setfield(L, -2, "frames");
    lua_pushnumber(L, lua_Number(stats.audibleFrames));
    lua_setfield(L, -2, "audible");
    lua_pushnumber(L, stats.peak);
    lua_setfield(L, -2, "peak");
    lua_pushboolean(L, AudioEngine::isLoopback());
    lua_setfield(L, -2, "loopback");
    if (lua_toboolean(L, 1)) AudioEngine::resetMixStats();
    return 1;
}

// testhost.classes(): every registered class as binding-dump lists it, in
// registration order: {name =, lua =, base =, methods = {{name =, kind =,
// counts = {...}, callbacks = {{...}, ...}}, ...}}. kind is "member",
// "member-overloaded", "static", "static-overloaded", "constructor" or "manual".
int th_classes(lua_State* L) {
    auto push_ints = [L](const std::vector<int>& values) {
        lua_createtable(L, int(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            lua_pushinteger(L, values[i]);
            lua_rawseti(L, -2, int(i + 1));
        }
    };
    const std::vector<binding::ClassInfo>& classes = binding::registered_classes();
    lua_createtable(L, int(classes.size()), 0);
    int i = 1;
    for (const binding::ClassInfo& c : classes) {
        lua_createtable(L, 0, 4);
        lua_pushstring(L, c.name.c_str());
        lua_setfield(L, -2, "name");
        lua_pushstring(L, c.luaName.c_str());
        lua_setfield(L, -2, "lua");
        lua_pushstring(L, c.base.c_str());
        lua_setfield(L, -2, "base");
        lua_createtable(L, int(c.methods.size()), 0);
        int j = 1;
        for (const binding::Method& m : c.methods) {
            lua_createtable(L, 0, 4);
            lua_pushstring(L, m.name);
            lua_setfield(L, -2, "name");
            lua_pushstring(L, binding::kindName(m.kind));
            lua_setfield(L, -2, "kind");
            push_ints(m.counts);
            lua_setfield(L, -2, "counts");
            push_ints(m.callbacks);
            lua_setfield(L, -2, "callbacks");
            lua_rawseti(L, -2, j++);
        }
        lua_setfield(L, -2, "methods");
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

// testhost.director_state(): whether the director has ended, whether it is
// paused, and the number of scenes on its stack.
int th_director_state(lua_State* L) {
    cc::Director* director = cc::Director::getInstance();
    lua_pushboolean(L, director->isEnded());
    lua_pushboolean(L, director->isPaused());
    lua_pushinteger(L, lua_Integer(director->getSceneCount()));
    return 3;
}

}  // namespace

int luaopen_testhost(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"step", th_step},
        {"log", th_log},
        {"clear_log", th_clear_log},
        {"drain", th_drain},
        {"live_objects", th_live_objects},
        {"touch", th_touch},
        {"key", th_key},
        {"accelerate", th_accelerate},
        {"text", th_text},
        {"set_writable_path", th_set_writable_path},
        {"audio_mix", th_audio_mix},
        {"classes", th_classes},
        {"director_state", th_director_state},
        {nullptr, nullptr},
    };
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}
