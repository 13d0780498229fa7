// Engine events delivered to the Lua handlers that scripts registered.
// Every event that runs Lua leaves the Lua stack empty, except the table-view
// data-source calls, whose reader pops the results it reads.
#include <cstring>
#include <string>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Acceleration.h"
#include "base/Director.h"
#include "events/Event.h"
#include "events/Touch.h"
#include "script_runtime/ListenerKinds.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/ScriptHandlerMgr.h"

namespace cc {

namespace {

// Engine objects travel as void*; cc::Ref is the first base of every engine
// class, so the address is that of its Ref.
Ref* asRef(void* object) { return static_cast<Ref*>(object); }

int handlerOf(void* owner, ScriptHandlerKind kind) {
    return ScriptHandlerMgr::getInstance()->getObjectHandler(owner, kind);
}

int handlerOf(void* owner, int kind) { return handlerOf(owner, static_cast<ScriptHandlerKind>(kind)); }

const char* touchPhase(int action) {
    static const char* const names[] = {"began", "moved", "ended", "cancelled"};
    return action >= 0 && action < 4 ? names[action] : nullptr;
}

Vec2 glLocation(const Touch* touch) { return Director::getInstance()->convertToGL(touch->getLocationInView()); }

// A fixed-size name field read within its bound, terminated or not.
std::string boundedName(const char (&field)[64]) { return std::string(field, strnlen(field, sizeof field)); }

int call(LuaStack* stack, int handler, int numArgs) {
    int result = stack->executeFunctionByHandler(handler, numArgs);
    stack->clean();
    return result;
}

int nodeEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    static const char* const names[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};
    int action = *static_cast<int*>(d->value);
    int handler = handlerOf(d->object, ScriptHandlerKind::NODE);
    if (!handler || action < 0 || action > 4) return 0;
    stack->pushString(names[action]);
    return call(stack, handler, 1);
}

int menuClickedEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object) return 0;
    int handler = handlerOf(d->object, ScriptHandlerKind::MENU_CLICKED);
    if (!handler) return 0;
    auto* item = static_cast<MenuItem*>(d->object);
    stack->pushInt(item->getTag());
    stack->pushObject(item, "cc.MenuItem");
    return call(stack, handler, 2);
}

int callFuncEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object) return 0;
    int handler = handlerOf(d->object, ScriptHandlerKind::CALLFUNC);
    if (!handler) return 0;
    if (d->value) {
        stack->pushObject(static_cast<Node*>(d->value), "cc.Node");
        return call(stack, handler, 1);
    }
    return call(stack, handler, 0);
}

int scheduleEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScheduleEventData*>(data);
    if (!d) return 0;
    stack->pushFloat(d->elapsed);
    return call(stack, d->handler, 1);
}

int touchEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<TouchEventData*>(data);
    if (!d || !d->layer || !d->touch) return 0;
    int handler = handlerOf(d->layer, ScriptHandlerKind::LAYER_TOUCHES);
    const char* phase = touchPhase(d->action);
    if (!handler || !phase) return 0;
    Vec2 p = glLocation(d->touch);
    stack->pushString(phase);
    stack->pushFloat(p.x);
    stack->pushFloat(p.y);
    return call(stack, handler, 3);
}

int touchesEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<TouchesEventData*>(data);
    if (!d || !d->layer || !d->touches || d->touches->empty()) return 0;
    int handler = handlerOf(d->layer, ScriptHandlerKind::LAYER_TOUCHES);
    const char* phase = touchPhase(d->action);
    if (!handler || !phase) return 0;
    stack->pushString(phase);
    lua_State* L = stack->getLuaState();
    lua_newtable(L);
    int key = 1;
    for (Touch* touch : *d->touches) {
        if (!touch) continue;
        Vec2 p = glLocation(touch);
        lua_pushnumber(L, p.x);
        lua_rawseti(L, -2, key++);
        lua_pushnumber(L, p.y);
        lua_rawseti(L, -2, key++);
        lua_pushinteger(L, touch->getID());
        lua_rawseti(L, -2, key++);
    }
    return call(stack, handler, 2);
}

int keypadEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<KeypadEventData*>(data);
    if (!d || !d->layer) return 0;
    int handler = handlerOf(d->layer, ScriptHandlerKind::LAYER_KEYPAD);
    if (!handler) return 0;
    if (d->keyCode == 7) {
        stack->pushString("backClicked");
        return call(stack, handler, 1);
    }
    if (d->keyCode == 18) {
        stack->pushString("menuClicked");
        return call(stack, handler, 1);
    }
    return call(stack, handler, 0);
}

int accelerometerEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    int handler = handlerOf(d->object, ScriptHandlerKind::LAYER_ACCELEROMETER);
    if (!handler) return 0;
    auto* a = static_cast<Acceleration*>(d->value);
    stack->pushFloat(static_cast<float>(a->x));
    stack->pushFloat(static_cast<float>(a->y));
    stack->pushFloat(static_cast<float>(a->z));
    stack->pushFloat(static_cast<float>(a->timestamp));
    return call(stack, handler, 4);
}

int controlEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<ScriptEventData*>(data);
    if (!d || !d->object || !d->value) return 0;
    int mask = *static_cast<int*>(d->value);
    int result = 0;
    for (int i = 0; i <= 8; ++i) {
        if (!(mask & (1 << i))) continue;
        int handler = handlerOf(d->object, static_cast<int>(ScriptHandlerKind::CONTROL_EVENT_0) + i);
        if (!handler) continue;
        stack->pushObject(asRef(d->object), "cc.Ref");
        stack->pushInt(mask);
        result = call(stack, handler, 2);
    }
    return result;
}

int commonEvent(LuaStack* stack, void* data) {
    auto* d = static_cast<CommonEventData*>(data);
    if (!d || !d->handler) return 0;
    std::string name = boundedName(d->eventName);
    stack->pushString(name.c_str(), static_cast<int>(name.size()));
    if (d->eventSource) {
        std::string className = boundedName(d->eventSourceClassName);
        stack->pushObject(d->eventSource, className.empty() ? "cc.Ref" : className.c_str());
        return call(stack, d->handler, 2);
    }
    return call(stack, d->handler, 1);
}

int armatureEvent(LuaStack* stack, void* owner, void* value) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (!handler) return 0;
    auto* event = static_cast<ArmatureEventData*>(value);
    switch (event->type) {
        case ArmatureEventData::MOVEMENT_EVENT: {
            auto* m = static_cast<ArmatureMovementEventData*>(event->data);
            if (!m) break;
            stack->pushObject(asRef(m->armature), "ccs.Armature");
            stack->pushInt(m->movementType);
            stack->pushString(m->movementId.c_str(), static_cast<int>(m->movementId.size()));
            stack->executeFunctionByHandler(handler, 3);
            break;
        }
        case ArmatureEventData::FRAME_EVENT: {
            auto* f = static_cast<ArmatureFrameEventData*>(event->data);
            if (!f) break;
            stack->pushObject(asRef(f->bone), "ccs.Bone");
            stack->pushString(f->frameEventName.c_str(), static_cast<int>(f->frameEventName.size()));
            stack->pushInt(f->originFrameIndex);
            stack->pushInt(f->currentFrameIndex);
            stack->executeFunctionByHandler(handler, 4);
            break;
        }
        case ArmatureEventData::ASYNC_LOAD: {
            auto* percent = static_cast<float*>(event->data);
            if (!percent) break;
            stack->pushFloat(*percent);
            stack->executeFunctionByHandler(handler, 1);
            break;
        }
        default: break;
    }
    stack->clean();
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

// The scroll and zoom of a table view (the view), and the cell events (the view and the cell).
int tableViewEvent(LuaStack* stack, ScriptHandlerKind kind, ScriptEventData* d) {
    int handler = handlerOf(d->object, kind);
    if (!handler) return 0;
    if (kind == ScriptHandlerKind::VIEW_CONTENT_MOVED || kind == ScriptHandlerKind::VIEW_CONTENT_ZOOMED) {
        stack->pushObject(asRef(d->object), "cc.TableView");
        return call(stack, handler, 1);
    }
    auto* cell = static_cast<TableCellEventData*>(d->value)->cell;
    if (!cell) return 0;
    stack->pushObject(asRef(d->object), "cc.TableView");
    stack->pushObject(asRef(static_cast<void*>(cell)), "cc.TableViewCell");
    return call(stack, handler, 2);
}

// Progress and error carry an integer; success carries nothing.
int assetsManagerEvent(LuaStack* stack, ScriptHandlerKind kind, ScriptEventData* d) {
    int handler = handlerOf(d->object, kind);
    if (!handler) return 0;
    if (kind == ScriptHandlerKind::ASSETSMANAGER_SUCCESS) return call(stack, handler, 0);
    stack->pushInt(*static_cast<int*>(d->value));
    return call(stack, handler, 1);
}

