// Hand-written physics additions: creators and helpers that take point lists,
// queries and ray casts that call a Lua function per hit, the contact
// handlers of a contact listener, a body's joints, a world's scene, the
// debug-draw numbers and the global PHYSICS_INFINITY.
#include <lua.hpp>

#include <memory>
#include <vector>

#include "2d/Scene.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/Conversions.h"

#include "binding_templates/Declare.h"
#include "binding_templates/Messages.h"

#include "bindings/physics/lua_cc_physics.h"
#include "bindings/physics/lua_cc_physics_module.h"

using binding::messages::kManualCount;
using binding::messages::kManualMemberCount;
using binding::messages::kManualStaticCount;

namespace {

// The same defaults as kBody in lua_cc_physics_bodies.cpp; pointCreator starts from this material
// when a body call gives none.
const cc::PhysicsMaterial kBodyMaterial(0.1f, 0.5f, 0.5f);
// The same defaults as kShape in lua_cc_physics_bodies.cpp, used by the point-list shape creators.
const cc::PhysicsMaterial kShapeMaterial(0.f, 0.5f, 0.5f);

// A point list read from a Lua array; the array is freed on every path.
struct Points {
    // Stays null until luaconv_read_vec2_array sets it. delete[] on null does nothing, so the
    // destructor is harmless after a failed read.
    cc::Vec2* data = nullptr;
    int count = 0;
    ~Points() { delete[] data; }
};

// Reads the Lua point array at stack index lo into out. A null array is logged with symbol. The
// reader's result is returned as is, so callers test the return value, not out.data.
bool readPoints(lua_State* L, int lo, Points& out, const char* funcName, const char* symbol) {
    bool ok = luaconv_read_vec2_array(L, lo, &out.data, &out.count, funcName);
    if (!out.data) {
        cc::log("lua: ERROR: File %s: Line: %d, Function: %s", "..\\manual\\cc\\lua_cc_physics_manual", __LINE__,
                symbol);
        cc::log("Invalid Native Object");
    }
    return ok;
}

// Fetches self through binding::silent_self. Every caller treats null as "no object" and returns
// zero values.
template <class T>
T* selfOf(lua_State* L, const char* luaClass) {
    return binding::silent_self<T>(L, luaClass);
}

// --- point-list creators

template <class R, class Make>
int pointCreator(lua_State* L, const char* name, const char* funcName, const char* symbol, const char* luaType,
                 bool offsetForm, const cc::PhysicsMaterial& defaults, Make make) {
    // argc counts the arguments after the first stack slot. 1 means points only, 2 adds a material
    // at index 3, and 3 adds an offset or a border at index 4. For example,
    // createEdgeChain(points, material, 2) gives argc 3, and border becomes 2.0.
    int argc = binding::check_count(L, {kManualStaticCount, name}, binding::Counts(1, 3), 2);
    Points points;
    bool ok = readPoints(L, 2, points, funcName, symbol);
    // Starts from the caller's defaults, so a points-only call builds with kBodyMaterial or
    // kShapeMaterial.
    cc::PhysicsMaterial material = defaults;
    if (ok && argc >= 2) ok = luaconv_read_physics_material(L, 3, &material, funcName);
    cc::Vec2 offset;
    // When no border is given, it stays at 1.0 and offset stays a default Vec2. Each make lambda
    // uses only the one its form takes.
    double border = 1.0;
    if (ok && argc >= 3)
        ok = offsetForm ? luaconv_read_vec2(L, 4, &offset, funcName) : luaconv_read_number(L, 4, &border, funcName);
    // On any failed read, nothing is pushed and zero results are returned; Points frees the array
    // on the way out.
    if (!ok) return 0;
    // Fewer points than a shape needs make no shape: the engine refuses them.
    R* result = make(points.data, points.count, material, offset, float(border));
    // Pushes make's result as luaType and returns one value.
    luaconv_push_object<R>(L, luaType, result);
    return 1;
}

// --- getPoints

template <class T>
int pushPoints(lua_State* L, const char* luaClass, int fixedCount) {
    // self is fetched before the count check, so a missing object still goes through check_count
    // before the early return.
    T* shape = selfOf<T>(L, luaClass);
    binding::check_count(L, {kManualMemberCount, "getPoints"}, 0, 1);
    if (!shape) return 0;
    // A positive fixedCount replaces the shape's own count: the box passes 4, and the other
    // classes pass 0 to ask getPointsCount.
    int n = fixedCount > 0 ? fixedCount : shape->getPointsCount();
    // Clamps a negative count to 0 for the vector's size. With n 0, getPoints is skipped and the
    // empty buffer is handed to luaconv_push_vec2_array.
    std::vector<cc::Vec2> points(size_t(n > 0 ? n : 0));
    if (n > 0) shape->getPoints(points.data());
    luaconv_push_vec2_array(L, points.data(), n);
    return 1;
}

// --- body and world

// Calls the query's handler with the world and the value that push pushes;
// true when it returns non-zero.
template <class Push>
bool callQueryHandler(int handler, cc::PhysicsWorld& world, Push push) {
    // The world goes to the handler as a typed user object, with its type name taken from
    // luaconv_type_name with "cc.PhysicsWorld" as the given name.
    cc::LuaUserType w{&world, luaconv_type_name<cc::PhysicsWorld>(&world, "cc.PhysicsWorld")};
    // The handler receives the world first, then whatever push leaves. A non-zero handler result
    // becomes true, which is returned to the engine as the query callback's result.
    return cc::callScriptHandler(handler, w, cc::luaPush(push)) != 0;
}

// expected counts the handler and the query's arguments, and check_count also accepts one fewer.
// The handler sits at index 2, followed by a point, a rect, or two points at indices 3 and 4.
int runQuery(lua_State* L, const char* method, int expected) {
    auto* world = selfOf<cc::PhysicsWorld>(L, "cc.PhysicsWorld");
    binding::check_count(L, {kManualMemberCount, method}, expected - 1, expected);
    // The reference is taken before any check so that the single release at the end covers every
    // path, including a null world or a failed read.
    int handler = luaref_ref_function(L, 2, 0);
    if (world) {
        // Used only to label read errors, as "cc.PhysicsWorld:queryRect" for example.
        std::string name = std::string("cc.PhysicsWorld:") + method;
        cc::Vec2 a, b;
        cc::Rect r;
        // A std::string copy so that the branches below can compare method with ==.
        std::string m = method;
        // Shared by queryPoint and queryRect. It captures handler by value and pushes each hit
        // shape as a cc.PhysicsShape.
        auto pushShape = [handler](cc::PhysicsWorld& w, cc::PhysicsShape& s, void*) {
            return callQueryHandler(handler, w, [&s](lua_State* S) {
                luaconv_push_object<cc::PhysicsShape>(S, "cc.PhysicsShape", &s);
            });
        };
        // A branch runs only when the method matches and all its arguments read. A failed read
        // skips the query, leaving any report to the reader.
        if (m == "queryPoint" && luaconv_read_vec2(L, 3, &a, name.c_str())) {
            world->queryPoint(pushShape, a, nullptr);
        } else if (m == "queryRect" && luaconv_read_rect(L, 3, &r, name.c_str())) {
            world->queryRect(pushShape, r, nullptr);
        } else if (m == "rayCast" && luaconv_read_vec2(L, 3, &a, name.c_str()) &&
                   luaconv_read_vec2(L, 4, &b, name.c_str())) {
            // The ray-cast handler gets the world and a value built by
            // luaconv_push_physics_ray_cast_info for each hit.
            world->rayCast(
                [handler](cc::PhysicsWorld& w, const cc::PhysicsRayCastInfo& info, void*) {
                    return callQueryHandler(handler, w,
                                            [&info](lua_State* S) { luaconv_push_physics_ray_cast_info(S, info); });
                },
                a, b, nullptr);
        }
    }
    // Releases the handler once the query returns. The lambdas above hold only its id, so they
    // must not be kept past this point.
    luaref_remove_function_by_refid(L, handler);
    return 0;
}

// --- contact handlers

// The solve records live only during their callback (LuaRecord).
cc::LuaRecordKind g_preSolveKind{"cc.PhysicsContactPreSolve"};
// The two kinds name the Lua types under which pre-solve and post-solve records are exposed to
// handlers.
cc::LuaRecordKind g_postSolveKind{"cc.PhysicsContactPostSolve"};

// Wraps the contact as a cc.PhysicsContact object for the contact handlers.
cc::LuaObject contactArg(cc::PhysicsContact& contact) { return cc::LuaObject{&contact, "cc.PhysicsContact"}; }

// The numbers of the debug draw in cc.PhysicsWorld and the global
// PHYSICS_INFINITY, set after the classes' additions.
void setNumbers(lua_State* L) {
    // Reads the registry entry "cc.PhysicsWorld" and writes the constants only if that entry is a
    // table. In either case, the pop after the block removes what rawField pushed.
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, "cc.PhysicsWorld");
    if (lua_istable(L, -1)) {
        const std::pair<const char*, int> numbers[] = {{"DEBUGDRAW_NONE", cc::PhysicsWorld::DEBUGDRAW_NONE},
                                                       {"DEBUGDRAW_SHAPE", cc::PhysicsWorld::DEBUGDRAW_SHAPE},
                                                       {"DEBUGDRAW_JOINT", cc::PhysicsWorld::DEBUGDRAW_JOINT},
                                                       {"DEBUGDRAW_CONTACT", cc::PhysicsWorld::DEBUGDRAW_CONTACT},
                                                       {"DEBUGDRAW_ALL", cc::PhysicsWorld::DEBUGDRAW_ALL}};
        // Each constant is set as a number field of the table on top of the stack.
        for (auto& n : numbers) luaconv_table::setNumber(L, n.first, n.second);
    }
    lua_pop(L, 1);
    // LUA_GLOBALSINDEX is the globals pseudo-index of the Lua 5.1 API. The table is pushed, given
    // PHYSICS_INFINITY, and popped, leaving the stack as it was.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushnumber(L, cc::PHYSICS_INFINITY);
    lua_setfield(L, -2, "PHYSICS_INFINITY");
    lua_pop(L, 1);
}

}  // namespace

