// Engine events delivered to the Lua handlers that scripts registered. The
// engine hands them over as records behind void*: LuaEngine::sendEvent a
// ScriptEvent, LuaEngine::handleEvent a kind and a ScriptEventData. Each of
// the two reads them through one table below, one typed call per event type
// (kEventCalls) or per kind (kKindCalls): that table is the one place where
// a void* becomes the type its record says it carries, and every row calls
// one typed event of ScriptEvents.h. The typed events, which the bindings
// also call directly, run every handler through LuaStack::callHandler.
// Every event that runs Lua leaves the Lua stack as it found it; the
// table-view data-source calls' readers pop the results they read.
#include <cstring>
#include <string>
#include <vector>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Acceleration.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/Touch.h"
#include "extension/ScrollView.h"
#include "studio/Armature.h"

#include "script_runtime/ListenerKinds.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"

namespace cc {

namespace {

// Handlers are kept under the owner's cc::Ref address.
int handlerOf(Ref* owner, ScriptHandlerKind kind) {
    return ScriptHandlerMgr::getInstance()->getObjectHandler(owner, kind);
}

LuaStack* engineStack() { return LuaEngine::getInstance()->getLuaStack(); }

const char* touchPhase(int action) {
    static const char* const names[] = {"began", "moved", "ended", "cancelled"};
    return action >= 0 && action < 4 ? names[action] : nullptr;
}

Vec2 glLocation(const Touch* touch) { return Director::getInstance()->convertToGL(touch->getLocationInView()); }

// A fixed-size name field read within its bound, terminated or not.
std::string boundedName(const char (&field)[64]) { return std::string(field, strnlen(field, sizeof field)); }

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

// The touches as an array of "cc.Touch" objects.
void pushTouchObjects(lua_State* L, const std::vector<Touch*>& touches) {
    lua_newtable(L);
    int key = 1;
    for (Touch* touch : touches) {
        if (!touch) continue;
        handler_args::push(L, LuaObject{touch, "cc.Touch"});
        lua_rawseti(L, -2, key++);
    }
}

}  // namespace

// --- the typed events of the script events (sendEvent's types)

int sendNodeEvent(Ref* node, int action) {
    static const char* const names[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};
    if (!node) return 0;
    int handler = handlerOf(node, ScriptHandlerKind::NODE);
    if (!handler || action < 0 || action > 4) return 0;
    LuaStack* stack = engineStack();
    return stack ? stack->callHandler(handler, names[action]) : 0;
}

int sendMenuClickedEvent(MenuItem* item) {
    if (!item) return 0;
    int handler = handlerOf(item, ScriptHandlerKind::MENU_CLICKED);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, item->getTag(), LuaObject{item, "cc.MenuItem"});
}

int sendCallFuncEvent(Ref* action, Node* target) {
    if (!action) return 0;
    int handler = handlerOf(action, ScriptHandlerKind::CALLFUNC);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    if (target) return stack->callHandler(handler, LuaObject{target, "cc.Node"});
    return stack->callHandler(handler);
}

int sendScheduleEvent(int handler, float elapsed) {
    LuaStack* stack = engineStack();
    return stack ? stack->callHandler(handler, elapsed) : 0;
}

int sendLayerTouchEvent(Ref* layer, int action, Touch* touch) {
    if (!layer || !touch) return 0;
    int handler = handlerOf(layer, ScriptHandlerKind::LAYER_TOUCHES);
    const char* phase = touchPhase(action);
    LuaStack* stack = handler && phase ? engineStack() : nullptr;
    if (!stack) return 0;
    Vec2 p = glLocation(touch);
    return stack->callHandler(handler, phase, p.x, p.y);
}

int sendLayerTouchesEvent(Ref* layer, int action, const std::vector<Touch*>& touches) {
    if (!layer || touches.empty()) return 0;
    int handler = handlerOf(layer, ScriptHandlerKind::LAYER_TOUCHES);
    const char* phase = touchPhase(action);
    LuaStack* stack = handler && phase ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, phase, luaPush([&](lua_State* L) { pushTouchLocations(L, touches); }));
}

