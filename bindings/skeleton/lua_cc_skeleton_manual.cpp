// Module "sp": the hand-written additions to sp.SkeletonAnimation: the
// creators of script nodes (the fifteen-argument ball-name form among them),
// the script event handlers, the blend function and the animation calls.
#include <typeinfo>

#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/skeleton/LuaSkeletonAnimation.h"
#include "bindings/skeleton/lua_cc_skeleton_module.h"

using binding::messages::kManualCount;
using binding::messages::kManualMemberCount;

namespace {

using skeleton::SkeletonAnimation;

// The node of argument 1 (nil gives none), or none after reporting.
bool node_or_nil(lua_State* L, bridge_Error* err) {
    // True for an sp.SkeletonAnimation userdata or for nil. A failed type check is recorded in
    // err, which callers pass to bridge_error.
    return bridge_isusertype(L, 1, "sp.SkeletonAnimation", 0, err) || lua_isnil(L, 1);
}

SkeletonAnimation* node_at_1(lua_State* L) {
    // The stored pointer is read as a cc::Ref* and then downcast. A nil argument gives null, and
    // callers return silently on null.
    return static_cast<SkeletonAnimation*>(static_cast<cc::Ref*>(bridge_tousertype(L, 1, nullptr)));
}

void push_script_node(lua_State* L, LuaSkeletonAnimation* node) {
    // A null node is pushed with object id 0 and no Lua id slot. Otherwise the address of _luaId
    // is passed, so the push can read or set it.
    int* luaId = node ? &node->_luaId : nullptr;
    luaref_push_object(L, node ? static_cast<int>(node->_objectId) : 0, luaId, static_cast<cc::Ref*>(node),
                       "sp.SkeletonAnimation");
}

// A file or name argument: strings and numbers read; anything else is none.
const char* string_at(lua_State* L, int index) { return lua_isstring(L, index) ? lua_tostring(L, index) : nullptr; }

}  // namespace

BIND_EXTEND(SkeletonAnimation, create) {
    // argc leaves out the class at index 1. So sp.SkeletonAnimation:create(skel, atlas) gives argc
    // 2, with the files at indices 2 and 3.
    int argc = lua_gettop(L) - 1;
    const char* skeletonFile = argc >= 2 ? string_at(L, 2) : nullptr;
    const char* atlasFile = argc >= 2 ? string_at(L, 3) : nullptr;
    if ((argc == 2 || argc == 3) && skeletonFile && atlasFile) {
        // The scale is read from index 4 only when there are three arguments, and is 1 otherwise.
        float scale = argc == 3 ? static_cast<float>(bridge_tonumber(L, 4, 1)) : 1.f;
        push_script_node(L, LuaSkeletonAnimation::createWithFile(skeletonFile, atlasFile, scale));
        return 1;
    }
    // Any other count, or a file argument that is not a string or number, reports a count error
    // against an expected 2.
    binding::raise_count(L, {BINDING_COUNT_OF("'createWithFile'", "SkeletonAnimation")}, argc, 2);
}

BIND_EXTEND(SkeletonAnimation, createForBalls) {
    int argc = lua_gettop(L) - 1;
    // Exactly fifteen arguments: the two files at indices 2 and 3, the scale at 4, and twelve ball
    // names at 5 to 16.
    bool ok = argc == 15;
    const char* skeletonFile = ok ? string_at(L, 2) : nullptr;
    const char* atlasFile = ok ? string_at(L, 3) : nullptr;
    const char* balls[12] = {};
    // The loop stops at the first name that is not a string and leaves ok false. For example, nil
    // at index 9 fails on balls[4].
    for (int i = 0; ok && i < 12; ++i) ok = (balls[i] = string_at(L, 5 + i)) != nullptr;
    if (ok && skeletonFile && atlasFile) {
        float scale = static_cast<float>(bridge_tonumber(L, 4, 1));
        push_script_node(L, LuaSkeletonAnimation::createForBalls(skeletonFile, atlasFile, scale, balls));
        return 1;
    }
    binding::raise_count(L, {BINDING_COUNT_OF("'lua_cc_CCSkeletonAnimation_createForBalls'", "SkeletonAnimation")},
                         argc, 15);
}

