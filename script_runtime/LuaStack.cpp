/*
 * Owns one Lua state and runs scripts and registered handlers on it. init builds the state, opens
 * the libraries and the object registry, runs the registration functions with the collector
 * stopped, and adds a loader that looks for modules along package.path and loads them through
 * loadScriptBuffer, which decrypts chunks that start with the configured sign. Each call path puts
 * a message handler under the function, counts nesting in _callDepth around lua_pcall, and reports
 * errors unless scripts define __G__TRACKBACK__. Some paths record in _restoreTop the stack height
 * that clean() later restores. A per-state call cache holds the handler table, the traceback
 * values, recent userdata and parameter counts.
 */
#include "script_runtime/LuaStack.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xxtea.h"

#include "base/Log.h"
#include "deprecated/Array.h"
#include "deprecated/Boxes.h"
#include "platform/FileUtils.h"
#include "platform/ZipFile.h"

#include "bridge/bridge.h"
#include "bridge/bridge_transient.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/ScriptReferences.h"
#include "script_runtime/StackRegistrations.h"

namespace {

// The text "print" and "release_print" give their arguments.
std::string print_line(lua_State* L) {
    // Arguments are joined with tabs. Numbers and strings are written by value and every other
    // type by its type name.
    std::string line;
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) line += '\t';
        switch (lua_type(L, i)) {
            case LUA_TTABLE: line += "table"; break;
            case LUA_TNIL: line += "nil"; break;
            case LUA_TBOOLEAN: line += lua_toboolean(L, i) ? "true" : "false"; break;
            case LUA_TFUNCTION: line += "function"; break;
            case LUA_TLIGHTUSERDATA: line += "lightuserdata"; break;
            case LUA_TTHREAD: line += "thread"; break;
            // lua_tolstring gives text only for strings and numbers, so userdata fall through to
            // their type name.
            default: {
                size_t len = 0;
                const char* s = lua_tolstring(L, i, &len);
                if (s)
                    line.append(s, len);
                else
                    line += lua_typename(L, lua_type(L, i));
                break;
            }
        }
    }
    return line;
}

}  // namespace

int lua_print(lua_State* L) {
    // Builds the same line as release_print and writes nothing.
    (void)print_line(L);
    return 0;
}

int lua_release_print(lua_State* L) {
    std::string line = print_line(L);
    cc::log("[LUA-print] %s", line.c_str());
    return 0;
}

// Turns a module name into a file path by trying each package.path entry with .luac and then .lua.
// Example: "game.main.luac" becomes "game/main"; with the path "./?.lua;src/?.lua" it tries
// "game/main.luac", "game/main.lua", "src/game/main.luac" and "src/game/main.lua", and returns the
// first that exists, or "" when none does.
std::string lua_script_find(lua_State* L, const std::string& moduleName) {
    std::string name = moduleName;
    // "x.luac", "x.luac.anything" and "x.lua" all name the module x.
    size_t luac = name.rfind(".luac");
    if (luac != std::string::npos) {
        name.erase(luac);
    } else if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0) {
        name.erase(name.size() - 4);
    }
    for (char& c : name)
        if (c == '.') c = '/';

    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return "";
    }
    lua_getfield(L, -1, "path");
    if (lua_type(L, -1) != LUA_TSTRING) {  // a script may have broken package.path
        lua_pop(L, 2);
        return "";
    }
    size_t pathLength = 0;
    const char* pathChars = lua_tolstring(L, -1, &pathLength);
    std::string searchPath(pathChars, pathLength);
    lua_pop(L, 2);

    cc::FileUtils* files = cc::FileUtils::getInstance();
    size_t begin = 0;
    while (true) {
        size_t end = searchPath.find(';', begin);
        std::string entry = searchPath.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // A leading "./" is removed so that candidates are relative names for FileUtils.
        if (entry.compare(0, 2, "./") == 0) entry.erase(0, 2);
        size_t mark = entry.find("?.lua");
        // An entry without "?.lua" is used whole as the prefix.
        std::string prefix = mark == std::string::npos ? entry : entry.substr(0, mark);
        for (const char* ext : {".luac", ".lua"}) {
            std::string candidate = prefix + name + ext;
            if (files->isFileExist(candidate)) return candidate;
        }
        if (end == std::string::npos) return "";
        begin = end + 1;
    }
}

