// Class "cc.XMLHttpRequest": hand-made bindings of LuaMinXmlHttpRequest, its
// eight variables and nine functions, registered by the network module entry.
#include <lua.hpp>

#include "base/ScriptSupport.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "binding_templates/Messages.h"

#include "bindings/network/LuaMinXmlHttpRequest.h"
#include "bindings/network/lua_cc_network_module.h"

using binding::messages::kManualMemberCount;

namespace {

// The one class name: self checks arguments against it, and the constructor tags each new object
// with it.
constexpr const char* kType = "cc.XMLHttpRequest";

// Self, or null: every function and variable refuses a dead or missing
// object, and an object of another class.
LuaMinXmlHttpRequest* self(lua_State* L) {
    // Argument 1 must be an object of this class; a number, nil or an object of another class
    // gives null, and each binding then does nothing.
    bridge_Error err;
    if (lua_gettop(L) < 1 || !bridge_isusertype(L, 1, kType, 0, &err)) return nullptr;
    // The cast goes back through cc::Ref because the constructor pushes the object as cc::Ref*, so
    // the address comes back down through the same base.
    return static_cast<LuaMinXmlHttpRequest*>(static_cast<cc::Ref*>(bridge_tousertype(L, 1, nullptr)));
}

// Counts the arguments after the object itself, so x:send("a") gives 1.
int argc(lua_State* L) { return lua_gettop(L) - 1; }

// The count message of the object's methods, naming the method.
binding::CountMessage countOf(const char* method) { return {BINDING_SHORT_COUNT_OF("'%s'", "XMLHttpRequest"), method}; }

}  // namespace

// The collection hook tells the bridge that the object is collected, then deletes the native
// object; when self refuses the argument, it deletes null, which does nothing.
int lua_cc_network_XMLHttpRequest_collect(lua_State* L) {
    bridge_collected_object(L);
    delete self(L);
    return 0;
}

// Like every getter here, it returns no value when self refuses the object, so the script reads
// nil.
int lua_cc_network_XMLHttpRequest_getResponseType(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    lua_pushnumber(L, x->getResponseType());
    return 1;
}

// The new value is argument 2, since argument 1 is the object; the count is checked before self's
// result is used.
int lua_cc_network_XMLHttpRequest_setResponseType(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("setResponseType"), 1);
    if (x) x->setResponseType(luaconv_checked_int32(bridge_tonumber(L, 2, 0)));
    return 0;
}

int lua_cc_network_XMLHttpRequest_getWithCredentials(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    lua_pushboolean(L, x->getWithCredentials());
    return 1;
}

// Any Lua value goes through bridge_toboolean and is stored as true or false; nothing else here
// reads the flag.
int lua_cc_network_XMLHttpRequest_setWithCredentials(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("setWithCredentials"), 1);
    if (x) x->setWithCredentials(bridge_toboolean(L, 2, 0) != 0);
    return 0;
}

int lua_cc_network_XMLHttpRequest_getTimeout(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    lua_pushnumber(L, x->getTimeout());
    return 1;
}

// The number goes through the checked unsigned 32-bit conversion and is only stored on the object.
int lua_cc_network_XMLHttpRequest_setTimeout(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("setTimeout"), 1);
    if (x) x->setTimeout(luaconv_checked_uint32(bridge_tonumber(L, 2, 0)));
    return 0;
}

// 0 when new or after abort, 1 after open, 4 once a whole response has arrived; a failed response
// leaves it at 1.
int lua_cc_network_XMLHttpRequest_getReadyState(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    lua_pushinteger(L, x->getReadyState());
    return 1;
}

// 0 until a whole response arrives, and again after open or a failed response; otherwise it is the
// response's code, whatever that code is.
int lua_cc_network_XMLHttpRequest_getStatus(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    lua_pushinteger(L, x->getStatus());
    return 1;
}

// The code, then the reason phrase: the status line "HTTP/1.1 200 OK" gives "200 OK", with a
// trailing carriage return kept when the line had one.
int lua_cc_network_XMLHttpRequest_getStatusText(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    std::string text = x->getStatusText();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int lua_cc_network_XMLHttpRequest_getResponseText(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    const std::string& body = x->getResponseBody();
    // The length is passed explicitly, so zero bytes inside the body reach the script.
    lua_pushlstring(L, body.data(), body.size());
    return 1;
}

// The response type chooses the form. JSON gives the body text only when the request is done
// without error, and no value otherwise. The array-buffer type gives a table of bytes, or nil
// before that point. Any other type gives the text at any time.
int lua_cc_network_XMLHttpRequest_getResponse(lua_State* L) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    const std::string& body = x->getResponseBody();
    bool ready = x->getReadyState() == 4 && !x->getErrorFlag();
    switch (x->getResponseType()) {
        case LuaMinXmlHttpRequest::RESPONSE_JSON:
            if (!ready) return 0;
            lua_pushlstring(L, body.data(), body.size());
            return 1;
        case LuaMinXmlHttpRequest::RESPONSE_ARRAY_BUFFER: {
            if (!ready) {
                lua_pushnil(L);
                return 1;
            }
            // On the state that reads it, which is a coroutine's when one does.
            lua_createtable(L, int(body.size() < 0x7fffffff ? body.size() : 0), 0);
            // Lua arrays start at 1, and reading through unsigned char turns the bytes 0x01 0xFF
            // into {1, 255} rather than a negative value.
            int i = 0;
            for (unsigned char c : body) {
                lua_pushnumber(L, c);
                lua_rawseti(L, -2, ++i);
            }
            return 1;
        }
        default: lua_pushlstring(L, body.data(), body.size()); return 1;
    }
}

