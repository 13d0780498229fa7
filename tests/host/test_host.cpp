// The test host: goes through the game's real launch, then runs the busted
// specs named on its command line inside the launched Lua state.
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "director/Director.h"

#include "script_runtime/LuaEngine.h"

#include "app/AppDelegate.h"

#include "testhost_module.h"

namespace {

// Busted ends a run with os.exit; the replacement keeps the process alive by recording the code
// (true or nil 0, false 1, a number as given, anything else 1) and unwinding with the private EXIT
// value; any other error is printed and turns a 0 code into 1, and the chunk returns the code.
const char* kRunner = R"lua(
local EXIT = {}
local code = 0
os.exit = function(c)
  if c == true or c == nil then code = 0 elseif c == false then code = 1 else code = tonumber(c) or 1 end
  error(EXIT, 0)
end
local ok, err = pcall(function() require('busted.runner')({ standalone = false }) end)
if not ok and err ~= EXIT then
  if err ~= nil then io.stderr:write('test host: ', tostring(err), '\n') end
  if code == 0 then code = 1 end
end
return code
)lua";

class TestAppDelegate : public AppDelegate {
public:
    explicit TestAppDelegate(std::vector<std::string> args) : _args(std::move(args)) {}

    // Runs once the game has launched: it puts testhost in package.preload so specs can require
    // it, builds arg with the program name at index 0, runs the busted runner, restores the stack
    // and ends the director.
    bool onLaunchFinished() override {
        bool launched = AppDelegate::onLaunchFinished();
        lua_State* L = cc::LuaEngine::getInstance()->getLuaStack()->getLuaState();
        int top = lua_gettop(L);

        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        lua_pushcfunction(L, luaopen_testhost);
        lua_setfield(L, -2, "testhost");
        lua_pop(L, 2);

        lua_newtable(L);
        lua_pushstring(L, "test-host");
        lua_rawseti(L, -2, 0);
        for (size_t i = 0; i < _args.size(); ++i) {
            lua_pushstring(L, _args[i].c_str());
            lua_rawseti(L, -2, int(i + 1));
        }
        lua_setglobal(L, "arg");

        if (luaL_loadstring(L, kRunner) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            fprintf(stderr, "test host: %s\n", lua_tostring(L, -1));
            exitCode = 1;
        } else {
            exitCode = int(lua_tointeger(L, -1));
        }
        lua_settop(L, top);
        // A failed launch fails the run even when every spec passed.
        if (!launched) exitCode = 1;
        cc::Director::getInstance()->end();
        return true;
    }

    int exitCode = 0;

private:
    std::vector<std::string> _args;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    TestAppDelegate app(args);
    int loop = cc::Application::getInstance()->run();
    // A nonzero code from the main loop wins over the specs' code.
    return loop != 0 ? loop : app.exitCode;
}
