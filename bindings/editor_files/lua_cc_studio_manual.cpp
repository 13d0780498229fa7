// Module "ccs": the hand-written additions: the movement and frame callbacks
// of armature animations, asynchronous armature-file loading with progress,
// the bone's movement-bone-data flag, the timeline cache singleton and the
// frame-event callback of timeline actions.
#include "base/ScriptSupport.h"
#include "base/Vector.h"
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/ScriptEvents.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "binding_templates/Manual.h"

#include "bindings/editor_files/LuaArmatureWrapper.h"
#include "bindings/editor_files/lua_cc_studio_module.h"

using binding::messages::kManualStaticCount;

LuaArmatureWrapper::~LuaArmatureWrapper() { cc::ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(this); }

void LuaArmatureWrapper::addArmatureFileInfoAsyncCallback(float percent) { cc::sendArmatureLoadEvent(this, percent); }

namespace {

using studio::Armature;
using studio::ArmatureAnimation;
using studio::Bone;

// A new wrapper holding the handler; autoreleased, so its holder keeps it.
LuaArmatureWrapper* wrap_handler(int handler) {
    auto* wrapper = new (std::nothrow) LuaArmatureWrapper();
    if (!wrapper) return nullptr;
    wrapper->autorelease();
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(wrapper, handler, cc::ScriptHandlerKind::ARMATURE_EVENT);
    return wrapper;
}

// The callbacks hold the handler id and a vector with the one wrapper: the
// vector's reference keeps the wrapper (and so the handler) alive exactly as
// long as the engine keeps the callback.
struct MovementEventCallback {
    int handler;
    cc::Vector<LuaArmatureWrapper*> wrappers;
    void operator()(Armature* armature, studio::MovementEventType type, const std::string& id) const {
        if (!handler || wrappers.empty()) return;
        cc::sendArmatureMovementEvent(wrappers.at(0), armature, static_cast<int>(type), id);
    }
};

struct FrameEventCallback {
    int handler;
    cc::Vector<LuaArmatureWrapper*> wrappers;
    void operator()(Bone* bone, const std::string& name, int originIndex, int currentIndex) const {
        if (!handler || wrappers.empty()) return;
        cc::sendArmatureFrameEvent(wrappers.at(0), bone, name, originIndex, currentIndex);
    }
};

void setMovementEventCallFunc(ArmatureAnimation* animation, binding::Handler handler) {
    cc::Vector<LuaArmatureWrapper*> wrappers;
    if (LuaArmatureWrapper* wrapper = wrap_handler(handler.id)) wrappers.pushBack(wrapper);
    animation->setMovementEventCallFunc(MovementEventCallback{handler.id, wrappers});
}

void setFrameEventCallFunc(ArmatureAnimation* animation, binding::Handler handler) {
    cc::Vector<LuaArmatureWrapper*> wrappers;
    if (LuaArmatureWrapper* wrapper = wrap_handler(handler.id)) wrappers.pushBack(wrapper);
    animation->setFrameEventCallFunc(FrameEventCallback{handler.id, wrappers});
}

// addArmatureFileInfoAsync(file, fn) and (image, plist, file, fn): fn(percent)
// as the files load. A path is a value's text, "" for one that has none.
auto loadSelector() { return static_cast<studio::SEL_SCHEDULE>(&LuaArmatureWrapper::addArmatureFileInfoAsyncCallback); }

void addFileAsync(studio::ArmatureDataManager* manager, binding::AnyText file, binding::Handler handler) {
    if (LuaArmatureWrapper* wrapper = wrap_handler(handler.id))
        manager->addArmatureFileInfoAsync(file.value, wrapper, loadSelector());
}

void addFilesAsync(studio::ArmatureDataManager* manager, binding::AnyText image, binding::AnyText plist,
                   binding::AnyText file, binding::Handler handler) {
    if (LuaArmatureWrapper* wrapper = wrap_handler(handler.id))
        manager->addArmatureFileInfoAsync(image.value, plist.value, file.value, wrapper, loadSelector());
}

}  // namespace

