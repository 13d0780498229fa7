// Script input on layers: a script registers one Lua function per input kind
// on a "cc.Layer" and switches touches, keys and acceleration on and off. The
// layer's input settings and its current listeners live in a dictionary held
// as the layer's user object; each listener callback becomes a script event
// that the script engine delivers to the layer's handler.
#include <lua.hpp>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "2d/Layer.h"
#include "base/Acceleration.h"
#include "base/ScriptSupport.h"
#include "deprecated/Boxes.h"
#include "deprecated/Dictionary.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "platform/Device.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "binding_templates/Manual.h"

#include "bindings/cc/lua_cc_module.h"

namespace {

using cc::EventListener;
using cc::Layer;

const char* const kTouchEnabled = "touchEnabled";
const char* const kTouchMode = "touchMode";
const char* const kSwallowTouches = "swallowTouches";
const char* const kPriority = "priority";
const char* const kAllAtOnceListener = "touchListenerAllAtOnce";
const char* const kOneByOneListener = "touchListenerOneByOne";
const char* const kKeyboardEnabled = "keyboardEnabled";
const char* const kKeyboardListener = "keyboardListener";
const char* const kAccelerometerEnabled = "accelerometerEnabled";
const char* const kAccListener = "accListener";

// The dictionary this file installs. When it goes (with its layer, or when a
// script replaces the user object) it takes its listeners out of the
// dispatcher: a fixed-priority listener has no node to be removed with, and
// its callbacks would otherwise keep reporting for a layer that is gone.
class LayerInputDictionary : public cc::__Dictionary {
public:
    static LayerInputDictionary* create() {
        auto* dict = new LayerInputDictionary();
        dict->autorelease();
        return dict;
    }

    ~LayerInputDictionary() override {
        if (!_dispatcher) return;
        for (const char* key : {kAllAtOnceListener, kOneByOneListener, kKeyboardListener, kAccListener})
            if (auto* listener = dynamic_cast<EventListener*>(objectForKey(key)))
                _dispatcher->removeEventListener(listener);
        _dispatcher->release();
    }

