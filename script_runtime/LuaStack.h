// The one Lua state of the program and the only place where Lua runs on the
// engine's behalf: pushes, protected calls, script loading and decryption.
#pragma once
#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

#include "bridge/bridge_transient.h"

#include "script_runtime/HandlerCall.h"
#include "script_runtime/LuaTaggedValue.h"
#include "script_runtime/LuaTypeMaps.h"

namespace cc {

class __Array;

class LuaStack : public Ref {
public:
    static LuaStack* create();
    static LuaStack* attach(lua_State* L);

    // The order of the virtual operations is fixed.
    ~LuaStack() override;
    virtual void addSearchPath(const char* path);
    virtual void addLuaLoader(lua_CFunction loader);
    virtual int reloadModule(const char* moduleName);
    virtual void removeScriptObject(Ref* object);
    virtual void removeScriptHandler(int handler);
    virtual int reallocateScriptHandler(int handler);
    virtual int executeString(const char* code);
    virtual int executeScriptFile(const char* filename);
    virtual int executeGlobalFunction(const char* functionName);
    virtual void clean();
    virtual void pushInt(int value);
    virtual void pushFloat(float value);
    virtual void pushLong(long value);
    virtual void pushBoolean(bool value);
    virtual void pushString(const char* value, int length);
    virtual void pushString(const char* value);
    virtual void pushNil();
    virtual void pushObject(Ref* object, const char* luaTypeName);
    virtual void pushLuaTaggedValue(const LuaTaggedValue& value);
    virtual void pushLuaTaggedValueDict(const LuaTaggedValueDict& dict);
    virtual void pushLuaTaggedValueArray(const LuaTaggedValueArray& array);
    virtual bool pushFunctionByHandler(int handler);
    virtual bool executeFunction(int handler, int numArgs, int numResults,
                                 const std::function<void(lua_State*, int)>& reader);
    virtual int executeFunction(int numArgs);
    virtual int executeFunctionByHandler(int handler, int numArgs);
    virtual bool executeFunctionToArray(int handler, int numArgs, int numResults, __Array& results);
    virtual bool handleAssert(const char* message);
    virtual void setXXTeaKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);
    virtual void cleanupXXTeaKeyAndSign();

    // Calls the handler's function with the arguments pushed by their types
    // (HandlerCall.h) and leaves the stack as it found it. 0 when the handler
    // has no function or the call fails (reported on standard error unless
    // "__G__TRACKBACK__" takes it); else the first result as an int: a number
    // (held within the int range), a boolean as 1 or 0, anything else 0.
    // The frame: the state's call cache, the table of handler ids, the
    // function, the recent objects' table (for LuaObject arguments), the
    // records (LuaRecord), the message handler, the function again and the
    // arguments; the records end after the call. A record is a new value at
    // every call whose function can see it (nil for one that takes fewer
    // parameters), so none a script keeps is ever live again, and it costs
    // no allocation (bridge_push_record).
    // The frame takes at most 8 slots and 2 per argument, within the 20 free
    // slots Lua guarantees a C function (and a state at rest), so no stack
    // check is paid per call; the argument count keeps it so.
    template <class... A>
    int callHandler(int handler, const A&... args) {
        static_assert(sizeof...(A) <= 6, "a handler call's frame must fit in the 20 slots Lua guarantees");
        int base = lua_gettop(_state);
        if (!handler) return noHandler();
        int cache = pushCallCache(base);
        if (!pushHandlerFunction(cache, handler)) {
            lua_settop(_state, base);
            return noHandler();
        }
        int function = cache + 2;
        CallFrame frame{cache, function, 0, 0, 0, handler};
        (keepArg(frame, args), ...);
        int traceback = pushCallFrame(cache, function);
        if constexpr (sizeof...(A) > 0) {
            int next = function;  // the kept copies of the records follow the function
            (pushArg(frame, next, args), ...);
        }
        int result = callProtected(traceback, int(sizeof...(A)));
        if (frame.firstRecord)
            for (int i = frame.firstRecord; i <= frame.kept; ++i)
                if (i != frame.recent) bridge_end_record(_state, _records, i);
        lua_settop(_state, base);
        _restoreTop = 0;
        return result;
    }
    // The same call for a handler whose numResults results the reader reads
    // and pops. True when the call ran, or when there is no function (nothing
    // is pushed then); false when it failed.
    template <class Reader, class... A>
    bool callHandlerForResults(int handler, int numResults, const Reader& reader, const A&... args) {
        if (!pushFunctionByHandler(handler)) return true;
        (handler_args::push(_state, args), ...);
        return callPushedForResults(int(sizeof...(A)), numResults, reader);
    }

    bool init();
    bool initWithState(lua_State* L);
    lua_State* getLuaState() const { return _state; }