BIND_EXTEND(SkeletonAnimation, registerSkeletonEventHandler) {
    bridge_Error err;
    // The call must be node:registerSkeletonEventHandler(func, type) with nothing after the type.
    // Any mismatch reports a conversion error and returns no values.
    if (!node_or_nil(L, &err) || !luaref_is_function(L, 2, "LUA_FUNCTION", 0, &err) ||
        !bridge_isnumber(L, 3, 0, &err) || !bridge_isnoobj(L, 4, &err)) {
        bridge_error(L, BINDING_CONVERSION_ERROR("registerSkeletonEventHandler"), &err);
        return 0;
    }
    SkeletonAnimation* node = node_at_1(L);
    if (!node) return 0;
    int type = luaconv_checked_int32(bridge_tonumber(L, 3, 0));
    if (type < skeleton::ANIMATION_START || type > skeleton::ANIMATION_EVENT) return 0;  // no id is taken
    int handler = luaref_ref_function(L, 2, 0);
    installSkeletonScriptListener(node, handler, type);
    // The kind is SKELETON_START offset by the type, so type 2 gives SKELETON_START + 2.
    // Registering and unregistering agree only while the four skeleton kinds stay consecutive in
    // start, end, complete, event order.
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(node, handler,
                                                          static_cast<int>(cc::ScriptHandlerKind::SKELETON_START) +
                                                              type);
    return 0;
}

BIND_EXTEND(SkeletonAnimation, unregisterSkeletonEventHandler) {
    bridge_Error err;
    if (!node_or_nil(L, &err) || !bridge_isnumber(L, 2, 0, &err) || !bridge_isnoobj(L, 3, &err)) {
        bridge_error(L, BINDING_CONVERSION_ERROR("unregisterScriptHandler"), &err);
        return 0;
    }
    SkeletonAnimation* node = node_at_1(L);
    if (!node) return 0;
    int type = luaconv_checked_int32(bridge_tonumber(L, 2, 0));
    // Any type other than 1, 2 or 3, including out-of-range values, removes the start handler.
    cc::ScriptHandlerKind kind = cc::ScriptHandlerKind::SKELETON_START;
    if (type == 1) kind = cc::ScriptHandlerKind::SKELETON_END;
    if (type == 2) kind = cc::ScriptHandlerKind::SKELETON_COMPLETE;
    if (type == 3) kind = cc::ScriptHandlerKind::SKELETON_EVENT;
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(node, kind);
    return 0;
}

BIND_EXTEND(SkeletonAnimation, setBlendFunc) {
    // Checks argument 1 as the node and reports errors under the method name given here.
    auto* node = binding::self_as<SkeletonAnimation>(L, "sp.SkeletonAnimation", "sp.SkeletonAnimation:setBlendFunc");
    binding::check_count(L, {kManualCount, "'setBlendFunc'"}, 2);
    int src = 0, dst = 0;
    // If either factor cannot be read as a 32-bit integer, the blend function stays unchanged.
    // Read values are cast to GLenum.
    if (luaconv_read_int32(L, 2, &src) && luaconv_read_int32(L, 3, &dst))
        node->setBlendFunc(cc::BlendFunc(static_cast<GLenum>(src), static_cast<GLenum>(dst)));
    return 0;
}

BIND_EXTEND(SkeletonAnimation, addAnimation) {
    auto* node = binding::self_as<SkeletonAnimation>(L, "sp.SkeletonAnimation", "sp.SkeletonAnimation:addAnimation");
    // Three or four arguments after self. The fourth, when present, is the delay.
    int argc = binding::check_count(L, {kManualMemberCount, "addAnimation"}, binding::Counts(3, 4));
    int track = 0;
    std::string name;
    bool loop = false;
    double delay = 0;
    if (!luaconv_read_int32(L, 2, &track) || !luaconv_read_string(L, 3, &name) || !luaconv_read_bool(L, 4, &loop))
        return 0;
    // The delay stays 0 when it is omitted. A delay that cannot be read returns without queuing
    // anything.
    if (argc == 4 && !luaconv_read_number(L, 5, &delay)) return 0;
    // The delay is read as a double and narrowed to float.
    node->addAnimation(track, name, loop, static_cast<float>(delay));
    return 0;
}

BIND_EXTEND(SkeletonAnimation, setAnimation) {
    auto* node = binding::self_as<SkeletonAnimation>(L, "sp.SkeletonAnimation", "sp.SkeletonAnimation:setAnimation");
    binding::check_count(L, {kManualMemberCount, "setAnimation"}, 3);
    int track = 0;
    std::string name;
    bool loop = false;
    // A failed read of track, name or loop flag returns without changing the track.
    if (!luaconv_read_int32(L, 2, &track) || !luaconv_read_string(L, 3, &name) || !luaconv_read_bool(L, 4, &loop))
        return 0;
    node->setAnimation(track, name, loop);
    return 0;
}

// Script nodes are pushed under the Lua type of their engine class.
void lua_cc_skeleton_record_script_node_types() {
    // Both maps are assigned rather than inserted, so running this again rewrites the same values.
    // The module entry calls it after the hand-written additions are installed.
    g_luaTypeNames[typeid(LuaSkeletonAnimation).name()] = "sp.SkeletonAnimation";
    g_luaClassTypes["SkeletonAnimation"] = "sp.SkeletonAnimation";
}
