// The engine's interface to the script engine, and the event records that the
// engine and the bindings build for it.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct lua_State;
// The signature of a Lua C function (it takes the state and returns an int), declared here so
// addLuaLoader can name a loader without the Lua headers.
typedef int (*lua_CFunction)(lua_State*);

namespace cc {

class Ref;
class Node;
class Layer;
class MenuItem;
class CallFunc;
class Touch;
class Event;
class EventCustom;
class Acceleration;
class __NotificationCenter;
namespace extension {
class TableViewCell;
}

// The value getScriptType reports; the protocol's default reports kScriptTypeNone.
enum ccScriptType : int { kScriptTypeNone = 0, kScriptTypeLua = 1, kScriptTypeJavascript = 2 };

// The kinds under which script handlers are kept. Scripts pass these integers.
enum class ScriptHandlerKind : int {
    // Scripts pass these integers, so the values are fixed and not contiguous (3, 16 to 19, 34, 52
    // and 58 to 63 have no name); renumbering one breaks scripts. Only the ends of the
    // control-event range 7 .. 15 are named, and the seven kinds between them have no enumerator
    // of their own.
    NODE = 0,
    MENU_CLICKED = 1,
    CALLFUNC = 2,
    LAYER_TOUCHES = 4,
    LAYER_KEYPAD = 5,
    LAYER_ACCELEROMETER = 6,
    CONTROL_EVENT_0 = 7,
    CONTROL_EVENT_8 = 15,
    GL_NODE_DRAW = 20,
    VIEW_CONTENT_MOVED = 21,
    VIEW_CONTENT_ZOOMED = 22,
    TABLECELL_TOUCHED = 23,
    TABLECELL_HIGHLIGHT = 24,
    TABLECELL_UNHIGHLIGHT = 25,
    TABLECELL_WILL_RECYCLE = 26,
    TABLECELL_SIZE_FOR_INDEX = 27,
    TABLECELL_AT_INDEX = 28,
    TABLEVIEW_NUMBER_OF_CELLS = 29,
    XMLHTTPREQUEST_READY_STATE = 30,
    ASSETSMANAGER_PROGRESS = 31,
    ASSETSMANAGER_SUCCESS = 32,
    ASSETSMANAGER_ERROR = 33,
    ARMATURE_EVENT = 35,
    EVENT_ACCELERATION = 36,
    EVENT_CUSTOM = 37,
    EVENT_KEYBOARD_PRESSED = 38,
    EVENT_KEYBOARD_RELEASED = 39,
    EVENT_TOUCH_BEGAN = 40,
    EVENT_TOUCH_MOVED = 41,
    EVENT_TOUCH_ENDED = 42,
    EVENT_TOUCH_CANCELLED = 43,
    EVENT_TOUCHES_BEGAN = 44,
    EVENT_TOUCHES_MOVED = 45,
    EVENT_TOUCHES_ENDED = 46,
    EVENT_TOUCHES_CANCELLED = 47,
    EVENT_MOUSE_DOWN = 48,
    EVENT_MOUSE_UP = 49,
    EVENT_MOUSE_MOVE = 50,
    EVENT_MOUSE_WHEEL = 51,
    EVENT_PHYSICS_CONTACT_BEGIN = 53,
    EVENT_PHYSICS_CONTACT_PRESOLVE = 54,
    EVENT_PHYSICS_CONTACT_POSTSOLVE = 55,
    EVENT_PHYSICS_CONTACT_SEPARATE = 56,
    EVENT_FOCUS = 57,
    SKELETON_START = 64,
    SKELETON_END = 65,
    SKELETON_COMPLETE = 66,
    SKELETON_EVENT = 67,
    CUSTOM_HANDLER_BASE = 10000,
};

// The numbering used in ScriptEvent::type. It is separate from ScriptHandlerKind, whose numbers
// differ (TOUCH_EVENT is 4 here and LAYER_TOUCHES is 4 there, but KEYPAD_EVENT is 6 and
// LAYER_KEYPAD is 5), so the two must not be mixed.
enum ScriptEventType : int {
    NODE_EVENT = 0,
    MENU_CLICKED_EVENT = 1,
    CALLFUNC_EVENT = 2,
    SCHEDULE_EVENT = 3,
    TOUCH_EVENT = 4,
    TOUCHES_EVENT = 5,
    KEYPAD_EVENT = 6,
    ACCELEROMETER_EVENT = 7,
    CONTROL_EVENT = 8,
    COMMON_EVENT = 9,
};

// Node event actions carried by NODE_EVENT.
enum : int {
    // The values count up from 0, so kNodeOnCleanup is 4; they are the action integer given to
    // sendNodeEvent and executeNodeEvent.
    kNodeOnEnter = 0,
    kNodeOnExit,
    kNodeOnEnterTransitionDidFinish,
    kNodeOnExitTransitionDidStart,
    kNodeOnCleanup
};

// The receiver casts data back to the record that the type implies; the event only points at that
// record and does not own it.
struct ScriptEvent {
    int type;
    void* data;
    ScriptEvent(int t, void* d) : type(t), data(d) {}
};

// The owners of handlers are engine objects, held as their cc::Ref: the
// handler registry keys them by that address, and a pointer to any engine
// class reaches it by an implicit upcast, wherever its Ref base lies.
struct ScriptEventData {
    Ref* object;
    // Points at one of the payload records declared below (for example a TableCellEventData),
    // which the receiver casts back according to the handler kind.
    void* value;
    ScriptEventData(Ref* o = nullptr, void* v = nullptr) : object(o), value(v) {}
};

// The same pair that executeSchedule takes as its handler and elapsed arguments.
struct ScheduleEventData {
    int handler;
    float elapsed;
    ScheduleEventData(int h = 0, float e = 0.f) : handler(h), elapsed(e) {}
};

struct TouchEventData {
    int action;
    Ref* layer;
    Touch* touch;
    Event* event;
    TouchEventData(int a, Ref* l, Touch* t, Event* e) : action(a), layer(l), touch(t), event(e) {}
};

struct TouchesEventData {
    int action;
    Ref* layer;
    // Only the address of the caller's vector is kept, so that vector must outlive the event,
    // unlike ListenerTouchesEventData, which copies its touches.
    const std::vector<Touch*>* touches;
    Event* event;
    TouchesEventData(int a, Ref* l, const std::vector<Touch*>* t, Event* e)
        : action(a), layer(l), touches(t), event(e) {}
};

struct KeypadEventData {
    int keyCode;
    Ref* layer;
    KeypadEventData(int k, Ref* l) : keyCode(k), layer(l) {}
};

struct CommonEventData {
    int handler;
    // A fixed 64-byte buffer filled through copyName, so a name keeps at most 63 characters plus
    // its terminator.
    char eventName[64];
    Ref* eventSource;
    char eventSourceClassName[64];

