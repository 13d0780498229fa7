/*
 * Registers bound classes and modules with a Lua state through the bridge layer, and raises the
 * count and conversion errors that the templated bindings call out of line. Each class
 * registration builds its class table, fills the two type-name maps and appends a ClassInfo to a
 * process-wide list that registered_classes compacts for tests. Dropped callback parameters are
 * reported by note_callback_dropped, which reads g_callbackSite as dispatch sets it just before a
 * callback form runs and logs at most once per binding name in each Lua state.
 */
#include "binding_templates/Binding.h"

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "base/Log.h"

#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/TableFields.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

namespace binding {

// A Kind value outside the six enumerators falls through the switch to "?".
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Member: return "member";
        case Kind::MemberOverloaded: return "member-overloaded";
        case Kind::Static: return "static";
        case Kind::StaticOverloaded: return "static-overloaded";
        case Kind::Constructor: return "constructor";
        case Kind::Manual: return "manual";
    }
    return "?";
}

// Only the two static kinds have formats of their own; every other kind, constructors and manual
// bindings included, uses the member format, given class, method, actual count and expected count
// in that order.
void raise_count(lua_State* L, Kind kind, const char* luaClass, const char* method, int argc, int expected) {
    const char* format;
    switch (kind) {
        case Kind::Static: format = messages::kStaticCount; break;
        case Kind::StaticOverloaded: format = messages::kOverloadedStaticCount; break;
        default: format = messages::kMemberCount; break;
    }
    luaL_error(L, format, luaClass, method, argc, expected);
    std::abort();  // not reached: luaL_error raises
}

// Forms with a negative count (a binding::Expect, counted kNoCount) are left out of both lists, so
// counts[i] and callbacks[i] stay paired by position; e.g. forms counting {2, kNoCount, 3} give
// counts {2, 3}.
Method make_method(const char* name, lua_CFunction function, Kind kind, const FormRow& row, const char* symbol) {
    Method method{name, function, kind, {}, symbol, row.reported, {}};
    for (size_t i = 0; i < row.forms; ++i)
        if (row.counts[i] >= 0) {
            method.counts.push_back(row.counts[i]);
            method.callbacks.push_back(row.callbacks[i]);
        }
    return method;
}

// Runs during static initialisation, once per declared binding, so the list fills in the order
// those declarations are initialised.
Declared::Declared(std::vector<Method>& list, const char* name, lua_CFunction function, Kind kind, const FormRow& row,
                   const char* symbol) {
    list.push_back(make_method(name, function, kind, row, symbol));
}

void raise_conversion(lua_State* L, const char* symbol) {
    std::string message = std::string(messages::kConversionPrefix) + symbol + messages::kConversionSuffix;
    bridge_error(L, message.c_str(), nullptr);
    std::abort();  // not reached: bridge_error raises
}

namespace {
// The registry key of a state's table of binding names already noted.
const char kDroppedCallbacksNoted = 0;

// The registration that serves a script instead of a callback the engine
// function takes: the bindings named here drop their function parameter.
struct Instead {
    const char* luaClass;
    const char* method;
    const char* registration;
};
// Matched against the exact "luaClass:method" string; a binding missing here gets the notice that
// no handler registration serves.
constexpr Instead kInstead[] = {
    {"cc.Node", "setOnEnterCallback", "registerScriptHandler"},
    {"cc.Node", "setOnExitCallback", "registerScriptHandler"},
    {"cc.Node", "setonEnterTransitionDidFinishCallback", "registerScriptHandler"},
    {"cc.Node", "setonExitTransitionDidStartCallback", "registerScriptHandler"},
    {"cc.EventDispatcher", "addCustomEventListener", "cc.EventListenerCustom:create"},
    {"cc.AssetsManager", "create", "setDelegate"},
    {"sp.SkeletonAnimation", "setStartListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setEndListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setCompleteListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setEventListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setTrackStartListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setTrackEndListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setTrackCompleteListener", "registerSkeletonEventHandler"},
    {"sp.SkeletonAnimation", "setTrackEventListener", "registerSkeletonEventHandler"},
};
}  // namespace