    // The dispatcher the listeners were last added to.
    void noteDispatcher(cc::EventDispatcher* dispatcher) {
        if (dispatcher == _dispatcher) return;
        if (dispatcher) dispatcher->retain();
        if (_dispatcher) _dispatcher->release();
        _dispatcher = dispatcher;
    }

private:
    cc::EventDispatcher* _dispatcher = nullptr;
};

// ------------------------------------------------------------------ dictionary access

// The layer's input dictionary; null when the layer has no user object. A
// user object of another kind is not the dictionary: with raise set that is a
// Lua error, otherwise the layer counts as having none.
cc::__Dictionary* input_dictionary(lua_State* L, Layer* layer, const char* method, bool raise) {
    cc::Ref* object = layer->getUserObject();
    if (!object) return nullptr;
    auto* dict = dynamic_cast<cc::__Dictionary*>(object);
    if (!dict && raise) luaL_error(L, "%s: the layer's user object is not its input dictionary", method);
    return dict;
}

cc::__Dictionary* input_dictionary_or_create(lua_State* L, Layer* layer, const char* method) {
    if (cc::__Dictionary* dict = input_dictionary(L, layer, method, true)) return dict;
    LayerInputDictionary* dict = LayerInputDictionary::create();
    layer->setUserObject(dict);
    return dict;
}

// A stored flag: a __Bool, or a __Integer read as a boolean; def when absent.
bool flag_of(const cc::__Dictionary* dict, const char* key, bool def) {
    cc::Ref* object = dict->objectForKey(key);
    if (auto* b = dynamic_cast<cc::__Bool*>(object)) return b->getValue();
    if (auto* i = dynamic_cast<cc::__Integer*>(object)) return i->getValue() != 0;
    return def;
}

int integer_of(const cc::__Dictionary* dict, const char* key, int def) {
    if (auto* i = dynamic_cast<cc::__Integer*>(dict->objectForKey(key))) return i->getValue();
    return def;
}

EventListener* listener_of(const cc::__Dictionary* dict, const char* key) {
    return dynamic_cast<EventListener*>(dict->objectForKey(key));
}

void note_dispatcher(cc::__Dictionary* dict, cc::EventDispatcher* dispatcher) {
    if (auto* own = dynamic_cast<LayerInputDictionary*>(dict)) own->noteDispatcher(dispatcher);
}

// The integer part of a script number, held within the int range (NaN gives 0).
int integer_part(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// ------------------------------------------------------------------ script events

int send_to_script(int type, void* data) {
    cc::ScriptEngineProtocol* engine = cc::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return 0;
    cc::ScriptEvent event(type, data);
    return engine->sendEvent(&event);
}

int sendLayerTouchScriptEvent(Layer* layer, int action, cc::Touch* touch, cc::Event* event) {
    cc::TouchEventData data(action, layer, touch, event);
    return send_to_script(cc::TOUCH_EVENT, &data);
}

int sendLayerTouchesScriptEvent(Layer* layer, int action, const std::vector<cc::Touch*>* touches, cc::Event* event) {
    cc::TouchesEventData data(action, layer, touches, event);
    return send_to_script(cc::TOUCHES_EVENT, &data);
}

// ------------------------------------------------------------------ listeners

// Replaces the layer's touch listener by one built from its settings, or only
// removes it when touch input is switched off.
void setLayerScriptTouchListeners(Layer* layer, cc::__Dictionary* dict, bool enabled) {
    if (!layer || !dict) return;
    dict->setObject(cc::__Bool::create(enabled), kTouchEnabled);

    EventListener* allAtOnce = listener_of(dict, kAllAtOnceListener);
    EventListener* oneByOne = listener_of(dict, kOneByOneListener);
    int mode = integer_of(dict, kTouchMode, 0);
    bool swallow = flag_of(dict, kSwallowTouches, false);
    int priority = integer_of(dict, kPriority, 0);

    cc::EventDispatcher* dispatcher = layer->getEventDispatcher();
    if (dispatcher && (allAtOnce || oneByOne)) {
        dispatcher->removeEventListener(allAtOnce);
        dispatcher->removeEventListener(oneByOne);
        dict->removeObjectForKey(kAllAtOnceListener);
        dict->removeObjectForKey(kOneByOneListener);
    }
    if (!enabled || !dispatcher) return;

    EventListener* listener = nullptr;
    const char* key = nullptr;
    if (mode != 0) {
        auto* l = cc::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [layer](cc::Touch* t, cc::Event* e) {
            return sendLayerTouchScriptEvent(layer, 0, t, e) != 0;
        };
        l->onTouchMoved = [layer](cc::Touch* t, cc::Event* e) { sendLayerTouchScriptEvent(layer, 1, t, e); };
        l->onTouchEnded = [layer](cc::Touch* t, cc::Event* e) { sendLayerTouchScriptEvent(layer, 2, t, e); };
        l->onTouchCancelled = [layer](cc::Touch* t, cc::Event* e) { sendLayerTouchScriptEvent(layer, 3, t, e); };
        listener = l;
        key = kOneByOneListener;
    } else {
        auto* l = cc::EventListenerTouchAllAtOnce::create();
        using Touches = std::vector<cc::Touch*>;
        l->onTouchesBegan = [layer](const Touches& t, cc::Event* e) { sendLayerTouchesScriptEvent(layer, 0, &t, e); };
        l->onTouchesMoved = [layer](const Touches& t, cc::Event* e) { sendLayerTouchesScriptEvent(layer, 1, &t, e); };
        l->onTouchesEnded = [layer](const Touches& t, cc::Event* e) { sendLayerTouchesScriptEvent(layer, 2, &t, e); };
        l->onTouchesCancelled = [layer](const Touches& t, cc::Event* e) {
            sendLayerTouchesScriptEvent(layer, 3, &t, e);
        };
        listener = l;
        key = kAllAtOnceListener;
    }
    if (priority != 0)
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    else
        dispatcher->addEventListenerWithSceneGraphPriority(listener, layer);
    dict->setObject(listener, key);
    note_dispatcher(dict, dispatcher);
}

// Stores a changed touch setting and rebuilds the listener while touch is on.
void change_touch_setting(Layer* layer, cc::__Dictionary* dict, const char* key, int value, int stored) {
    if (value == stored) return;
    dict->setObject(cc::__Integer::create(value), key);
    if (flag_of(dict, kTouchEnabled, false)) {
        setLayerScriptTouchListeners(layer, dict, false);
        setLayerScriptTouchListeners(layer, dict, true);
    }
}

void setLayerKeyboardListener(Layer* layer, cc::__Dictionary* dict, bool enabled) {
    dict->setObject(cc::__Bool::create(enabled), kKeyboardEnabled);
    cc::EventDispatcher* dispatcher = layer->getEventDispatcher();
    if (!dispatcher) return;
    if (EventListener* old = listener_of(dict, kKeyboardListener)) dispatcher->removeEventListener(old);
    if (!enabled) return;
    auto* listener = cc::EventListenerKeyboard::create();
    listener->onKeyPressed = [](cc::EventKeyboard::KeyCode, cc::Event*) {};
    listener->onKeyReleased = [layer](cc::EventKeyboard::KeyCode code, cc::Event*) {
        cc::KeypadEventData data(Layer::keypadCode(code), layer);
        send_to_script(cc::KEYPAD_EVENT, &data);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, layer);
    dict->setObject(listener, kKeyboardListener);
    note_dispatcher(dict, dispatcher);
}

void setLayerAccelerometerListener(Layer* layer, cc::__Dictionary* dict, bool enabled) {
    dict->setObject(cc::__Bool::create(enabled), kAccelerometerEnabled);
    cc::EventDispatcher* dispatcher = layer->getEventDispatcher();
    if (dispatcher)
        if (EventListener* old = listener_of(dict, kAccListener)) dispatcher->removeEventListener(old);
    cc::Device::setAccelerometerEnabled(enabled);
    if (!enabled || !dispatcher) return;
    auto* listener = cc::EventListenerAcceleration::create([layer](cc::Acceleration* a, cc::Event*) {
        if (!a) return;
        cc::ScriptEventData data(layer, a);
        send_to_script(cc::ACCELEROMETER_EVENT, &data);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(listener, layer);
    dict->setObject(listener, kAccListener);
    note_dispatcher(dict, dispatcher);
}

// ------------------------------------------------------------------ the Lua methods

// Argument 1 as an alive layer, and the argument count checked against expected.
Layer* layer_self(lua_State* L, const char* method, int expected) {
    auto* layer = binding::self_as<Layer>(L, "cc.Layer", method);
    binding::check_count(L, method, expected);
    return layer;
}

// layer:registerScriptTouchHandler(fn[, isMultiTouches[, priority[, swallowTouches]]]):
// a setting left out is single touches, priority 0, swallowing. The
// function's id is taken once the layer's input dictionary is found (a user
// object of another kind raises before).
void registerTouchHandler(Layer* layer, binding::LuaValue function, bool isMultiTouches, int priority,
                          bool swallowTouches) {
    cc::__Dictionary* dict = input_dictionary_or_create(function.L, layer, "cc.Layer:registerScriptTouchHandler");
    int handler = luaref_ref_function(function.L, function.index, 0);
    int storedMode = integer_of(dict, kTouchMode, 0);
    int storedPriority = integer_of(dict, kPriority, 0);
    int storedSwallow = flag_of(dict, kSwallowTouches, false) ? 1 : 0;

    change_touch_setting(layer, dict, kTouchMode, isMultiTouches ? 0 : 1, storedMode);
    change_touch_setting(layer, dict, kPriority, priority, storedPriority);
    change_touch_setting(layer, dict, kSwallowTouches, swallowTouches ? 1 : 0, storedSwallow);

    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(layer, handler, cc::ScriptHandlerKind::LAYER_TOUCHES);
}

// The four counts of the call.
using binding::AnyBool;
using binding::AnyNumber;
using binding::LuaValue;
void touchHandler(Layer* l, LuaValue fn) { registerTouchHandler(l, fn, false, 0, true); }
void touchHandlerOf(Layer* l, LuaValue fn, AnyBool multi) { registerTouchHandler(l, fn, multi.value, 0, true); }
void touchHandlerAt(Layer* l, LuaValue fn, AnyBool multi, AnyNumber priority) {
    registerTouchHandler(l, fn, multi.value, integer_part(priority.value), true);
}
void touchHandlerSwallowing(Layer* l, LuaValue fn, AnyBool multi, AnyNumber priority, AnyBool swallow) {
    registerTouchHandler(l, fn, multi.value, integer_part(priority.value), swallow.value);
}

BIND_EXTEND_FORMS(Layer, registerScriptTouchHandler, Self, FullName, F<&touchHandler>, F<&touchHandlerOf>,
                  F<&touchHandlerAt>, F<&touchHandlerSwallowing>)

// Removes the stored listeners of the keys from the dispatcher (the
// dictionary keeps them) and releases the handler of the kind.
template <cc::ScriptHandlerKind Kind, const char* const*... Keys>
void unregisterHandler(Layer* layer) {
    if (cc::__Dictionary* dict = input_dictionary(nullptr, layer, nullptr, false)) {
        if (cc::EventDispatcher* dispatcher = layer->getEventDispatcher())
            for (const char* key : {*Keys...}) dispatcher->removeEventListener(listener_of(dict, key));
    }
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(layer, Kind);
}

using K = cc::ScriptHandlerKind;
BIND_EXTEND_FORMS(Layer, unregisterScriptTouchHandler, Self, FullName,
                  F<&unregisterHandler<K::LAYER_TOUCHES, &kAllAtOnceListener, &kOneByOneListener>>)
BIND_EXTEND_FORMS(Layer, unregisterScriptKeypadHandler, Self, FullName,
                  F<&unregisterHandler<K::LAYER_KEYPAD, &kKeyboardListener>>)
BIND_EXTEND_FORMS(Layer, unregisterScriptAccelerateHandler, Self, FullName,
                  F<&unregisterHandler<K::LAYER_ACCELEROMETER, &kAccListener>>)

BIND_EXTEND_FORMS(Layer, registerScriptKeypadHandler, Self, FullName,
                  F<&binding::store_handler<Layer, cc::ScriptHandlerKind::LAYER_KEYPAD>>)
BIND_EXTEND_FORMS(Layer, registerScriptAccelerateHandler, Self, FullName,
                  F<&binding::store_handler<Layer, cc::ScriptHandlerKind::LAYER_ACCELEROMETER>>)

// The switches take their value as a LuaValue for the state: a layer whose
// user object is something else raises a message that names the method.
void setTouchEnabled(Layer* layer, binding::LuaValue enabled) {
    bool on = bridge_toboolean(enabled.L, enabled.index, 0) != 0;
    setLayerScriptTouchListeners(layer, input_dictionary_or_create(enabled.L, layer, "cc.Layer:setTouchEnabled"), on);
}

void setTouchMode(Layer* layer, binding::LuaValue modeValue) {
    int mode = integer_part(bridge_tonumber(modeValue.L, modeValue.index, 0));
    cc::__Dictionary* dict = input_dictionary_or_create(modeValue.L, layer, "cc.Layer:setTouchMode");
    change_touch_setting(layer, dict, kTouchMode, mode, integer_of(dict, kTouchMode, 0));
}

void setSwallowsTouches(Layer* layer, binding::LuaValue swallowValue) {
    int swallow = bridge_toboolean(swallowValue.L, swallowValue.index, 0) != 0 ? 1 : 0;
    cc::__Dictionary* dict = input_dictionary_or_create(swallowValue.L, layer, "cc.Layer:setSwallowsTouches");
    change_touch_setting(layer, dict, kSwallowTouches, swallow, flag_of(dict, kSwallowTouches, false) ? 1 : 0);
}

void setKeyboardEnabled(Layer* layer, binding::LuaValue enabled) {
    bool on = bridge_toboolean(enabled.L, enabled.index, 0) != 0;
    setLayerKeyboardListener(layer, input_dictionary_or_create(enabled.L, layer, "cc.Layer:setKeyboardEnabled"), on);
}

void setAccelerometerEnabled(Layer* layer, binding::LuaValue enabled) {
    bool on = bridge_toboolean(enabled.L, enabled.index, 0) != 0;
    setLayerAccelerometerListener(layer,
                                  input_dictionary_or_create(enabled.L, layer, "cc.Layer:setAccelerometerEnabled"), on);
}

BIND_EXTEND_FORMS(Layer, setTouchEnabled, Self, FullName, F<&setTouchEnabled>)
BIND_EXTEND_FORMS(Layer, setTouchMode, Self, FullName, F<&setTouchMode>)
BIND_EXTEND_FORMS(Layer, setSwallowsTouches, Self, FullName, F<&setSwallowsTouches>)
BIND_EXTEND_FORMS(Layer, setKeyboardEnabled, Self, FullName, F<&setKeyboardEnabled>)
BIND_EXTEND_FORMS(Layer, setAccelerometerEnabled, Self, FullName, F<&setAccelerometerEnabled>)

BIND_EXTEND(Layer, setAccelerometerInterval) {
    layer_self(L, "cc.Layer:setAccelerometerInterval", 1);
    if (lua_type(L, 2) == LUA_TNUMBER) cc::Device::setAccelerometerInterval(static_cast<float>(lua_tonumber(L, 2)));
    return 0;
}

// Getters: no value when the layer has no input dictionary, else the stored
// setting or its absent value.
int push_flag(lua_State* L, const char* method, const char* key) {
    Layer* layer = layer_self(L, method, 0);
    cc::__Dictionary* dict = input_dictionary(L, layer, method, false);
    if (!dict) return 0;
    bridge_pushboolean(L, flag_of(dict, key, false));
    return 1;
}

BIND_EXTEND(Layer, isTouchEnabled) { return push_flag(L, "cc.Layer:isTouchEnabled", kTouchEnabled); }

BIND_EXTEND(Layer, isSwallowsTouches) { return push_flag(L, "cc.Layer:isSwallowsTouches", kSwallowTouches); }

BIND_EXTEND(Layer, isKeyboardEnabled) { return push_flag(L, "cc.Layer:isKeyboardEnabled", kKeyboardEnabled); }

BIND_EXTEND(Layer, isAccelerometerEnabled) {
    return push_flag(L, "cc.Layer:isAccelerometerEnabled", kAccelerometerEnabled);
}

BIND_EXTEND(Layer, getTouchMode) {
    const char* method = "cc.Layer:getTouchMode";
    Layer* layer = layer_self(L, method, 0);
    cc::__Dictionary* dict = input_dictionary(L, layer, method, false);
    if (!dict) return 0;
    bridge_pushnumber(L, integer_of(dict, kTouchMode, 0));
    return 1;
}

}  // namespace
