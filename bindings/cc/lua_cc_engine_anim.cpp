// Module "cc": the hand-written bindings of the engine build's animation
// classes. They raise no count message: a call with the wrong number of
// arguments, or with an argument that does not read, does nothing and returns
// nothing. Only loadAnimations reports an argument that is not a table.
#include <string>
#include <vector>

#include "2d/HugeAnim.h"

#include "binding_templates/Manual.h"

#include "bindings/cc/lua_cc_module.h"

namespace {

// The live node in argument 1, else null (refused silently).
cc::HugeAnimeNode* node_of(lua_State* L) { return binding::silent_self<cc::HugeAnimeNode>(L, "cc.HugeAnimeNode"); }

}  // namespace

BIND_MANUAL(HugeAnimManager, getInstance) {
    if (lua_gettop(L) != 1) return 0;
    luaconv_push_object<cc::HugeAnimManager>(L, "cc.HugeAnimManager", cc::HugeAnimManager::getInstance());
    return 1;
}

BIND_MANUAL(HugeAnimManager, loadAnimations) {
    if (lua_gettop(L) != 2) return 0;
    std::vector<std::string> names;
    if (!luaconv_read_std_vector_string(L, 2, &names, ""))
        binding::raise_conversion(L, "lua_cc_HugeAnimManager_loadAnimations");
    if (auto* manager = binding::silent_self<cc::HugeAnimManager>(L, "cc.HugeAnimManager"))
        manager->loadAnimations(names);
    return 0;
}

BIND_MANUAL(HugeAnimManager, purgeAnimations) {
    if (auto* manager = binding::silent_self<cc::HugeAnimManager>(L, "cc.HugeAnimManager")) manager->purgeAnimations();
    return 0;
}

BIND_MANUAL(HugeAnimeNode, create) {
    if (lua_gettop(L) != 2) return 0;
    std::string animation;
    if (!luaconv_read_string(L, 2, &animation, "")) return 0;
    luaconv_push_object<cc::HugeAnimeNode>(L, "cc.HugeAnimeNode", cc::HugeAnimeNode::animCreate(animation));
    return 1;
}

BIND_MANUAL(HugeAnimeNode, play) {
    int top = lua_gettop(L);
    if (top != 3 && top != 5) return 0;
    std::string clip, nextClip;
    int loops = 0, nextLoops = 0;
    // Read from left to right; the first argument that does not read ends the call.
    if (!luaconv_read_string(L, 2, &clip, "") || !luaconv_read_int32(L, 3, &loops, "")) return 0;
    if (top == 5 && (!luaconv_read_string(L, 4, &nextClip, "") || !luaconv_read_int32(L, 5, &nextLoops, ""))) return 0;
    cc::HugeAnimeNode* node = node_of(L);
    if (!node) return 0;
    if (top == 3)
        node->Play(clip, loops);
    else
        node->Play(clip, loops, nextClip, nextLoops);
    return 0;
}

BIND_MANUAL(HugeAnimeNode, stop) {
    if (cc::HugeAnimeNode* node = node_of(L)) node->Stop();
    return 0;
}
