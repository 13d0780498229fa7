// The editor-file classes (module "ccs", "cc.CSLoader" and the builder
// classes) in the launched state: their registration order, bases and
// function counts, and every generated binding called with wrong counts,
// wrong types, bad and dead selves, and nil for every argument. Each must
// raise its exact message, or at least never take the host down.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "base/AutoreleasePool.h"
#include "builder/CCBReader.h"
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureDataManager.h"
#include "studio/CSLoader.h"
#include "studio/Components.h"
#include "studio/GUIReader.h"
#include "studio/SceneReader.h"
#include "studio/UIActions.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaTypeMaps.h"

#include "bindings/cc/sweep_support.h"
#include "bindings/editor_files/CCBProxy.h"
#include "bindings/editor_files/CustomGUIReader.h"

namespace {

using binding::ClassInfo;
using binding::Kind;
using binding::Method;
using sweep::Sample;

// Lua name, base, number of registered functions, in registration order.
struct Expected {
    // Compared with ClassInfo::luaName of the registered "ccs." classes by index, so the entry at
    // position i must name the i-th registered ccs. class.
    const char* luaName;
    // The Lua name of the expected base. It is empty for the two classes registered with no base,
    // where ClassInfo::base must then be empty too.
    const char* base;
    // Compared with the size of the class's whole method list, so manual bindings count here as
    // well as generated ones.
    int functions;
};
// Holds only the classes whose Lua name starts with "ccs.", 53 entries. Order matters because the
// test pairs entries by index, and the number of registered ccs. classes must equal the entry
// count exactly.
const Expected kStudioClasses[] = {
    {"ccs.ActionFrame", "cc.Ref", 11},
    {"ccs.ActionRotationFrame", "ccs.ActionFrame", 4},
    {"ccs.Frame", "cc.Ref", 11},
    {"ccs.ScaleFrame", "ccs.Frame", 7},
    {"ccs.Tween", "ccs.ProcessBase", 8},
    {"ccs.ContourData", "cc.Ref", 4},
    {"ccs.ComAudio", "cc.Component", 28},
    {"ccs.ActionTimeline", "cc.Action", 23},
    {"ccs.InnerActionFrame", "ccs.Frame", 6},
    {"ccs.ActionTimelineData", "cc.Ref", 3},
    {"ccs.DisplayData", "cc.Ref", 4},
    {"ccs.ArmatureDisplayData", "ccs.DisplayData", 2},
    {"ccs.MovementData", "cc.Ref", 4},
    {"ccs.ArmatureDataManager", "cc.Ref", 19},
    {"ccs.ColorFrame", "ccs.Frame", 6},
    {"ccs.BatchNode", "cc.Node", 2},
    {"ccs.BaseData", "cc.Ref", 4},
    {"ccs.FrameData", "ccs.BaseData", 3},
    {"ccs.Timeline", "cc.Ref", 15},
    {"ccs.ComController", "cc.Component", 3},
    {"ccs.BoneData", "ccs.BaseData", 5},
    {"ccs.ComRender", "cc.Component", 4},
    {"ccs.SkewFrame", "ccs.Frame", 6},
    {"ccs.RotationSkewFrame", "ccs.SkewFrame", 2},
    {"ccs.ParticleDisplayData", "ccs.DisplayData", 2},
    {"ccs.ActionFadeFrame", "ccs.ActionFrame", 4},
    {"ccs.VisibleFrame", "ccs.Frame", 4},
    {"ccs.PositionFrame", "ccs.Frame", 8},
    {"ccs.RotationFrame", "ccs.Frame", 4},
    {"ccs.ArmatureData", "cc.Ref", 5},
    {"ccs.ActionObject", "cc.Ref", 18},
    {"ccs.Skin", "cc.Sprite", 10},
    {"ccs.MovementBoneData", "cc.Ref", 5},
    {"ccs.EventFrame", "ccs.Frame", 5},
    {"ccs.DisplayManager", "cc.Ref", 20},
    {"ccs.GUIReader", "cc.Ref", 7},
    {"ccs.ArmatureAnimation", "ccs.ProcessBase", 19},
    {"ccs.Armature", "cc.Node", 22},
    {"ccs.SpriteDisplayData", "ccs.DisplayData", 3},
    {"ccs.ActionManagerEx", "cc.Ref", 5},
    {"ccs.Bone", "cc.Node", 33},
    {"ccs.ZOrderFrame", "ccs.Frame", 4},
    {"ccs.ActionTintFrame", "ccs.ActionFrame", 4},
    {"ccs.TextureData", "cc.Ref", 5},
    {"ccs.ActionMoveFrame", "ccs.ActionFrame", 4},
    {"ccs.SceneReader", "", 7},
    {"ccs.ActionTimelineCache", "", 11},
    {"ccs.AnimationData", "cc.Ref", 5},
    {"ccs.AnchorPointFrame", "ccs.Frame", 4},
    {"ccs.ActionScaleFrame", "ccs.ActionFrame", 6},
    {"ccs.TextureFrame", "ccs.Frame", 5},
    {"ccs.ComAttribute", "cc.Component", 11},
    // Registered last by the studio entry, after "cc.CSLoader".
    {"ccs.CustomGUIReader", "cc.Ref", 1},
};
// Editor classes that live in module "cc" rather than "ccs". The sweeps take them in through
// is_editor_class, but the order test leaves them out.
const std::set<std::string> kOtherEditorClasses = {"cc.CSLoader", "cc.CCBReader", "cc.CCBAnimationManager",
                                                   "cc.CCBProxy"};

// Matches by the four-character prefix "ccs." or by exact membership in kOtherEditorClasses. For
// example, "ccs.Bone" and "cc.CSLoader" pass, while "cc.Node" does not.
bool is_editor_class(const ClassInfo& c) {
    return c.luaName.compare(0, 4, "ccs.") == 0 || kOtherEditorClasses.count(c.luaName) != 0;
}

// For objects made with new. autorelease hands the object to the current pool, so a pool clear can
// free it. The sample is marked fresh.
template <class T>
Sample own(T* object) {
    object->autorelease();
    return Sample{object, nullptr, true};
}
// For objects returned by a create() factory. No autorelease is added here, yet the sample is
// marked fresh, so the dead-self test expects a pool clear to free it.
template <class T>
Sample made(T* object) {
    return Sample{object, nullptr, true};
}
// For objects that are not reference counted. Only the plain pointer is set and fresh is false, so
// the dead-self sweep skips them.
Sample plain(void* object) { return Sample{nullptr, object, false}; }
// For getInstance objects that are reference counted. They are not fresh, so they serve as live
// selves but never enter the dead-self list.
Sample kept(cc::Ref* object) { return Sample{object, nullptr, false}; }

// A live object of each class: fresh where the class can make one.
const std::map<std::string, std::function<Sample()>>& makers() {
    using namespace studio;
    using namespace studio::timeline;
    // Built once, on the first call, as a function-local static. Each lambda makes a new object
    // per call, except the getInstance entries, which hand back the same instance each time.
    // "ccs.Frame" is served by a PositionFrame, an object of a class derived from it.
    static const std::map<std::string, std::function<Sample()>> m = {
        {"ccs.ActionFrame", [] { return own(new ActionFrame()); }},
        {"ccs.ActionRotationFrame", [] { return own(new ActionRotationFrame()); }},
        {"ccs.ActionFadeFrame", [] { return own(new ActionFadeFrame()); }},
        {"ccs.ActionMoveFrame", [] { return own(new ActionMoveFrame()); }},
        {"ccs.ActionScaleFrame", [] { return own(new ActionScaleFrame()); }},
        {"ccs.ActionTintFrame", [] { return own(new ActionTintFrame()); }},
        {"ccs.Frame", [] { return made(PositionFrame::create()); }},
        {"ccs.ScaleFrame", [] { return made(ScaleFrame::create()); }},
        {"ccs.InnerActionFrame", [] { return made(InnerActionFrame::create()); }},
        {"ccs.ColorFrame", [] { return made(ColorFrame::create()); }},
        {"ccs.SkewFrame", [] { return made(SkewFrame::create()); }},
        {"ccs.RotationSkewFrame", [] { return made(RotationSkewFrame::create()); }},
        {"ccs.VisibleFrame", [] { return made(VisibleFrame::create()); }},
        {"ccs.PositionFrame", [] { return made(PositionFrame::create()); }},
        {"ccs.RotationFrame", [] { return made(RotationFrame::create()); }},
        {"ccs.EventFrame", [] { return made(EventFrame::create()); }},
        {"ccs.ZOrderFrame", [] { return made(ZOrderFrame::create()); }},
        {"ccs.AnchorPointFrame", [] { return made(AnchorPointFrame::create()); }},
        {"ccs.TextureFrame", [] { return made(TextureFrame::create()); }},
        {"ccs.Tween", [] { return own(new Tween()); }},
        {"ccs.ContourData", [] { return made(ContourData::create()); }},
        {"ccs.DisplayData", [] { return made(DisplayData::create()); }},
        {"ccs.ArmatureDisplayData", [] { return made(ArmatureDisplayData::create()); }},
        {"ccs.ParticleDisplayData", [] { return made(ParticleDisplayData::create()); }},
        {"ccs.SpriteDisplayData", [] { return made(SpriteDisplayData::create()); }},
        {"ccs.MovementData", [] { return made(MovementData::create()); }},
        {"ccs.MovementBoneData", [] { return made(MovementBoneData::create()); }},
        {"ccs.AnimationData", [] { return made(AnimationData::create()); }},
        {"ccs.ArmatureData", [] { return made(ArmatureData::create()); }},
        {"ccs.BaseData", [] { return made(BaseData::create()); }},
        {"ccs.FrameData", [] { return made(FrameData::create()); }},
        {"ccs.BoneData", [] { return made(BoneData::create()); }},
        {"ccs.TextureData", [] { return made(TextureData::create()); }},
        {"ccs.ComAudio", [] { return made(ComAudio::create()); }},
        {"ccs.ComAttribute", [] { return made(ComAttribute::create()); }},
        {"ccs.ComController", [] { return made(ComController::create()); }},
        {"ccs.ComRender", [] { return made(ComRender::create()); }},
        {"ccs.ActionTimeline", [] { return made(ActionTimeline::create()); }},
        {"ccs.ActionTimelineData", [] { return made(ActionTimelineData::create(1)); }},
        {"ccs.Timeline", [] { return made(Timeline::create()); }},
        {"ccs.BatchNode", [] { return made(BatchNode::create()); }},
        {"ccs.Skin", [] { return made(Skin::create()); }},
        {"ccs.DisplayManager", [] { return own(new DisplayManager()); }},
        {"ccs.ArmatureAnimation", [] { return own(new ArmatureAnimation()); }},
        {"ccs.Armature", [] { return made(Armature::create()); }},
        {"ccs.Bone", [] { return made(Bone::create()); }},
        {"ccs.ActionObject", [] { return own(new ActionObject()); }},
        {"ccs.ArmatureDataManager", [] { return kept(ArmatureDataManager::getInstance()); }},
        {"ccs.GUIReader", [] { return kept(GUIReader::getInstance()); }},
        {"ccs.ActionManagerEx", [] { return kept(ActionManagerEx::getInstance()); }},
        {"ccs.SceneReader", [] { return plain(SceneReader::getInstance()); }},
        {"ccs.ActionTimelineCache", [] { return plain(ActionTimelineCache::getInstance()); }},
        {"cc.CSLoader", [] { return plain(cc::CSLoader::getInstance()); }},
        {"cc.CCBReader", [] { return own(new builder::CCBReader()); }},
        {"cc.CCBAnimationManager", [] { return own(new builder::CCBAnimationManager()); }},
        {"cc.CCBProxy", [] { return made(CCBProxy::create()); }},
        {"ccs.CustomGUIReader",
         [] {
             std::string name = "SweepWidget";
             // Goes through own, so the reader gets autoreleased like the objects made with new.
             return own(CustomGUIReader::create(name, 0, 0));
         }},
    };
    return m;
}

// Returns an empty Sample when the Lua name has no maker. That Sample has both pointers null, so
// it tests false. Otherwise the maker's result is returned, new on each call.
Sample make(const std::string& luaName) {
    auto found = makers().find(luaName);
    return found == makers().end() ? Sample{} : found->second();
}

// Fixture over the launched state. Unlike the module "cc" sweep, it keeps no live object per
// class. Instead it makes a new one through make for every call.
struct StudioSweep : sweep::Launched {
    // Rebuilt on each call from binding::registered_classes. It is filtered to the editor classes
    // and keeps their registration order.
    std::vector<ClassInfo> editor_classes() {
        std::vector<ClassInfo> out;
        for (const ClassInfo& c : binding::registered_classes())
            if (is_editor_class(c)) out.push_back(c);
        return out;
    }
    // Argument 1: a fresh live object of the class for member bindings, the class table otherwise.
    bool push_first(const ClassInfo& c, const Method& m) {
        if (!sweep::is_member(m.kind)) {
            push_class_table(c.luaName);
            return true;
        }
        // Returns false when the class has no maker; every caller asserts on that result. The
        // object is pushed under the class's own Lua name.
        Sample s = make(c.luaName);
        if (!s) return false;
        push_sample(c.luaName, s);
        return true;
    }
    // Manual methods are skipped, so the sweeps only check the bindings whose messages follow the
    // generated forms.
    template <class Fn>
    void for_each_generated(Fn&& fn) {
        for (const ClassInfo& c : editor_classes())
            for (const Method& m : c.methods)
                if (m.kind != Kind::Manual) fn(c, m);
    }
};

// Label for SCOPED_TRACE in the form "<Lua class>.<method>".
std::string where(const ClassInfo& c, const Method& m) { return c.luaName + "." + m.name; }

TEST_F(StudioSweep, ClassesAreRegisteredInOrderWithTheirBasesAndFunctionCounts) {
    std::vector<ClassInfo> studio;
    // Gathering only ccs. classes keeps "cc.CSLoader" and the builder classes from shifting the
    // index pairing with kStudioClasses.
    for (const ClassInfo& c : binding::registered_classes())
        if (c.luaName.compare(0, 4, "ccs.") == 0) studio.push_back(c);
    // This is an ASSERT rather than an EXPECT because a size mismatch would make the indexed loop
    // below read past the end of kStudioClasses.
    ASSERT_EQ(studio.size(), sizeof(kStudioClasses) / sizeof(kStudioClasses[0]));
    for (size_t i = 0; i < studio.size(); ++i) {
        SCOPED_TRACE(kStudioClasses[i].luaName);
        EXPECT_EQ(studio[i].luaName, kStudioClasses[i].luaName);
        EXPECT_EQ(studio[i].base, kStudioClasses[i].base);
        EXPECT_EQ(static_cast<int>(studio[i].methods.size()), kStudioClasses[i].functions);
        // The type map must send the class's name to the same Lua name that the registry records.
        EXPECT_EQ(g_luaClassTypes[studio[i].name], studio[i].luaName);
        for (const Method& m : studio[i].methods) {
            // Every method, manual ones included, must carry the prefix lua_cc_studio_<name>_. For
            // example, ccs.Bone needs lua_cc_studio_Bone_.
            std::string prefix = "lua_cc_studio_" + studio[i].name + "_";
            EXPECT_EQ(std::string(m.symbol).compare(0, prefix.size(), prefix), 0) << m.symbol;
        }
    }
    // The module table holds each class table, and the hand-written additions are in place.
    const char* script = R"(
        local names = {}
        for _, c in ipairs({'Armature', 'Bone', 'ActionTimelineCache', 'CustomGUIReader', 'ArmatureAnimation'}) do
          if type(ccs[c]) ~= 'table' then return 'no class ' .. c end
        end
        if type(ccs.ArmatureAnimation.setMovementEventCallFunc) ~= 'function' then return 'no movement callback' end
        if type(ccs.ArmatureDataManager.addArmatureFileInfoAsync) ~= 'function' then return 'no async load' end
        if type(ccs.Bone.getIgnoreMovementBoneData) ~= 'function' then return 'no bone flag' end
        if type(ccs.ActionTimelineCache.getInstance) ~= 'function' then return 'no cache singleton' end
        if type(cc.CSLoader.createTimeline) ~= 'function' then return 'no createTimeline' end
        if type(cc.CCBReader.load) ~= 'function' then return 'no load' end
        if type(cc.CCBProxy.setCallback) ~= 'function' then return 'no proxy' end
        if ccs.ArmatureAnimation.retain ~= nil then return 'the animation inherits' end
        if type(ccs.ActionFadeFrame.setFrameIndex) ~= 'function' then return 'the fade frame does not inherit' end
        return 'ok')";
    // The chunk returns "ok" or a short note naming the first missing piece. If the chunk raises
    // an error instead, lua_pcall leaves the error message on top, and the ASSERT prints it.
    ASSERT_EQ(luaL_loadstring(L, script), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    EXPECT_STREQ(lua_tostring(L, -1), "ok");
    // Leaves the stack empty once the checks are done.
    lua_settop(L, 0);
}

// Every editor class needs a maker, because push_first asserts on one for each member binding in
// the sweeps below.
TEST_F(StudioSweep, EveryClassHasALiveObject) {
    for (const ClassInfo& c : editor_classes()) {
        SCOPED_TRACE(c.luaName);
        EXPECT_TRUE(make(c.luaName)) << "no maker";
    }
}

TEST_F(StudioSweep, WrongCountsGiveTheCountMessageOfTheirKind) {
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        SCOPED_TRACE(where(c, m));
        // Uses one more than the largest accepted count, so no form can match. For example, counts
        // {0, 2} give argc 3, pushed as three booleans after argument 1.
        int argc = *std::max_element(m.counts.begin(), m.counts.end()) + 1;
        sweep::Outcome out = call(m.function, [&] {
            // An ASSERT inside the lambda returns only from the lambda. The binding is still
            // called on whatever was pushed, and the failure is recorded.
            ASSERT_TRUE(push_first(c, m));
            for (int i = 0; i < argc; ++i) lua_pushboolean(L, 1);
        });
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, sweep::count_message(c, m, argc));
        ++checked;
    });
    // A floor on the total, so a registry that lost classes cannot pass with only a few checks.
    EXPECT_GT(checked, 400);
}