// A loader for package.loaders. Returning no value lets require go on to its other loaders, and
// returning a string adds that string to require's not-found message.
int lua_script_loader(lua_State* L) {
    size_t nameLength = 0;
    const char* raw = luaL_checklstring(L, 1, &nameLength);
    const std::string found = lua_script_find(L, std::string(raw, nameLength));
    if (found.empty()) return 0;

    cc::FileUtils* files = cc::FileUtils::getInstance();
    ssize_t size = 0;
    unsigned char* buffer = files->getFileData(found, "rb", &size);
    if (!buffer) return 0;
    // A file above INT_MAX bytes cannot be passed to loadScriptBuffer's int size, so it is
    // reported as a message instead of being loaded.
    if (size > INT_MAX) {
        free(buffer);
        lua_pushfstring(L, "\n\tfile '%s' is too large to load", found.c_str());
        return 1;
    }
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    // The failure counter is read before the load and compared after it, which tells whether this
    // particular load failed at decryption.
    const unsigned undecryptedBefore = stack->decryptFailures();
    const int status = stack->loadScriptBuffer(L, reinterpret_cast<const char*>(buffer), int(size), found.c_str());
    free(buffer);
    // A module that is there but does not decrypt or compile is an error of
    // its own, as Lua's file loaders make it, not one more "not found" in
    // require's list.
    if (status != 0) {
        stack->noteLoadFailure(found, stack->decryptFailures() != undecryptedBefore);
        const char* message = lua_tostring(L, -1);
        // luaL_error raises an error, so require stops here instead of trying further loaders.
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), found.c_str(),
                          message ? message : "(an error that is not a string)");
    }
    return 1;
}

