// The "new" form of the ui widgets.
#pragma once
#include "script_runtime/LuaRef.h"
#include "script_runtime/binding/Binding.h"

// "new" for widgets: the object is initialised as its creators do, so that a
// script never holds a widget without its renderers.
template <class... A>
struct NewInit {
    template <bool>
    static constexpr int count() {
        return 0;
    }
    template <bool>
    static constexpr int callbacks() {
        return 0;
    }
    template <class Self, bool>
    static int invoke(lua_State* L, Self*) {
        Self* object = new Self();
        object->init();
        object->autorelease();
        luaref_push_object(L, object->_objectId, &object->_luaId, static_cast<cc::Ref*>(object),
                           binding::LuaName<Self>::value);
        return 1;
    }
};

