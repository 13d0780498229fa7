/*
 * Produces a live sample object for each class that the cc module and its physics and 3D modules
 * register, and holds the fixture helpers that push those objects into Lua, call binding functions
 * under pcall and predict their error texts. The class lists are expanded from the CC_CLASSES,
 * PHYSICS_CLASSES and THREED_CLASSES macro tables. Each entry pairs the class's names, base and
 * type_info with its Maker<T>::make. A Maker tries a singleton, then create overloads fed with
 * Fake arguments, then a default constructor; classes that need particular arguments get
 * specializations. make_sample falls back on other modules' classes and on derived classes, and
 * Launched caches one object per Lua name in the registry until TearDown.
 */
#include "sweep_support.h"

#include <cstdio>
#include <set>
#include <type_traits>

#include "2d/Animation.h"
#include "2d/AtlasNode.h"
#include "2d/Camera.h"
#include "2d/Component.h"
#include "2d/Grid.h"
#include "2d/HugeAnim.h"
#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "2d/Node.h"
#include "2d/Particle.h"
#include "2d/Scene.h"
#include "2d/SpecialNodes.h"
#include "2d/Sprite.h"
#include "2d/Transition.h"
#include "3d/Animation3D.h"
#include "3d/BillBoard.h"
#include "3d/Mesh.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "actions/Action.h"
#include "actions/ActionEase.h"
#include "actions/ActionGrid.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInstants.h"
#include "actions/ActionInterval.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Acceleration.h"
#include "base/AutoreleasePool.h"
#include "base/Console.h"
#include "base/Map.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "storage/LocalStorage.h"
#include "storage/UserDefault.h"
#include "text/Label.h"
#include "tilemap/ExperimentalTMX.h"
#include "tilemap/TMX.h"
#include "tilemap/TileMapAtlas.h"

#include "bridge/bridge.h"

#include "script_runtime/conversions/ObjectConversions.h"

#include "bindings/cc/lua_cc_module.h"

#include "app/Registrations.h"

#include "tests/bindings/cc/cc_classes.h"
#include "tests/bindings/cc/module_classes.h"