// The additions, class by class in the order of the extension list and each
// class's in statement order.
BIND_EXTEND(PhysicsBody, getJoints) {
    // Returns a 1-based array of the body's joints, each pushed under the type name
    // luaconv_type_name gives it.
    auto* body = selfOf<cc::PhysicsBody>(L, "cc.PhysicsBody");
    binding::check_count(L, {kManualMemberCount, "getJoints"}, 0);
    if (!body) return 0;
    lua_newtable(L);
    int i = 1;
    for (cc::PhysicsJoint* j : body->getJoints()) {
        // Null joints are skipped without leaving gaps, since i advances only after a push.
        if (!j) continue;
        bridge_pushusertype(L, j, luaconv_type_name<cc::PhysicsJoint>(j, "cc.PhysicsJoint"));
        lua_rawseti(L, -2, i++);
    }
    return 1;
}

// The offset form: a fourth argument is read as a Vec2 offset, and the lambda ignores the border.
BIND_EXTEND(PhysicsBody, createPolygon) {
    return pointCreator<cc::PhysicsBody>(L, "createPolygon", "cc.PhysicsBody:createPolygon",
                                         "lua_cc_physics_PhysicsBody_createPolygon", "cc.PhysicsBody", true,
                                         kBodyMaterial, [](cc::Vec2* p, int n, auto& m, auto& o, float) {
                                             return cc::PhysicsBody::createPolygon(p, n, m, o);
                                         });
}