// A payload without the objects it must carry is dropped before the handler look-up.
bool listenerPayloadComplete(ListenerPayload payload, void* value) {
    switch (payload) {
        case ListenerPayload::Touch: {
            auto* t = static_cast<ListenerTouchEventData*>(value);
            return t->touch && t->event;
        }
        case ListenerPayload::Touches: {
            auto* t = static_cast<ListenerTouchesEventData*>(value);
            return t->event && !t->touches.empty();
        }
        case ListenerPayload::Mouse: return static_cast<MouseEventData*>(value)->event != nullptr;
        case ListenerPayload::Acceleration: return static_cast<AccelerationEventData*>(value)->acceleration != nullptr;
        default: return true;
    }
}

int listenerEvent(LuaStack* stack, ScriptHandlerKind kind, ScriptEventData* d) {
    ListenerPayload payload = listenerPayload(kind);
    if (!listenerPayloadComplete(payload, d->value)) return 0;
    int handler = handlerOf(d->object, kind);
    if (!handler) return 0;
    lua_State* L = stack->getLuaState();
    switch (payload) {
        case ListenerPayload::Acceleration: {
            auto* a = static_cast<AccelerationEventData*>(d->value);
            stack->pushObject(a->event, "cc.Event");
            lua_pushnumber(L, a->acceleration->x);
            lua_pushnumber(L, a->acceleration->y);
            lua_pushnumber(L, a->acceleration->z);
            lua_pushnumber(L, a->acceleration->timestamp);
            return call(stack, handler, 5);
        }
        case ListenerPayload::Custom:
            stack->pushObject(static_cast<EventCustom*>(d->value), "cc.EventCustom");
            return call(stack, handler, 1);
        case ListenerPayload::Keyboard: {
            auto* kd = static_cast<KeyboardEventData*>(d->value);
            stack->pushInt(kd->keyCode);
            stack->pushObject(kd->event, "cc.Event");
            return call(stack, handler, 2);
        }
        case ListenerPayload::Touch: {
            auto* t = static_cast<ListenerTouchEventData*>(d->value);
            stack->pushObject(t->touch, "cc.Touch");
            stack->pushObject(t->event, "cc.Event");
            return call(stack, handler, 2);
        }
        case ListenerPayload::Touches: {
            auto* t = static_cast<ListenerTouchesEventData*>(d->value);
            lua_newtable(L);
            int key = 1;
            for (Touch* touch : t->touches) {
                if (!touch) continue;
                stack->pushObject(touch, "cc.Touch");
                lua_rawseti(L, -2, key++);
            }
            stack->pushObject(t->event, "cc.Event");
            return call(stack, handler, 2);
        }
        case ListenerPayload::Mouse:
            stack->pushObject(static_cast<MouseEventData*>(d->value)->event, "cc.Event");
            return call(stack, handler, 1);
        default: return 0;
    }
}

}  // namespace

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
        case COMMON_EVENT: return commonEvent(_stack, event->data);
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
        case EventFamily::TableView: return tableViewEvent(_stack, kind, d);
        case EventFamily::AssetsManager: return assetsManagerEvent(_stack, kind, d);
        case EventFamily::Armature: return armatureEvent(_stack, d->object, d->value);
        case EventFamily::Listener: return listenerEvent(_stack, kind, d);
        default: return 0;
    }
}

int LuaEngine::handleEvent(ScriptHandlerKind kind, void* data, int numResults,
                           const std::function<void(lua_State*, int)>& reader) {
    // The table view's data source: the size of the cell at an index, the cell
    // at an index, the number of cells.
    bool sizeForIndex = kind == ScriptHandlerKind::TABLECELL_SIZE_FOR_INDEX;
    bool numberOfCells = kind == ScriptHandlerKind::TABLEVIEW_NUMBER_OF_CELLS;
    if (!(sizeForIndex || numberOfCells || kind == ScriptHandlerKind::TABLECELL_AT_INDEX) || !_stack) return 0;
    auto* d = static_cast<ScriptEventData*>(data);
    if (numResults <= 0 || !d || !d->object || !d->value) return 0;
    int* index = nullptr;
    if (!numberOfCells) {
        index = static_cast<TableIndexEventData*>(d->value)->index;
        if (!index) return 0;
    }
    int handler = handlerOf(d->object, kind);
    if (!handler) return 0;
    // An id without a function counts as a call that succeeded; nothing is
    // pushed, so the stack keeps its top.
    if (!_stack->pushFunctionByHandler(handler)) return 1;
    lua_pop(_stack->getLuaState(), 1);
    _stack->pushObject(asRef(d->object), "cc.TableView");
    if (numberOfCells) return _stack->executeFunction(handler, 1, 1, reader) ? 1 : 0;
    _stack->pushInt(*index);
    return _stack->executeFunction(handler, 2, sizeForIndex ? 2 : 1, reader) ? 1 : 0;
}

}  // namespace cc
