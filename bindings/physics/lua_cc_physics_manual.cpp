// Hand-written physics additions: creators and helpers that take point lists,
// queries and ray casts that call a Lua function per hit, the contact
// handlers of a contact listener, a body's joints, a world's scene, the
// debug-draw numbers and the global PHYSICS_INFINITY.
#include <lua.hpp>

#include <memory>
#include <typeinfo>
#include <vector>

#include "2d/Scene.h"
#include "base/Log.h"
#include "bindings/physics/lua_cc_physics_module.h"
#include "bindings/physics/lua_cc_physics.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "bridge/bridge_transient.h"
#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"
#include "script_runtime/conversions/Conversions.h"
#include "script_runtime/conversions/TableFields.h"

using binding::messages::kManualCount;
using binding::messages::kManualMemberCount;
using binding::messages::kManualStaticCount;

namespace {

const cc::PhysicsMaterial kBodyMaterial(0.1f, 0.5f, 0.5f);
const cc::PhysicsMaterial kShapeMaterial(0.f, 0.5f, 0.5f);

// A point list read from a Lua array; the array is freed on every path.
struct Points {
    cc::Vec2* data = nullptr;
    int count = 0;
    ~Points() { delete[] data; }
};

bool readPoints(lua_State* L, int lo, Points& out, const char* funcName, const char* symbol) {
    bool ok = luaconv_read_vec2_array(L, lo, &out.data, &out.count, funcName);
    if (!out.data) {
        cc::log("lua: ERROR: File %s: Line: %d, Function: %s", "..\\manual\\cc\\lua_cc_physics_manual", __LINE__,
                symbol);
        cc::log("Invalid Native Object");
    }
    return ok;
}

template <class T>
T* selfOf(lua_State* L, const char* luaClass) {
    return binding::silent_self<T>(L, luaClass);
}

// --- point-list creators

template <class R, class Make>
int pointCreator(lua_State* L, const char* name, const char* funcName, const char* symbol, const char* luaType,
                 bool offsetForm, const cc::PhysicsMaterial& defaults, Make make) {
    int argc = lua_gettop(L) - 1;
    if (argc < 1 || argc > 3) return luaL_error(L, kManualStaticCount, name, argc, 2);
    Points points;
    bool ok = readPoints(L, 2, points, funcName, symbol);
    cc::PhysicsMaterial material = defaults;
    if (ok && argc >= 2) ok = luaconv_read_physics_material(L, 3, &material, funcName);
    cc::Vec2 offset;
    double border = 1.0;
    if (ok && argc >= 3) ok = offsetForm ? luaconv_read_vec2(L, 4, &offset, funcName) : luaconv_read_number(L, 4, &border, funcName);
    if (!ok) return 0;
    // Fewer points than a shape needs make no shape: the engine refuses them.
    R* result = make(points.data, points.count, material, offset, float(border));
    luaconv_push_object<R>(L, luaType, result);
    return 1;
}

int body_createPolygon(lua_State* L) {
    return pointCreator<cc::PhysicsBody>(L, "createPolygon", "cc.PhysicsBody:createPolygon",
                                         "lua_cc_physics_PhysicsBody_createPolygon", "cc.PhysicsBody", true,
                                         kBodyMaterial, [](cc::Vec2* p, int n, auto& m, auto& o, float) {
                                             return cc::PhysicsBody::createPolygon(p, n, m, o);
                                         });
}

int body_createEdgePolygon(lua_State* L) {
    return pointCreator<cc::PhysicsBody>(L, "createEdgePolygon", "cc.PhysicsBody:createEdgePolygon",
                                         "lua_cc_physics_PhysicsBody_createEdgePolygon", "cc.PhysicsBody", false,
                                         kBodyMaterial, [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                             return cc::PhysicsBody::createEdgePolygon(p, n, m, b);
                                         });
}

int body_createEdgeChain(lua_State* L) {
    return pointCreator<cc::PhysicsBody>(L, "createEdgeChain", "cc.PhysicsBody:createEdgeChain",
                                         "lua_cc_physics_PhysicsBody_createEdgeChain", "cc.PhysicsBody", false,
                                         kBodyMaterial, [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                             return cc::PhysicsBody::createEdgeChain(p, n, m, b);
                                         });
}

int polygon_create(lua_State* L) {
    return pointCreator<cc::PhysicsShapePolygon>(L, "create", "cc.PhysicsShapePolygon:create",
                                                 "lua_cc_physics_PhysicsShapePolygon_create",
                                                 "cc.PhysicsShapePolygon", true, kShapeMaterial,
                                                 [](cc::Vec2* p, int n, auto& m, auto& o, float) {
                                                     return cc::PhysicsShapePolygon::create(p, n, m, o);
                                                 });
}

int edgePolygon_create(lua_State* L) {
    return pointCreator<cc::PhysicsShapeEdgePolygon>(L, "create", "cc.PhysicsShapeEdgePolygon:create",
                                                     "lua_cc_physics_PhysicsShapeEdgePolygon_create",
                                                     "cc.PhysicsShapeEdgePolygon", false, kShapeMaterial,
                                                     [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                                         return cc::PhysicsShapeEdgePolygon::create(p, n, m, b);
                                                     });
}

int edgeChain_create(lua_State* L) {
    return pointCreator<cc::PhysicsShapeEdgeChain>(L, "create", "cc.PhysicsShapeEdgeChain:create",
                                                   "lua_cc_physics_PhysicsShapeEdgeChain_create",
                                                   "cc.PhysicsShapeEdgeChain", false, kShapeMaterial,
                                                   [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                                       return cc::PhysicsShapeEdgeChain::create(p, n, m, b);
                                                   });
}

int polygon_calculateArea(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, kManualStaticCount, "calculateArea", argc, 2);
    Points points;
    if (!readPoints(L, 2, points, "cc.PhysicsShapePolygon:calculateArea",
                    "lua_cc_physics_PhysicsShapePolygon_calculateArea"))
        return 0;
    bridge_pushnumber(L, cc::PhysicsShapePolygon::calculateArea(points.data, points.count));
    return 1;
}

