// The deprecated global API in the older binding style: every function tests
// all its arguments first (and that nothing follows them) and raises
// "#ferror in function '<name>'." naming the failing argument; a member
// function whose object is nil or destroyed raises "invalid 'self' in
// function '<name>'". CCArray indexes are 0-based.
#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "deprecated/Array.h"
#include "deprecated/Boxes.h"
#include "deprecated/MatrixStack.h"
#include "math/Mat4.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/Conversions.h"

#include "binding_templates/Messages.h"

#include "bindings/deprecated/lua_cc_deprecated.h"
#include "bindings/deprecated/lua_cc_deprecated_module.h"

using binding::messages::kManualConversion;

namespace {

// The argument tests of one call: each test runs only while the earlier ones
// passed; raise_if_failed reports the first failure.
class Tests {
public:
    // Starts with _ok true, so a call whose every test passes never raises.
    explicit Tests(lua_State* L) : L(L) {}
    // Each test passes 0 as the bridge's default flag, so the value must be present.
    // optional_boolean passes 1, which also accepts an absent value.
    Tests& usertable(int lo, const char* type) { return run(bridge_isusertable(L, lo, type, 0, &_err)); }
    Tests& usertype(int lo, const char* type) { return run(bridge_isusertype(L, lo, type, 0, &_err)); }
    Tests& number(int lo) { return run(bridge_isnumber(L, lo, 0, &_err)); }
    Tests& string(int lo) { return run(bridge_isstring(L, lo, 0, &_err)); }
    Tests& table(int lo) { return run(bridge_istable(L, lo, 0, &_err)); }
    Tests& optional_boolean(int lo) { return run(bridge_isboolean(L, lo, 1, &_err)); }
    // Fails when any value sits at position lo, which is how trailing extra arguments are
    // rejected.
    Tests& noobj(int lo) { return run(bridge_isnoobj(L, lo, &_err)); }
    bool ok() const { return _ok; }
    // Formats kManualConversion with the function name into a 160-byte buffer, which snprintf
    // truncates if the name is too long. It then raises through bridge_error with the details
    // recorded in _err.
    void raise_if_failed(const char* function) {
        if (_ok) return;
        char message[160];
        std::snprintf(message, sizeof message, kManualConversion, function);
        bridge_error(L, message, &_err);
    }

private:
    // Ands each new result into _ok, so once a test fails, ok() stays false for the rest of the
    // chain.
    Tests& run(int passed) {
        _ok = _ok && passed;
        return *this;
    }
    lua_State* L;
    // Zero-initialized; the bridge test functions write the details of a failing argument here.
    bridge_Error _err{};
    bool _ok = true;
};

// The engine object of a tested argument (nil gives null).
cc::Ref* ref_at(lua_State* L, int lo) { return static_cast<cc::Ref*>(bridge_tousertype(L, lo, nullptr)); }

// dynamic_cast gives null when the object is not an __Array, and self_or_raise turns a null self
// into an error.
cc::__Array* array_at(lua_State* L, int lo) { return dynamic_cast<cc::__Array*>(ref_at(L, lo)); }

cc::__String* string_at(lua_State* L, int lo) { return dynamic_cast<cc::__String*>(ref_at(L, lo)); }

// Returns self unchanged when it is non-null. When it is null, it raises with the function name
// and passes no conversion details.
template <class T>
T* self_or_raise(lua_State* L, T* self, const char* function) {
    if (!self) {
        char message[160];
        std::snprintf(message, sizeof message, "invalid 'self' in function '%s'", function);
        bridge_error(L, message, nullptr);
    }
    return self;
}

// An index or count read as an unsigned 32-bit value.
ptrdiff_t index_at(lua_State* L, int lo) {
    // Reads the number with 0 as its default and converts it through luaconv_checked_uint32 before
    // widening it to ptrdiff_t for the engine call.
    return static_cast<ptrdiff_t>(luaconv_checked_uint32(bridge_tonumber(L, lo, 0)));
}

// A null object becomes nil. Otherwise the object is pushed with its object id, a pointer to its
// Lua id and the type name luaconv_type_name chooses, falling back on "cc.Ref".
void push_element(lua_State* L, cc::Ref* object) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    luaref_push_object(L, object->_objectId, &object->_luaId, object, luaconv_type_name<cc::Ref>(object, "cc.Ref"));
}