// ---------------------------------------------------------------- ccs.ArmatureAnimation

BIND_EXTEND_FORMS(ArmatureAnimation, setMovementEventCallFunc, Self, QuotedOfClass, F<&setMovementEventCallFunc>)
BIND_EXTEND_FORMS(ArmatureAnimation, setFrameEventCallFunc, Self, QuotedOfClass, F<&setFrameEventCallFunc>)

// ---------------------------------------------------------------- ccs.ArmatureDataManager

BIND_EXTEND_FORMS(ArmatureDataManager, addArmatureFileInfoAsync, Self, QuotedOfClass, F<&addFileAsync>,
                  F<&addFilesAsync>)

// ---------------------------------------------------------------- ccs.Bone

BIND_EXTEND(Bone, setIgnoreMovementBoneData) {
    auto* bone = binding::self_as<Bone>(L, "ccs.Bone", "ccs.Bone:setIgnoreMovementBoneData");
    binding::check_count(L, binding::CountMessage{BINDING_COUNT_OF_WIDE("'setIgnoreMovementBoneData'", "Bone")}, 1);
    bone->setIgnoreMovementBoneData(bridge_toboolean(L, 2, 0) != 0);
    return 0;
}

BIND_EXTEND(Bone, getIgnoreMovementBoneData) {
    auto* bone = binding::self_as<Bone>(L, "ccs.Bone", "ccs.Bone:getIgnoreMovementBoneData");
    binding::check_count(L, binding::CountMessage{BINDING_COUNT_OF_WIDE("'getIgnoreMovementBoneData'", "Bone")}, 0);
    bridge_pushboolean(L, bone->getIgnoreMovementBoneData() ? 1 : 0);
    return 1;
}

// ---------------------------------------------------------------- ccs.ActionTimelineCache

BIND_EXTEND(ActionTimelineCache, getInstance) {
    binding::check_count(L, {kManualStaticCount, "ccs.ActionTimelineCache:getInstance"}, 0);
    bridge_pushusertype(L, studio::timeline::ActionTimelineCache::getInstance(), "ccs.ActionTimelineCache");
    return 1;
}

// ---------------------------------------------------------------- ccs.ActionTimeline

namespace {

// Runs the handler with the frame, pushed under its most-derived Lua type, on
// the script engine's own state (the registering call may have run in a coroutine).
void send_timeline_frame(int handler, studio::timeline::Frame* frame) {
    cc::callScriptHandler(handler,
                          cc::LuaObject{frame, luaconv_type_name<studio::timeline::Frame>(frame, "ccs.Frame")});
}

// Holds the handler through its wrapper as the armature callbacks do: the
// function is released once the timeline lets go of the callback, as it is
// freed or given another one.
struct TimelineFrameCallback {
    int handler;
    cc::Vector<LuaArmatureWrapper*> wrappers;
    void operator()(studio::timeline::Frame* frame) const {
        if (!handler || wrappers.empty()) return;
        send_timeline_frame(handler, frame);
    }
};

void setTimelineFrameCallback(studio::timeline::ActionTimeline* action, binding::Handler handler) {
    cc::Vector<LuaArmatureWrapper*> wrappers;
    if (LuaArmatureWrapper* wrapper = wrap_handler(handler.id)) wrappers.pushBack(wrapper);
    action->setFrameEventCallFunc(TimelineFrameCallback{handler.id, wrappers});
}

}  // namespace

BIND_EXTEND_FORMS(ActionTimeline, setFrameEventCallFunc, Self, QuotedOfClass, F<&setTimelineFrameCallback>)

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/extensions.h"
#include "bindings/editor_files/lua_cc_studio_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/editor_files/lua_cc_studio_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_EXTEND_ALL(kExtensions)
