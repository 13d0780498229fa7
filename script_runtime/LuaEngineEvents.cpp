// Engine events delivered to the Lua handlers that scripts registered:
// LuaEngine::sendEvent and LuaEngine::handleEvent read the engine's records
// and the typed events of ScriptEvents.h call the handlers, every call
// through LuaStack::callHandler. Every event that runs Lua leaves the Lua
// stack as it found it; the table-view data-source calls' readers pop the
// results they read.
#include <cstring>
#include <string>
#include <vector>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Acceleration.h"
#include "base/Director.h"
#include "events/Event.h"
#include "events/Touch.h"
#include "script_runtime/ListenerKinds.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"

namespace cc {

namespace {

// Engine objects travel as void*; cc::Ref is the first base of every engine
// class, so the address is that of its Ref.
Ref* asRef(void* object) { return static_cast<Ref*>(object); }

int handlerOf(void* owner, ScriptHandlerKind kind) {
    return ScriptHandlerMgr::getInstance()->getObjectHandler(owner, kind);
}

const char* touchPhase(int action) {
    static const char* const names[] = {"began", "moved", "ended", "cancelled"};
    return action >= 0 && action < 4 ? names[action] : nullptr;
}

Vec2 glLocation(const Touch* touch) { return Director::getInstance()->convertToGL(touch->getLocationInView()); }

// A fixed-size name field read within its bound, terminated or not.
std::string boundedName(const char (&field)[64]) { return std::string(field, strnlen(field, sizeof field)); }

int nodeEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    static const char* const names[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};
    int action = *static_cast<int*>(d->value);
    int handler = handlerOf(d->object, ScriptHandlerKind::NODE);
    if (!handler || action < 0 || action > 4) return 0;
    return stack->callHandler(handler, names[action]);
}

int menuClickedEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object) return 0;
    int handler = handlerOf(d->object, ScriptHandlerKind::MENU_CLICKED);
    if (!handler) return 0;
    auto* item = static_cast<MenuItem*>(d->object);
    return stack->callHandler(handler, item->getTag(), LuaObject{item, "cc.MenuItem"});
}

int callFuncEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object) return 0;
    int handler = handlerOf(d->object, ScriptHandlerKind::CALLFUNC);
    if (!handler) return 0;
    if (d->value) return stack->callHandler(handler, LuaObject{static_cast<Node*>(d->value), "cc.Node"});
    return stack->callHandler(handler);
}

int scheduleEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScheduleEventData*>(data);
    if (!d) return 0;
    return stack->callHandler(d->handler, d->elapsed);
}

int touchEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<TouchEventData*>(data);
    if (!d || !d->layer || !d->touch) return 0;
    int handler = handlerOf(d->layer, ScriptHandlerKind::LAYER_TOUCHES);
    const char* phase = touchPhase(d->action);
    if (!handler || !phase) return 0;
    Vec2 p = glLocation(d->touch);
    return stack->callHandler(handler, phase, p.x, p.y);
}

// The touches as one flat array: x, y and id of each.
void pushTouchLocations(lua_State* L, const std::vector<Touch*>& touches) {
    lua_newtable(L);
    int key = 1;
    for (Touch* touch : touches) {
        if (!touch) continue;
        Vec2 p = glLocation(touch);
        lua_pushnumber(L, p.x);
        lua_rawseti(L, -2, key++);
        lua_pushnumber(L, p.y);
        lua_rawseti(L, -2, key++);
        lua_pushinteger(L, touch->getID());
        lua_rawseti(L, -2, key++);
    }
}

int touchesEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<TouchesEventData*>(data);
    if (!d || !d->layer || !d->touches || d->touches->empty()) return 0;
    int handler = handlerOf(d->layer, ScriptHandlerKind::LAYER_TOUCHES);
    const char* phase = touchPhase(d->action);
    if (!handler || !phase) return 0;
    const std::vector<Touch*>& touches = *d->touches;
    return stack->callHandler(handler, phase, luaPush([&](lua_State* L) { pushTouchLocations(L, touches); }));
}

int keypadEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<KeypadEventData*>(data);
    if (!d || !d->layer) return 0;
    int handler = handlerOf(d->layer, ScriptHandlerKind::LAYER_KEYPAD);
    if (!handler) return 0;
    if (d->keyCode == 7) return stack->callHandler(handler, "backClicked");
    if (d->keyCode == 18) return stack->callHandler(handler, "menuClicked");
    return stack->callHandler(handler);
}

int accelerometerEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    int handler = handlerOf(d->object, ScriptHandlerKind::LAYER_ACCELEROMETER);
    if (!handler) return 0;
    auto* a = static_cast<Acceleration*>(d->value);
    // Narrowed to float, as the layer's handlers always received them.
    return stack->callHandler(handler, float(a->x), float(a->y), float(a->z), float(a->timestamp));
}

int controlEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    int mask = *static_cast<int*>(d->value);
    int result = 0;
    for (int i = 0; i <= 8; ++i) {
        if (!(mask & (1 << i))) continue;
        auto kind = static_cast<ScriptHandlerKind>(static_cast<int>(ScriptHandlerKind::CONTROL_EVENT_0) + i);
        int handler = handlerOf(d->object, kind);
        if (!handler) continue;
        result = stack->callHandler(handler, LuaObject{asRef(d->object), "cc.Ref"}, mask);
    }
    return result;
}

int commonEvent(void* data) {
    auto* d = static_cast<CommonEventData*>(data);
    if (!d || !d->handler) return 0;
    std::string className = boundedName(d->eventSourceClassName);
    return sendCommonEvent(d->handler, boundedName(d->eventName), d->eventSource, className.c_str());
}

int armatureEvent(void* owner, void* value) {
    auto* event = static_cast<ArmatureEventData*>(value);
    switch (event->type) {
        case ArmatureEventData::MOVEMENT_EVENT:
            if (auto* m = static_cast<ArmatureMovementEventData*>(event->data))
                sendArmatureMovementEvent(owner, asRef(m->armature), m->movementType, m->movementId);
            break;
        case ArmatureEventData::FRAME_EVENT:
            if (auto* f = static_cast<ArmatureFrameEventData*>(event->data))
                sendArmatureFrameEvent(owner, asRef(f->bone), f->frameEventName, f->originFrameIndex,
                                       f->currentFrameIndex);
            break;
        case ArmatureEventData::ASYNC_LOAD:
            if (auto* percent = static_cast<float*>(event->data)) sendArmatureLoadEvent(owner, *percent);
            break;
        default: break;
    }
    return 0;
}

// The families of the kinds that handleEvent delivers.
enum class EventFamily { None, TableView, AssetsManager, Armature, Listener };

EventFamily familyOf(ScriptHandlerKind kind) {
    switch (kind) {
        case ScriptHandlerKind::VIEW_CONTENT_MOVED:
        case ScriptHandlerKind::VIEW_CONTENT_ZOOMED:
        case ScriptHandlerKind::TABLECELL_TOUCHED:
        case ScriptHandlerKind::TABLECELL_HIGHLIGHT:
        case ScriptHandlerKind::TABLECELL_UNHIGHLIGHT:
        case ScriptHandlerKind::TABLECELL_WILL_RECYCLE: return EventFamily::TableView;
        case ScriptHandlerKind::ASSETSMANAGER_PROGRESS:
        case ScriptHandlerKind::ASSETSMANAGER_SUCCESS:
        case ScriptHandlerKind::ASSETSMANAGER_ERROR: return EventFamily::AssetsManager;
        case ScriptHandlerKind::ARMATURE_EVENT: return EventFamily::Armature;
        default: return listenerPayload(kind) != ListenerPayload::None ? EventFamily::Listener : EventFamily::None;
    }
}

// The scroll and zoom of a table view carry no cell; the cell kinds read it.
int tableViewEvent(ScriptHandlerKind kind, ScriptEventData* d) {
    bool withCell = kind != ScriptHandlerKind::VIEW_CONTENT_MOVED && kind != ScriptHandlerKind::VIEW_CONTENT_ZOOMED;
    Ref* cell = withCell ? asRef(static_cast<TableCellEventData*>(d->value)->cell) : nullptr;
    return sendTableViewEvent(d->object, kind, cell);
}