template <class T>
void push_own(lua_State* L, const char* luaType, T* object) {
    luaconv_push_object<T>(L, luaType, object);
}

}  // namespace

// ------------------------------------------------------------ CCPoint, CCRect, CCSize

// Each registers "new", "new_local" and ".call" as the constructor without
// arguments, then the same three as the constructor with coordinates, which
// replaces it in the class table and falls back on it.

BIND_MANUAL_AS(CCPoint, new00, "new") {
    Tests t(L);
    // Accepts only the class table, so CCPoint:new(5) raises with function name "new".
    t.usertable(1, "CCPoint").noobj(2).raise_if_failed("new");
    // The result is a converted Vec2 value rather than a CCPoint userdata.
    luaconv_push_vec2(L, cc::Vec2(0.f, 0.f));
    return 1;
}
BIND_DECLARED(CCPoint, new00, "new_local")
BIND_DECLARED(CCPoint, new00, ".call")

BIND_MANUAL_AS(CCPoint, new01, "new") {
    Tests t(L);
    // Tests without raising: for any other argument shape, the call falls through to new00. For
    // example, CCPoint:new() yields (0, 0), while CCPoint:new(1) fails here at argument 3, then
    // fails in new00 at argument 2 and raises.
    t.usertable(1, "CCPoint").number(2).number(3).noobj(4);
    if (!t.ok()) return lua_cc_deprecated_CCPoint_new00(L);
    // The Lua doubles are narrowed to float.
    cc::Vec2 p(float(bridge_tonumber(L, 2, 0)), float(bridge_tonumber(L, 3, 0)));
    luaconv_push_vec2(L, p);
    return 1;
}
BIND_DECLARED(CCPoint, new01, "new_local")
BIND_DECLARED(CCPoint, new01, ".call")

BIND_MANUAL_AS(CCRect, new00, "new") {
    Tests t(L);
    // Like CCPoint's new00: extra arguments raise, and no arguments give an all-zero rect.
    t.usertable(1, "CCRect").noobj(2).raise_if_failed("new");
    luaconv_push_rect(L, cc::Rect(0.f, 0.f, 0.f, 0.f));
    return 1;
}
BIND_DECLARED(CCRect, new00, "new_local")
BIND_DECLARED(CCRect, new00, ".call")

BIND_MANUAL_AS(CCRect, new01, "new") {
    Tests t(L);
    // All four of arguments 2 to 5 must be numbers. Any other shape, such as three numbers, goes
    // to new00 and raises there.
    t.usertable(1, "CCRect").number(2).number(3).number(4).number(5).noobj(6);
    if (!t.ok()) return lua_cc_deprecated_CCRect_new00(L);
    // Arguments 2 to 5 are passed to cc::Rect in order, each narrowed to float.
    cc::Rect r(float(bridge_tonumber(L, 2, 0)), float(bridge_tonumber(L, 3, 0)), float(bridge_tonumber(L, 4, 0)),
               float(bridge_tonumber(L, 5, 0)));
    luaconv_push_rect(L, r);
    return 1;
}
BIND_DECLARED(CCRect, new01, "new_local")
BIND_DECLARED(CCRect, new01, ".call")

BIND_MANUAL_AS(CCSize, new00, "new") {
    Tests t(L);
    t.usertable(1, "CCSize").noobj(2).raise_if_failed("new");
    luaconv_push_size(L, cc::Size(0.f, 0.f));
    return 1;
}
BIND_DECLARED(CCSize, new00, "new_local")
BIND_DECLARED(CCSize, new00, ".call")

BIND_MANUAL_AS(CCSize, new01, "new") {
    Tests t(L);
    // Needs exactly two numbers after the class table, otherwise new00 decides.
    t.usertable(1, "CCSize").number(2).number(3).noobj(4);
    if (!t.ok()) return lua_cc_deprecated_CCSize_new00(L);
    luaconv_push_size(L, cc::Size(float(bridge_tonumber(L, 2, 0)), float(bridge_tonumber(L, 3, 0))));
    return 1;
}
BIND_DECLARED(CCSize, new01, "new_local")
BIND_DECLARED(CCSize, new01, ".call")