int polygon_calculateMoment(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    if (argc != 2) return luaL_error(L, kManualStaticCount, "calculateMoment", argc, 3);
    double mass = 0;
    if (!luaconv_read_number(L, 2, &mass, "cc.PhysicsShapePolygon:calculateMoment")) return 0;
    Points points;
    if (!readPoints(L, 3, points, "cc.PhysicsShapePolygon:calculateMoment",
                    "lua_cc_physics_PhysicsShapePolygon_calculateMoment"))
        return 0;
    bridge_pushnumber(L, cc::PhysicsShapePolygon::calculateMoment(float(mass), points.data, points.count));
    return 1;
}

int shape_getPolyonCenter(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    if (argc != 1) return luaL_error(L, kManualStaticCount, "getPolyonCenter", argc, 2);
    Points points;
    if (!readPoints(L, 2, points, "cc.PhysicsShape:getPolyonCenter", "lua_cc_physics_PhysicsShape_getPolyonCenter"))
        return 0;
    luaconv_push_vec2(L, cc::PhysicsShape::getPolyonCenter(points.data, points.count));
    return 1;
}

int shape_recenterPoints(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    if (argc != 1 && argc != 2) return luaL_error(L, kManualStaticCount, "recenterPoints", argc, 2);
    Points points;
    if (!readPoints(L, 2, points, "cc.PhysicsShape:recenterPoints", "lua_cc_physics_PhysicsShape_recenterPoints"))
        return 0;
    cc::Vec2 center;
    if (argc == 2 && !luaconv_read_vec2(L, 3, &center, "cc.PhysicsShape:recenterPoints")) return 0;
    cc::PhysicsShape::recenterPoints(points.data, points.count, center);
    luaconv_push_vec2_array(L, points.data, points.count);
    return 1;
}