// The listener events, typed: what handleEvent's payload records carry.
void pushTouchObjects(lua_State* L, const std::vector<Touch*>& touches) {
    lua_newtable(L);
    int key = 1;
    for (Touch* touch : touches) {
        if (!touch) continue;
        handler_args::push(L, LuaObject{touch, "cc.Touch"});
        lua_rawseti(L, -2, key++);
    }
}

LuaStack* engineStack() { return LuaEngine::getInstance()->getLuaStack(); }

int listenerEvent(ScriptHandlerKind kind, ScriptEventData* d) {
    switch (listenerPayload(kind)) {
        case ListenerPayload::Acceleration: {
            auto* a = static_cast<AccelerationEventData*>(d->value);
            return sendListenerAcceleration(d->object, a->acceleration, a->event);
        }
        case ListenerPayload::Custom: return sendListenerCustom(d->object, static_cast<EventCustom*>(d->value));
        case ListenerPayload::Keyboard: {
            auto* k = static_cast<KeyboardEventData*>(d->value);
            return sendListenerKeyboard(d->object, kind, k->keyCode, k->event);
        }
        case ListenerPayload::Touch: {
            auto* t = static_cast<ListenerTouchEventData*>(d->value);
            return sendListenerTouch(d->object, kind, t->touch, t->event);
        }
        case ListenerPayload::Touches: {
            auto* t = static_cast<ListenerTouchesEventData*>(d->value);
            return sendListenerTouches(d->object, kind, t->touches, t->event);
        }
        case ListenerPayload::Mouse:
            return sendListenerMouse(d->object, kind, static_cast<MouseEventData*>(d->value)->event);
        default: return 0;
    }
}

}  // namespace

int sendCommonEvent(int handler, const std::string& name, Ref* source, const char* sourceClassName) {
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    if (!source) return stack->callHandler(handler, name);
    const char* type = sourceClassName && *sourceClassName ? sourceClassName : "cc.Ref";
    return stack->callHandler(handler, name, LuaObject{source, type});
}

int sendTableViewEvent(void* view, ScriptHandlerKind kind, Ref* cell) {
    int handler = handlerOf(view, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    LuaObject table{asRef(view), "cc.TableView"};
    if (kind == ScriptHandlerKind::VIEW_CONTENT_MOVED || kind == ScriptHandlerKind::VIEW_CONTENT_ZOOMED)
        return stack->callHandler(handler, table);
    if (!cell) return 0;
    return stack->callHandler(handler, table, LuaObject{cell, "cc.TableViewCell"});
}

int sendTableViewDataSourceEvent(void* view, ScriptHandlerKind kind, const int* index,
                                 const std::function<void(lua_State*, int)>& reader) {
    bool numberOfCells = kind == ScriptHandlerKind::TABLEVIEW_NUMBER_OF_CELLS;
    if (!numberOfCells && !index) return 0;
    int handler = handlerOf(view, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    LuaObject table{asRef(view), "cc.TableView"};
    if (numberOfCells) return stack->callHandlerForResults(handler, 1, reader, table) ? 1 : 0;
    int results = kind == ScriptHandlerKind::TABLECELL_SIZE_FOR_INDEX ? 2 : 1;
    return stack->callHandlerForResults(handler, results, reader, table, *index) ? 1 : 0;
}

int sendAssetsManagerEvent(void* owner, ScriptHandlerKind kind, int value) {
    int handler = handlerOf(owner, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    if (kind == ScriptHandlerKind::ASSETSMANAGER_SUCCESS) return stack->callHandler(handler);
    return stack->callHandler(handler, value);
}

int sendArmatureMovementEvent(void* owner, Ref* armature, int movementType, const std::string& movementId) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (LuaStack* stack = handler ? engineStack() : nullptr)
        stack->callHandler(handler, LuaObject{armature, "ccs.Armature"}, movementType, movementId);
    return 0;
}

int sendArmatureFrameEvent(void* owner, Ref* bone, const std::string& frameEventName, int originFrameIndex,
                           int currentFrameIndex) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (LuaStack* stack = handler ? engineStack() : nullptr)
        stack->callHandler(handler, LuaObject{bone, "ccs.Bone"}, frameEventName, originFrameIndex, currentFrameIndex);
    return 0;
}

int sendArmatureLoadEvent(void* owner, float percent) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (LuaStack* stack = handler ? engineStack() : nullptr) stack->callHandler(handler, percent);
    return 0;
}