TEST_F(StudioSweep, WrongTypesGiveTheConversionOrTheCountMessage) {
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        std::set<int> seen;
        for (size_t f = 0; f < m.counts.size(); ++f) {
            int n = m.counts[f];
            // seen lets each argument count through once, at its first form. Count 0 is skipped
            // because then there is no argument to be of the wrong type.
            if (n == 0 || !seen.insert(n).second) continue;
            SCOPED_TRACE(where(c, m) + " with " + std::to_string(n) + " coroutines");
            // A coroutine is accepted only where the binding takes a callback, so a form takes n
            // coroutines only when all n of its arguments are callbacks. For example, counts {1,1}
            // with callbacks {0,1} at f = 0 give firstTakesAll false but anyTakesAll true.
            bool firstTakesAll = m.callbacks[f] == n;
            bool anyTakesAll = false;
            // Starting at f covers every form of count n, because seen guarantees that f is the
            // first such form.
            for (size_t g = f; g < m.counts.size(); ++g)
                if (m.counts[g] == n && m.callbacks[g] == n) anyTakesAll = true;
            sweep::Outcome out = call(m.function, [&] {
                ASSERT_TRUE(push_first(c, m));
                for (int i = 0; i < n; ++i) push_coroutine();
            });
            // For an overloaded binding, success is expected exactly when some form of count n
            // takes all callbacks, and otherwise the count message. Other bindings follow the
            // first form's verdict, and otherwise give the conversion message.
            if (sweep::is_overloaded(m.kind)) {
                EXPECT_EQ(out.ok, anyTakesAll) << out.message;
                if (!anyTakesAll) {
                    EXPECT_EQ(out.message, sweep::count_message(c, m, n));
                }
            } else {
                EXPECT_EQ(out.ok, firstTakesAll) << out.message;
                if (!firstTakesAll) {
                    EXPECT_EQ(out.message, sweep::conversion_message(m));
                }
            }
            ++checked;
        }
    });
    // A floor on the number of typed calls, so a shrunken registry does not pass quietly.
    EXPECT_GT(checked, 200);
}