    CommonEventData(int h = 0, const char* name = nullptr, Ref* source = nullptr, const char* className = nullptr)
        : handler(h), eventSource(source) {
        copyName(eventName, name);
        copyName(eventSourceClassName, className);
    }

private:
    // Zeroing all 64 bytes first means the strncpy of at most 63 bytes always leaves a terminating
    // 0, even for a longer name. A 70-character name keeps its first 63 characters, and a null
    // name leaves the empty text.
    static void copyName(char (&out)[64], const char* in) {
        std::memset(out, 0, sizeof out);
        if (in) std::strncpy(out, in, sizeof out - 1);
    }
};

// Payloads behind ScriptEventData::value for handleEvent.
struct TableCellEventData {
    extension::TableViewCell* cell;
};
struct TableIndexEventData {
    // Holds the address of an index rather than its value.
    int* index;
};
struct AccelerationEventData {
    Acceleration* acceleration;
    Event* event;
    AccelerationEventData(Acceleration* a, Event* e) : acceleration(a), event(e) {}
};
struct KeyboardEventData {
    int keyCode;
    Event* event;
    KeyboardEventData(int k, Event* e) : keyCode(k), event(e) {}
};
struct ListenerTouchEventData {
    Touch* touch;
    Event* event;
    ListenerTouchEventData(Touch* t, Event* e) : touch(t), event(e) {}
};
struct ListenerTouchesEventData {
    // A copy of the touches, so the caller's vector may go away after the record is built.
    std::vector<Touch*> touches;
    Event* event;
    ListenerTouchesEventData(const std::vector<Touch*>& t, Event* e) : touches(t), event(e) {}
};
struct MouseEventData {
    Event* event;
    explicit MouseEventData(Event* e) : event(e) {}
};
// The listener callbacks name the same records this way.
using ListenerTouchData = ListenerTouchEventData;
using ListenerTouchesData = ListenerTouchesEventData;
using ListenerKeyboardData = KeyboardEventData;
using ListenerAccelerationData = AccelerationEventData;
using ListenerMouseData = MouseEventData;

struct ArmatureEventData {
    // The type field holds one of these, and data is an untyped pointer read according to it.
    enum ArmatureEventType : int { MOVEMENT_EVENT = 0, FRAME_EVENT = 1, ASYNC_LOAD = 2 };
    int type;
    void* data;
    ArmatureEventData(int t, void* d) : type(t), data(d) {}
};

// The script engine as the engine sees it. The order of the operations is fixed.
class ScriptEngineProtocol {
public:
    // The flag starts false and is changed only through setCalledFromScript.
    ScriptEngineProtocol() : _calledFromScript(false) {}
    virtual ~ScriptEngineProtocol() {}
    virtual int getScriptType() { return kScriptTypeNone; }
    // Seven operations are pure virtual and must be given by every engine: this one,
    // executeString, executeScriptFile, executeGlobalFunction, sendEvent, handleAssert and
    // parseConfig. The other optional operations default to doing nothing, returning 0 where they
    // return a value.
    virtual void removeScriptObject(Ref* object) = 0;
    virtual void removeScriptHandler(int handler) {}
    virtual int reallocateScriptHandler(int handler) { return 0; }
    virtual int executeString(const char* code) = 0;
    virtual int executeScriptFile(const char* file) = 0;
    virtual int executeGlobalFunction(const char* name) = 0;
    virtual int sendEvent(ScriptEvent* event) = 0;
    virtual bool handleAssert(const char* message) = 0;
    virtual void setCalledFromScript(bool called) { _calledFromScript = called; }
    virtual bool isCalledFromScript() { return _calledFromScript; }
    virtual bool parseConfig(int configType, const std::string& text) = 0;
    virtual void addSearchPath(const char* path) {}
    virtual void addLuaLoader(lua_CFunction loader) {}
    virtual int reloadModule(const char* name) { return 0; }
    virtual int executeNodeEvent(Node* node, int action) { return 0; }
    virtual int executeMenuItemEvent(MenuItem* item) { return 0; }
    virtual int executeNotificationEvent(__NotificationCenter* center, const char* name) { return 0; }
    virtual int executeCallFuncActionEvent(CallFunc* action, Ref* target) { return 0; }
    virtual int executeSchedule(int handler, float elapsed, Node* node) { return 0; }
    virtual int executeLayerTouchesEvent(Layer* layer, int eventType, const std::vector<Touch*>& touches) { return 0; }
    virtual int executeLayerTouchEvent(Layer* layer, int eventType, Touch* touch) { return 0; }
    virtual int executeLayerKeypadEvent(Layer* layer, int eventType) { return 0; }
    virtual int executeAccelerometerEvent(Layer* layer, Acceleration* acceleration) { return 0; }
    virtual int executeEvent(int handler, const char* eventName, Ref* source, const char* sourceClassName) { return 0; }
    // The reader takes the Lua state and an int; the default returns 0 without calling it.
    virtual int handleEvent(ScriptHandlerKind kind, void* data, int numResults,
                            const std::function<void(lua_State*, int)>& reader) {
        return 0;
    }
    virtual int handleEvent(ScriptHandlerKind kind, void* data) { return 0; }

protected:
    bool _calledFromScript;
};

class ScriptEngineManager {
public:
    // The constructor is private, so the instance comes only from here.
    static ScriptEngineManager* getInstance();
    static void destroyInstance();
    ScriptEngineProtocol* getScriptEngine() const { return _scriptEngine; }
    void setScriptEngine(ScriptEngineProtocol* engine);
    // Forgets the engine without deleting it (the script side owns its engine).
    void removeScriptEngine();

    // Sends a node event when a script engine is installed; returns its result.
    static int sendNodeEvent(Ref* node, int action);
    // Sends any script event; 0 without a script engine.
    static int sendEventToScript(ScriptEvent& event);
    // Lets the script engine turn an engine assertion into a script error; false
    // when no script is running.
    static bool handleAssert(const char* message);

private:
    ScriptEngineManager() = default;
    // Null until setScriptEngine is called, so getScriptEngine may return null.
    ScriptEngineProtocol* _scriptEngine = nullptr;
};

}  // namespace cc