// --- getPoints

template <class T>
int pushPoints(lua_State* L, const char* luaClass, int fixedCount) {
    int argc = lua_gettop(L) - 1;
    T* shape = selfOf<T>(L, luaClass);
    if (argc != 0) return luaL_error(L, kManualMemberCount, "getPoints", argc, 1);
    if (!shape) return 0;
    int n = fixedCount > 0 ? fixedCount : shape->getPointsCount();
    std::vector<cc::Vec2> points(size_t(n > 0 ? n : 0));
    if (n > 0) shape->getPoints(points.data());
    luaconv_push_vec2_array(L, points.data(), n);
    return 1;
}

int box_getPoints(lua_State* L) {
    // Only a box holds exactly the four points this reads.
    auto* box = selfOf<cc::PhysicsShapeBox>(L, "cc.PhysicsShapeBox");
    if (box && box->getPointsCount() != 4) return 0;
    return pushPoints<cc::PhysicsShapeBox>(L, "cc.PhysicsShapeBox", 4);
}
int edgeBox_getPoints(lua_State* L) { return pushPoints<cc::PhysicsShapeEdgeBox>(L, "cc.PhysicsShapeEdgeBox", 0); }
int polygon_getPoints(lua_State* L) { return pushPoints<cc::PhysicsShapePolygon>(L, "cc.PhysicsShapePolygon", 0); }
int edgePolygon_getPoints(lua_State* L) {
    return pushPoints<cc::PhysicsShapeEdgePolygon>(L, "cc.PhysicsShapeEdgePolygon", 0);
}
int edgeChain_getPoints(lua_State* L) {
    return pushPoints<cc::PhysicsShapeEdgeChain>(L, "cc.PhysicsShapeEdgeChain", 0);
}

// --- body and world

