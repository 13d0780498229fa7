// Module "cc": the hand-written bindings of the engine build's animation
// classes. They raise no count message: a call with the wrong number of
// arguments, or with an argument that does not read, does nothing and returns
// nothing. Only loadAnimations reports an argument that is not a table.
#include <string>
#include <vector>

#include "2d/HugeAnim.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "script_runtime/binding/Binding.h"

namespace {

// The live object of that Lua class in argument 1, else null (refused silently).
template <class T>
T* silent_self(lua_State* L, const char* luaType) {
    bridge_Error err;
    if (lua_gettop(L) < 1 || !bridge_isusertype(L, 1, luaType, 0, &err)) return nullptr;
    return static_cast<T*>(bridge_tousertype(L, 1, nullptr));
}

cc::HugeAnimeNode* node_of(lua_State* L) {
    return static_cast<cc::HugeAnimeNode*>(
        static_cast<cc::Ref*>(silent_self<cc::Ref>(L, "cc.HugeAnimeNode")));
}

}  // namespace

int lua_cc_HugeAnimManager_getInstance(lua_State* L) {
    if (lua_gettop(L) != 1) return 0;
    luaconv_push_object<cc::HugeAnimManager>(L, "cc.HugeAnimManager", cc::HugeAnimManager::getInstance());
    return 1;
}

int lua_cc_HugeAnimManager_loadAnimations(lua_State* L) {
    if (lua_gettop(L) != 2) return 0;
    std::vector<std::string> names;
    if (!luaconv_read_std_vector_string(L, 2, &names, ""))
        bridge_error(L, "invalid arguments in function 'lua_cc_HugeAnimManager_loadAnimations'", nullptr);
    if (auto* manager = silent_self<cc::HugeAnimManager>(L, "cc.HugeAnimManager")) manager->loadAnimations(names);
    return 0;
}

int lua_cc_HugeAnimManager_purgeAnimations(lua_State* L) {
    if (auto* manager = silent_self<cc::HugeAnimManager>(L, "cc.HugeAnimManager")) manager->purgeAnimations();
    return 0;
}

int lua_cc_HugeAnimeNode_create(lua_State* L) {
    if (lua_gettop(L) != 2) return 0;
    std::string animation;
    if (!luaconv_read_string(L, 2, &animation, "")) return 0;
    luaconv_push_object<cc::HugeAnimeNode>(L, "cc.HugeAnimeNode", cc::HugeAnimeNode::animCreate(animation));
    return 1;
}

int lua_cc_HugeAnimeNode_play(lua_State* L) {
    int top = lua_gettop(L);
    if (top != 3 && top != 5) return 0;
    std::string clip, nextClip;
    int loops = 0, nextLoops = 0;
    // Read from left to right; the first argument that does not read ends the call.
    if (!luaconv_read_string(L, 2, &clip, "") || !luaconv_read_int32(L, 3, &loops, "")) return 0;
    if (top == 5 && (!luaconv_read_string(L, 4, &nextClip, "") || !luaconv_read_int32(L, 5, &nextLoops, "")))
        return 0;
    cc::HugeAnimeNode* node = node_of(L);
    if (!node) return 0;
    if (top == 3)
        node->Play(clip, loops);
    else
        node->Play(clip, loops, nextClip, nextLoops);
    return 0;
}

int lua_cc_HugeAnimeNode_stop(lua_State* L) {
    if (cc::HugeAnimeNode* node = node_of(L)) node->Stop();
    return 0;
}

int lua_cc_HugeAnimManager_register(lua_State* L) {
    return binding::register_class<cc::HugeAnimManager>(L, "HugeAnimManager", "",
                                                         {
                                                             LUA_MANUAL("getInstance", lua_cc_HugeAnimManager_getInstance),
                                                             LUA_MANUAL("loadAnimations", lua_cc_HugeAnimManager_loadAnimations),
                                                             LUA_MANUAL("purgeAnimations", lua_cc_HugeAnimManager_purgeAnimations),
                                                         },
                                                         binding::TypeMaps::ClassTypesOnly);
}

int lua_cc_HugeAnimeNode_register(lua_State* L) {
    return binding::register_class<cc::HugeAnimeNode>(L, "HugeAnimeNode", "cc.Node",
                                                      {
                                                          LUA_MANUAL("create", lua_cc_HugeAnimeNode_create),
                                                          LUA_MANUAL("play", lua_cc_HugeAnimeNode_play),
                                                          LUA_MANUAL("stop", lua_cc_HugeAnimeNode_stop),
                                                      },
                                                      binding::TypeMaps::ClassTypesOnly);
}