namespace cc {

LuaStack::LuaStack()
    : _state(nullptr),
      _callDepth(0),
      _xxteaEnabled(false),
      _xxteaKey(nullptr),
      _xxteaKeyLength(0),
      _xxteaSign(nullptr),
      _xxteaSignLength(0) {}

// The key and sign are freed before the state is closed. A state given to attach is closed here
// too.
LuaStack::~LuaStack() {
    cleanupXXTeaKeyAndSign();
    if (_state) lua_close(_state);
    _state = nullptr;
}

LuaStack* LuaStack::create() {
    auto* stack = new LuaStack();
    stack->init();
    stack->autorelease();
    return stack;
}

// Wraps a state that already exists: init is skipped, so none of the libraries, tables or loaders
// that init sets up are added.
LuaStack* LuaStack::attach(lua_State* L) {
    auto* stack = new LuaStack();
    stack->initWithState(L);
    stack->autorelease();
    return stack;
}

bool LuaStack::initWithState(lua_State* L) {
    _state = L;
    return true;
}

namespace {
// A process-wide table of registration functions; init uses it only if it was set before init
// runs.
const StackRegistrations* g_stackRegistrations = nullptr;
}  // namespace

void setStackRegistrations(const StackRegistrations* table) { g_stackRegistrations = table; }
const StackRegistrations* getStackRegistrations() { return g_stackRegistrations; }

bool LuaStack::init() {
    _state = luaL_newstate();
    luaL_openlibs(_state);
    luaref_open(_state);

    static const luaL_Reg globals[] = {
        {"print", lua_print},
        {"release_print", lua_release_print},
        {nullptr, nullptr},
    };
    // Leaves the globals table on the stack: module "cc" is made inside it.
    luaL_register(_state, "_G", globals);

    // The type-name list is emptied before the registration functions run.
    g_luaTypeNames.clear();

    // Registration makes thousands of tables and closures and no garbage:
    // the collector resumes when it is done instead of walking the growing
    // heap meanwhile.
    lua_gc(_state, LUA_GCSTOP, 0);
    if (const StackRegistrations* table = getStackRegistrations()) {
        for (size_t i = 0; i < table->count; ++i) table->functions[i](_state);
    } else {
        // Without a registration table, only the script handler manager is opened.
        bridge_script_handler_mgr_open(_state);
    }
    lua_gc(_state, LUA_GCRESTART, 0);

    // The file loader goes into package.loaders only after registration.
    addLuaLoader(lua_script_loader);
    return true;
}

// Appends "<path>/?.lua" to package.path. Example: "./?.lua" with the path "res" becomes
// "./?.lua;res/?.lua". A null path adds ";/?.lua", and a path that is not a string is treated as
// empty.
void LuaStack::addSearchPath(const char* path) {
    lua_getglobal(_state, "package");
    if (!lua_istable(_state, -1)) {
        lua_pop(_state, 1);
        return;
    }
    lua_getfield(_state, -1, "path");
    const char* current = lua_type(_state, -1) == LUA_TSTRING ? lua_tostring(_state, -1) : "";
    lua_pushfstring(_state, "%s;%s/?.lua", current, path ? path : "");
    lua_setfield(_state, -3, "path");
    lua_pop(_state, 2);
}

// Inserts the loader at index 2 of package.loaders, after the preload searcher at index 1 and
// before all the others. The loop moves entries from the end down, so no entry is overwritten:
// with n = 4, entry 4 goes to 5, 3 to 4, 2 to 3, and then the loader goes to 2.
void LuaStack::addLuaLoader(lua_CFunction loader) {
    if (!loader) return;
    lua_getglobal(_state, "package");
    if (!lua_istable(_state, -1)) {
        lua_pop(_state, 1);
        return;
    }
    lua_getfield(_state, -1, "loaders");
    if (!lua_istable(_state, -1)) {
        lua_pop(_state, 2);
        return;
    }
    int n = int(lua_objlen(_state, -1));
    for (int i = n; i >= 2; --i) {
        lua_rawgeti(_state, -1, i);
        lua_rawseti(_state, -2, i + 1);
    }
    lua_pushcfunction(_state, loader);
    lua_rawseti(_state, -2, 2);
    // Stores the same table back under "loaders", which also pops it and leaves only package for
    // the final pop.
    lua_setfield(_state, -2, "loaders");
    lua_pop(_state, 1);
}

// Clears package.loaded[moduleName] so that require runs the module again, then returns
// executeString's result. An empty or null name returns 1 without doing anything.
int LuaStack::reloadModule(const char* moduleName) {
    if (!moduleName || !*moduleName) return 1;
    lua_getglobal(_state, "package");
    if (lua_istable(_state, -1)) {
        lua_getfield(_state, -1, "loaded");
        if (lua_istable(_state, -1)) {
            lua_getfield(_state, -1, moduleName);
            bool loaded = !lua_isnil(_state, -1);
            lua_pop(_state, 1);
            if (loaded) {
                lua_pushnil(_state);
                lua_setfield(_state, -2, moduleName);
            }
        }
        lua_pop(_state, 1);
    }
    lua_pop(_state, 1);
    std::string statement = std::string("require '") + moduleName + "'";
    return executeString(statement.c_str());
}

// The script references are forgotten before the registry records. An object with a Lua id of 0
// makes the removal return -1 and changes nothing.
void LuaStack::removeScriptObject(Ref* object) {
    if (!object) return;
    luaref_script_forget(object);
    luaref_remove_object_by_refid(_state, object->_luaId);
}

void LuaStack::removeScriptHandler(int handler) { luaref_remove_function_by_refid(_state, handler); }

// Stores the same function under a new id and returns that id; the old id stays valid. An unknown
// handler gives -1.
int LuaStack::reallocateScriptHandler(int handler) {
    if (!pushFunctionByHandler(handler)) return -1;
    int id = luaref_ref_function(_state, lua_gettop(_state), 0);
    lua_pop(_state, 1);
    return id;
}

int LuaStack::executeString(const char* code) {
    // luaL_loadstring leaves either the chunk or an error message. A message is not a function, so
    // executeFunction pops it and returns 0.
    luaL_loadstring(_state, code ? code : "");
    return executeFunction(0);
}

int LuaStack::executeScriptFile(const char* filename) {
    // Runs the file through require, so the loaders resolve the name and a second call finds the
    // module already in package.loaded.
    std::string statement = std::string("require \"") + (filename ? filename : "") + "\"";
    return executeString(statement.c_str());
}

int LuaStack::executeGlobalFunction(const char* functionName) {
    lua_getglobal(_state, functionName ? functionName : "");
    if (!lua_isfunction(_state, -1)) {
        lua_pop(_state, 1);
        return 0;
    }
    return executeFunction(0);
}

// The stack is only ever lowered. Example: with _restoreTop at 3 and a top of 7 the stack drops to
// 3; after the reset to 0, the next clean empties the stack.
void LuaStack::clean() {
    int top = lua_gettop(_state);
    lua_settop(_state, _restoreTop < top ? _restoreTop : top);
    _restoreTop = 0;
}

void LuaStack::pushInt(int value) { lua_pushinteger(_state, value); }
void LuaStack::pushFloat(float value) { lua_pushnumber(_state, double(value)); }
// The value goes through a double, so a long beyond 2^53 loses its low digits.
void LuaStack::pushLong(long value) { lua_pushnumber(_state, double(value)); }
void LuaStack::pushBoolean(bool value) { lua_pushboolean(_state, value ? 1 : 0); }

// Uses the given length, so embedded zero bytes are kept. A null pointer or a negative length
// pushes nil.
void LuaStack::pushString(const char* value, int length) {
    if (!value || length < 0) {
        lua_pushnil(_state);
        return;
    }
    lua_pushlstring(_state, value, size_t(length));
}

void LuaStack::pushString(const char* value) { lua_pushstring(_state, value); }
void LuaStack::pushNil() { lua_pushnil(_state); }

void LuaStack::pushObject(Ref* object, const char* luaTypeName) {
    if (!object) {
        lua_pushnil(_state);
        return;
    }
    // The object id becomes the Lua id on the first push, and _luaId is the slot that records it.
    luaref_push_object(_state, object->_objectId, &object->_luaId, object, luaTypeName);
}

namespace {
// Declared ahead because dictionaries and arrays contain tagged values that are pushed
// recursively.
void pushTaggedValue(lua_State* L, const LuaTaggedValue& value);

// Builds a table keyed by the entry names, with each value converted recursively.
void pushTaggedDict(lua_State* L, const LuaTaggedValueDict& dict) {
    lua_newtable(L);
    for (const auto& entry : dict) {
        lua_pushstring(L, entry.first.c_str());
        pushTaggedValue(L, entry.second);
        lua_rawset(L, -3);
    }
}

// Array items go to keys 1, 2, 3 and so on, in order.
void pushTaggedArray(lua_State* L, const LuaTaggedValueArray& array) {
    lua_newtable(L);
    int index = 1;
    for (const auto& item : array) {
        pushTaggedValue(L, item);
        lua_rawseti(L, -2, index++);
    }
}

void pushTaggedValue(lua_State* L, const LuaTaggedValue& value) {
    switch (value.getType()) {
        case TYPE_INT: handler_args::push(L, value.intValue()); break;
        case TYPE_FLOAT: handler_args::push(L, value.floatValue()); break;
        case TYPE_BOOLEAN: handler_args::push(L, value.booleanValue()); break;
        case TYPE_STRING: handler_args::push(L, value.stringValue().c_str()); break;
        case TYPE_DICT: pushTaggedDict(L, value.dictValue()); break;
        case TYPE_ARRAY: pushTaggedArray(L, value.arrayValue()); break;
        case TYPE_OBJECT:
            handler_args::push(L, LuaObject{value.ccobjectValue(), value.getObjectTypename().c_str()});
            break;
        default: break;
    }
}
}  // namespace

void handler_args::push(lua_State* L, const LuaTaggedValueDict& v) { pushTaggedDict(L, v); }

void LuaStack::pushLuaTaggedValue(const LuaTaggedValue& value) { pushTaggedValue(_state, value); }
void LuaStack::pushLuaTaggedValueDict(const LuaTaggedValueDict& dict) { pushTaggedDict(_state, dict); }
void LuaStack::pushLuaTaggedValueArray(const LuaTaggedValueArray& array) { pushTaggedArray(_state, array); }

// On success the function is left on the stack; on failure the stack is left as it was.
bool LuaStack::pushFunctionByHandler(int handler) {
    luaref_push_function_by_refid(_state, handler);
    if (lua_isfunction(_state, -1)) return true;
    lua_pop(_state, 1);
    return false;
}

namespace {
// The message handler used when scripts define no "__G__TRACKBACK__": the
// message with the traceback, for the report on standard error.
int errorWithTraceback(lua_State* L) {
    // A non-string error value is replaced by a description of its type, so that traceback and the
    // report always get a string.
    if (!lua_isstring(L, 1)) {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        lua_replace(L, 1);
    }
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushinteger(L, 2);
            // debug.traceback is given level 2, so the trace starts above this handler.
            lua_call(L, 2, 1);
            return 1;
        }
    }
    // Drops whatever was pushed after the message, so the handler returns only the message when
    // debug.traceback cannot be used.
    lua_settop(L, 1);
    return 1;
}
}  // namespace