int body_getJoints(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    auto* body = selfOf<cc::PhysicsBody>(L, "cc.PhysicsBody");
    if (argc != 0) return luaL_error(L, kManualMemberCount, "getJoints", argc, 0);
    if (!body) return 0;
    lua_newtable(L);
    int i = 1;
    for (cc::PhysicsJoint* j : body->getJoints()) {
        if (!j) continue;
        bridge_pushusertype(L, j, luaconv_type_name<cc::PhysicsJoint>(j, "cc.PhysicsJoint"));
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

int world_getScene(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    auto* world = selfOf<cc::PhysicsWorld>(L, "cc.PhysicsWorld");
    if (argc != 0) return luaL_error(L, kManualMemberCount, "getScene", argc, 0);
    if (!world) return 0;
    cc::Scene* scene = &world->getScene();
    luaref_push_object(L, scene->_objectId, &scene->_luaId, scene, luaconv_type_name<cc::Scene>(scene, "cc.Scene"));
    return 1;
}

// Calls the query's handler with the world and the value that push pushes;
// true when it returns non-zero.
template <class Push>
bool callQueryHandler(int handler, cc::PhysicsWorld& world, Push push) {
    cc::LuaUserType w{&world, luaconv_type_name<cc::PhysicsWorld>(&world, "cc.PhysicsWorld")};
    return cc::callScriptHandler(handler, w, cc::luaPush(push)) != 0;
}

int runQuery(lua_State* L, const char* method, int expected) {
    int argc = lua_gettop(L) - 1;
    auto* world = selfOf<cc::PhysicsWorld>(L, "cc.PhysicsWorld");
    if (argc != expected - 1) return luaL_error(L, kManualMemberCount, method, argc, expected);
    int handler = luaref_ref_function(L, 2, 0);
    if (world) {
        std::string name = std::string("cc.PhysicsWorld:") + method;
        cc::Vec2 a, b;
        cc::Rect r;
        std::string m = method;
        auto pushShape = [handler](cc::PhysicsWorld& w, cc::PhysicsShape& s, void*) {
            return callQueryHandler(handler, w, [&s](lua_State* S) {
                luaconv_push_object<cc::PhysicsShape>(S, "cc.PhysicsShape", &s);
            });
        };
        if (m == "queryPoint" && luaconv_read_vec2(L, 3, &a, name.c_str())) {
            world->queryPoint(pushShape, a, nullptr);
        } else if (m == "queryRect" && luaconv_read_rect(L, 3, &r, name.c_str())) {
            world->queryRect(pushShape, r, nullptr);
        } else if (m == "rayCast" && luaconv_read_vec2(L, 3, &a, name.c_str()) &&
                   luaconv_read_vec2(L, 4, &b, name.c_str())) {
            world->rayCast(
                [handler](cc::PhysicsWorld& w, const cc::PhysicsRayCastInfo& info, void*) {
                    return callQueryHandler(handler, w,
                                            [&info](lua_State* S) { luaconv_push_physics_ray_cast_info(S, info); });
                },
                a, b, nullptr);
        }
    }
    luaref_remove_function_by_refid(L, handler);
    return 0;
}

int world_queryPoint(lua_State* L) { return runQuery(L, "queryPoint", 3); }
int world_queryRect(lua_State* L) { return runQuery(L, "queryRect", 3); }
int world_rayCast(lua_State* L) { return runQuery(L, "rayCast", 4); }

// --- contact handlers

cc::LuaStack* stack() { return cc::LuaEngine::getInstance()->getLuaStack(); }

// What every contact callback looks up, found once per Lua state and kept in
// a registry table: the table of handler ids, the metatable of the contact's
// class, the value root, the metatables of the two solve records, the one
// userdata of each record kind and the parts of the message handler. Its
// slots:
const char kCallCache = 0;
enum CallSlot {
    kHandlers = 1,
    kContactMt,
    kRoot,
    kPreSolveMt,
    kPostSolveMt,
    kPreSolveRecord,
    kPostSolveRecord,
    kTracebackName,   // "__G__TRACKBACK__", interned
    kDefaultHandler,  // the message handler when that global is no function
    kOwnRef,          // the cache's registry reference
    kSentinel,        // a userdata whose finaliser runs as the state closes
    kRecent,          // contacts heard lately, by their Lua id (see pushContact)
    kCallSlots = kRecent
};
constexpr int kRecordOfMt = kPreSolveRecord - kPreSolveMt;
// The slots of the recent contacts: a power of two.
constexpr int kRecentSlots = 4096;

// The cache last found, reached by its integer registry reference (no hashed
// lookup per call), for the state it was found in; and the address of that
// state's contact metatable, which the cache keeps alive. The
// state closing forgets it (see forgetState), so a later state at the same
// address never takes it for its own.
struct FoundCache {
    lua_State* state = nullptr;
    int ref = 0;
    const void* contactMt = nullptr;
};
FoundCache g_found;

int forgetState(lua_State* L) {
    if (g_found.state == L) g_found = FoundCache{};
    return 0;
}

// Pushes the cache of L, made on first use.
void pushCallCache(lua_State* L, cc::LuaStack* s) {
    if (g_found.state == L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, g_found.ref);
        return;
    }
    // The cache is kept under a light-userdata key too: the one place that
    // says which table is this state's cache.
    lua_pushlightuserdata(L, const_cast<char*>(&kCallCache));
    lua_rawget(L, LUA_REGISTRYINDEX);
    int cache = lua_gettop(L);
    if (!lua_istable(L, cache)) {
        lua_pop(L, 1);
        lua_createtable(L, kCallSlots, 0);
        cache = lua_gettop(L);
        // Always a table, so that a call need not check.
        lua_getfield(L, LUA_REGISTRYINDEX, "luaref_refid_function_mapping");
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
        }
        lua_rawseti(L, cache, kHandlers);
        // A contact goes under the Lua type of its run-time class, as
        // LuaStack::pushObject finds it.
        const char* contactType = luaconv_lua_type_of(typeid(cc::PhysicsContact).name());
        lua_getfield(L, LUA_REGISTRYINDEX, contactType ? contactType : "cc.PhysicsContact");
        lua_rawseti(L, cache, kContactMt);
        bridge_push_value_root(L);
        lua_rawseti(L, cache, kRoot);
        lua_getfield(L, LUA_REGISTRYINDEX, "cc.PhysicsContactPreSolve");
        lua_rawseti(L, cache, kPreSolveMt);
        lua_getfield(L, LUA_REGISTRYINDEX, "cc.PhysicsContactPostSolve");
        lua_rawseti(L, cache, kPostSolveMt);
        s->pushTracebackName();
        lua_rawseti(L, cache, kTracebackName);
        s->pushDefaultTraceback();
        lua_rawseti(L, cache, kDefaultHandler);
        lua_newuserdata(L, 1);
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, forgetState);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        lua_rawseti(L, cache, kSentinel);
        // Weak values: a slot never keeps a userdata alive.
        lua_createtable(L, kRecentSlots, 0);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_rawseti(L, cache, kRecent);
        lua_pushvalue(L, cache);
        lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
        lua_rawseti(L, cache, kOwnRef);
        lua_pushlightuserdata(L, const_cast<char*>(&kCallCache));
        lua_pushvalue(L, cache);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, cache, kContactMt);
    const void* contactMt = lua_istable(L, -1) ? lua_topointer(L, -1) : nullptr;
    lua_rawgeti(L, cache, kOwnRef);
    int ref = int(lua_tointeger(L, -1));
    lua_pop(L, 2);
    g_found = FoundCache{L, ref, contactMt};
}