// ------------------------------------------------------------ CCArray

namespace {
constexpr const char* kArray = "CCArray";
}  // namespace

// Only the class table is allowed; the new empty array is pushed as a CCArray.
BIND_MANUAL(CCArray, create) {
    Tests(L).usertable(1, kArray).noobj(2).raise_if_failed("create");
    push_own(L, kArray, cc::__Array::create());
    return 1;
}

BIND_MANUAL(CCArray, createWithObject) {
    // Argument 2 must be a cc.Ref usertype; its engine object is the array's single element.
    Tests(L).usertable(1, kArray).usertype(2, "cc.Ref").noobj(3).raise_if_failed("createWithObject");
    push_own(L, kArray, cc::__Array::createWithObject(ref_at(L, 2)));
    return 1;
}

BIND_MANUAL(CCArray, createWithArray) {
    Tests(L).usertable(1, kArray).usertype(2, kArray).noobj(3).raise_if_failed("createWithArray");
    push_own(L, kArray, cc::__Array::createWithArray(array_at(L, 2)));
    return 1;
}

BIND_MANUAL(CCArray, createWithCapacity) {
    // The capacity goes through index_at, so it is read as an unsigned 32-bit count.
    Tests(L).usertable(1, kArray).number(2).noobj(3).raise_if_failed("createWithCapacity");
    push_own(L, kArray, cc::__Array::createWithCapacity(index_at(L, 2)));
    return 1;
}

BIND_MANUAL(CCArray, createWithContentsOfFile) {
    Tests(L).usertable(1, kArray).string(2).noobj(3).raise_if_failed("createWithContentsOfFile");
    // The path comes from argument 2, with an empty string as the default when it is absent.
    push_own(L, kArray, cc::__Array::createWithContentsOfFile(bridge_tostring(L, 2, "")));
    return 1;
}

namespace {
// A member with no arguments after the array.
cc::__Array* array_self0(lua_State* L, const char* function) {
    // Exactly one argument, the array; the cast and null check happen in self_or_raise.
    Tests(L).usertype(1, kArray).noobj(2).raise_if_failed(function);
    return self_or_raise(L, array_at(L, 1), function);
}
}  // namespace

BIND_MANUAL(CCArray, count) {
    // The engine count is converted to a Lua number.
    lua_pushnumber(L, lua_Number(array_self0(L, "count")->count()));
    return 1;
}

BIND_MANUAL(CCArray, capacity) {
    lua_pushnumber(L, lua_Number(array_self0(L, "capacity")->capacity()));
    return 1;
}

BIND_MANUAL(CCArray, indexOfObject) {
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").noobj(3).raise_if_failed("indexOfObject");
    auto* self = self_or_raise(L, array_at(L, 1), "indexOfObject");
    // The engine's -1 for a missing object reads as an unsigned 32-bit number.
    lua_pushnumber(L, lua_Number(static_cast<uint32_t>(self->getIndexOfObject(ref_at(L, 2)))));
    return 1;
}

BIND_MANUAL(CCArray, objectAtIndex) {
    // The index is 0-based as the engine sees it: objectAtIndex(0) is the first element.
    Tests(L).usertype(1, kArray).number(2).noobj(3).raise_if_failed("objectAtIndex");
    auto* self = self_or_raise(L, array_at(L, 1), "objectAtIndex");
    push_element(L, self->getObjectAtIndex(index_at(L, 2)));  // null (nil) past the end
    return 1;
}

BIND_MANUAL(CCArray, lastObject) {
    // A null result from the engine is pushed as nil by push_element.
    push_element(L, array_self0(L, "lastObject")->getLastObject());
    return 1;
}

BIND_MANUAL(CCArray, randomObject) {
    push_element(L, array_self0(L, "randomObject")->getRandomObject());
    return 1;
}

BIND_MANUAL(CCArray, isEqualToArray) {
    // Both arguments must be CCArray usertypes; argument 2 is cast the same way as self.
    Tests(L).usertype(1, kArray).usertype(2, kArray).noobj(3).raise_if_failed("isEqualToArray");
    auto* self = self_or_raise(L, array_at(L, 1), "isEqualToArray");
    lua_pushboolean(L, self->isEqualToArray(array_at(L, 2)));
    return 1;
}