void LuaStack::pushDefaultTraceback() {
    // One closure serves every call: a new one per call would be garbage each time.
    if (_tracebackRef > 0) {
        // The reference is checked to still hold this same C function before it is reused;
        // otherwise a new reference is made.
        lua_rawgeti(_state, LUA_REGISTRYINDEX, _tracebackRef);
        if (lua_tocfunction(_state, -1) == errorWithTraceback) return;
        lua_pop(_state, 1);
    }
    lua_pushcfunction(_state, errorWithTraceback);
    // luaL_ref pops the value it stores, so a copy is made first to leave the handler on the
    // stack.
    lua_pushvalue(_state, -1);
    _tracebackRef = luaL_ref(_state, LUA_REGISTRYINDEX);
}

void LuaStack::pushTracebackName() {
    // The name is kept as a Lua string in the registry: pushing it by its
    // reference skips hashing and interning the name on every call.
    if (_tracebackNameRef > 0) {
        lua_rawgeti(_state, LUA_REGISTRYINDEX, _tracebackNameRef);
        if (lua_type(_state, -1) == LUA_TSTRING) return;
        lua_pop(_state, 1);
    }
    lua_pushliteral(_state, "__G__TRACKBACK__");
    lua_pushvalue(_state, -1);
    _tracebackNameRef = luaL_ref(_state, LUA_REGISTRYINDEX);
}

void LuaStack::pushTracebackGlobal() {
    // The lookup lua_getglobal makes (metamethods too), by the interned name.
    pushTracebackName();
    // Looks up the global through the interned name with a normal, not raw, lookup.
    lua_gettable(_state, LUA_GLOBALSINDEX);
}

// Returns the stack index of the handler it pushed: the scripts' __G__TRACKBACK__ when that is a
// function, else the default one.
int LuaStack::pushMessageHandler() {
    pushTracebackGlobal();
    if (!lua_isfunction(_state, -1)) {
        lua_pop(_state, 1);
        pushDefaultTraceback();
    }
    return lua_gettop(_state);
}

// Puts the handler under the function and its arguments and returns the handler's index. Example:
// a function at 2 with one argument at 3 gives a handler at 2, the function at 3 and the argument
// at 4; the result is 2.
int LuaStack::installTraceback(int funcIndex) {
    pushMessageHandler();
    lua_insert(_state, funcIndex);
    return funcIndex;
}

// Calls for exactly one result. Afterwards it cuts the stack to just below the handler, which
// removes the handler and either the result or the error.
int LuaStack::callProtected(int traceback, int numArgs) {
    ++_callDepth;
    int error = lua_pcall(_state, numArgs, 1, traceback);
    --_callDepth;
    // Only errors of the outermost call are counted; errors inside nested calls are not.
    if (error && _callDepth == 0) ++_failedOutermostCalls;
    int result = 0;
    if (error)
        reportError(traceback);
    else
        result = resultAsInt(-1);
    lua_settop(_state, traceback - 1);
    return result;
}