// Whether the contact may be found without the full push (see pushContact).
bool rootedContact(const cc::PhysicsContact& contact) {
    return contact._luaId != 0 && typeid(contact) == typeid(cc::PhysicsContact) && g_found.contactMt;
}

// Whether the value at the top is the contact's userdata wearing the contact's
// class (no peer, no cast).
bool plainContactAtTop(lua_State* L, const cc::PhysicsContact& contact) {
    const bridge_ObjectBox* box = bridge_sealed_box(L, -1);
    if (!box || box->object != &contact || !lua_getmetatable(L, -1)) return false;
    bool plain = lua_topointer(L, -1) == g_found.contactMt;
    lua_pop(L, 1);
    return plain;
}

// Pushes the contact as LuaStack::pushObject does. A contact heard before is
// rooted: its userdata is in the value root, and while it wears the contact's
// class it is the one the box of that class holds for it, which the full push
// would find. That userdata is looked for first in a slot of the recent
// contacts (at recent, pushed by the caller when rootedContact; the slot
// chosen by the contact's Lua id, a weak reference), then in the value root
// (and kept in the slot). Else (first push, a peer, a cast) the full push.
void pushContact(lua_State* L, int cache, int recent, cc::PhysicsContact& contact) {
    if (recent) {
        int slot = (contact._luaId & (kRecentSlots - 1)) + 1;
        lua_rawgeti(L, recent, slot);
        if (plainContactAtTop(L, contact)) return;
        lua_pop(L, 1);
        lua_rawgeti(L, cache, kRoot);
        lua_pushlightuserdata(L, &contact);
        lua_rawget(L, -2);
        lua_replace(L, -2);
        if (plainContactAtTop(L, contact)) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, recent, slot);
            return;
        }
        lua_pop(L, 1);
    }
    stack()->pushObject(&contact, "cc.PhysicsContact");
}