BIND_MANUAL(CCArray, containsObject) {
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").noobj(3).raise_if_failed("containsObject");
    auto* self = self_or_raise(L, array_at(L, 1), "containsObject");
    lua_pushboolean(L, self->containsObject(ref_at(L, 2)));
    return 1;
}

BIND_MANUAL(CCArray, addObject) {
    // Argument 2 goes in as a cc.Ref engine object through ref_at; nothing is pushed back.
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").noobj(3).raise_if_failed("addObject");
    self_or_raise(L, array_at(L, 1), "addObject")->addObject(ref_at(L, 2));
    return 0;
}

BIND_MANUAL(CCArray, addObjectsFromArray) {
    Tests(L).usertype(1, kArray).usertype(2, kArray).noobj(3).raise_if_failed("addObjectsFromArray");
    self_or_raise(L, array_at(L, 1), "addObjectsFromArray")->addObjectsFromArray(array_at(L, 2));
    return 0;
}

BIND_MANUAL(CCArray, insertObject) {
    // Argument 2 is the object and argument 3 its 0-based index.
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").number(3).noobj(4).raise_if_failed("insertObject");
    self_or_raise(L, array_at(L, 1), "insertObject")->insertObject(ref_at(L, 2), index_at(L, 3));
    return 0;
}

BIND_MANUAL(CCArray, removeLastObject) {
    // The optional boolean defaults to 1, so arr:removeLastObject() passes true and
    // arr:removeLastObject(false) passes false.
    Tests(L).usertype(1, kArray).optional_boolean(2).noobj(3).raise_if_failed("removeLastObject");
    self_or_raise(L, array_at(L, 1), "removeLastObject")->removeLastObject(bridge_toboolean(L, 2, 1) != 0);
    return 0;
}

BIND_MANUAL(CCArray, removeObject) {
    // As in removeLastObject, an absent third argument passes true.
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").optional_boolean(3).noobj(4).raise_if_failed("removeObject");
    self_or_raise(L, array_at(L, 1), "removeObject")->removeObject(ref_at(L, 2), bridge_toboolean(L, 3, 1) != 0);
    return 0;
}

BIND_MANUAL(CCArray, removeObjectAtIndex) {
    // Argument 2 is the 0-based index, and the optional boolean in argument 3 defaults to true.
    Tests(L).usertype(1, kArray).number(2).optional_boolean(3).noobj(4).raise_if_failed("removeObjectAtIndex");
    self_or_raise(L, array_at(L, 1), "removeObjectAtIndex")
        ->removeObjectAtIndex(index_at(L, 2), bridge_toboolean(L, 3, 1) != 0);
    return 0;
}

BIND_MANUAL(CCArray, removeObjectsInArray) {
    // Argument 2 must be a CCArray; it goes to the engine as the array whose objects are removed.
    Tests(L).usertype(1, kArray).usertype(2, kArray).noobj(3).raise_if_failed("removeObjectsInArray");
    self_or_raise(L, array_at(L, 1), "removeObjectsInArray")->removeObjectsInArray(array_at(L, 2));
    return 0;
}

BIND_MANUAL(CCArray, removeAllObjects) {
    // Takes no arguments besides the array.
    array_self0(L, "removeAllObjects")->removeAllObjects();
    return 0;
}

BIND_MANUAL(CCArray, fastRemoveObject) {
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").noobj(3).raise_if_failed("fastRemoveObject");
    // Tests the same argument shape as removeObject, but without the optional boolean.
    self_or_raise(L, array_at(L, 1), "fastRemoveObject")->fastRemoveObject(ref_at(L, 2));
    return 0;
}

BIND_MANUAL(CCArray, fastRemoveObjectAtIndex) {
    // Argument 2 is the index and no boolean is accepted.
    Tests(L).usertype(1, kArray).number(2).noobj(3).raise_if_failed("fastRemoveObjectAtIndex");
    self_or_raise(L, array_at(L, 1), "fastRemoveObjectAtIndex")->fastRemoveObjectAtIndex(index_at(L, 2));
    return 0;
}