namespace {
// The record kinds met so far in the process; each numbers its slot in the
// call cache of every state.
int g_recordKinds = 0;

// What a function sees of arguments beyond its parameters: all of them.
constexpr int kEveryArgument = INT_MAX;

// Reads a Lua function's parameter count and vararg flag from the start of
// its dump: the header (12 bytes), the source name (a size_t length, then
// its bytes), the first and last line (ints), then one byte each for the
// upvalue count, the parameter count and the vararg flag.
struct ParameterProbe {
    // Only the header and the source length must be held whole; the later bytes are read as they
    // stream past.
    static constexpr size_t kHeader = 12;
    unsigned char head[kHeader + sizeof(size_t)] = {};
    size_t offset = 0;        // bytes dumped so far
    size_t parametersAt = 0;  // the parameter count's offset, once known
    int parameters = -1, vararg = -1;

    static int write(lua_State*, const void* data, size_t size, void* self) {
        auto* probe = static_cast<ParameterProbe*>(self);
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t start = probe->offset;
        probe->offset += size;
        // Copies only the bytes of this block that still fall inside head.
        for (size_t at = start; at < probe->offset && at < sizeof(head); ++at) probe->head[at] = bytes[at - start];
        // Once head is full, the offset of the parameter count can be computed from the source
        // name's length.
        if (!probe->parametersAt && probe->offset >= sizeof(head)) {
            static const unsigned char kSign[] = {0x1b, 'L', 'u', 'a', 0x51};
            // The sign must match, and the int and size_t sizes written in the dump must equal
            // this build's, because the source length is read below as a native size_t.
            if (std::memcmp(probe->head, kSign, sizeof(kSign)) != 0 || probe->head[7] != sizeof(int) ||
                probe->head[8] != sizeof(size_t))
                return 1;  // a dump of another form: read as taking every argument
            size_t source;
            std::memcpy(&source, probe->head + kHeader, sizeof(size_t));
            // Example with a 4-byte int and an 8-byte size_t: head is 20 bytes, so a source of 10
            // bytes puts the parameter count at 20 + 10 + 8 + 1 = 39 and the vararg flag at 40.
            probe->parametersAt = sizeof(head) + source + 2 * sizeof(int) + 1;
        }
        if (!probe->parametersAt) return 0;
        // The byte may arrive in any write call, so each block is checked against the range it
        // covers.
        if (probe->parametersAt >= start && probe->parametersAt < probe->offset)
            probe->parameters = bytes[probe->parametersAt - start];
        if (probe->parametersAt + 1 >= start && probe->parametersAt + 1 < probe->offset) {
            probe->vararg = bytes[probe->parametersAt + 1 - start];
            // A nonzero return makes lua_dump stop writing.
            return 1;  // read all it needs: the rest of the dump is skipped
        }
        return 0;
    }
};

// Returns the parameter count of a Lua function without varargs, and kEveryArgument for C
// functions, non-functions, vararg functions and dumps it could not read. Example: function(a, b)
// gives 2.
int argumentsSeenBy(lua_State* L, int function) {
    if (lua_type(L, function) != LUA_TFUNCTION || lua_iscfunction(L, function)) return kEveryArgument;
    ParameterProbe probe;
    lua_pushvalue(L, function);
    lua_dump(L, ParameterProbe::write, &probe);
    lua_pop(L, 1);
    if (probe.parameters < 0 || probe.vararg != 0) return kEveryArgument;
    return probe.parameters;
}
}  // namespace

// Builds the per-state cache table, stores a reference to it in _callCacheRef and leaves it on the
// stack, returning its index. The native-side mirrors (_recentClasses, _recordKinds,
// _seenByHandler) are reset here so that they match the new tables.
int LuaStack::makeCallCache() {
    lua_State* L = _state;
    lua_createtable(L, kCacheSlots, 0);
    int cache = lua_gettop(L);
    // Always a table, so that a call need not check.
    lua_getfield(L, LUA_REGISTRYINDEX, "luaref_refid_function_mapping");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
    }
    lua_rawseti(L, cache, kCacheHandlers);
    pushTracebackName();
    lua_rawseti(L, cache, kCacheTracebackName);
    pushDefaultTraceback();
    lua_rawseti(L, cache, kCacheDefaultHandler);
    // Weak values: a slot never keeps a userdata alive.
    lua_createtable(L, kRecentSlots, 0);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawseti(L, cache, kCacheRecent);
    // Weak keys: a function used as a key here can still be collected.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawseti(L, cache, kCacheArgumentsSeen);
    _recentClasses.assign(kRecentSlots, RecentClass{});
    _records = bridge_records(L);
    _recordKinds.clear();
    for (SeenByHandler& seen : _seenByHandler) seen = SeenByHandler{};
    lua_pushvalue(L, cache);
    _callCacheRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return cache;
}