// Null method gives null. With a null luaClass, method must already be the full name:
// "cc.Node:setOnExitCallback" gives "registerScriptHandler". The search is linear, building each
// candidate string in turn.
const char* callback_registration_instead(const char* luaClass, const char* method) {
    if (!method) return nullptr;
    std::string full = luaClass ? std::string(luaClass) + ":" + method : method;
    for (const Instead& i : kInstead)
        if (full == std::string(i.luaClass) + ":" + i.method) return i.registration;
    return nullptr;
}

// The site is copied first, so the notice uses the values set by dispatch; a null state or an
// unset method logs nothing.
void note_callback_dropped(lua_State* L) {
    const CallbackSite site = g_callbackSite;
    if (!L || !site.method) return;
    const std::string name = site.luaClass ? std::string(site.luaClass) + ":" + site.method : site.method;
    // The address of kDroppedCallbacksNoted, not its value, keys a registry table of names already
    // logged; the table is created on first use and stored back for later calls.
    lua_pushlightuserdata(L, const_cast<char*>(&kDroppedCallbacksNoted));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, const_cast<char*>(&kDroppedCallbacksNoted));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    // With the noted table on top, the name's entry is read and set to true when absent; popping
    // the table leaves the stack as on entry before anything is logged.
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    const bool noted = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!noted) {
        lua_pushlstring(L, name.data(), name.size());
        lua_pushboolean(L, 1);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    // Only the first call for a name in a given state reaches the log.
    if (noted) return;
    const char* instead = callback_registration_instead(site.luaClass, site.method);
    if (instead)
        cc::log("%s: the Lua function is not kept and is never called; %s serves instead", name.c_str(), instead);
    else
        cc::log("%s: the Lua function is not kept and is never called; no handler registration serves instead",
                name.c_str());
}

// The format's arguments depend on which names are set: none gives (argc, expected), name alone is
// put in front, and name with second puts both in front.
void raise_count(lua_State* L, const CountMessage& message, int argc, int expected) {
    if (!message.name)
        luaL_error(L, message.format, argc, expected);
    else if (!message.second)
        luaL_error(L, message.format, message.name, argc, expected);
    else
        luaL_error(L, message.format, message.name, message.second, argc, expected);
    std::abort();  // not reached: luaL_error raises
}

// Every class registration runs inside the module scope begun here, so its class table lands in
// luaModule.
int register_module(lua_State* L, const char* luaModule, const lua_CFunction* classes, size_t count) {
    bridge_open(L);
    bridge_module(L, luaModule, 0);
    bridge_beginmodule(L, luaModule);
    for (size_t i = 0; i < count; ++i) classes[i](L);
    bridge_endmodule(L);
    return 1;
}

// rawField pushes registry[luaClass]; the single pop at the end removes it whether or not it was a
// table, and the bridge is told once after all functions are set.
void extend_class(lua_State* L, const char* luaClass, const std::vector<Method>& methods) {
    if (!L) return;
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, luaClass);
    if (lua_istable(L, -1)) {
        for (const Method& m : methods) luaconv_table::setFunction(L, m.name, m.function);
        bridge_members_changed(L);
    }
    lua_pop(L, 1);
}

int extend_module(lua_State* L, const ExtendFunction* extensions, size_t count) {
    if (!L) return 0;
    for (size_t i = 0; i < count; ++i) extensions[i](L);
    return 0;
}

namespace {

// The list of registered classes, with the position of each Lua name's live
// entry. A second registration of a name appends the new entry, and the old
// one is dead from then on (the name no longer points at it); dead entries go
// when the list is read, or once they are as many as the live ones. So a
// launch that registers every class again costs no search and no shifting of
// the list.
struct ClassList {
    std::vector<ClassInfo> classes;
    std::unordered_map<std::string, size_t> at;  // Lua name -> its live entry
    // A mismatch with classes.size() means a caller changed the vector through registered_classes.
    size_t size = 0;                             // of classes, after the last change here