TEST_F(StudioSweep, NilForeignAndClassTableSelvesAreRefused) {
    // One ContourData object serves as the foreign self for every other class. ContourData itself
    // gets nil in that slot instead.
    Sample foreign = make("ccs.ContourData");
    int checked = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        if (!sweep::is_member(m.kind)) return;
        SCOPED_TRACE(where(c, m));
        // Five bad selves: nil, a number, a plain table, the class table, and an object of an
        // unrelated class. Each must raise a message containing "invalid self".
        std::function<void()> selves[] = {
            [&] { lua_pushnil(L); },
            [&] { lua_pushnumber(L, 1); },
            [&] { lua_newtable(L); },
            [&] { push_class_table(c.luaName); },
            [&] {
                if (c.luaName == "ccs.ContourData")
                    lua_pushnil(L);
                else
                    push_sample("ccs.ContourData", foreign);
            },
        };
        for (auto& self : selves) {
            sweep::Outcome out = call(m.function, [&] {
                self();
                // Every argument after the self is nil, as many as the first form takes, so a
                // refusal points at the self.
                for (int i = 0; i < m.counts.front(); ++i) lua_pushnil(L);
            });
            EXPECT_FALSE(out.ok);
            EXPECT_NE(out.message.find("invalid self"), std::string::npos) << out.message;
        }
        ++checked;
    });
    // A floor on the member bindings covered.
    EXPECT_GT(checked, 300);
}