// Each record kind gets a process-wide slot once, and each state maps that slot to its own kind
// id, fetched lazily from the bridge. Example: the first kind ever met gets slot 1, and
// _recordKinds grows to 2 entries. A null object, kind or type pushes nil.
void LuaStack::pushRecord(const LuaRecord& record) {
    lua_State* L = _state;
    if (!record.object || !record.kind || !record.kind->type) {
        lua_pushnil(L);
        return;
    }
    if (!record.kind->slot) record.kind->slot = ++g_recordKinds;
    size_t slot = size_t(record.kind->slot);
    if (_recordKinds.size() <= slot) _recordKinds.resize(slot + 1, 0);
    int& kind = _recordKinds[slot];
    if (!kind) kind = bridge_record_kind(L, _records, record.kind->type);
    bridge_push_record(L, _records, kind, record.object);
}

// Remembers argumentsSeenBy's answer per function in the cache's weak-keyed table, so each
// function is dumped once. The stack is left as it was.
int LuaStack::argumentsSeen(int cache, int function) {
    lua_State* L = _state;
    lua_rawgeti(L, cache, kCacheArgumentsSeen);
    lua_pushvalue(L, function);
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        int seen = int(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return seen;
    }
    lua_pop(L, 1);
    int seen = argumentsSeenBy(L, function);
    lua_pushvalue(L, function);
    lua_pushinteger(L, seen);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return seen;
}

// The pushed value stays on the stack. It is also stored in the recent table when its box holds
// this very object and the object has a Lua id; the slot is that id masked with kRecentSlots - 1,
// plus 1 for the Lua table.
void LuaStack::pushObjectArg(int recent, const LuaObject& arg) {
    lua_State* L = _state;
    handler_args::push(L, arg);
    const bridge_ObjectBox* box = bridge_sealed_box(L, -1);
    if (arg.object && recent && box && box->object == arg.object && arg.object->_luaId) {
        int slot = arg.object->_luaId & (kRecentSlots - 1);
        lua_pushvalue(L, -1);
        lua_rawseti(L, recent, slot + 1);
        // The box's passed value and the type are recorded together with the current size of the
        // type-name list.
        _recentClasses[size_t(slot)] = RecentClass{box->passed, arg.type, g_luaTypeNames.size()};
    }
}

// Prints the error unless the scripts define __G__TRACKBACK__ and the handler used was not the
// default one. The error value stays on the stack for the caller to pop.
void LuaStack::reportError(int traceback) {
    bool ours = traceback && lua_tocfunction(_state, traceback) == errorWithTraceback;
    pushTracebackGlobal();
    bool scripted = lua_isfunction(_state, -1) && !ours;
    lua_pop(_state, 1);
    if (scripted) return;
    const char* message = lua_isstring(_state, -1) ? lua_tostring(_state, -1) : "(error object is not a string)";
    std::fprintf(stderr, "[LUA ERROR] %s\n", message);
    std::fflush(stderr);
}

// Booleans give 0 or 1, and numbers and numeric strings such as "42" give their value through
// luaconv_checked_int32. Everything else gives 0.
int LuaStack::resultAsInt(int index) const {
    switch (lua_type(_state, index)) {
        case LUA_TBOOLEAN: return lua_toboolean(_state, index) ? 1 : 0;
        case LUA_TNUMBER:
        case LUA_TSTRING:  // a string that reads as a number counts as that number
            if (lua_isnumber(_state, index)) return luaconv_checked_int32(lua_tonumber(_state, index));
            return 0;
        default: return 0;
    }
}

int LuaStack::executeFunction(int numArgs) {
    int funcIndex = lua_gettop(_state) - numArgs;
    // Example: a top of 3 with numArgs 2 puts the function at 1. A missing function has it and its
    // arguments popped, and the call returns 0.
    if (funcIndex < 1 || !lua_isfunction(_state, funcIndex)) {
        lua_pop(_state, numArgs + 1);
        return 0;
    }
    return callProtected(installTraceback(funcIndex), numArgs);
}

bool LuaStack::callPushedForResults(int numArgs, int numResults, const std::function<void(lua_State*, int)>& reader) {
    int funcIndex = lua_gettop(_state) - numArgs;
    int base = funcIndex - 1;
    int traceback = installTraceback(funcIndex);
    ++_callDepth;
    int error = lua_pcall(_state, numArgs, numResults, traceback);
    --_callDepth;
    if (error) {
        reportError(traceback);
        lua_pop(_state, 2);
    } else {
        if (numResults > 0 && reader) reader(_state, numResults);
        lua_pop(_state, 1);
    }
    // The height below the function, so that the next clean() drops whatever this call left
    // behind.
    _restoreTop = base;
    return !error;
}

bool LuaStack::executeFunction(int handler, int numArgs, int numResults,
                               const std::function<void(lua_State*, int)>& reader) {
    // Measured before the handler's function is pushed, so that clean() later returns to the
    // height below the arguments.
    int base = lua_gettop(_state) - numArgs;
    bool done = executeFunctionAt(handler, numArgs, numResults, reader);
    _restoreTop = base > 0 ? base : 0;
    return done;
}

