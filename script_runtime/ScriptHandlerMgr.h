// The handler registry: for each engine object, the Lua handlers that scripts
// attached to it, as (kind, handler id) pairs in insertion order. The registry
// neither retains nor inspects the objects; the script engine removes an
// object's entry when the engine frees the object.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionInstant.h"
#include "base/Ref.h"
#include "base/ScriptSupport.h"

struct lua_State;

namespace studio {
class Armature;
class Bone;
}  // namespace studio

namespace cc {

// The records behind ArmatureEventData::data for movement and frame events;
// they live on the stack of the engine callback that builds them.
struct ArmatureMovementEventData {
    studio::Armature* armature;
    int movementType;
    std::string movementId;
};

struct ArmatureFrameEventData {
    studio::Bone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

class Node;

// A script-declared type with a do-nothing update.
class ScheduleHandlerDelegate : public Ref {
public:
    static ScheduleHandlerDelegate* create();
    ~ScheduleHandlerDelegate() override = default;
    virtual void update(float elapse) {}

protected:
    ScheduleHandlerDelegate() = default;
};

// The call-func action built from a Lua function: its handler is kept under
// kind CALLFUNC; execute calls the stored function with (this, target).
class LuaCallFunc : public CallFuncN {
public:
    LuaCallFunc() = default;
    ~LuaCallFunc() override = default;

    static LuaCallFunc* create(const std::function<void(void*, Node*)>& func);
    bool initWithFunction(const std::function<void(void*, Node*)>& func);
    // A copy that calls the same Lua function under a handler id of its own;
    // null when this action has no CALLFUNC handler.
    LuaCallFunc* clone() const override;
    void execute() override;

protected:
    std::function<void(void*, Node*)> _functionLua;
};

class ScriptHandlerMgr {
public:
    using Handler = int;
    using HandlerPair = std::pair<ScriptHandlerKind, Handler>;
    using VecHandlerPairs = std::vector<HandlerPair>;
    using MapObjectHandlers = std::map<void*, VecHandlerPairs>;

    ScriptHandlerMgr() = default;
    virtual ~ScriptHandlerMgr();

    static ScriptHandlerMgr* getInstance();
    // Tests only: drops the singleton (its handlers are not released).
    static void destroyInstance();

    // Replaces the object's handler of that kind (the old one is released).
    void addObjectHandler(void* object, int handler, ScriptHandlerKind kind);
    void addObjectHandler(void* object, int handler, int kind) {
        addObjectHandler(object, handler, static_cast<ScriptHandlerKind>(kind));
    }
    // Removes and releases the object's first handler of that kind.
    void removeObjectHandler(void* object, ScriptHandlerKind kind);
    void removeObjectHandler(void* object, int kind) {
        removeObjectHandler(object, static_cast<ScriptHandlerKind>(kind));
    }
    // The object's first handler of that kind, 0 when there is none.
    int getObjectHandler(void* object, ScriptHandlerKind kind);
    int getObjectHandler(void* object, int kind) {
        return getObjectHandler(object, static_cast<ScriptHandlerKind>(kind));
    }
    // Releases every handler of the object and forgets the object.
    void removeObjectAllHandlers(void* object);
    // Appends a handler under a new kind (10000 for an object without pairs,
    // else the last pair's kind plus 1) and returns that kind.
    ScriptHandlerKind addCustomHandler(void* object, int handler);

    const MapObjectHandlers& objectHandlers() const { return _mapObjectHandlers; }

private:
    void init();
    MapObjectHandlers _mapObjectHandlers;
};

}  // namespace cc

// The Lua class "ScriptHandlerMgr".
int bridge_script_handler_mgr_open(lua_State* L);
void bridge_script_handler_mgr_reg_types(lua_State* L);
