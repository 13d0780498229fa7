// The one Lua state of the program and the only place where Lua runs on the
// engine's behalf: pushes, protected calls, script loading and decryption.
#pragma once
#include <functional>
#include <lua.hpp>

#include "base/Ref.h"
#include "script_runtime/LuaTaggedValue.h"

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

    bool init();
    bool initWithState(lua_State* L);
    lua_State* getLuaState() const { return _state; }

    // Compiles one chunk, decrypting it first when it begins with the sign.
    // Returns luaL_loadbuffer's result with the function or the message pushed.
    int loadScriptBuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName);
    // Compiles every member of a zip archive into package.preload.
    bool loadChunksFromZip(const char* zipFilePath);
    int loadZipChunks(lua_State* L);

    int callDepth() const { return _callDepth; }
    bool isXXTeaEnabled() const { return _xxteaEnabled; }

protected:
    LuaStack();

private:
    // Pushes "__G__TRACKBACK__" below the function at funcIndex when it is a
    // function; returns its absolute index, or 0.
    int installTraceback(int funcIndex);
    bool executeFunctionAt(int handler, int numArgs, int numResults,
                           const std::function<void(lua_State*, int)>& reader);
    // After a failed protected call: writes the message to standard error
    // unless a script's "__G__TRACKBACK__" took it.
    void reportError(int traceback);

    // The top that the last handler call found below its function and
    // arguments; clean() goes back to it, so a call made while a coroutine
    // runs never drops what the resuming frame holds.
    int _restoreTop = 0;

    lua_State* _state;
    int _callDepth;
    bool _xxteaEnabled;
    char* _xxteaKey;
    int _xxteaKeyLength;
    char* _xxteaSign;
    int _xxteaSignLength;
};

}  // namespace cc

// The package loader that finds scripts along package.path, ".luac" first.
int lua_script_loader(lua_State* L);
int lua_print(lua_State* L);
int lua_release_print(lua_State* L);