    // Relies on the entry's name being in at, which holds for entries added through add since the
    // last rebuild.
    bool live(size_t i) const { return at.find(classes[i].luaName)->second == i; }

    // Drops the dead entries; also takes up a list that a caller changed.
    void compact() {
        // After a caller's change the positions in at are stale, so nothing is dropped and at is
        // rebuilt, the last entry of a repeated name winning; otherwise equal sizes of at and
        // classes mean no dead entries.
        bool changed = classes.size() != size;
        if (!changed && at.size() == classes.size()) return;
        // Live entries move down in place, keeping their relative order, and the tail is erased.
        if (!changed) {
            size_t out = 0;
            for (size_t i = 0; i < classes.size(); ++i)
                if (live(i)) {
                    if (out != i) classes[out] = std::move(classes[i]);
                    ++out;
                }
            classes.erase(classes.begin() + static_cast<std::ptrdiff_t>(out), classes.end());
        }
        at.clear();
        for (size_t i = 0; i < classes.size(); ++i) at[classes[i].luaName] = i;
        size = classes.size();
    }

    void add(ClassInfo info) {
        // Compacts once dead entries reach the live count. Example: three classes registered, then
        // all three again: before the third repeat there are 5 entries and 3 live, 2 dead, so no
        // compaction; before a fourth, 6 and 3, so the list drops to 3 before growing to 4.
        if (classes.size() != size || classes.size() - at.size() >= at.size()) compact();
        at[info.luaName] = classes.size();
        classes.push_back(std::move(info));
        size = classes.size();
    }
};

// A function-local static built on first call, so registrations that run before main find it made.
ClassList& class_list() {
    static ClassList list;
    return list;
}

}  // namespace

// Each call compacts first, so callers see one entry per Lua name, at the position of its latest
// registration.
std::vector<ClassInfo>& registered_classes() {
    ClassList& list = class_list();
    list.compact();
    return list.classes;
}

int register_class(lua_State* L, const char* name, const char* luaName, const char* base, const std::type_info& type,
                   const std::vector<Method>& methods, TypeMaps maps) {
    // Static, because the ClassInfo keeps a view of the variable list and that list must outlive
    // the call.
    static const std::vector<Variable> kNone;
    return register_class(L, ClassSpec{name, luaName, base, type, maps, nullptr}, methods, kNone);
}

int register_class(lua_State* L, const ClassSpec& spec, const std::vector<Method>& methods,
                   const std::vector<Variable>& variables) {
    const char* base = spec.base ? spec.base : "";
    int top = lua_gettop(L);
    // With a module, the globals table is pushed so the module is made there if missing and
    // entered; the top saved above lets the settop below drop all of this.
    if (spec.module) {
        bridge_open(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        bridge_module(L, spec.module, 0);
        bridge_beginmodule(L, spec.module);
    }
    bridge_usertype_sized(L, spec.luaName, static_cast<int>(methods.size()));
    bridge_cclass(L, spec.name, spec.luaName, base, spec.collector);
    bridge_beginmodule(L, spec.name);
    for (const Variable& v : variables) bridge_variable(L, v.name, v.get, v.set);
    for (const Method& m : methods) bridge_function_in_run(L, m.name, m.function);
    bridge_members_changed(L);  // once for the class's functions
    bridge_endmodule(L);
    // g_luaTypeNames is keyed by std::type_info::name(), whose text is implementation-defined, and
    // g_luaClassTypes by the short class name; TypeMaps::None writes neither, and a repeat
    // registration overwrites both.
    if (spec.maps == TypeMaps::Both || spec.maps == TypeMaps::TypeNamesOnly)
        g_luaTypeNames[spec.type.name()] = spec.luaName;
    if (spec.maps == TypeMaps::Both || spec.maps == TypeMaps::ClassTypesOnly) g_luaClassTypes[spec.name] = spec.luaName;
    if (spec.module) lua_settop(L, top);

    // Kept for the tests that sweep every binding; a second registration replaces the first.
    class_list().add(ClassInfo{spec.name, spec.luaName, base, methods, variables});
    return 1;
}

}  // namespace binding