namespace sweep {
namespace {

// Objects derived from Ref go in the ref field along with the caller's fresh flag. Any other
// object goes in plain and is never marked fresh. A null pointer gives an empty Sample.
template <class T>
Sample wrap(T* object, bool fresh) {
    if (!object) return {};
    if constexpr (std::is_base_of<cc::Ref, T>::value)
        return Sample{static_cast<cc::Ref*>(object), nullptr, fresh};
    else
        return Sample{nullptr, static_cast<void*>(object), false};
}

// Arguments for a creator, by parameter type: numbers 1, false, a short name,
// default values, and for an object parameter a live object of its class.
int g_depth = 0;  // creators that need objects that need objects: kept shallow

// True only when binding::LuaName<T> exists, that is, when a binding declares a Lua name for the
// class.
template <class T, class = void>
struct HasLuaName : std::false_type {};
template <class T>
struct HasLuaName<T, std::void_t<decltype(binding::LuaName<T>::value)>> : std::true_type {};

template <class T>
struct Maker;

// Supplies one argument of type A. The primary template gives a value-initialized A, non-bool
// arithmetic types get 1, bool gets false, and both string forms get "sweep".
template <class A, class = void>
struct Fake {
    static A get() { return A{}; }
};
template <class A>
struct Fake<A, std::enable_if_t<std::is_arithmetic<A>::value && !std::is_same<A, bool>::value>> {
    static A get() { return A(1); }
};
template <>
struct Fake<bool> {
    static bool get() { return false; }
};
template <>
struct Fake<std::string> {
    static std::string get() { return "sweep"; }
};
template <>
struct Fake<const char*> {
    static const char* get() { return "sweep"; }
};
template <class U>
struct Fake<U*, std::enable_if_t<std::is_class<U>::value>> {
    // A pointer argument is asked of make_sample by its Lua name when one is declared. For Ref
    // classes it then falls back on that class's own Maker. The result can be null when nothing
    // can be made, and the creator then gets a null argument. Nesting is bounded by g_depth in
    // Maker::make, since make_sample can reach this again.
    static U* get() {
        using Plain = std::remove_cv_t<U>;
        Sample s;
        if constexpr (HasLuaName<Plain>::value) s = make_sample(binding::LuaName<Plain>::value);
        // A class that no registration declares (a point array): its own maker.
        if constexpr (std::is_base_of<cc::Ref, Plain>::value) {
            if (!s) s = Maker<Plain>::make();
            return s.ref ? static_cast<Plain*>(s.ref) : nullptr;
        } else {
            return static_cast<Plain*>(s.plain);
        }
    }
};

// True when T::create accepts values of A... and returns exactly T*. A list that fails to compile,
// or a create returning another type, leaves it false.
template <class T, class Args, class = void>
struct CreatesWith : std::false_type {};
template <class T, class... A>
struct CreatesWith<T, std::tuple<A...>,
                   std::enable_if_t<std::is_same<decltype(T::create(std::declval<A>()...)), T*>::value>>
    : std::true_type {};

template <class T, class... A>
T* create_with(std::tuple<A...>*) {
    return T::create(Fake<std::remove_cv_t<std::remove_reference_t<A>>>::get()...);
}

// The parameter lists tried on create, in order (overloads included).
using CreatorArgs =
    std::tuple<std::tuple<>, std::tuple<float>, std::tuple<float, float>, std::tuple<float, float, float>,
               std::tuple<float, float, float, float>, std::tuple<float, cc::Scene*>, std::tuple<cc::ActionInterval*>,
               std::tuple<cc::ActionInterval*, float>, std::tuple<cc::Node*>, std::tuple<float, cc::Size>,
               std::tuple<float, cc::Vec2>, std::tuple<std::string>, std::tuple<bool>, std::tuple<int>>;

// Walks CreatorArgs in order, calling each list that T::create accepts, and returns the first
// non-null object, or nullptr once every list is used up. For example, a create(float) skips the
// empty list, then gets 1 from the single-float list.
template <class T, size_t I = 0>
T* create_any() {
    if constexpr (I < std::tuple_size<CreatorArgs>::value) {
        using Args = std::tuple_element_t<I, CreatorArgs>;
        if constexpr (CreatesWith<T, Args>::value) {
            if (T* object = create_with<T>(static_cast<Args*>(nullptr))) return object;
        }
        return create_any<T, I + 1>();
    } else {
        return nullptr;
    }
}

// A create of one signature, whatever its parameters.
template <class T, class = void>
struct SingleCreate : std::false_type {};
// Only well-formed when &T::create names one function. An overloaded create leaves its address
// ambiguous and the trait false.
template <class T>
struct SingleCreate<T, std::void_t<decltype(&T::create)>> : std::true_type {};

// Deduces the parameter list from the function pointer and fills each slot with a Fake, which
// covers signatures not listed in CreatorArgs.
template <class R, class... A>
R* create_by_signature(R* (*create)(A...)) {
    return create(Fake<std::remove_cv_t<std::remove_reference_t<A>>>::get()...);
}

template <class T, class = void>
struct HasInstance : std::false_type {};
// A static getInstance that returns T* marks a singleton, which is wrapped rather than made.
template <class T>
struct HasInstance<T, std::enable_if_t<std::is_same<decltype(T::getInstance()), T*>::value>> : std::true_type {};

// The engine's own way to make an object: the singleton, a creator, or a
// public default constructor.
template <class T>
struct Maker {
    // A singleton is returned with fresh false. Otherwise, up to four creator levels may nest,
    // since g_depth above 3 yields an empty Sample. The order is create_any, then the lone
    // create's own signature, then the default constructor for Ref classes.
    static Sample make() {
        if constexpr (HasInstance<T>::value) {
            return wrap(T::getInstance(), false);
        } else {
            if (g_depth > 3) return {};
            ++g_depth;
            T* object = create_any<T>();
            if constexpr (SingleCreate<T>::value) {
                using Fn = decltype(&T::create);
                // is_pointer is false for a member-function pointer, so a non-static create is
                // never called here.
                if constexpr (std::is_pointer<Fn>::value) {
                    if constexpr (std::is_same<decltype(create_by_signature(&T::create)), T*>::value)
                        if (!object) object = create_by_signature(&T::create);
                }
            }
            // The depth is restored before the default-constructor step, which makes no nested
            // objects.
            --g_depth;
            if (object) return wrap(object, true);
            if constexpr (std::is_base_of<cc::Ref, T>::value && std::is_default_constructible<T>::value) {
                object = new T();
                // autorelease leaves the object to the current pool, as create's results are, so
                // it is marked fresh like them.
                object->autorelease();
                return wrap(object, true);
            }
            return {};
        }
    }
};

template <class T>
Sample autoreleased(T* object) {
    object->autorelease();
    return wrap(object, true);
}

// The classes whose objects take constructor or creator arguments.
#define SWEEP_MAKER(Cls, expr)                \
    template <>                               \
    struct Maker<cc::Cls> {                   \
        static Sample make() { return expr; } \
    };

// Specializations for classes whose constructors or creators need specific arguments. Each one
// returns its Sample directly, and GLProgramState builds its program through the GLProgram
// specialization.
SWEEP_MAKER(EventMouse, autoreleased(new cc::EventMouse(cc::EventMouse::MouseEventType::MOUSE_NONE)))
SWEEP_MAKER(EventAcceleration, autoreleased(new cc::EventAcceleration(cc::Acceleration())))
SWEEP_MAKER(EventKeyboard, autoreleased(new cc::EventKeyboard(cc::EventKeyboard::KeyCode(0), false)))
SWEEP_MAKER(EventFocus, autoreleased(new cc::EventFocus(nullptr, nullptr)))
SWEEP_MAKER(EventCustom, autoreleased(new cc::EventCustom("sweep")))
SWEEP_MAKER(Timer, autoreleased(new cc::TimerTargetCallback(cc::Director::getInstance()->getScheduler(), nullptr,
                                                            nullptr, "sweep", 1.0f, 0, 0.0f)))
SWEEP_MAKER(GLProgram, wrap(cc::GLProgram::createWithByteArrays("uniform float u;", "uniform float v;"), true))
SWEEP_MAKER(GLProgramState,
            wrap(cc::GLProgramState::create(static_cast<cc::GLProgram*>(Maker<cc::GLProgram>::make().ref)), true))
SWEEP_MAKER(CallFunc, wrap(cc::CallFunc::create(nullptr), true))
SWEEP_MAKER(EventListenerCustom, wrap(cc::EventListenerCustom::create("sweep", nullptr), true))
SWEEP_MAKER(EventListenerAcceleration, wrap(cc::EventListenerAcceleration::create(nullptr), true))
SWEEP_MAKER(GLViewImpl, wrap(cc::GLViewImpl::create("sweep"), true))
SWEEP_MAKER(TMXTiledMap,
            wrap(cc::TMXTiledMap::createWithXML("<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>", ""),
                 true))
SWEEP_MAKER(ParticleBatchNode, wrap(cc::ParticleBatchNode::createWithTexture(nullptr, 10), true))
SWEEP_MAKER(Texture2D, autoreleased(new cc::Texture2D()))

// Physics and 3D objects that need others to exist: those others are kept for
// the whole process, so the samples never outlive what they point at.
template <class T>
T* kept(T* object) {
    // The retain is never paired with a release, so the object survives every pool drain for the
    // rest of the process.
    if (object) object->retain();
    return object;
}
cc::PhysicsBody* keptBody(int i) {
    // Function-local statics build both bodies on the first call only. Every joint and
    // contact-listener sample then shares the same two.
    static cc::PhysicsBody* bodies[2] = {kept(cc::PhysicsBody::create()), kept(cc::PhysicsBody::create())};
    return bodies[i];
}
cc::PhysicsShape* keptShape(int i) {
    static cc::PhysicsShape* shapes[2] = {kept(cc::PhysicsShapeCircle::create(5.f)),
                                          kept(cc::PhysicsShapeCircle::create(5.f))};
    return shapes[i];
}
cc::PhysicsWorld* keptWorld() {
    // The world is reached through the kept scene and lives as long as it does; it is null when
    // createWithPhysics returns null.
    static cc::Scene* scene = kept(cc::Scene::createWithPhysics());
    return scene ? scene->getPhysicsWorld() : nullptr;
}
// Fixed points shared as joint anchors and shape vertices.
const cc::Vec2 kP(1.f, 2.f);
const cc::Vec2 kQ(3.f, 4.f);
const cc::Vec2 kR(5.f, 6.f);
// Each joint is built through construct between the two kept bodies, with the listed anchors or
// parameters, and is wrapped as not fresh.
#define SWEEP_JOINT(Cls, ...) SWEEP_MAKER(Cls, wrap(cc::Cls::construct(keptBody(0), keptBody(1), __VA_ARGS__), false))
SWEEP_JOINT(PhysicsJointFixed, kP)
SWEEP_JOINT(PhysicsJointLimit, kP, kQ)
SWEEP_JOINT(PhysicsJointPin, kP)
SWEEP_JOINT(PhysicsJointDistance, kP, kQ)
SWEEP_JOINT(PhysicsJointSpring, kP, kQ, 1.f, 1.f)
SWEEP_JOINT(PhysicsJointGroove, kP, kQ, kR)
SWEEP_JOINT(PhysicsJointRotarySpring, 1.f, 1.f)
SWEEP_JOINT(PhysicsJointRotaryLimit, 0.f, 1.f)
SWEEP_JOINT(PhysicsJointRatchet, 0.f, 1.f)
SWEEP_JOINT(PhysicsJointGear, 0.f, 1.f)
SWEEP_JOINT(PhysicsJointMotor, 1.f)
#undef SWEEP_JOINT
SWEEP_MAKER(PhysicsWorld, wrap(keptWorld(), false))
SWEEP_MAKER(PhysicsShapeCircle, wrap(cc::PhysicsShapeCircle::create(5.f), true))
SWEEP_MAKER(PhysicsShapeBox, wrap(cc::PhysicsShapeBox::create(cc::Size(4.f, 4.f)), true))
SWEEP_MAKER(PhysicsShapePolygon,
            wrap(cc::PhysicsShapePolygon::create(std::vector<cc::Vec2>{kP, kQ, cc::Vec2(1.f, 6.f)}.data(), 3), true))
SWEEP_MAKER(PhysicsShapeEdgeSegment, wrap(cc::PhysicsShapeEdgeSegment::create(kP, kQ), true))
SWEEP_MAKER(PhysicsShapeEdgeBox, wrap(cc::PhysicsShapeEdgeBox::create(cc::Size(4.f, 4.f)), true))
SWEEP_MAKER(PhysicsShapeEdgePolygon,
            wrap(cc::PhysicsShapeEdgePolygon::create(std::vector<cc::Vec2>{kP, kQ, cc::Vec2(1.f, 6.f)}.data(), 3),
                 true))
SWEEP_MAKER(PhysicsShapeEdgeChain,
            wrap(cc::PhysicsShapeEdgeChain::create(std::vector<cc::Vec2>{kP, kQ}.data(), 2), true))
SWEEP_MAKER(PhysicsContact, autoreleased(cc::PhysicsContact::construct(keptShape(0), keptShape(1))))
SWEEP_MAKER(EventListenerPhysicsContactWithBodies,
            wrap(cc::EventListenerPhysicsContactWithBodies::create(keptBody(0), keptBody(1)), true))
SWEEP_MAKER(EventListenerPhysicsContactWithShapes,
            wrap(cc::EventListenerPhysicsContactWithShapes::create(keptShape(0), keptShape(1)), true))
SWEEP_MAKER(EventListenerPhysicsContactWithGroup, wrap(cc::EventListenerPhysicsContactWithGroup::create(1), true))
// Solve records exist only inside a contact callback.
SWEEP_MAKER(PhysicsContactPreSolve, Sample{})
SWEEP_MAKER(PhysicsContactPostSolve, Sample{})
SWEEP_MAKER(PhysicsDebugDraw, Sample{})
SWEEP_MAKER(Sprite3D, wrap(cc::Sprite3D::create(THREED_FIXTURE_DIR "/shapes.obj"), true))
SWEEP_MAKER(Mesh, wrap(cc::Mesh::create("sweep", std::vector<float>(8, 0.f), {0}), true))
SWEEP_MAKER(Bone3D, wrap(cc::Bone3D::create("sweep"), true))
SWEEP_MAKER(Skeleton3D, wrap(cc::Skeleton3D::create(), true))
cc::Bone3D* keptBone() {
    // AttachNode samples attach to this kept bone, so a pool drain never frees the bone under
    // them.
    static cc::Bone3D* bone = kept(cc::Bone3D::create("kept"));
    return bone;
}
cc::Animation3D* keptAnimation() {
    // The kept animation that every Animate3D sample plays.
    static cc::Animation3D* animation = kept(cc::Animation3D::createWithDuration(1.f));
    return animation;
}
SWEEP_MAKER(AttachNode, wrap(cc::AttachNode::create(keptBone()), true))
SWEEP_MAKER(Animation3D, wrap(cc::Animation3D::createWithDuration(1.f), true))
SWEEP_MAKER(Animate3D, wrap(cc::Animate3D::create(keptAnimation()), true))

#undef SWEEP_MAKER

// The application is abstract: the game derives its delegate from it.
struct SweepApplication : cc::Application {
    // Minimal overrides that let the abstract Application be instantiated.
    bool onLaunchFinished() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};
template <>
struct Maker<cc::Application> {
    static Sample make() {
        // A single static instance serves every request. It is handed out as not fresh, since
        // nothing created it for the caller.
        static SweepApplication application;
        return wrap(static_cast<cc::Application*>(&application), false);
    }
};

template <class T>
Sample (*maker_of())() {
    return &Maker<T>::make;
}

}  // namespace

const std::vector<CcClass>& cc_classes() {
// One entry per CC_CLASSES item, with a Lua name of "cc." plus the class name. The vector is built
// once on first call and keeps the macro list's order, which the registration test compares with
// the order of registration.
#define SWEEP_CLASS(Cls, base) CcClass{#Cls, "cc." #Cls, base, &typeid(cc::Cls), maker_of<cc::Cls>()},
    static const std::vector<CcClass> classes{CC_CLASSES(SWEEP_CLASS)};
#undef SWEEP_CLASS
    return classes;
}

const std::vector<CcClass>& module_classes() {
// Physics entries come first, then 3D. Each carries its family prefix and n, the number of
// functions its registration enters.
#define SWEEP_MODULE_CLASS(Cls, base, n, family) \
    CcClass{#Cls, "cc." #Cls, base, &typeid(cc::Cls), maker_of<cc::Cls>(), family, n},
#define SWEEP_PHYSICS(Cls, base, n) SWEEP_MODULE_CLASS(Cls, base, n, "lua_cc_physics_")
#define SWEEP_3D(Cls, base, n) SWEEP_MODULE_CLASS(Cls, base, n, "lua_cc_3d_")
    static const std::vector<CcClass> classes{PHYSICS_CLASSES(SWEEP_PHYSICS) THREED_CLASSES(SWEEP_3D)};
#undef SWEEP_3D
#undef SWEEP_PHYSICS
#undef SWEEP_MODULE_CLASS
    return classes;
}

// Searches three lists in turn and returns the first entry with that Lua name. An unknown or empty
// name gives null, which is what ends a walk up the bases.
const CcClass* find_class(const std::string& luaName) {
    for (const auto* list : {&cc_classes(), &extension_classes(), &module_classes()})
        for (const CcClass& c : *list)
            if (c.luaName == luaName) return &c;
    return nullptr;
}

// Objects of the classes that other modules register, by Lua name.
Sample other_module_sample(const std::string& luaName) {
    // Classes that other modules register are not in these lists. These three get hand-made
    // objects, and any other name gets an empty Sample.
    if (luaName == "cc.SimpleAudioEngine") return wrap(sound::SimpleAudioEngine::getInstance(), false);
    if (luaName == "ccexp.TMXTiledMap")
        return wrap(cc::experimental::TMXTiledMap::createWithXML(
                        "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>", ""),
                    true);
    if (luaName == "ccexp.TMXLayer") {
        auto* layer = new cc::experimental::TMXLayer();
        layer->autorelease();
        return wrap(layer, true);
    }
    return {};
}

// The class's own maker goes first. If it gives nothing, any class whose base chain reaches the
// requested one stands in, first in list order. So a request for a base class that cannot be made
// gets the first of its subclasses that can.
Sample make_sample(const std::string& luaName) {
    const CcClass* own = find_class(luaName);
    if (!own) return other_module_sample(luaName);
    if (own->make) {
        Sample s = own->make();
        if (s) return s;
    }
    // An object of a derived class: the first in registration order whose
    // chain of bases reaches the class.
    for (const auto* list : {&cc_classes(), &extension_classes(), &module_classes()})
        for (const CcClass& c : *list) {
            if (!c.make || c.luaName == luaName) continue;
            bool derived = false;
            // Follows the base names upward until find_class returns null, as for an empty base; a
            // match anywhere along the chain counts.
            for (const CcClass* b = find_class(c.base); b; b = find_class(b->base))
                if (b->luaName == luaName) derived = true;
            if (!derived) continue;
            Sample s = c.make();
            if (s) return s;
        }
    return {};
}

void Launched::SetUp() {
    test_support::Launched::SetUp();
    lua_cc_open_all_modules(L);
    // Opening the modules can leave values on the stack, so every test starts from an empty one.
    lua_settop(L, 0);
}

void Launched::TearDown() {
    // Each cached sample's registry slot is freed before the base teardown, along with the
    // coroutine's. Failed entries hold LUA_NOREF, which luaL_unref ignores.
    for (auto& entry : _live) luaL_unref(L, LUA_REGISTRYINDEX, entry.second);
    luaL_unref(L, LUA_REGISTRYINDEX, _coroutine);
    test_support::Launched::TearDown();
}

// Everything pushed after f becomes its argument list. The outcome is true only when pcall returns
// 0, and otherwise carries the error text. The stack is emptied both before and after the call.
Outcome Launched::call(lua_CFunction f, const std::function<void()>& push) {
    lua_settop(L, 0);
    lua_pushcfunction(L, f);
    push();
    int rc = lua_pcall(L, lua_gettop(L) - 1, 0, 0);
    Outcome out{rc == 0, ""};
    if (rc != 0) {
        const char* text = lua_tostring(L, -1);
        out.message = text ? text : "(an error that is not a string)";
    }
    lua_settop(L, 0);
    return out;
}

// Splits at the first dot, so "cc.Sprite" pushes global cc and then its field Sprite, and the
// module table is removed. Without a dot, substr(0, npos) is the whole name and only that global
// is pushed. A global that is not a table is left on the stack for the caller to test.
void Launched::push_class_table(const std::string& luaName) {
    size_t dot = luaName.find('.');
    lua_getglobal(L, luaName.substr(0, dot).c_str());
    if (lua_istable(L, -1) && dot != std::string::npos) {
        lua_getfield(L, -1, luaName.substr(dot + 1).c_str());
        lua_remove(L, -2);
    }
}

void Launched::push_sample(const std::string& luaName, const Sample& sample) {
    // Ref objects are pushed through the object conversion under the given Lua name. Other objects
    // go through the bridge as user types, and an empty Sample pushes nil.
    if (sample.ref)
        luaconv_push_object<cc::Ref>(L, luaName.c_str(), sample.ref);
    else if (sample.plain)
        bridge_pushusertype(L, sample.plain, luaName.c_str());
    else
        lua_pushnil(L);
}

// The first request per name makes a sample, or falls back on the script-side new, and stores a
// registry reference. A failure is cached as LUA_NOREF, so it is not retried and returns false
// without pushing anything.
bool Launched::push_live(const std::string& luaName) {
    auto found = _live.find(luaName);
    if (found == _live.end()) {
        Sample s = make_sample(luaName);
        int ref = LUA_NOREF;
        if (s) {
            push_sample(luaName, s);
            ref = luaL_ref(L, LUA_REGISTRYINDEX);
        } else if (push_new(luaName)) {
            ref = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        found = _live.emplace(luaName, ref).first;
    }
    if (found->second == LUA_NOREF) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, found->second);
    return true;
}

// Calls ClassTable.new(ClassTable) and keeps the result only if it is userdata. Any failure
// restores the stack to its height on entry.
bool Launched::push_new(const std::string& luaName) {
    int top = lua_gettop(L);
    push_class_table(luaName);
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return false;
    }
    lua_getfield(L, -1, "new");
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        return false;
    }
    lua_pushvalue(L, -2);
    if (lua_pcall(L, 1, 1, 0) != 0 || !lua_isuserdata(L, -1)) {
        lua_settop(L, top);
        return false;
    }
    // The class table is at top+1 and the result at top+2. lua_replace pops the result into top+1,
    // which leaves only the result above the entry height.
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
    return true;
}