// Pushes the userdata of a solve record (mtSlot names the metatable of its
// kind in the cache): the kind's one userdata, pointed at the record, or a new
// one while that one serves a callback still running (a callback inside a
// callback). Between callbacks the userdata is dead (bridge_clear_userdata),
// so that no garbage is made per call and a record a script keeps is a dead
// object once its callback returned.
void pushRecord(lua_State* L, int cache, void* record, int mtSlot) {
    lua_rawgeti(L, cache, mtSlot + kRecordOfMt);
    bridge_ObjectBox* box = bridge_sealed_box(L, -1);
    if (box && !box->object) {
        box->object = record;
        return;
    }
    lua_pop(L, 1);
    lua_rawgeti(L, cache, mtSlot);
    bridge_push_transient(L, record, -1);
    lua_remove(L, -2);
    // The first userdata of the kind is kept for the callbacks after this one;
    // one made while it serves an outer callback is not.
    if (!box && lua_type(L, -1) == LUA_TUSERDATA) {
        lua_pushvalue(L, -1);
        lua_rawseti(L, cache, mtSlot + kRecordOfMt);
    }
}

// Calls the handler with the contact and, for the solve kinds, the record
// (mtSlot names the metatable of its kind in the cache), as
// executeFunctionByHandler does: the handler's result as a number (when
// wanted), 0 for none, an error or a handler that is gone. The record lives
// only during this call.
int callContactHandler(int handler, cc::PhysicsContact& contact, void* record, int mtSlot, bool wantResult) {
    cc::LuaStack* s = stack();
    lua_State* L = s->getLuaState();
    // The frame: the cache, the record, the handler table and function, the
    // recent contacts, then the message handler, the function and its
    // arguments.
    int base = lua_gettop(L);
    pushCallCache(L, s);
    int cache = base + 1;
    int kept = 0;
    if (record) {
        pushRecord(L, cache, record, mtSlot);
        kept = cache + 1;
    }
    int function = (kept ? kept : cache) + 2;
    int result = 0;
    lua_rawgeti(L, cache, kHandlers);
    lua_rawgeti(L, function - 1, handler);
    if (lua_isfunction(L, function)) {
        int recent = 0;
        if (rootedContact(contact)) {
            lua_rawgeti(L, cache, kRecent);
            recent = function + 1;
        }
        // The message handler: "__G__TRACKBACK__" as lua_getglobal finds it
        // when that is a function, else the default one.
        lua_rawgeti(L, cache, kTracebackName);
        lua_gettable(L, LUA_GLOBALSINDEX);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            lua_rawgeti(L, cache, kDefaultHandler);
        }
        int traceback = (recent ? recent : function) + 1;
        lua_pushvalue(L, function);
        pushContact(L, cache, recent, contact);
        if (kept) lua_pushvalue(L, kept);
        result = s->callProtected(traceback, kept ? 2 : 1, wantResult);
    }
    if (kept) bridge_clear_userdata(L, kept);
    lua_settop(L, base);
    return result;
}

int listener_registerScriptHandler(lua_State* L) {
    int argc = lua_gettop(L) - 1;
    auto* listener = selfOf<cc::EventListenerPhysicsContact>(L, "cc.EventListenerPhysicsContact");
    if (argc != 2)
        return luaL_error(L, kManualCount, "'registerScriptHandler'", argc, 2);
    if (!listener) return 0;
    int kind = luaconv_checked_int32(bridge_tonumber(L, 3, 0));
    using K = cc::ScriptHandlerKind;
    if (kind < int(K::EVENT_PHYSICS_CONTACT_BEGIN) || kind > int(K::EVENT_PHYSICS_CONTACT_SEPARATE)) return 0;
    int handler = luaref_ref_function(L, 2, 0);
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler, kind);
    switch (static_cast<K>(kind)) {
        case K::EVENT_PHYSICS_CONTACT_BEGIN:
            listener->onContactBegin = [handler](cc::PhysicsContact& contact) {
                return callContactHandler(handler, contact, nullptr, 0, true) != 0;
            };
            break;
        case K::EVENT_PHYSICS_CONTACT_PRESOLVE:
            listener->onContactPreSolve = [handler](cc::PhysicsContact& contact, cc::PhysicsContactPreSolve& solve) {
                return callContactHandler(handler, contact, &solve, kPreSolveMt, true) != 0;
            };
            break;
        case K::EVENT_PHYSICS_CONTACT_POSTSOLVE:
            listener->onContactPostSolve = [handler](cc::PhysicsContact& contact,
                                                     const cc::PhysicsContactPostSolve& solve) {
                callContactHandler(handler, contact, const_cast<cc::PhysicsContactPostSolve*>(&solve), kPostSolveMt,
                                   false);
            };
            break;
        default:
            listener->onContactSeparate = [handler](cc::PhysicsContact& contact) {
                callContactHandler(handler, contact, nullptr, 0, false);
            };
            break;
    }
    return 0;
}