BIND_MANUAL(CCArray, exchangeObject) {
    // Arguments 2 and 3 must both be cc.Ref usertypes.
    Tests(L).usertype(1, kArray).usertype(2, "cc.Ref").usertype(3, "cc.Ref").noobj(4).raise_if_failed("exchangeObject");
    self_or_raise(L, array_at(L, 1), "exchangeObject")->exchangeObject(ref_at(L, 2), ref_at(L, 3));
    return 0;
}

BIND_MANUAL(CCArray, exchangeObjectAtIndex) {
    // Both indexes go through index_at and are 0-based.
    Tests(L).usertype(1, kArray).number(2).number(3).noobj(4).raise_if_failed("exchangeObjectAtIndex");
    self_or_raise(L, array_at(L, 1), "exchangeObjectAtIndex")->exchangeObjectAtIndex(index_at(L, 2), index_at(L, 3));
    return 0;
}

BIND_MANUAL(CCArray, reverseObjects) {
    // Like removeAllObjects, it takes only the array itself.
    array_self0(L, "reverseObjects")->reverseObjects();
    return 0;
}

BIND_MANUAL(CCArray, reduceMemoryFootprint) {
    array_self0(L, "reduceMemoryFootprint")->reduceMemoryFootprint();
    return 0;
}

BIND_MANUAL(CCArray, replaceObjectAtIndex) {
    // Argument order: the array, a 0-based index, the new cc.Ref object, then an optional boolean
    // that defaults to true.
    Tests(L)
        .usertype(1, kArray)
        .number(2)
        .usertype(3, "cc.Ref")
        .optional_boolean(4)
        .noobj(5)
        .raise_if_failed("replaceObjectAtIndex");
    self_or_raise(L, array_at(L, 1), "replaceObjectAtIndex")
        ->replaceObjectAtIndex(index_at(L, 2), ref_at(L, 3), bridge_toboolean(L, 4, 1) != 0);
    return 0;
}

// ------------------------------------------------------------ CCString

namespace {
constexpr const char* kString = "CCString";
}  // namespace

namespace {
cc::__String* string_self0(lua_State* L, const char* function) {
    // The object is tested under the type name "const CCString", while isEqual below tests its
    // self as "CCString".
    Tests(L).usertype(1, "const CCString").noobj(2).raise_if_failed(function);
    return self_or_raise(L, string_at(L, 1), function);
}
}  // namespace

BIND_MANUAL(CCString, intValue) {
    // The engine's int result is pushed as a Lua number; the other numeric getters follow the same
    // pattern.
    lua_pushnumber(L, string_self0(L, "intValue")->intValue());
    return 1;
}

BIND_MANUAL(CCString, uintValue) {
    lua_pushnumber(L, string_self0(L, "uintValue")->uintValue());
    return 1;
}

BIND_MANUAL(CCString, floatValue) {
    lua_pushnumber(L, string_self0(L, "floatValue")->floatValue());
    return 1;
}

BIND_MANUAL(CCString, doubleValue) {
    lua_pushnumber(L, string_self0(L, "doubleValue")->doubleValue());
    return 1;
}

BIND_MANUAL(CCString, boolValue) {
    lua_pushboolean(L, string_self0(L, "boolValue")->boolValue());
    return 1;
}

BIND_MANUAL(CCString, getCString) {
    // The C string is copied onto the Lua stack by bridge_pushstring.
    bridge_pushstring(L, string_self0(L, "getCString")->getCString());
    return 1;
}

BIND_MANUAL(CCString, length) {
    // The length is narrowed to an unsigned 32-bit value before it becomes a Lua number.
    lua_pushnumber(L, lua_Number(static_cast<uint32_t>(string_self0(L, "length")->length())));
    return 1;
}

BIND_MANUAL(CCString, compare) {
    // Argument 2 is a Lua string; the engine's comparison result is returned as a number.
    Tests(L).usertype(1, "const CCString").string(2).noobj(3).raise_if_failed("compare");
    auto* self = self_or_raise(L, string_at(L, 1), "compare");
    lua_pushnumber(L, self->compare(bridge_tostring(L, 2, "")));
    return 1;
}