TEST_F(StudioSweep, SelvesTheEngineFreedAreRefused) {
    std::vector<std::pair<std::string, int>> dead;
    for (const ClassInfo& c : editor_classes()) {
        Sample s = make(c.luaName);
        // Only fresh reference-counted samples can be expected to die when the pool clears. Plain
        // and getInstance samples are left out.
        if (!s.ref || !s.fresh) continue;
        push_sample(c.luaName, s);
        // luaL_ref pops the pushed object and keeps it in the registry, so its Lua value outlives
        // the engine object.
        dead.emplace_back(c.luaName, luaL_ref(L, LUA_REGISTRYINDEX));
    }
    // Clearing the current pool releases the autoreleased objects, while the registry still holds
    // their Lua values.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    int checked = 0;
    for (const auto& entry : dead) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, entry.second);
        // A null result from bridge_tousertype for the still-held value is taken to mean the
        // engine object is gone.
        bool freed = bridge_tousertype(L, -1, nullptr) == nullptr;
        lua_settop(L, 0);
        // Unlike the module "cc" sweep, an object that survives the pool counts as a failure here.
        EXPECT_TRUE(freed) << entry.first << " outlived the pool";
        for (const ClassInfo& c : editor_classes()) {
            // Only the entry's own class is swept, and only when its object was freed.
            if (c.luaName != entry.first || !freed) continue;
            for (const Method& m : c.methods) {
                if (!sweep::is_member(m.kind)) continue;
                SCOPED_TRACE(where(c, m));
                sweep::Outcome out = call(m.function, [&] {
                    lua_rawgeti(L, LUA_REGISTRYINDEX, entry.second);
                    // Passes nils for the first form's count, so the "destroyed" refusal can only
                    // come from the dead self.
                    for (int i = 0; i < m.counts.front(); ++i) lua_pushnil(L);
                });
                EXPECT_FALSE(out.ok);
                EXPECT_NE(out.message.find("destroyed"), std::string::npos) << out.message;
                ++checked;
            }
        }
        // Drops the registry reference once every member binding of the class has been tried.
        luaL_unref(L, LUA_REGISTRYINDEX, entry.second);
    }
    // A floor on the dead-self calls.
    EXPECT_GT(checked, 300);
}