int sendLayerKeypadEvent(Ref* layer, int keyCode) {
    if (!layer) return 0;
    int handler = handlerOf(layer, ScriptHandlerKind::LAYER_KEYPAD);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    if (keyCode == 7) return stack->callHandler(handler, "backClicked");
    if (keyCode == 18) return stack->callHandler(handler, "menuClicked");
    return stack->callHandler(handler);
}

int sendLayerAccelerometerEvent(Ref* layer, const Acceleration& a) {
    if (!layer) return 0;
    int handler = handlerOf(layer, ScriptHandlerKind::LAYER_ACCELEROMETER);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    // Narrowed to float, as the layer's handlers always received them.
    return stack->callHandler(handler, float(a.x), float(a.y), float(a.z), float(a.timestamp));
}

int sendControlEvent(Ref* control, int mask) {
    if (!control) return 0;
    LuaStack* stack = engineStack();
    if (!stack) return 0;
    int result = 0;
    for (int i = 0; i <= 8; ++i) {
        if (!(mask & (1 << i))) continue;
        auto kind = static_cast<ScriptHandlerKind>(static_cast<int>(ScriptHandlerKind::CONTROL_EVENT_0) + i);
        int handler = handlerOf(control, kind);
        if (!handler) continue;
        result = stack->callHandler(handler, LuaObject{control, "cc.Ref"}, mask);
    }
    return result;
}

int sendCommonEvent(int handler, const std::string& name, Ref* source, const char* sourceClassName) {
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    if (!source) return stack->callHandler(handler, name);
    const char* type = sourceClassName && *sourceClassName ? sourceClassName : "cc.Ref";
    return stack->callHandler(handler, name, LuaObject{source, type});
}

// --- the typed events of the handler kinds (handleEvent's kinds)

int sendTableViewEvent(Ref* view, ScriptHandlerKind kind, Ref* cell) {
    int handler = handlerOf(view, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    LuaObject table{view, "cc.TableView"};
    if (kind == ScriptHandlerKind::VIEW_CONTENT_MOVED || kind == ScriptHandlerKind::VIEW_CONTENT_ZOOMED)
        return stack->callHandler(handler, table);
    if (!cell) return 0;
    return stack->callHandler(handler, table, LuaObject{cell, "cc.TableViewCell"});
}

int sendTableViewDataSourceEvent(Ref* view, ScriptHandlerKind kind, const int* index,
                                 const std::function<void(lua_State*, int)>& reader) {
    bool numberOfCells = kind == ScriptHandlerKind::TABLEVIEW_NUMBER_OF_CELLS;
    if (!numberOfCells && !index) return 0;
    int handler = handlerOf(view, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    LuaObject table{view, "cc.TableView"};
    if (numberOfCells) return stack->callHandlerForResults(handler, 1, reader, table) ? 1 : 0;
    int results = kind == ScriptHandlerKind::TABLECELL_SIZE_FOR_INDEX ? 2 : 1;
    return stack->callHandlerForResults(handler, results, reader, table, *index) ? 1 : 0;
}

int sendAssetsManagerEvent(Ref* owner, ScriptHandlerKind kind, int value) {
    int handler = handlerOf(owner, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    if (kind == ScriptHandlerKind::ASSETSMANAGER_SUCCESS) return stack->callHandler(handler);
    return stack->callHandler(handler, value);
}

int sendArmatureMovementEvent(Ref* owner, Ref* armature, int movementType, const std::string& movementId) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (LuaStack* stack = handler ? engineStack() : nullptr)
        stack->callHandler(handler, LuaObject{armature, "ccs.Armature"}, movementType, movementId);
    return 0;
}

int sendArmatureFrameEvent(Ref* owner, Ref* bone, const std::string& frameEventName, int originFrameIndex,
                           int currentFrameIndex) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (LuaStack* stack = handler ? engineStack() : nullptr)
        stack->callHandler(handler, LuaObject{bone, "ccs.Bone"}, frameEventName, originFrameIndex, currentFrameIndex);
    return 0;
}

int sendArmatureLoadEvent(Ref* owner, float percent) {
    int handler = handlerOf(owner, ScriptHandlerKind::ARMATURE_EVENT);
    if (LuaStack* stack = handler ? engineStack() : nullptr) stack->callHandler(handler, percent);
    return 0;
}

int sendListenerAcceleration(Ref* listener, Acceleration* a, Event* event) {
    if (!a) return 0;
    int handler = handlerOf(listener, ScriptHandlerKind::EVENT_ACCELERATION);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{event, "cc.Event"}, a->x, a->y, a->z, a->timestamp);
}

