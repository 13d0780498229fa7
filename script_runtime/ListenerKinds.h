// The handler kinds of the event listeners, in one table: the payload record
// that each kind's event carries. The listener bindings install their slots
// by these kinds, and the rows of the script engine's kind table are checked
// against them at compile time.
#pragma once
#include "base/ScriptSupport.h"

namespace cc {

enum class ListenerPayload { None, Acceleration, Custom, Keyboard, Touch, Touches, Mouse };

struct ListenerKind {
    ScriptHandlerKind kind;
    ListenerPayload payload;
};

constexpr ListenerKind kListenerKinds[] = {
    {ScriptHandlerKind::EVENT_ACCELERATION, ListenerPayload::Acceleration},
    {ScriptHandlerKind::EVENT_CUSTOM, ListenerPayload::Custom},
    {ScriptHandlerKind::EVENT_KEYBOARD_PRESSED, ListenerPayload::Keyboard},
    {ScriptHandlerKind::EVENT_KEYBOARD_RELEASED, ListenerPayload::Keyboard},
    {ScriptHandlerKind::EVENT_TOUCH_BEGAN, ListenerPayload::Touch},
    {ScriptHandlerKind::EVENT_TOUCH_MOVED, ListenerPayload::Touch},
    {ScriptHandlerKind::EVENT_TOUCH_ENDED, ListenerPayload::Touch},
    {ScriptHandlerKind::EVENT_TOUCH_CANCELLED, ListenerPayload::Touch},
    {ScriptHandlerKind::EVENT_TOUCHES_BEGAN, ListenerPayload::Touches},
    {ScriptHandlerKind::EVENT_TOUCHES_MOVED, ListenerPayload::Touches},
    {ScriptHandlerKind::EVENT_TOUCHES_ENDED, ListenerPayload::Touches},
    {ScriptHandlerKind::EVENT_TOUCHES_CANCELLED, ListenerPayload::Touches},
    {ScriptHandlerKind::EVENT_MOUSE_DOWN, ListenerPayload::Mouse},
    {ScriptHandlerKind::EVENT_MOUSE_UP, ListenerPayload::Mouse},
    {ScriptHandlerKind::EVENT_MOUSE_MOVE, ListenerPayload::Mouse},
    {ScriptHandlerKind::EVENT_MOUSE_WHEEL, ListenerPayload::Mouse},
};

// The payload of a listener kind; None for a kind that is no listener's.
constexpr ListenerPayload listenerPayload(ScriptHandlerKind kind) {
    for (const ListenerKind& k : kListenerKinds)
        if (k.kind == kind) return k.payload;
    return ListenerPayload::None;
}
constexpr ListenerPayload listenerPayload(int kind) { return listenerPayload(static_cast<ScriptHandlerKind>(kind)); }

}  // namespace cc