// nil reads as a null object: every form of every binding, given a live self
// and nil for each argument, returns or raises a Lua error; none crashes.
// Singletons may be destroyed on the way (destroyInstance): later calls on
// them must then be refused, not crash.
TEST_F(StudioSweep, NilArgumentsNeverCrash) {
    int calls = 0;
    for_each_generated([&](const ClassInfo& c, const Method& m) {
        // Calls once per distinct count, taken from a set. For example, counts {1,2,2} give one
        // call with 1 nil and one with 2.
        for (int n : std::set<int>(m.counts.begin(), m.counts.end())) {
            SCOPED_TRACE(where(c, m) + " with " + std::to_string(n) + " nils");
            sweep::Outcome out = call(m.function, [&] {
                // push_first makes a new object for every call, so a call that spoils or destroys
                // its self does not carry over to the next. getInstance objects are the exception.
                ASSERT_TRUE(push_first(c, m));
                for (int i = 0; i < n; ++i) lua_pushnil(L);
            });
            // Either outcome passes, but a failure must carry a message. The real check is that
            // the host survives the call.
            EXPECT_TRUE(out.ok || !out.message.empty());
            ++calls;
        }
        // Clears the pool after each binding, so the objects made for its calls do not pile up
        // across the sweep.
        cc::PoolManager::getInstance()->getCurrentPool()->clear();
    });
    // A floor on the calls made, so the sweep cannot pass after covering little.
    EXPECT_GT(calls, 500);
}

}  // namespace