// The border form: a fourth argument is read as a number, and the offset is unused.
BIND_EXTEND(PhysicsBody, createEdgeChain) {
    return pointCreator<cc::PhysicsBody>(L, "createEdgeChain", "cc.PhysicsBody:createEdgeChain",
                                         "lua_cc_physics_PhysicsBody_createEdgeChain", "cc.PhysicsBody", false,
                                         kBodyMaterial, [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                             return cc::PhysicsBody::createEdgeChain(p, n, m, b);
                                         });
}

// The border form, like createEdgeChain, built with createEdgePolygon.
BIND_EXTEND(PhysicsBody, createEdgePolygon) {
    return pointCreator<cc::PhysicsBody>(L, "createEdgePolygon", "cc.PhysicsBody:createEdgePolygon",
                                         "lua_cc_physics_PhysicsBody_createEdgePolygon", "cc.PhysicsBody", false,
                                         kBodyMaterial, [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                             return cc::PhysicsBody::createEdgePolygon(p, n, m, b);
                                         });
}

// With one argument, the points are recentered about a default Vec2. With two, the center is read
// from index 3. The read copy is moved in place and pushed back as the result.
BIND_EXTEND(PhysicsShape, recenterPoints) {
    int argc = binding::check_count(L, {kManualStaticCount, "recenterPoints"}, binding::Counts(1, 2), 2);
    Points points;
    if (!readPoints(L, 2, points, "cc.PhysicsShape:recenterPoints", "lua_cc_physics_PhysicsShape_recenterPoints"))
        return 0;
    cc::Vec2 center;
    if (argc == 2 && !luaconv_read_vec2(L, 3, &center, "cc.PhysicsShape:recenterPoints")) return 0;
    cc::PhysicsShape::recenterPoints(points.data, points.count, center);
    luaconv_push_vec2_array(L, points.data, points.count);
    return 1;
}

