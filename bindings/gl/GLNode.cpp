#include "bindings/gl/GLNode.h"

#include <lua.hpp>

#include "base/Log.h"
#include "renderer/GLStateCache.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/ScriptHandlerMgr.h"

void GLNode::draw(cc::Renderer* renderer, const cc::Mat4& transform, uint32_t flags) {
    if (!renderer) {
        cc::log("GLNode::draw: refused, null renderer");
        return;
    }
    // A handler that visits its own node (or an ancestor) draws it again while
    // the command runs: queued once a frame, the handler runs once and the
    // frame ends. The running command is also left as it is.
    if (drawCommand.isQueued()) return;
    drawCommand.init(_globalZOrder);
    // The command runs after draw returns: it keeps copies of both values.
    const cc::Mat4 copy = transform;
    drawCommand.func = [this, copy, flags] { onDraw(copy, flags); };
    renderer->addCommand(&drawCommand);
}

void GLNode::onDraw(const cc::Mat4& transform, uint32_t flags) {
    int handler = cc::ScriptHandlerMgr::getInstance()->getObjectHandler(this, cc::ScriptHandlerKind::GL_NODE_DRAW);
    if (handler == 0) return;
    // The handler may remove the node from its scene: it lives until the frame ends.
    retain();
    autorelease();
    auto matrix = cc::luaPush([&transform](lua_State* L) {
        lua_createtable(L, 16, 0);
        for (int i = 0; i < 16; ++i) {
            lua_pushnumber(L, double(transform.m[i]));
            lua_rawseti(L, -2, i + 1);
        }
    });
    cc::callScriptHandler(handler, matrix, static_cast<int>(flags));
    // Scripts change GL state behind the engine's cache.
    cc::GL::invalidateStateCache();
}