// "new" takes no arguments. The autorelease hands the creation reference to the pool, and
// luaref_push_object gives the script the object under its ids and class name.
BIND_MANUAL_AS(XMLHttpRequest, constructor, "new") {
    binding::check_count(L, {kManualMemberCount, "XMLHttpRequest"}, 0);
    auto* x = new LuaMinXmlHttpRequest();
    x->autorelease();
    luaref_push_object(L, x->_objectId, &x->_luaId, static_cast<cc::Ref*>(x), kType);
    return 1;
}

BIND_MANUAL(XMLHttpRequest, open) {
    LuaMinXmlHttpRequest* x = self(L);
    // Method and URL are required; a value that is not a string reads as "", and open then sets
    // the request type to UNKNOWN.
    binding::check_count(L, countOf("open"), binding::Counts::at_least(2));
    std::string method = bridge_tostring(L, 2, "");
    std::string url = bridge_tostring(L, 3, "");
    if (argc(L) > 2) bridge_toboolean(L, 4, 0);  // read, without further effect
    if (x) x->open(method, url);
    return 0;
}

BIND_MANUAL(XMLHttpRequest, send) {
    LuaMinXmlHttpRequest* x = self(L);
    if (!x) return 0;
    size_t length = 0;
    const char* data = nullptr;
    // Only a single string or number becomes the body, and lua_tolstring turns a number into its
    // text. Any other argument count or type sends with no body, as does a method other than POST
    // or PUT.
    if (argc(L) == 1 && (lua_type(L, 2) == LUA_TSTRING || lua_type(L, 2) == LUA_TNUMBER))
        data = lua_tolstring(L, 2, &length);
    x->send(data, length);
    return 0;
}

BIND_MANUAL(XMLHttpRequest, abort) {
    LuaMinXmlHttpRequest* x = self(L);
    // Extra arguments make the call do nothing.
    if (x && argc(L) == 0) x->abort();
    return 0;
}

BIND_MANUAL(XMLHttpRequest, setRequestHeader) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("setRequestHeader"), 2);
    // addRequestHeader joins values of a repeated name with a comma: "a" then "b" under "Accept"
    // gives "a,b". Its refusal of CR or LF is not reported to the script.
    if (x) x->addRequestHeader(bridge_tostring(L, 2, ""), bridge_tostring(L, 3, ""));
    return 0;
}

BIND_MANUAL(XMLHttpRequest, getAllResponseHeaders) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("getAllResponseHeaders"), 0);
    if (!x) return 0;
    // Holds the headers of the last complete response only; a failed response and open clear them.
    std::string all = x->getAllResponseHeaders();
    lua_pushlstring(L, all.data(), all.size());
    return 1;
}

BIND_MANUAL(XMLHttpRequest, getResponseHeader) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("getResponseHeader"), 1);
    if (!x) return 0;
    auto headers = x->getResponseHeaders();
    // The name must match exactly, since std::map compares case by case. The value is everything
    // after the colon, so "Content-Type: text/html" gives " text/html", leading space included. An
    // unknown name returns no value.
    auto it = headers.find(bridge_tostring(L, 2, ""));
    if (it == headers.end()) return 0;
    lua_pushlstring(L, it->second.data(), it->second.size());
    return 1;
}

BIND_MANUAL(XMLHttpRequest, registerScriptHandler) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("registerScriptHandler"), 1);
    if (!x) return 0;
    // The function at argument 2 becomes the handler that callHandler looks up after a complete or
    // failed response; an aborted request or a stale one never calls it.
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(x, handler,
                                                          cc::ScriptHandlerKind::XMLHTTPREQUEST_READY_STATE);
    return 0;
}

BIND_MANUAL(XMLHttpRequest, unregisterScriptHandler) {
    LuaMinXmlHttpRequest* x = self(L);
    binding::check_count(L, countOf("unregisterScriptHandler"), 0);
    if (x)
        cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(x, cc::ScriptHandlerKind::XMLHTTPREQUEST_READY_STATE);
    return 0;
}

// The variables, in registration order (before the functions).
BIND_VARIABLE(XMLHttpRequest, "responseType", lua_cc_network_XMLHttpRequest_getResponseType,
              lua_cc_network_XMLHttpRequest_setResponseType)
BIND_VARIABLE(XMLHttpRequest, "withCredentials", lua_cc_network_XMLHttpRequest_getWithCredentials,
              lua_cc_network_XMLHttpRequest_setWithCredentials)
BIND_VARIABLE(XMLHttpRequest, "timeout", lua_cc_network_XMLHttpRequest_getTimeout,
              lua_cc_network_XMLHttpRequest_setTimeout)
BIND_VARIABLE(XMLHttpRequest, "readyState", lua_cc_network_XMLHttpRequest_getReadyState, nullptr)
BIND_VARIABLE(XMLHttpRequest, "status", lua_cc_network_XMLHttpRequest_getStatus, nullptr)
BIND_VARIABLE(XMLHttpRequest, "statusText", lua_cc_network_XMLHttpRequest_getStatusText, nullptr)
BIND_VARIABLE(XMLHttpRequest, "responseText", lua_cc_network_XMLHttpRequest_getResponseText, nullptr)
BIND_VARIABLE(XMLHttpRequest, "response", lua_cc_network_XMLHttpRequest_getResponse, nullptr)

// lua_cc_network_XMLHttpRequest_register: the class in module "cc", which it
// makes and enters in the globals itself.
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/network/lua_cc_network_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