BIND_MANUAL(CCString, isEqual) {
    // The other object is tested as "const CCObject" and passed as a cc::Ref through ref_at.
    Tests(L).usertype(1, kString).usertype(2, "const CCObject").noobj(3).raise_if_failed("isEqual");
    auto* self = self_or_raise(L, string_at(L, 1), "isEqual");
    lua_pushboolean(L, self->isEqual(ref_at(L, 2)));
    return 1;
}

BIND_MANUAL(CCString, create) {
    Tests(L).usertable(1, kString).string(2).noobj(3).raise_if_failed("create");
    size_t length = 0;
    // lua_tolstring also gives the byte length, so embedded zero bytes are kept in the
    // std::string. A null text gives an empty string.
    const char* text = lua_tolstring(L, 2, &length);
    push_own(L, kString, cc::__String::create(std::string(text ? text : "", text ? length : 0)));
    return 1;
}

BIND_MANUAL(CCString, createWithData) {
    Tests(L).usertable(1, kString).string(2).number(3).noobj(4).raise_if_failed("createWithData");
    size_t available = 0;
    const char* text = lua_tolstring(L, 2, &available);
    // The length is clamped to the text: nothing past its bytes is read.
    size_t length = luaconv_checked_uint32(bridge_tonumber(L, 3, 0));
    // For example, the text "abc" with a length of 10 passes only 3 bytes, while a length of 2
    // passes "ab".
    if (length > available) length = available;
    push_own(L, kString, cc::__String::createWithData(reinterpret_cast<const unsigned char*>(text), length));
    return 1;
}

BIND_MANUAL(CCString, createWithContentsOfFile) {
    Tests(L).usertable(1, kString).string(2).noobj(3).raise_if_failed("createWithContentsOfFile");
    // The path defaults to an empty string when it is absent.
    push_own(L, kString, cc::__String::createWithContentsOfFile(bridge_tostring(L, 2, "")));
    return 1;
}

// ------------------------------------------------------------ matrix stack