int sendListenerCustom(Ref* listener, EventCustom* event) {
    int handler = handlerOf(listener, ScriptHandlerKind::EVENT_CUSTOM);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{event, "cc.EventCustom"});
}

int sendListenerKeyboard(Ref* listener, ScriptHandlerKind kind, int keyCode, Event* event) {
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, keyCode, LuaObject{event, "cc.Event"});
}

int sendListenerTouch(Ref* listener, ScriptHandlerKind kind, Touch* touch, Event* event) {
    if (!touch || !event) return 0;
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{touch, "cc.Touch"}, LuaObject{event, "cc.Event"});
}

int sendListenerTouches(Ref* listener, ScriptHandlerKind kind, const std::vector<Touch*>& touches, Event* event) {
    if (!event || touches.empty()) return 0;
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, luaPush([&](lua_State* L) { pushTouchObjects(L, touches); }),
                              LuaObject{event, "cc.Event"});
}

int sendListenerMouse(Ref* listener, ScriptHandlerKind kind, Event* event) {
    if (!event) return 0;
    int handler = handlerOf(listener, kind);
    LuaStack* stack = handler ? engineStack() : nullptr;
    if (!stack) return 0;
    return stack->callHandler(handler, LuaObject{event, "cc.Event"});
}

namespace {

// --- the two tables: the only conversions from void* on the way to Lua

// sendEvent: one typed call per ScriptEventType, in type order. Each row reads
// ScriptEvent::data as its type's record and the record's value as what it
// carries; a null record, or a null value the call needs, calls nothing.
using EventCall = int (*)(void* data);

constexpr EventCall kEventCalls[] = {
    // NODE_EVENT: ScriptEventData {node, int* action}
    [](void* data) {
        auto* d = static_cast<ScriptEventData*>(data);
        return d && d->value ? sendNodeEvent(d->object, *static_cast<int*>(d->value)) : 0;
    },
    // MENU_CLICKED_EVENT: ScriptEventData {menu item}; the value is not read
    [](void* data) {
        auto* d = static_cast<ScriptEventData*>(data);
        return d ? sendMenuClickedEvent(dynamic_cast<MenuItem*>(d->object)) : 0;
    },
    // CALLFUNC_EVENT: ScriptEventData {call-func action, Node* target or null}
    [](void* data) {
        auto* d = static_cast<ScriptEventData*>(data);
        return d ? sendCallFuncEvent(d->object, static_cast<Node*>(d->value)) : 0;
    },
    // SCHEDULE_EVENT: ScheduleEventData
    [](void* data) {
        auto* d = static_cast<ScheduleEventData*>(data);
        return d ? sendScheduleEvent(d->handler, d->elapsed) : 0;
    },
    // TOUCH_EVENT: TouchEventData
    [](void* data) {
        auto* d = static_cast<TouchEventData*>(data);
        return d ? sendLayerTouchEvent(d->layer, d->action, d->touch) : 0;
    },
    // TOUCHES_EVENT: TouchesEventData
    [](void* data) {
        auto* d = static_cast<TouchesEventData*>(data);
        return d && d->touches ? sendLayerTouchesEvent(d->layer, d->action, *d->touches) : 0;
    },
    // KEYPAD_EVENT: KeypadEventData
    [](void* data) {
        auto* d = static_cast<KeypadEventData*>(data);
        return d ? sendLayerKeypadEvent(d->layer, d->keyCode) : 0;
    },
    // ACCELEROMETER_EVENT: ScriptEventData {layer, Acceleration*}
    [](void* data) {
        auto* d = static_cast<ScriptEventData*>(data);
        return d && d->value ? sendLayerAccelerometerEvent(d->object, *static_cast<Acceleration*>(d->value)) : 0;
    },
    // CONTROL_EVENT: ScriptEventData {control, int* event mask}
    [](void* data) {
        auto* d = static_cast<ScriptEventData*>(data);
        return d && d->value ? sendControlEvent(d->object, *static_cast<int*>(d->value)) : 0;
    },
    // COMMON_EVENT: CommonEventData
    [](void* data) {
        auto* d = static_cast<CommonEventData*>(data);
        if (!d || !d->handler) return 0;
        std::string className = boundedName(d->eventSourceClassName);
        return sendCommonEvent(d->handler, boundedName(d->eventName), d->eventSource, className.c_str());
    },
};
static_assert(sizeof kEventCalls / sizeof kEventCalls[0] == COMMON_EVENT + 1, "one call per script event type");

// handleEvent: one typed call per handler kind. A row serves the kinds from
// first to last, which carry the same value record; the owner and the value
// are checked to be non-null before. `call` serves handleEvent(kind, data),
// `withResults` the data-source form that reads results back; a kind without
// either calls nothing through that form.
using Reader = std::function<void(lua_State*, int)>;
using KindCall = int (*)(ScriptHandlerKind kind, Ref* owner, void* value);
using ResultsCall = int (*)(ScriptHandlerKind kind, Ref* owner, void* value, const Reader& reader);

struct KindRow {
    ScriptHandlerKind first, last;
    ListenerPayload payload;  // for the listener kinds: the record ListenerKinds.h gives them
    KindCall call;
    ResultsCall withResults;
};

using K = ScriptHandlerKind;
using P = ListenerPayload;

constexpr KindRow kKindCalls[] = {
    // the view scrolled or zoomed: value not read
    {K::VIEW_CONTENT_MOVED, K::VIEW_CONTENT_ZOOMED, P::None,
     [](K kind, Ref* owner, void*) { return sendTableViewEvent(owner, kind, nullptr); }, nullptr},
    // a cell's events: TableCellEventData
    {K::TABLECELL_TOUCHED, K::TABLECELL_WILL_RECYCLE, P::None,
     [](K kind, Ref* owner, void* value) {
         return sendTableViewEvent(owner, kind, static_cast<TableCellEventData*>(value)->cell);
     },
     nullptr},
    // a cell's size, the cell at an index: TableIndexEventData
    {K::TABLECELL_SIZE_FOR_INDEX, K::TABLECELL_AT_INDEX, P::None, nullptr,
     [](K kind, Ref* owner, void* value, const Reader& reader) {
         return sendTableViewDataSourceEvent(owner, kind, static_cast<TableIndexEventData*>(value)->index, reader);
     }},
    // the number of cells: value not read
    {K::TABLEVIEW_NUMBER_OF_CELLS, K::TABLEVIEW_NUMBER_OF_CELLS, P::None, nullptr,
     [](K kind, Ref* owner, void*, const Reader& reader) {
         return sendTableViewDataSourceEvent(owner, kind, nullptr, reader);
     }},
    // an assets manager's progress: int percent
    {K::ASSETSMANAGER_PROGRESS, K::ASSETSMANAGER_PROGRESS, P::None,
     [](K kind, Ref* owner, void* value) { return sendAssetsManagerEvent(owner, kind, *static_cast<int*>(value)); },
     nullptr},
    // its success: value not read
    {K::ASSETSMANAGER_SUCCESS, K::ASSETSMANAGER_SUCCESS, P::None,
     [](K kind, Ref* owner, void*) { return sendAssetsManagerEvent(owner, kind, 0); }, nullptr},
    // its error: int error code
    {K::ASSETSMANAGER_ERROR, K::ASSETSMANAGER_ERROR, P::None,
     [](K kind, Ref* owner, void* value) { return sendAssetsManagerEvent(owner, kind, *static_cast<int*>(value)); },
     nullptr},
    // an armature's events: ArmatureEventData, whose data is by its type an
    // ArmatureMovementEventData, an ArmatureFrameEventData or a float percent
    {K::ARMATURE_EVENT, K::ARMATURE_EVENT, P::None,
     [](K, Ref* owner, void* value) {
         auto* event = static_cast<ArmatureEventData*>(value);
         switch (event->type) {
             case ArmatureEventData::MOVEMENT_EVENT:
                 if (auto* m = static_cast<ArmatureMovementEventData*>(event->data))
                     sendArmatureMovementEvent(owner, m->armature, m->movementType, m->movementId);
                 break;
             case ArmatureEventData::FRAME_EVENT:
                 if (auto* f = static_cast<ArmatureFrameEventData*>(event->data))
                     sendArmatureFrameEvent(owner, f->bone, f->frameEventName, f->originFrameIndex,
                                            f->currentFrameIndex);
                 break;
             case ArmatureEventData::ASYNC_LOAD:
                 if (auto* percent = static_cast<float*>(event->data)) sendArmatureLoadEvent(owner, *percent);
                 break;
             default: break;
         }
         return 0;
     },
     nullptr},
    // the listeners' events: the records of ListenerKinds.h's payloads
    {K::EVENT_ACCELERATION, K::EVENT_ACCELERATION, P::Acceleration,
     [](K, Ref* owner, void* value) {
         auto* a = static_cast<AccelerationEventData*>(value);
         return sendListenerAcceleration(owner, a->acceleration, a->event);
     },
     nullptr},
    {K::EVENT_CUSTOM, K::EVENT_CUSTOM, P::Custom,
     [](K, Ref* owner, void* value) { return sendListenerCustom(owner, static_cast<EventCustom*>(value)); }, nullptr},
    {K::EVENT_KEYBOARD_PRESSED, K::EVENT_KEYBOARD_RELEASED, P::Keyboard,
     [](K kind, Ref* owner, void* value) {
         auto* k = static_cast<KeyboardEventData*>(value);
         return sendListenerKeyboard(owner, kind, k->keyCode, k->event);
     },
     nullptr},
    {K::EVENT_TOUCH_BEGAN, K::EVENT_TOUCH_CANCELLED, P::Touch,
     [](K kind, Ref* owner, void* value) {
         auto* t = static_cast<ListenerTouchEventData*>(value);
         return sendListenerTouch(owner, kind, t->touch, t->event);
     },
     nullptr},
    {K::EVENT_TOUCHES_BEGAN, K::EVENT_TOUCHES_CANCELLED, P::Touches,
     [](K kind, Ref* owner, void* value) {
         auto* t = static_cast<ListenerTouchesEventData*>(value);
         return sendListenerTouches(owner, kind, t->touches, t->event);
     },
     nullptr},
    {K::EVENT_MOUSE_DOWN, K::EVENT_MOUSE_WHEEL, P::Mouse,
     [](K kind, Ref* owner, void* value) {
         return sendListenerMouse(owner, kind, static_cast<MouseEventData*>(value)->event);
     },
     nullptr},
};

constexpr const KindRow* rowOf(ScriptHandlerKind kind) {
    for (const KindRow& row : kKindCalls)
        if (int(row.first) <= int(kind) && int(kind) <= int(row.last)) return &row;
    return nullptr;
}

// The listener kinds reach the rows of the records that their bindings build.
constexpr bool listenerRowsMatch() {
    for (int kind = 0; kind <= int(K::SKELETON_EVENT); ++kind) {
        const KindRow* row = rowOf(K(kind));
        if ((row ? row->payload : P::None) != listenerPayload(kind)) return false;
    }
    return true;
}
static_assert(listenerRowsMatch(), "every listener kind has the row of its payload record");

// handleEvent's data is a ScriptEventData for every kind; null unless it
// names an owner and a value.
const ScriptEventData* kindRecord(void* data) {
    auto* d = static_cast<const ScriptEventData*>(data);
    return d && d->object && d->value ? d : nullptr;
}

}  // namespace

int LuaEngine::sendEvent(ScriptEvent* event) {
    if (!event || !_stack) return 0;
    if (event->type < 0 || event->type > COMMON_EVENT) return 0;
    return kEventCalls[event->type](event->data);
}

int LuaEngine::handleEvent(ScriptHandlerKind kind, void* data) {
    const KindRow* row = rowOf(kind);
    const ScriptEventData* d = _stack && row && row->call ? kindRecord(data) : nullptr;
    return d ? row->call(kind, d->object, d->value) : 0;
}

int LuaEngine::handleEvent(ScriptHandlerKind kind, void* data, int numResults, const Reader& reader) {
    const KindRow* row = rowOf(kind);
    const ScriptEventData* d = _stack && row && row->withResults && numResults > 0 ? kindRecord(data) : nullptr;
    return d ? row->withResults(kind, d->object, d->value, reader) : 0;
}

}  // namespace cc
