// Engine events as their Lua handlers receive them, one typed function per
// event: each looks up the owner's handler of the kind in ScriptHandlerMgr
// (or takes the handler id it is given), then calls it through
// LuaStack::callHandler with the event's arguments, in their fixed order.
// LuaEngine::sendEvent and LuaEngine::handleEvent convert the engine's
// records to these calls in one table each (LuaEngineEvents.cpp); the
// binding modules that know the event's types call them directly. Owners
// are the engine objects' cc::Ref, the address the handler registry keys
// them by. An event without the objects it must carry is dropped before the
// handler look-up. Each returns the handler's result (0 when nothing ran),
// except where it says otherwise.
#pragma once
#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include "base/ScriptSupport.h"

namespace cc {

class Acceleration;
class Event;
class EventCustom;
class MenuItem;
class Node;
class Ref;
class Touch;

// A node's enter, exit, transition and cleanup events (actions 0 to 4) to
// its NODE handler, as "enter", "exit", "enterTransitionFinish",
// "exitTransitionStart" or "cleanup"; any other action calls nothing.
int sendNodeEvent(Ref* node, int action);
// A menu item's tap: its tag, then the item ("cc.MenuItem").
int sendMenuClickedEvent(MenuItem* item);
// A call-func action's CALLFUNC handler, with the target ("cc.Node") when
// there is one.
int sendCallFuncEvent(Ref* action, Node* target);
// A scheduled function: the handler id it was scheduled under, the elapsed
// seconds.
int sendScheduleEvent(int handler, float elapsed);

// A layer's own input, to its LAYER_TOUCHES, LAYER_KEYPAD and
// LAYER_ACCELEROMETER handlers. Touch phases are 0 began, 1 moved, 2 ended,
// 3 cancelled (any other phase calls nothing); a touch arrives as the phase
// name and its GL location, a set of touches as the phase name and one flat
// table {x, y, id, ...}. Key code 7 arrives as "backClicked", 18 as
// "menuClicked", any other code as no argument. The acceleration's values
// arrive narrowed to float.
int sendLayerTouchEvent(Ref* layer, int action, Touch* touch);
int sendLayerTouchesEvent(Ref* layer, int action, const std::vector<Touch*>& touches);
int sendLayerKeypadEvent(Ref* layer, int keyCode);
int sendLayerAccelerometerEvent(Ref* layer, const Acceleration& acceleration);

// A control's events: for each of the bits 0 to 8 set in the mask, the
// control's handler of kind CONTROL_EVENT_0 + bit with the control ("cc.Ref")
// and the whole mask; the result of the last call made.
int sendControlEvent(Ref* control, int mask);

// A named event to the handler id, with its source object pushed under the
// class name (nothing more without a source): COMMON_EVENT records.
int sendCommonEvent(int handler, const std::string& name, Ref* source = nullptr, const char* sourceClassName = nullptr);

// Table views and scroll views: the view ("cc.TableView"), then the cell
// ("cc.TableViewCell") for the cell kinds (23 to 26), which need one.
int sendTableViewEvent(Ref* view, ScriptHandlerKind kind, Ref* cell);
// The data-source kinds (27 to 29): the view, then the index (27 and 28);
// the reader reads and pops the results (2 for 27, else 1). 1 when the call
// ran or the id has no function, 0 when it failed or there is no handler.
int sendTableViewDataSourceEvent(Ref* view, ScriptHandlerKind kind, const int* index,
                                 const std::function<void(lua_State*, int)>& reader);

// Assets managers: progress and error carry an integer, success nothing.
int sendAssetsManagerEvent(Ref* owner, ScriptHandlerKind kind, int value);

// Armature events to the owner's ARMATURE_EVENT handler; they give the
// engine nothing back (0).
int sendArmatureMovementEvent(Ref* owner, Ref* armature, int movementType, const std::string& movementId);
int sendArmatureFrameEvent(Ref* owner, Ref* bone, const std::string& frameEventName, int originFrameIndex,
                           int currentFrameIndex);
int sendArmatureLoadEvent(Ref* owner, float percent);

// The event listeners' kinds (36 to 51).
int sendListenerAcceleration(Ref* listener, Acceleration* acceleration, Event* event);
int sendListenerCustom(Ref* listener, EventCustom* event);
int sendListenerKeyboard(Ref* listener, ScriptHandlerKind kind, int keyCode, Event* event);
int sendListenerTouch(Ref* listener, ScriptHandlerKind kind, Touch* touch, Event* event);
int sendListenerTouches(Ref* listener, ScriptHandlerKind kind, const std::vector<Touch*>& touches, Event* event);
int sendListenerMouse(Ref* listener, ScriptHandlerKind kind, Event* event);

}  // namespace cc