void Launched::push_coroutine() {
    // One thread is made on the first call and kept in the registry, so later calls get the same
    // coroutine.
    if (_coroutine == LUA_NOREF) {
        lua_newthread(L);
        _coroutine = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, _coroutine);
}

bool self_required(const std::string& luaName) {
    // Matches only the prefixes "cc." and "ccui."; compare stops at the name's end, so shorter
    // names just fail.
    return luaName.compare(0, 3, "cc.") == 0 || luaName.compare(0, 5, "ccui.") == 0;
}

bool is_member(binding::Kind k) { return k == binding::Kind::Member || k == binding::Kind::MemberOverloaded; }
bool is_overloaded(binding::Kind k) {
    return k == binding::Kind::MemberOverloaded || k == binding::Kind::StaticOverloaded;
}

// A reported count of 0 or more wins. With no counts the result is -1. Overloaded kinds report the
// last count listed, and the others the smallest. For example, counts {2, 1, 3} give 3 when
// overloaded and 1 otherwise.
int expected_count(const binding::Method& m) {
    if (m.reported >= 0) return m.reported;
    if (m.counts.empty()) return -1;
    if (is_overloaded(m.kind)) return m.counts.back();
    int least = m.counts.front();
    for (int c : m.counts) least = std::min(least, c);
    return least;
}

