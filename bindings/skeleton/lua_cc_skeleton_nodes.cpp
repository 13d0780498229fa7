// Module "sp": the bindings of sp.SkeletonRenderer and sp.SkeletonAnimation.
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonRenderer.h"

#include "script_runtime/conversions/ObjectConversions.h"

#include "binding_templates/Manual.h"

#include "bindings/skeleton/lua_cc_skeleton_module.h"

namespace {

using skeleton::SkeletonAnimation;
using skeleton::SkeletonRenderer;

// Lets a Lua call to clearTrack with no track index still work: the clearTrack binding pairs this
// helper, which always clears track 0, with the member that takes the index.
void clearTrack0(SkeletonAnimation* node) { node->clearTrack(0); }

}  // namespace

// A track entry is never taken from Lua (not even nil as "no entry"): the
// four track listener bindings always fail their read.
template <>
struct binding::Arg<skeleton::TrackEntry*> {
    using Holder = skeleton::TrackEntry*;
    // The holder is set to null before failing, so it never carries an uninitialized pointer even
    // though the read is refused.
    static bool read(lua_State*, int, Holder& out) {
        out = nullptr;
        return false;
    }
    // Forwards the holder unchanged; no conversion or ownership change happens on the way to the
    // member.
    static skeleton::TrackEntry* pass(Holder v) { return v; }
};

// ---------------------------------------------------------------- sp.SkeletonRenderer

BIND(SkeletonRenderer, setTimeScale, Member, F<&SkeletonRenderer::setTimeScale>)
BIND(SkeletonRenderer, isOpacityModifyRGB, Member, F<&SkeletonRenderer::isOpacityModifyRGB>)
BIND(SkeletonRenderer, setDebugSlotsEnabled, Member, F<&SkeletonRenderer::setDebugSlotsEnabled>)
BIND(SkeletonRenderer, getDebugSlotsEnabled, Member, F<&SkeletonRenderer::getDebugSlotsEnabled>)
BIND(SkeletonRenderer, setBonesToSetupPose, Member, F<&SkeletonRenderer::setBonesToSetupPose>)
BIND(SkeletonRenderer, setSlotsToSetupPose, Member, F<&SkeletonRenderer::setSlotsToSetupPose>)
BIND(SkeletonRenderer, setSkin, Member, F<sig<bool(const std::string&)>(&SkeletonRenderer::setSkin)>)
BIND(SkeletonRenderer, setAttachment, Member,
     F<sig<bool(const std::string&, const std::string&)>(&SkeletonRenderer::setAttachment)>)
BIND(SkeletonRenderer, setToSetupPose, Member, F<&SkeletonRenderer::setToSetupPose>)
BIND(SkeletonRenderer, setOpacityModifyRGB, Member, F<&SkeletonRenderer::setOpacityModifyRGB>)
BIND(SkeletonRenderer, setDebugBonesEnabled, Member, F<&SkeletonRenderer::setDebugBonesEnabled>)
// The skeleton has no Lua type: the binding returns one result without
// pushing one, so the script receives the node itself.
BIND_MANUAL(SkeletonRenderer, getSkeleton) {
    // Names the method in the receiver check's error message.
    const char* name = "sp.SkeletonRenderer:getSkeleton";
    // Only the receiver check matters: the result is discarded, and a receiver that is not an
    // sp.SkeletonRenderer is reported under this name.
    binding::self_as<SkeletonRenderer>(L, "sp.SkeletonRenderer", name);
    // Any argument after the receiver is reported with the member count message, since zero are
    // accepted.
    binding::check_count(L, {binding::messages::kMemberCount, "sp.SkeletonRenderer", "getSkeleton"}, 0);
    return 1;
}
BIND(SkeletonRenderer, getDebugBonesEnabled, Member, F<&SkeletonRenderer::getDebugBonesEnabled>)
BIND(SkeletonRenderer, getTimeScale, Member, F<&SkeletonRenderer::getTimeScale>)
// Two file names and an optional scale; anything else, including arguments
// that are no strings or numbers, raises the count message.
BIND_MANUAL(SkeletonRenderer, createWithFile) {
    // Slot 1 holds the class the static call was made on, so it is not counted;
    // sp.SkeletonRenderer:createWithFile("a", "b") leaves three values on the stack and argc is 2.
    int argc = lua_gettop(L) - 1;
    // lua_isstring also accepts numbers, so numeric file names pass. The scale slot is checked
    // only when a third argument is present.
    if ((argc == 2 || argc == 3) && lua_isstring(L, 2) && lua_isstring(L, 3) && (argc == 2 || lua_isnumber(L, 4))) {
        // An omitted scale becomes 1; a call with 0.5 as the third argument reads 0.5f from slot
        // 4.
        float scale = argc == 3 ? static_cast<float>(lua_tonumber(L, 4)) : 1.f;
        // The first file name goes in as a C string and the second as a std::string.
        SkeletonRenderer* node = SkeletonRenderer::createWithFile(lua_tostring(L, 2), std::string(lua_tostring(L, 3)),
                                                                  scale);
        // The new node reaches the script as an sp.SkeletonRenderer object.
        luaconv_push_object<SkeletonRenderer>(L, "sp.SkeletonRenderer", node);
        return 1;
    }
    // Reports the count actually received against 2, the lowest count accepted.
    binding::raise_count(L, {binding::messages::kOverloadedStaticCount, "sp.SkeletonRenderer", "createWithFile"}, argc,
                         2);
}

// ---------------------------------------------------------------- sp.SkeletonAnimation

BIND(SkeletonAnimation, setStartListener, Member, F<&SkeletonAnimation::setStartListener>)
BIND(SkeletonAnimation, setTrackEventListener, Member, F<&SkeletonAnimation::setTrackEventListener>)
BIND(SkeletonAnimation, setTrackCompleteListener, Member, F<&SkeletonAnimation::setTrackCompleteListener>)
BIND(SkeletonAnimation, setTrackStartListener, Member, F<&SkeletonAnimation::setTrackStartListener>)
BIND(SkeletonAnimation, setCompleteListener, Member, F<&SkeletonAnimation::setCompleteListener>)
BIND(SkeletonAnimation, setTrackEndListener, Member, F<&SkeletonAnimation::setTrackEndListener>)
BIND(SkeletonAnimation, setEventListener, Member, F<&SkeletonAnimation::setEventListener>)
BIND(SkeletonAnimation, setMix, Member, F<&SkeletonAnimation::setMix>)
BIND(SkeletonAnimation, setEndListener, Member, F<&SkeletonAnimation::setEndListener>)
BIND(SkeletonAnimation, clearTracks, Member, F<&SkeletonAnimation::clearTracks>)
BIND(SkeletonAnimation, clearTrack, Member, F<&clearTrack0>, F<&SkeletonAnimation::clearTrack>, Expect<0>)