    // Compiles one chunk, decrypting it first when it begins with the sign.
    // Returns luaL_loadbuffer's result with the function or the message pushed;
    // a chunk that does not decrypt is LUA_ERRSYNTAX with a message saying so.
    // The sign with at most four bytes after it is an empty chunk.
    int loadScriptBuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName);
    // Compiles every member of a zip archive into package.preload; a member
    // that does not decrypt or compile is left out with one log line.
    bool loadChunksFromZip(const char* zipFilePath);
    int loadZipChunks(lua_State* L);

    int callDepth() const { return _callDepth; }
    bool isXXTeaEnabled() const { return _xxteaEnabled; }
    // Counts for the launch to tell whether the entry script ran: protected
    // calls (handler calls, executeString and executeScriptFile) made while
    // no Lua call runs that raised, encrypted chunks that could not be
    // decrypted, and script files the loader found but could not load (the
    // last of them named, and whether it did not decrypt).
    unsigned failedOutermostCalls() const { return _failedOutermostCalls; }
    unsigned decryptFailures() const { return _decryptFailures; }
    struct LoadFailure {
        std::string file;
        bool undecryptable = false;
    };
    unsigned loadFailures() const { return _loadFailures; }
    const LoadFailure& lastLoadFailure() const { return _lastLoadFailure; }
    void noteLoadFailure(const std::string& file, bool undecryptable);

protected:
    LuaStack();

