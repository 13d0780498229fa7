// Console commands written in Lua, raw writes to a console connection and the
// console's pause; reading a whole text file; the user-default singleton; the
// application's 64-bit iOS test.
#include <lua.hpp>

#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/Console.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/conversions/ContainerConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/cc/lua_cc_module.h"

using binding::messages::kManualMemberCount;
using binding::messages::kManualOverloadedCount;

namespace {

// The longest pause console:wait gives, in milliseconds (a day).
constexpr long long kMaxWaitMs = 24LL * 3600 * 1000;

std::string map_string(const cc::ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found != map.end() ? found->second.asString() : std::string();
}

// ------------------------------------------------------------------ cc.Console

BIND_EXTEND(Console, wait) {
    const char* name = "cc.Console:wait";
    binding::self_as<cc::Console>(L, "cc.Console", name);
    binding::check_count(L, {kManualOverloadedCount, name}, 1);
    int seconds = 0;
    if (!luaconv_read_int32(L, 2, &seconds, "lua_cc_Console_wait")) return 0;
    long long ms = seconds <= 0 ? 0 : static_cast<long long>(seconds) * 1000;
    if (ms > kMaxWaitMs) ms = kMaxWaitMs;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return 0;
}

// console:send(fd, text): the whole text, as it is, to the connection. A peer
// that has gone never raises a signal.
BIND_EXTEND(Console, send) {
    const char* name = "cc.Console:send";
    binding::self_as<cc::Console>(L, "cc.Console", name);
    binding::check_count(L, {kManualOverloadedCount, name}, 2);
    int fd = 0;
    std::string text;
    if (!luaconv_read_int32(L, 2, &fd, "lua_cc_Console_send") ||
        !luaconv_read_string(L, 3, &text, "lua_cc_Console_send"))
        return 0;
    if (fd >= 0) ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    return 0;
}

// console:addCommand({name = ..., help = ...}, fn): fn(fd, arguments) runs
// each time a connection sends a line that begins with the name. The
// function is kept under a custom kind of the console, so it goes with it.
void addCommand(cc::Console* console, binding::LuaValue info, binding::LuaValue function) {
    lua_State* L = info.L;
    cc::ValueMap map;
    if (!lua_istable(L, info.index) || !luaconv_read_value_map(L, info.index, &map, "lua_cc_Console_addCommand"))
        return;
    int handler = binding::handler_arg(L, function.index);
    cc::ScriptHandlerMgr::getInstance()->addCustomHandler(console, handler);
    cc::Console::Command command;
    command.name = map_string(map, "name");
    command.help = map_string(map, "help");
    command.callback = [handler](int fd, const std::string& args) { cc::callScriptHandler(handler, fd, args); };
    console->addCommand(command);
}

BIND_EXTEND_FORMS(Console, addCommand, Self, FullNameNoNewline, F<&addCommand>)

// ------------------------------------------------------------------ cc.FileUtils

// Replaces the generated getStringFromFile: the file's whole text, or nil when
// it cannot be read.
BIND_EXTEND_AS(FileUtils, getStringFromFile_manual, "getStringFromFile") {
    const char* name = "cc.FileUtils:getStringFromFile";
    auto* files = binding::self_as<cc::FileUtils>(L, "cc.FileUtils", name);
    int argc = binding::arg_count(L);
    if (argc != 1) binding::raise_manual_count(L, name, argc, 1);
    std::string file;
    if (!luaconv_read_string(L, 2, &file, "lua_cc_FileUtils_getStringFromFile_manual"))
        binding::raise_manual_count(L, name, 1, 1);
    std::string fullPath = files->fullPathForFilename(file);
    ssize_t size = 0;
    unsigned char* data = fullPath.empty() ? nullptr : files->getFileData(fullPath, "rb", &size);
    if (data) {
        lua_pushlstring(L, reinterpret_cast<const char*>(data), size > 0 ? static_cast<size_t>(size) : 0);
        free(data);
    } else if (!fullPath.empty() && files->isFileExist(fullPath)) {
        lua_pushstring(L, "");  // an empty file
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// ------------------------------------------------------------------ cc.UserDefault

BIND_EXTEND(UserDefault, getInstance) {
    const char* name = "cc.UserDefault:getInstance";
    int argc = binding::arg_count(L);
    if (argc != 0) binding::raise_manual_count(L, name, argc, 0);
    bridge_pushusertype(L, cc::UserDefault::getInstance(), "cc.UserDefault");
    return 1;
}

// ------------------------------------------------------------------ cc.Application

BIND_EXTEND(Application, isIOS64bit) {
    const char* name = "cc.Application:isIOS64bit";
    binding::self_as<cc::Application>(L, "cc.Application", name);
    binding::check_count(L, {kManualMemberCount, name}, 0);
    if (cc::Application* app = cc::Application::getInstance()) app->getTargetPlatform();
    lua_pushboolean(L, 0);
    return 1;
}

}  // namespace