namespace {

int km_push(lua_State* L) {
    // Accepts no arguments at all.
    Tests(L).noobj(1).raise_if_failed("kmGLPushMatrix");
    cc::kmGLPushMatrix();
    return 0;
}

int km_pop(lua_State* L) {
    Tests(L).noobj(1).raise_if_failed("kmGLPopMatrix");
    cc::kmGLPopMatrix();
    return 0;
}

int km_translate(lua_State* L) {
    // Exactly three numbers are required, each narrowed to float.
    Tests(L).number(1).number(2).number(3).noobj(4).raise_if_failed("kmGLTranslatef");
    cc::kmGLTranslatef(float(bridge_tonumber(L, 1, 0)), float(bridge_tonumber(L, 2, 0)),
                       float(bridge_tonumber(L, 3, 0)));
    return 0;
}

// Elements 1..16 of the table go to matrix elements 0..15; a longer table's
// rest is not read.
int km_load(lua_State* L) {
    Tests t(L);
    // Argument 1 must be a table and nothing may follow it.
    t.table(1).noobj(2).raise_if_failed("kmGLLoadMatrix");
    cc::Mat4 matrix;
    // lua_objlen gives the table's border length, and it is capped at 16. Elements not read keep
    // the values that Mat4's default construction gives them.
    size_t n = lua_objlen(L, 1);
    if (n > 16) n = 16;
    for (size_t i = 0; i < n; ++i) {
        lua_rawgeti(L, 1, int(i + 1));
        // lua_isnumber also accepts numeric strings, so {"1", 2} is read as 1 and 2. Any other
        // value pops itself and raises the conversion error for kmGLLoadMatrix.
        if (!lua_isnumber(L, -1)) {
            lua_pop(L, 1);
            bridge_Error err{1, 1, "number"};
            bridge_error(L, BINDING_CONVERSION_ERROR("kmGLLoadMatrix"), &err);
        }
        matrix.m[i] = float(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    cc::kmGLLoadMatrix(&matrix);
    return 0;
}

// ------------------------------------------------------------ old-name cast

bool has_any(const char* name, std::initializer_list<const char*> parts) {
    // Matches a part anywhere in the name, so "CCArrayFoo" counts as containing "CCArray".
    for (const char* p : parts)
        if (std::strstr(name, p)) return true;
    return false;
}

// bridge.cast that also takes the old "CC" type names and plain class names.
int old_name_cast(lua_State* L) {
    // The target type name is argument 2; when it is absent, name is null and the call goes
    // straight to bridge's cast.
    const char* name = bridge_tostring(L, 2, nullptr);
    // Takes names beginning with "CC" except those containing one of the listed names. For
    // example, "CCSprite" is cast as "Sprite", while "CCPointX" stays whole.
    if (name && std::strncmp(name, "CC", 2) == 0 &&
        !has_any(name, {"CCBAnimationManager", "CCString", "CCPoint", "CCRect", "CCSize", "CCArray"})) {
        // The object comes from either a light userdata or a registered usertype in argument 1.
        void* object = lua_islightuserdata(L, 1) ? lua_touserdata(L, 1) : bridge_tousertype(L, 1, nullptr);
        const char* rest = name + 2;
        // Gives nil when there is no object, when the name is just "CC", or when argument 1 is not
        // a full userdata, so a light userdata always ends here.
        if (!object || !*rest || lua_type(L, 1) != LUA_TUSERDATA) {
            lua_pushnil(L);
            return 1;
        }
        // The rest of the name goes through bridge's own cast, with its class
        // check: a name that is no registered type gives nil.
        lua_settop(L, 1);
        lua_pushstring(L, rest);
        return bridge_bnd_cast(L);
    }
    if (name) {
        // A name found in g_luaClassTypes replaces argument 2 with its mapped Lua type name. An
        // unknown name passes to the cast unchanged.
        auto it = g_luaClassTypes.find(name);
        if (it != g_luaClassTypes.end()) {
            lua_pushstring(L, it->second.c_str());
            lua_replace(L, 2);
        }
    }
    return bridge_bnd_cast(L);
}

// Extensions of classes looked up in the registry under their plain names.
// No registration stores a class there (the registry holds the Lua type
// names), so at launch they find nothing and add nothing.
int extend_plain(lua_State* L, const char* plainName) {
    // The looked-up value is popped at once, so the stack is left as it was and no extension is
    // applied.
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, plainName);
    lua_pop(L, 1);
    return 0;
}

}  // namespace

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/deprecated/lua_cc_deprecated_globals.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kGlobalClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/deprecated/lua_cc_deprecated_globals.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

int lua_cc_deprecated_register_all(lua_State* L) {
    // Everything from here to bridge_endmodule is registered in the global module, entered with a
    // null name.
    bridge_open(L);
    bridge_module(L, nullptr, 0);
    bridge_beginmodule(L, nullptr);
    // The registrations run in the order the expanded .inc list gives, before the label classes
    // and the four matrix functions.
    for (lua_CFunction registration : kGlobalClasses) registration(L);
    lua_cc_deprecated_LabelBMFont_register(L);
    lua_cc_deprecated_LabelTTF_register(L);

    bridge_function(L, "kmGLPushMatrix", km_push);
    bridge_function(L, "kmGLTranslatef", km_translate);
    bridge_function(L, "kmGLPopMatrix", km_pop);
    bridge_function(L, "kmGLLoadMatrix", km_load);
    bridge_endmodule(L);
    return 0;
}

int lua_cc_deprecated_extend_all(lua_State* L) {
    // A null state does nothing and returns 0.
    if (!L) return 0;
    extend_plain(L, "Animation");
    extend_plain(L, "Sequence");
    // bridge.cast with the old type names.
    lua_getglobal(L, "_G");
    // _G is checked to be a table, and then its "bridge" field. old_name_cast is installed as
    // "cast" only when both are tables, with the bridge table on top of the stack.
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "bridge");
        if (lua_istable(L, -1)) bridge_function(L, "cast", old_name_cast);
        // Pops the bridge field, whether or not it was a table. The pop that follows removes _G,
        // so the stack stays balanced on every path.
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    extend_plain(L, "Menu");
    extend_plain(L, "LayerMultiplex");
    return 0;
}