private:
    // The slots of the call cache, a table per state kept in the registry
    // and made on first use: what every handler call looks up, found once.
    enum CallSlot {
        kCacheHandlers = 1,    // the table of handler ids (luaref)
        kCacheTracebackName,   // "__G__TRACKBACK__", interned
        kCacheDefaultHandler,  // the message handler when that global is no function
        kCacheRecent,          // objects handed to handlers lately, by Lua id (weak)
        kCacheArgumentsSeen,   // function -> the arguments it can see (weak keys)
        kCacheSlots = kCacheArgumentsSeen
    };
    // The slots of the objects handed to handlers lately: a power of two.
    static constexpr int kRecentSlots = 4096;
    // Pushes the state's call cache at base + 1; returns its index.
    int pushCallCache(int base) {
        if (_callCacheRef > 0) {
            lua_rawgeti(_state, LUA_REGISTRYINDEX, _callCacheRef);
            if (lua_type(_state, -1) == LUA_TTABLE) return base + 1;
            lua_pop(_state, 1);
        }
        return makeCallCache();
    }
    int makeCallCache();
    // Pushes the table of handler ids and the handler's function; false with
    // nothing pushed when the handler has none.
    bool pushHandlerFunction(int cache, int handler) {
        lua_rawgeti(_state, cache, kCacheHandlers);
        lua_rawgeti(_state, -1, handler);
        if (lua_isfunction(_state, -1)) return true;
        lua_pop(_state, 2);
        return false;
    }
    // Pushes the message handler, "__G__TRACKBACK__" as lua_getglobal finds
    // it when that is a function (the global of the moment), else the default
    // one, and the function at function again; returns the message handler's
    // index.
    int pushCallFrame(int cache, int function) {
        lua_rawgeti(_state, cache, kCacheTracebackName);
        lua_gettable(_state, LUA_GLOBALSINDEX);
        if (!lua_isfunction(_state, -1)) {
            lua_pop(_state, 1);
            lua_rawgeti(_state, cache, kCacheDefaultHandler);
        }
        lua_pushvalue(_state, function);
        return lua_gettop(_state) - 1;
    }
    // What a call keeps in its frame below the message handler: the top of
    // that part, the index of the recent objects' table (0 when none), that
    // of the first record's userdata (0 when none) and the arguments kept so
    // far (the position of the one being kept).
    struct CallFrame {
        int cache;
        int kept;
        int recent;
        int firstRecord;
        int argument;
        int handler;
    };
    // The pushes of a handler call's arguments: a record's userdata is pushed
    // into the frame before the function's copy (keepArg) and its copy as
    // the argument; an object heard lately is found in its recent slot.
    template <class A>
    void keepArg(CallFrame& frame, const A&) {
        ++frame.argument;
    }
    void keepArg(CallFrame& frame, const LuaRecord& record) {
        // A function that cannot see the record gets nil.
        if (record.object && handlerSees(frame) > frame.argument)
            pushRecord(record);
        else
            lua_pushnil(_state);
        ++frame.argument;
        if (!frame.firstRecord) frame.firstRecord = frame.kept + 1;
        ++frame.kept;
    }
    void keepArg(CallFrame& frame, const LuaObject&) {
        ++frame.argument;
        if (frame.recent) return;
        lua_rawgeti(_state, frame.cache, kCacheRecent);
        frame.recent = ++frame.kept;
    }
    template <class A>
    void pushArg(const CallFrame&, int&, const A& arg) {
        handler_args::push(_state, arg);
    }
    void pushArg(const CallFrame& frame, int& next, const LuaRecord&) {
        if (++next == frame.recent) ++next;
        lua_pushvalue(_state, next);
    }
    void pushArg(const CallFrame& frame, int&, const LuaObject& arg) {
        // An object heard before is rooted: its userdata, while it holds the
        // object under the class the push gave it, is the one the push would
        // find again. It is looked for first in the slot of its Lua id (a
        // weak reference), and kept there after the push when it is not.
        Ref* object = arg.object;
        if (object && object->_luaId) {
            int slot = object->_luaId & (kRecentSlots - 1);
            lua_rawgeti(_state, frame.recent, slot + 1);
            const bridge_ObjectBox* box = bridge_sealed_box(_state, -1);
            const RecentClass& seen = _recentClasses[size_t(slot)];
            if (box && box->object == object && box->passed == seen.checks && seen.asked == arg.type &&
                seen.typeNames == g_luaTypeNames.size())
                return;
            lua_pop(_state, 1);
        }
        pushObjectArg(frame.recent, arg);
    }
    // A new record of the record's kind for its object; nil for none.
    void pushRecord(const LuaRecord& record);
    // How many arguments the function of the call can see, kept by handler
    // id: an id names one function for good (ids are never given twice).
    // The probe pays because a record argument the function cannot see (a
    // contact handler written function(contact)) is then passed as nil: the
    // record is neither pushed nor ended after the call, which spares about
    // 120 instructions a callback for a probe that costs one compare once the
    // function is known (docs/performance.md).
    int handlerSees(const CallFrame& frame) {
        SeenByHandler& seen = _seenByHandler[size_t(frame.handler) & (kSeenByHandler - 1)];
        if (seen.handler != frame.handler) seen = {frame.handler, argumentsSeen(frame.cache, frame.cache + 2)};
        return seen.arguments;
    }
    // How many arguments the function at the index can see: its parameters,
    // or every argument for a function of variable arguments or a C one.
    // Found once per function, then kept in the call cache.
    int argumentsSeen(int cache, int function);
    // The full push of an object, kept in its recent slot.
    void pushObjectArg(int recent, const LuaObject& object);
    // The protected call of the function above the message handler at
    // traceback, with the numArgs arguments above it: the result as
    // executeFunction(numArgs) gives it, errors reported as there. The stack
    // goes back to traceback - 1.
    int callProtected(int traceback, int numArgs);
    // The name "__G__TRACKBACK__" as an interned Lua string, to look the
    // global up with lua_gettable, and the default message handler used when
    // that global is no function; each serves for the state's life.
    void pushTracebackName();
    void pushDefaultTraceback();
    // Pushes the message handler below the function at funcIndex; returns its
    // absolute index (funcIndex).
    int installTraceback(int funcIndex);
    // Pushes the global "__G__TRACKBACK__" as lua_getglobal finds it.
    void pushTracebackGlobal();
    // Pushes the message handler of a protected call: that global when it is
    // a function, else the default one; returns its index.
    int pushMessageHandler();
    bool callPushedForResults(int numArgs, int numResults, const std::function<void(lua_State*, int)>& reader);
    int noHandler() {
        _restoreTop = 0;
        return 0;
    }
    // The int a handler gives back to the engine, from the value at index.
    int resultAsInt(int index) const;
    bool executeFunctionAt(int handler, int numArgs, int numResults,
                           const std::function<void(lua_State*, int)>& reader);
    // After a failed protected call: writes the message to standard error
    // unless a script's "__G__TRACKBACK__" took it.
    void reportError(int traceback);

    // The top that the last handler call found below its function and
    // arguments; clean() goes back to it, so a call made while a coroutine
    // runs never drops what the resuming frame holds.
    int _restoreTop = 0;
    // The registry reference of the default message handler's closure.
    int _tracebackRef = 0;
    // The registry reference of the string "__G__TRACKBACK__".
    int _tracebackNameRef = 0;
    // The registry reference of the call cache (see CallSlot).
    int _callCacheRef = 0;
    // Beside each recent slot: the class record of its userdata (the box's
    // passed checks), the type name the push was given (the name an object
    // of a class the type maps do not know is pushed under) and the size of
    // the type map when the push put it there; the slot serves a push of the
    // same name while all are the same, as the push would then give the same
    // userdata.
    struct RecentClass {
        const void* checks = nullptr;
        const char* asked = nullptr;
        size_t typeNames = 0;
    };
    std::vector<RecentClass> _recentClasses;
    // The state's records, and the bridge's kind of each LuaRecordKind by its
    // slot (0 while not looked up).
    bridge_Records* _records = nullptr;
    std::vector<int> _recordKinds;
    // The arguments the function of a handler id can see, for the ids that
    // handed records lately.
    struct SeenByHandler {
        int handler = 0;
        int arguments = 0;
    };
    static constexpr size_t kSeenByHandler = 64;
    SeenByHandler _seenByHandler[kSeenByHandler];

    unsigned _failedOutermostCalls = 0;
    unsigned _decryptFailures = 0;
    unsigned _loadFailures = 0;
    LoadFailure _lastLoadFailure;

    lua_State* _state;
    int _callDepth;
    bool _xxteaEnabled;
    char* _xxteaKey;
    int _xxteaKeyLength;
    char* _xxteaSign;
    int _xxteaSignLength;
};

}  // namespace cc

// The file the script loader would load for a module name along package.path
// ("" when there is none); the name is cut and turned as the loader does.
std::string lua_script_find(lua_State* L, const std::string& moduleName);
// The package loader that finds scripts along package.path, ".luac" first.
int lua_script_loader(lua_State* L);
int lua_print(lua_State* L);
int lua_release_print(lua_State* L);
