#include "script_runtime/conversions/ObjectConversions.h"

cc::Ref* luaconv_object_of_class(lua_State* L, int lo, const char* luaType) {
    if (!L || !lua_isuserdata(L, lo) || !lua_isusertype(L, lo, luaType)) return nullptr;
    // Every engine object is boxed as its cc::Ref address (cc::Ref is the
    // first base of every reference-counted class).
    return static_cast<cc::Ref*>(bridge_tousertype(L, lo, nullptr));
}

const char* luaconv_element_type_name(const std::type_info& type) {
    const char* name = luaconv_lua_type_of(type.name());
    return name ? name : "cc.Ref";
}

bool luaconv_push_registered_object(lua_State* L, cc::Ref* object) {
    if (!L || !object) return false;
    const char* luaType = luaconv_lua_type_of(typeid(*object).name());
    if (!luaType) return false;
    luaref_push_object(L, object->_objectId, &object->_luaId, object, luaType);
    return true;
}