// Looks the class up and stores each function with a raw set.
void install(lua_State* L, const char* luaClass, std::initializer_list<std::pair<const char*, lua_CFunction>> fns) {
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, luaClass);
    if (lua_istable(L, -1)) {
        for (auto& f : fns) luaconv_table::setFunction(L, f.first, f.second);
        bridge_members_changed(L);
    }
    lua_pop(L, 1);
}

}  // namespace

int lua_cc_physics_extend_all(lua_State* L) {
    if (!L) return 0;
    install(L, "cc.PhysicsBody", {{"getJoints", body_getJoints},
                                  {"createPolygon", body_createPolygon},
                                  {"createEdgeChain", body_createEdgeChain},
                                  {"createEdgePolygon", body_createEdgePolygon}});
    install(L, "cc.PhysicsShape", {{"recenterPoints", shape_recenterPoints}, {"getPolyonCenter", shape_getPolyonCenter}});
    install(L, "cc.PhysicsShapeBox", {{"getPoints", box_getPoints}});
    install(L, "cc.PhysicsShapeEdgeBox", {{"getPoints", edgeBox_getPoints}});
    install(L, "cc.PhysicsShapePolygon", {{"getPoints", polygon_getPoints},
                                          {"create", polygon_create},
                                          {"calculateArea", polygon_calculateArea},
                                          {"calculateMoment", polygon_calculateMoment}});
    install(L, "cc.PhysicsShapeEdgePolygon", {{"getPoints", edgePolygon_getPoints}, {"create", edgePolygon_create}});
    install(L, "cc.PhysicsShapeEdgeChain", {{"getPoints", edgeChain_getPoints}, {"create", edgeChain_create}});
    install(L, "cc.PhysicsWorld", {{"getScene", world_getScene},
                                   {"queryPoint", world_queryPoint},
                                   {"queryRect", world_queryRect},
                                   {"rayCast", world_rayCast}});
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, "cc.PhysicsWorld");
    if (lua_istable(L, -1)) {
        const std::pair<const char*, int> numbers[] = {{"DEBUGDRAW_NONE", cc::PhysicsWorld::DEBUGDRAW_NONE},
                                                       {"DEBUGDRAW_SHAPE", cc::PhysicsWorld::DEBUGDRAW_SHAPE},
                                                       {"DEBUGDRAW_JOINT", cc::PhysicsWorld::DEBUGDRAW_JOINT},
                                                       {"DEBUGDRAW_CONTACT", cc::PhysicsWorld::DEBUGDRAW_CONTACT},
                                                       {"DEBUGDRAW_ALL", cc::PhysicsWorld::DEBUGDRAW_ALL}};
        for (auto& n : numbers) luaconv_table::setNumber(L, n.first, n.second);
    }
    lua_pop(L, 1);
    install(L, "cc.EventListenerPhysicsContact", {{"registerScriptHandler", listener_registerScriptHandler}});
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushnumber(L, cc::PHYSICS_INFINITY);
    lua_setfield(L, -2, "PHYSICS_INFINITY");
    lua_pop(L, 1);
    return 0;
}
