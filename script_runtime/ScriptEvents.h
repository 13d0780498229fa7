// Engine events as their Lua handlers receive them, one typed function per
// event: each looks up the owner's handler of the kind in ScriptHandlerMgr
// (or takes the handler id it is given), then calls it through
// LuaStack::callHandler with the event's arguments, in their fixed order.
// LuaEngine::sendEvent and LuaEngine::handleEvent read their records into
// these; the binding modules that know the event's types call them directly.
// An event without the objects it must carry is dropped before the handler
// look-up. Each returns the handler's result (0 when nothing ran), except
// where it says otherwise.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "base/ScriptSupport.h"

namespace cc {

class Acceleration;
class Event;
class EventCustom;
class Ref;
class Touch;

// A named event to the handler id, with its source object pushed under the
// class name (nothing more without a source): COMMON_EVENT records.
int sendCommonEvent(int handler, const std::string& name, Ref* source = nullptr, const char* sourceClassName = nullptr);

// Table views and scroll views: the view ("cc.TableView"), then the cell
// ("cc.TableViewCell") for the cell kinds (23 to 26), which need one.
int sendTableViewEvent(void* view, ScriptHandlerKind kind, Ref* cell);
// The data-source kinds (27 to 29): the view, then the index (27 and 28);
// the reader reads and pops the results (2 for 27, else 1). 1 when the call
// ran or the id has no function, 0 when it failed or there is no handler.
int sendTableViewDataSourceEvent(void* view, ScriptHandlerKind kind, const int* index,
                                 const std::function<void(lua_State*, int)>& reader);

// Assets managers: progress and error carry an integer, success nothing.
int sendAssetsManagerEvent(void* owner, ScriptHandlerKind kind, int value);

// Armature events to the owner's ARMATURE_EVENT handler; they give the
// engine nothing back (0).
int sendArmatureMovementEvent(void* owner, Ref* armature, int movementType, const std::string& movementId);
int sendArmatureFrameEvent(void* owner, Ref* bone, const std::string& frameEventName, int originFrameIndex,
                           int currentFrameIndex);
int sendArmatureLoadEvent(void* owner, float percent);

// The event listeners' kinds (36 to 51).
int sendListenerAcceleration(void* listener, Acceleration* acceleration, Event* event);
int sendListenerCustom(void* listener, EventCustom* event);
int sendListenerKeyboard(void* listener, ScriptHandlerKind kind, int keyCode, Event* event);
int sendListenerTouch(void* listener, ScriptHandlerKind kind, Touch* touch, Event* event);
int sendListenerTouches(void* listener, ScriptHandlerKind kind, const std::vector<Touch*>& touches, Event* event);
int sendListenerMouse(void* listener, ScriptHandlerKind kind, Event* event);

}  // namespace cc