bool LuaStack::executeFunctionAt(int handler, int numArgs, int numResults,
                                 const std::function<void(lua_State*, int)>& reader) {
    // An unknown handler counts as done: true is returned and the arguments stay on the stack.
    if (!pushFunctionByHandler(handler)) return true;
    if (numArgs > 0) lua_insert(_state, -(numArgs + 1));
    int funcIndex = lua_gettop(_state) - numArgs;
    if (funcIndex < 1 || !lua_isfunction(_state, funcIndex)) {
        lua_pop(_state, numArgs + 1);
        return false;
    }
    int traceback = installTraceback(funcIndex);

    ++_callDepth;
    int error = lua_pcall(_state, numArgs, numResults, traceback);
    --_callDepth;

    if (error) {
        reportError(traceback);
        lua_pop(_state, traceback ? 2 : 1);
        return false;
    }
    if (numResults > 0 && reader) reader(_state, numResults);
    if (traceback) lua_pop(_state, 1);
    return true;
}

int LuaStack::executeFunctionByHandler(int handler, int numArgs) {
    // Back to the top found below the arguments: empty when the call started
    // from an empty stack, and what a resuming coroutine's frame holds otherwise.
    int base = lua_gettop(_state) - (numArgs > 0 ? numArgs : 0);
    if (base < 0) base = 0;
    int result = 0;
    if (pushFunctionByHandler(handler)) {
        if (numArgs > 0) lua_insert(_state, -(numArgs + 1));
        result = executeFunction(numArgs);
    }
    // Cuts to base even when the handler was not found, which drops the arguments as well.
    lua_settop(_state, base);
    _restoreTop = base;
    return result;
}

// Fills results with the call's values. Values are read from the top down, so (1, "a") gives ["a",
// 1.0]. Booleans are tested first, numeric strings become doubles, and nil, tables and values the
// bridge cannot convert are skipped. An unknown handler returns true and adds nothing; an error or
// numResults <= 0 returns false.
bool LuaStack::executeFunctionToArray(int handler, int numArgs, int numResults, __Array& results) {
    int top = lua_gettop(_state);
    if (!pushFunctionByHandler(handler)) {
        lua_settop(_state, top);
        return true;
    }
    if (numArgs > 0) lua_insert(_state, -(numArgs + 1));
    int funcIndex = lua_gettop(_state) - numArgs;
    if (funcIndex < 1 || !lua_isfunction(_state, funcIndex)) {
        lua_settop(_state, top);
        return false;
    }
    int traceback = installTraceback(funcIndex);
    ++_callDepth;
    int error = lua_pcall(_state, numArgs, numResults, traceback);
    --_callDepth;
    if (error) reportError(traceback);
    if (error || numResults <= 0) {
        lua_settop(_state, top);
        return false;
    }
    for (int i = 0; i < numResults; ++i) {
        if (lua_isboolean(_state, -1)) {
            results.addObject(__Bool::create(lua_toboolean(_state, -1) != 0));
        } else if (lua_isnumber(_state, -1)) {
            results.addObject(__Double::create(lua_tonumber(_state, -1)));
        } else if (lua_isstring(_state, -1)) {
            size_t len = 0;
            const char* s = lua_tolstring(_state, -1, &len);
            results.addObject(__String::create(std::string(s, len)));
        } else if (void* object = bridge_tousertype(_state, -1, nullptr)) {
            results.addObject(static_cast<Ref*>(object));
        }
        lua_pop(_state, 1);
    }
    lua_settop(_state, top);
    return true;
}

bool LuaStack::handleAssert(const char* message) {
    // Outside any Lua call there is nothing to raise into, so the caller gets false. Inside one,
    // lua_error does not return, so true is never reached.
    if (_callDepth == 0) return false;
    lua_pushfstring(_state, "ASSERT FAILED ON LUA EXECUTE: %s", message ? message : "unknown");
    lua_error(_state);
    return true;
}

void LuaStack::setXXTeaKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    // Cleanup runs first, so invalid input or a failed allocation leaves encryption off with
    // nothing kept.
    cleanupXXTeaKeyAndSign();
    if (!key || !sign || keyLength <= 0 || signLength <= 0) return;
    _xxteaKey = static_cast<char*>(malloc(size_t(keyLength)));
    _xxteaSign = static_cast<char*>(malloc(size_t(signLength)));
    if (!_xxteaKey || !_xxteaSign) {
        cleanupXXTeaKeyAndSign();
        return;
    }
    memcpy(_xxteaKey, key, size_t(keyLength));
    memcpy(_xxteaSign, sign, size_t(signLength));
    _xxteaKeyLength = keyLength;
    _xxteaSignLength = signLength;
    _xxteaEnabled = true;
}

void LuaStack::cleanupXXTeaKeyAndSign() {
    free(_xxteaKey);
    free(_xxteaSign);
    _xxteaKey = nullptr;
    _xxteaSign = nullptr;
    _xxteaKeyLength = 0;
    _xxteaSignLength = 0;
    _xxteaEnabled = false;
}