// Constructors use the class name. Other kinds take the text after the first "_Class_" in the C
// symbol, so lua_cc_UserDefault_setIntegerForKey in class UserDefault gives setIntegerForKey. A
// missing marker gives "?".
std::string message_name(const binding::ClassInfo& c, const binding::Method& m) {
    if (m.kind == binding::Kind::Constructor) return c.name;
    std::string symbol = m.symbol ? m.symbol : "";
    std::string marker = "_" + c.name + "_";
    size_t at = symbol.find(marker);
    return at == std::string::npos ? std::string("?") : symbol.substr(at + marker.size());
}

std::string count_message(const binding::ClassInfo& c, const binding::Method& m, int argc) {
    // The three formats differ only in their ending: " \n" for member and other kinds, "\n " for
    // Static, and nothing for StaticOverloaded. Those endings are the tails the binding tests
    // match.
    const char* format = "%s:%s has wrong number of arguments: %d, was expecting %d \n";
    if (m.kind == binding::Kind::Static) format = "%s:%s has wrong number of arguments: %d, was expecting %d\n ";
    if (m.kind == binding::Kind::StaticOverloaded) format = "%s:%s has wrong number of arguments: %d, was expecting %d";
    char text[512];
    std::snprintf(text, sizeof text, format, c.luaName.c_str(), message_name(c, m).c_str(), argc, expected_count(m));
    return text;
}

std::string conversion_message(const binding::Method& m) {
    // Uses the C symbol itself, or "?" when the method has none.
    return std::string("invalid arguments in function '") + (m.symbol ? m.symbol : "?") + "'";
}

}  // namespace sweep