int sendListenerAcceleration(void* listener, Acceleration* a, Event* event) {
    if (!a) return 0;
    int handler = handlerOf(listener, ScriptHandlerKind::EVENT_ACCELERATION);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{event, "cc.Event"}, a->x, a->y, a->z, a->timestamp);
}

int sendListenerCustom(void* listener, EventCustom* event) {
    int handler = handlerOf(listener, ScriptHandlerKind::EVENT_CUSTOM);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{event, "cc.EventCustom"});
}

int sendListenerKeyboard(void* listener, ScriptHandlerKind kind, int keyCode, Event* event) {
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, keyCode, LuaObject{event, "cc.Event"});
}

int sendListenerTouch(void* listener, ScriptHandlerKind kind, Touch* touch, Event* event) {
    if (!touch || !event) return 0;
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{touch, "cc.Touch"}, LuaObject{event, "cc.Event"});
}

int sendListenerTouches(void* listener, ScriptHandlerKind kind, const std::vector<Touch*>& touches, Event* event) {
    if (!event || touches.empty()) return 0;
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, luaPush([&](lua_State* L) { pushTouchObjects(L, touches); }),
                              LuaObject{event, "cc.Event"});
}

int sendListenerMouse(void* listener, ScriptHandlerKind kind, Event* event) {
    if (!event) return 0;
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{event, "cc.Event"});
}

int LuaEngine::sendEvent(ScriptEvent* event) {
    if (!event || !_stack) return 0;
    switch (event->type) {
        case NODE_EVENT: return nodeEvent(_stack, event->data);
        case MENU_CLICKED_EVENT: return menuClickedEvent(_stack, event->data);
        case CALLFUNC_EVENT: return callFuncEvent(_stack, event->data);
        case SCHEDULE_EVENT: return scheduleEvent(_stack, event->data);
        case TOUCH_EVENT: return touchEvent(_stack, event->data);
        case TOUCHES_EVENT: return touchesEvent(_stack, event->data);
        case KEYPAD_EVENT: return keypadEvent(_stack, event->data);
        case ACCELEROMETER_EVENT: return accelerometerEvent(_stack, event->data);
        case CONTROL_EVENT: return controlEvent(_stack, event->data);
        case COMMON_EVENT: return commonEvent(event->data);
        default: return 0;
    }
}

int LuaEngine::handleEvent(ScriptHandlerKind kind, void* data) {
    if (!_stack) return 0;
    EventFamily family = familyOf(kind);
    if (family == EventFamily::None) return 0;
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    switch (family) {
        case EventFamily::TableView: return tableViewEvent(kind, d);
        case EventFamily::AssetsManager: return sendAssetsManagerEvent(d->object, kind, *static_cast<int*>(d->value));
        case EventFamily::Armature: return armatureEvent(d->object, d->value);
        case EventFamily::Listener: return listenerEvent(kind, d);
        default: return 0;
    }
}

int LuaEngine::handleEvent(ScriptHandlerKind kind, void* data, int numResults,
                           const std::function<void(lua_State*, int)>& reader) {
    // The table view's data source: the size of the cell at an index, the cell
    // at an index, the number of cells.
    bool numberOfCells = kind == ScriptHandlerKind::TABLEVIEW_NUMBER_OF_CELLS;
    if (!(numberOfCells || kind == ScriptHandlerKind::TABLECELL_SIZE_FOR_INDEX ||
          kind == ScriptHandlerKind::TABLECELL_AT_INDEX) ||
        !_stack)
        return 0;
    auto* d = static_cast<ScriptEventData*>(data);
    if (numResults <= 0 || !d || !d->object || !d->value) return 0;
    const int* index = numberOfCells ? nullptr : static_cast<TableIndexEventData*>(d->value)->index;
    return sendTableViewDataSourceEvent(d->object, kind, index, reader);
}

}  // namespace cc