int LuaStack::loadScriptBuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName) {
    if (!chunk || chunkSize < 0) chunkSize = 0;
    if (!chunk) chunk = "";
    // Only chunks that begin with the sign are decrypted; any other chunk is loaded as it is. Like
    // luaL_loadbuffer, every path leaves either the function or a message.
    if (_xxteaEnabled && chunkSize >= _xxteaSignLength && memcmp(chunk, _xxteaSign, size_t(_xxteaSignLength)) == 0) {
        const unsigned bodyLength = unsigned(chunkSize - _xxteaSignLength);
        // The sign with at most one word after it is what the encryption tool
        // writes for an empty script: an empty chunk, with nothing to decrypt.
        if (bodyLength <= 4) return luaL_loadbuffer(L, "", 0, chunkName);
        unsigned int plainLength = 0;
        unsigned char* plain = xxtea_decrypt(reinterpret_cast<const unsigned char*>(chunk) + _xxteaSignLength,
                                             bodyLength, reinterpret_cast<const unsigned char*>(_xxteaKey),
                                             unsigned(_xxteaKeyLength), &plainLength);
        if (!plain) {
            // Counted so that lua_script_loader can tell a decryption failure from a compile
            // error; both return LUA_ERRSYNTAX.
            ++_decryptFailures;
            lua_pushliteral(L, "the file could not be decrypted (wrong key or damaged file)");
            return LUA_ERRSYNTAX;
        }
        int result = luaL_loadbuffer(L, reinterpret_cast<const char*>(plain), plainLength, chunkName);
        free(plain);
        return result;
    }
    return luaL_loadbuffer(L, chunk, size_t(chunkSize), chunkName);
}

// Keeps a count of load failures and the last one's file, with whether that failure was at
// decryption.
void LuaStack::noteLoadFailure(const std::string& file, bool undecryptable) {
    ++_loadFailures;
    _lastLoadFailure.file = file;
    _lastLoadFailure.undecryptable = undecryptable;
}

// loadZipChunks empties the whole stack before pushing its boolean, so values under the name do
// not survive this call.
bool LuaStack::loadChunksFromZip(const char* zipFilePath) {
    lua_pushstring(_state, zipFilePath);
    loadZipChunks(_state);
    bool ok = lua_toboolean(_state, -1) != 0;
    lua_pop(_state, 1);
    return ok;
}

int LuaStack::loadZipChunks(lua_State* L) {
    if (lua_gettop(L) < 1) return 0;
    // The name is taken from the top value; a non-string gives an empty name.
    std::string zipName = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, 0);

    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(zipName);
    ssize_t size = 0;
    unsigned char* fileBytes = files->getFileData(path, "rb", &size);
    unsigned char* plain = nullptr;
    ZipFile* zip = nullptr;
    // The archive is decrypted only when it starts with the sign and its body length fits the
    // unsigned length xxtea_decrypt takes.
    if (fileBytes && _xxteaEnabled && size >= _xxteaSignLength &&
        memcmp(fileBytes, _xxteaSign, size_t(_xxteaSignLength)) == 0 && size - _xxteaSignLength <= ssize_t(UINT_MAX)) {
        unsigned int plainLength = 0;
        plain = xxtea_decrypt(fileBytes + _xxteaSignLength, unsigned(size - _xxteaSignLength),
                              reinterpret_cast<const unsigned char*>(_xxteaKey), unsigned(_xxteaKeyLength),
                              &plainLength);
        free(fileBytes);
        fileBytes = nullptr;
        // The zip is read from the decrypted buffer; the encrypted bytes are already freed at this
        // point.
        if (plain) zip = ZipFile::createWithBuffer(plain, plainLength);
    } else if (fileBytes) {
        zip = ZipFile::createWithBuffer(fileBytes, unsigned(size));
    }

    if (!zip) {
        lua_pushboolean(L, 0);
    } else {
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        // Each member is compiled and stored in package.preload under its member name, so a
        // require of exactly that name finds it through the preload searcher.
        for (std::string member = zip->getFirstFilename(); !member.empty(); member = zip->getNextFilename()) {
            ssize_t memberSize = 0;
            unsigned char* data = zip->getFileData(member, &memberSize);
            // Empty members, and members above INT_MAX bytes that loadScriptBuffer's int size
            // cannot take, are skipped without a message.
            if (data && memberSize > 0 && memberSize <= INT_MAX) {
                if (loadScriptBuffer(L, reinterpret_cast<const char*>(data), int(memberSize), member.c_str()) == 0) {
                    // When preload is not a table the compiled chunk is popped and dropped.
                    if (lua_istable(L, -2))
                        lua_setfield(L, -2, member.c_str());
                    else
                        lua_pop(L, 1);
                } else {
                    // A member that does not decrypt or compile is left out,
                    // and said so: a later require of it finds nothing.
                    const char* why = lua_tostring(L, -1);
                    log("loadChunksFromZip: '%s' of '%s' is left out: %s", member.c_str(), zipName.c_str(),
                        why ? why : "it does not load");
                    lua_pop(L, 1);
                }
            }
            free(data);
        }
        lua_pop(L, 2);
        lua_pushboolean(L, 1);
        delete zip;
    }
    // Both buffers are freed only after the zip built on one of them has been deleted.
    free(fileBytes);
    free(plain);
    return 1;
}

}  // namespace cc