// Returns the center of the given points as one Vec2.
BIND_EXTEND(PhysicsShape, getPolyonCenter) {
    binding::check_count(L, {kManualStaticCount, "getPolyonCenter"}, 1, 2);
    Points points;
    if (!readPoints(L, 2, points, "cc.PhysicsShape:getPolyonCenter", "lua_cc_physics_PhysicsShape_getPolyonCenter"))
        return 0;
    luaconv_push_vec2(L, cc::PhysicsShape::getPolyonCenter(points.data, points.count));
    return 1;
}

BIND_EXTEND(PhysicsShapeBox, getPoints) {
    // Only a box holds exactly the four points this reads.
    auto* box = selfOf<cc::PhysicsShapeBox>(L, "cc.PhysicsShapeBox");
    // Checked before pushPoints, because that call reads exactly four points. When box is null,
    // pushPoints itself returns nothing.
    if (box && box->getPointsCount() != 4) return 0;
    return pushPoints<cc::PhysicsShapeBox>(L, "cc.PhysicsShapeBox", 4);
}

BIND_EXTEND(PhysicsShapeEdgeBox, getPoints) {
    // Uses the shape's own point count.
    return pushPoints<cc::PhysicsShapeEdgeBox>(L, "cc.PhysicsShapeEdgeBox", 0);
}

BIND_EXTEND(PhysicsShapePolygon, getPoints) {
    return pushPoints<cc::PhysicsShapePolygon>(L, "cc.PhysicsShapePolygon", 0);
}

// The offset form with kShapeMaterial as the default.
BIND_EXTEND(PhysicsShapePolygon, create) {
    return pointCreator<cc::PhysicsShapePolygon>(L, "create", "cc.PhysicsShapePolygon:create",
                                                 "lua_cc_physics_PhysicsShapePolygon_create", "cc.PhysicsShapePolygon",
                                                 true, kShapeMaterial, [](cc::Vec2* p, int n, auto& m, auto& o, float) {
                                                     return cc::PhysicsShapePolygon::create(p, n, m, o);
                                                 });
}

// The area of the given point list, pushed as one number.
BIND_EXTEND(PhysicsShapePolygon, calculateArea) {
    binding::check_count(L, {kManualStaticCount, "calculateArea"}, 1, 2);
    Points points;
    if (!readPoints(L, 2, points, "cc.PhysicsShapePolygon:calculateArea",
                    "lua_cc_physics_PhysicsShapePolygon_calculateArea"))
        return 0;
    bridge_pushnumber(L, cc::PhysicsShapePolygon::calculateArea(points.data, points.count));
    return 1;
}

// Takes the mass at index 2 and the points at index 3. The mass is read as a double and narrowed
// to float for the call.
BIND_EXTEND(PhysicsShapePolygon, calculateMoment) {
    binding::check_count(L, {kManualStaticCount, "calculateMoment"}, 2, 3);
    double mass = 0;
    if (!luaconv_read_number(L, 2, &mass, "cc.PhysicsShapePolygon:calculateMoment")) return 0;
    Points points;
    if (!readPoints(L, 3, points, "cc.PhysicsShapePolygon:calculateMoment",
                    "lua_cc_physics_PhysicsShapePolygon_calculateMoment"))
        return 0;
    bridge_pushnumber(L, cc::PhysicsShapePolygon::calculateMoment(float(mass), points.data, points.count));
    return 1;
}

// Uses the shape's own point count.
BIND_EXTEND(PhysicsShapeEdgePolygon, getPoints) {
    return pushPoints<cc::PhysicsShapeEdgePolygon>(L, "cc.PhysicsShapeEdgePolygon", 0);
}

// The border form with kShapeMaterial; the offset read path is never taken.
BIND_EXTEND(PhysicsShapeEdgePolygon, create) {
    return pointCreator<cc::PhysicsShapeEdgePolygon>(L, "create", "cc.PhysicsShapeEdgePolygon:create",
                                                     "lua_cc_physics_PhysicsShapeEdgePolygon_create",
                                                     "cc.PhysicsShapeEdgePolygon", false, kShapeMaterial,
                                                     [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                                         return cc::PhysicsShapeEdgePolygon::create(p, n, m, b);
                                                     });
}

// Uses the shape's own point count.
BIND_EXTEND(PhysicsShapeEdgeChain, getPoints) {
    return pushPoints<cc::PhysicsShapeEdgeChain>(L, "cc.PhysicsShapeEdgeChain", 0);
}

// The border form with kShapeMaterial, like the edge-polygon creator.
BIND_EXTEND(PhysicsShapeEdgeChain, create) {
    return pointCreator<cc::PhysicsShapeEdgeChain>(L, "create", "cc.PhysicsShapeEdgeChain:create",
                                                   "lua_cc_physics_PhysicsShapeEdgeChain_create",
                                                   "cc.PhysicsShapeEdgeChain", false, kShapeMaterial,
                                                   [](cc::Vec2* p, int n, auto& m, auto&, float b) {
                                                       return cc::PhysicsShapeEdgeChain::create(p, n, m, b);
                                                   });
}

