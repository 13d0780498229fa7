// Module "cc": the bindings of the events, the listeners and the dispatcher.
#include "bindings/core_generated/lua_cc_names.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "script_runtime/binding/Binding.h"

#define CC_EVENT_CLASS(Cls, Base)                                                                  \
    int lua_cc_##Cls##_register(lua_State* L) {                                                    \
        return binding::register_class<cc::Cls>(L, #Cls, Base, {});                                \
    }

CC_EVENT_CLASS(Event, "cc.Ref")
CC_EVENT_CLASS(EventAcceleration, "cc.Event")
CC_EVENT_CLASS(EventCustom, "cc.Event")
CC_EVENT_CLASS(EventFocus, "cc.Event")
CC_EVENT_CLASS(EventKeyboard, "cc.Event")
CC_EVENT_CLASS(EventMouse, "cc.Event")
CC_EVENT_CLASS(EventTouch, "cc.Event")
CC_EVENT_CLASS(EventListener, "cc.Ref")
CC_EVENT_CLASS(EventListenerAcceleration, "cc.EventListener")
CC_EVENT_CLASS(EventListenerCustom, "cc.EventListener")
CC_EVENT_CLASS(EventListenerFocus, "cc.EventListener")
CC_EVENT_CLASS(EventListenerKeyboard, "cc.EventListener")
CC_EVENT_CLASS(EventListenerMouse, "cc.EventListener")
CC_EVENT_CLASS(EventListenerTouchAllAtOnce, "cc.EventListener")
CC_EVENT_CLASS(EventListenerTouchOneByOne, "cc.EventListener")
CC_EVENT_CLASS(EventDispatcher, "cc.Ref")