// getScene returns a reference. Its address is pushed with the scene's _objectId and _luaId
// through luaref_push_object.
BIND_EXTEND(PhysicsWorld, getScene) {
    auto* world = selfOf<cc::PhysicsWorld>(L, "cc.PhysicsWorld");
    binding::check_count(L, {kManualMemberCount, "getScene"}, 0);
    if (!world) return 0;
    cc::Scene* scene = &world->getScene();
    luaref_push_object(L, scene->_objectId, &scene->_luaId, scene, luaconv_type_name<cc::Scene>(scene, "cc.Scene"));
    return 1;
}

// Two arguments after self (the handler and a point), with one more allowed.
BIND_EXTEND(PhysicsWorld, queryPoint) { return runQuery(L, "queryPoint", 3); }

BIND_EXTEND(PhysicsWorld, queryRect) { return runQuery(L, "queryRect", 3); }

// The handler and two points, with one more allowed.
BIND_EXTEND(PhysicsWorld, rayCast) { return runQuery(L, "rayCast", 4); }

// Takes the handler at index 2 and the kind number at index 3, then stores a C++ callback on the
// listener that calls the handler.
BIND_EXTEND(EventListenerPhysicsContact, registerScriptHandler) {
    auto* listener = selfOf<cc::EventListenerPhysicsContact>(L, "cc.EventListenerPhysicsContact");
    binding::check_count(L, {kManualCount, "'registerScriptHandler'"}, 2);
    if (!listener) return 0;
    int kind = luaconv_checked_int32(bridge_tonumber(L, 3, 0));
    using K = cc::ScriptHandlerKind;
    // Kinds outside begin through separate return early, before any function reference is taken.
    if (kind < int(K::EVENT_PHYSICS_CONTACT_BEGIN) || kind > int(K::EVENT_PHYSICS_CONTACT_SEPARATE)) return 0;
    int handler = luaref_ref_function(L, 2, 0);
    // Records the handler against the listener in ScriptHandlerMgr.
    cc::ScriptHandlerMgr::getInstance()->addObjectHandler(listener, handler, kind);
    // The default branch covers every in-range kind other than the three named cases, separate
    // among them.
    switch (static_cast<K>(kind)) {
        case K::EVENT_PHYSICS_CONTACT_BEGIN:
            listener->onContactBegin = [handler](cc::PhysicsContact& contact) {
                // The begin result goes back to the engine as a bool: a non-zero handler result
                // becomes true.
                return cc::callScriptHandler(handler, contactArg(contact)) != 0;
            };
            break;
        case K::EVENT_PHYSICS_CONTACT_PRESOLVE:
            listener->onContactPreSolve = [handler](cc::PhysicsContact& contact, cc::PhysicsContactPreSolve& solve) {
                // The pre-solve record goes to the handler as a LuaRecord of kind
                // cc.PhysicsContactPreSolve, and a non-zero result becomes true.
                return cc::callScriptHandler(handler, contactArg(contact), cc::LuaRecord{&solve, &g_preSolveKind}) != 0;
            };
            break;
        case K::EVENT_PHYSICS_CONTACT_POSTSOLVE:
            listener->onContactPostSolve = [handler](cc::PhysicsContact& contact,
                                                     const cc::PhysicsContactPostSolve& solve) {
                // LuaRecord takes a non-const pointer, hence the const_cast. The handler's result
                // is dropped because this callback returns nothing.
                cc::callScriptHandler(handler, contactArg(contact),
                                      cc::LuaRecord{const_cast<cc::PhysicsContactPostSolve*>(&solve),
                                                    &g_postSolveKind});
            };
            break;
        default:
            listener->onContactSeparate = [handler](cc::PhysicsContact& contact) {
                cc::callScriptHandler(handler, contactArg(contact));
            };
            break;
    }
    // Returns zero values whether or not a handler was attached.
    return 0;
}

#include "binding_templates/expand/end.h"
#include "binding_templates/expand/extensions.h"

#include "bindings/physics/lua_cc_physics_extensions.inc"

namespace {
// Built by including the extension list again with the order-expansion macros, so the functions
// appear in list order. setNumbers comes last.
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/extension_order.h"

#include "bindings/physics/lua_cc_physics_extensions.inc"
    setNumbers,
};
}  // namespace

BIND_EXTEND_ALL(kExtensions)
