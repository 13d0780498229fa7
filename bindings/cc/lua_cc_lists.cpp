// Creators that take lists: sequences, spawns, menus and toggles from a Lua
// array or from separate arguments, menu alignment by counts, menu items by
// file, text or node, layer multiplexes, and bezier and spline paths from
// arrays of {x, y} points.
#include <lua.hpp>

#include <memory>
#include <new>
#include <string>

#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "actions/ActionIntervals.h"

#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/ContainerConversions.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/cc/lua_cc_module.h"

using binding::messages::kManualCountIn;
using binding::messages::kManualShortCount;

namespace {

// Raises the creators' element message (argument `reported`, of which
// luaType was expected); does not return.
void raise_element(lua_State* L, int reported, const char* luaType) {
    bridge_Error err{reported, 0, luaType};
    bridge_error(L, BINDING_CONVERSION_ERROR("create"), &err);
}

// Appends the value at index to out when it is a live T. Values that are no
// objects (nil, numbers, strings, tables) and objects the engine freed are
// skipped; any other userdata (an engine object of another class, a foreign
// userdata such as io.stdout) raises the element message.
template <class T>
void collect(lua_State* L, int index, int reported, const char* luaType, cc::Vector<T*>& out) {
    index = bridge_absindex(L, index);
    if (lua_type(L, index) == LUA_TTABLE) {
        // A Lua table that stands for an object holds it in ".c_instance".
        luaconv_table::rawField(L, index, ".c_instance");
        if (lua_type(L, -1) == LUA_TUSERDATA) collect<T>(L, -1, reported, luaType, out);
        lua_pop(L, 1);
        return;
    }
    if (lua_type(L, index) != LUA_TUSERDATA) return;
    bridge_Error err;
    if (!bridge_isusertype(L, index, "cc.Ref", 0, &err)) return raise_element(L, reported, luaType);
    void* p = bridge_tousertype(L, index, nullptr);
    if (!p) return;
    T* object = dynamic_cast<T*>(static_cast<cc::Ref*>(p));
    if (!object) return raise_element(L, reported, luaType);
    out.pushBack(object);
}

// The arguments 2 .. top collected as above.
template <class T>
void collect_arguments(lua_State* L, const char* luaType, cc::Vector<T*>& out) {
    int top = lua_gettop(L);
    for (int i = 2; i <= top; ++i) collect<T>(L, i, i, luaType, out);
}

// The elements 1 .. length of the table at index collected as above.
template <class T>
void collect_table(lua_State* L, int index, const char* luaType, cc::Vector<T*>& out) {
    size_t n = lua_objlen(L, index);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, static_cast<int>(i));
        collect<T>(L, -1, index, luaType, out);
        lua_pop(L, 1);
    }
}

// The engine node at index, whatever its class; null for anything else.
cc::Node* node_at(lua_State* L, int index) {
    return dynamic_cast<cc::Node*>(luaconv_object_of_class(L, index, "cc.Ref"));
}

// A string argument; the empty string for a missing or non-string value.
std::string string_at(lua_State* L, int index) {
    const char* text = lua_type(L, index) == LUA_TSTRING ? bridge_tostring(L, index, "") : "";
    return text ? text : "";
}

// The actions of a sequence or spawn, by the rule of the list creators, except
// that an action the engine freed raises an argument error as runAction does
// (argument `reported`; `element` > 0: the element of the table there): left
// out, it would shorten the composite without a word.
void collect_action(lua_State* L, int index, int reported, int element, cc::Vector<cc::FiniteTimeAction*>& out) {
    index = bridge_absindex(L, index);
    ssize_t before = out.size();
    collect<cc::FiniteTimeAction>(L, index, reported, "cc.FiniteTimeAction", out);
    if (out.size() > before) return;
    // A userdata that collect neither took nor refused is a freed object; a
    // table that stands for an object may name a freed one.
    bool freed = lua_type(L, index) == LUA_TUSERDATA;
    if (lua_type(L, index) == LUA_TTABLE) {
        luaconv_table::rawField(L, index, ".c_instance");
        freed = lua_type(L, -1) == LUA_TUSERDATA && !bridge_tousertype(L, -1, nullptr);
        lua_pop(L, 1);
    }
    if (!freed) return;
    std::string message = "the action's cc.Action object was destroyed";
    if (element > 0) message = "element " + std::to_string(element) + ": " + message;
    luaL_argerror(L, reported, message.c_str());
}

// A sequence or spawn from a table or from separate arguments. nil (a game's
// optional step), numbers and strings are skipped; a freed action raises; a
// list left with no action raises too, rather than give a nil that the
// script would run as nothing.
template <class Action>
int create_action_list(lua_State* L, const char* name, const char* luaName) {
    int argc = binding::arg_count(L);
    if (argc < 1) binding::raise_manual_count(L, name, argc, 1);
    cc::Vector<cc::FiniteTimeAction*> actions;
    bridge_Error err;
    if (argc == 1 && bridge_istable(L, 2, 0, &err)) {
        size_t n = lua_objlen(L, 2);
        for (size_t i = 1; i <= n; ++i) {
            lua_rawgeti(L, 2, static_cast<int>(i));
            collect_action(L, -1, 2, static_cast<int>(i), actions);
            lua_pop(L, 1);
        }
    } else {
        for (int i = 2; i <= argc + 1; ++i) collect_action(L, i, i, 0, actions);
    }
    if (actions.empty()) luaL_argerror(L, 2, "no action: nil, numbers and strings are skipped, and none is left");
    luaconv_push_object<Action>(L, luaName, Action::create(actions));
    return 1;
}

// The {x, y} points of the table at index; null (no error) when they do not read.
struct Points {
    cc::Vec2* data = nullptr;
    int count = 0;
    ~Points() { delete[] data; }
};

bool read_points(lua_State* L, int index, Points& points, const char* name) {
    return luaconv_read_vec2_array(L, index, &points.data, &points.count, name);
}

cc::PointArray* point_array(const Points& points) {
    cc::PointArray* array = cc::PointArray::create(points.count);
    if (!array) return nullptr;
    for (int i = 0; i < points.count; ++i) array->addControlPoint(points.data[i]);
    return array;
}

template <class Action>
int create_bezier(lua_State* L, const char* name, const char* luaName) {
    int argc = binding::arg_count(L);
    if (argc != 2) binding::raise_manual_count(L, name, argc, 2);
    double duration = 0;
    if (!luaconv_read_number(L, 2, &duration, name)) return 0;
    Points points;
    if (!read_points(L, 3, points, name) || points.count < 3) return 0;
    cc::ccBezierConfig config;
    config.controlPoint_1 = points.data[0];
    config.controlPoint_2 = points.data[1];
    config.endPosition = points.data[2];
    Action* action = Action::create(static_cast<float>(duration), config);
    if (!action) binding::raise_manual_count(L, name, argc, 2);
    luaconv_push_object<Action>(L, luaName, action);
    return 1;
}

template <class Action>
int create_catmull_rom(lua_State* L, const char* name, const char* luaName) {
    int argc = binding::arg_count(L);
    if (argc != 2) binding::raise_manual_count(L, name, argc, 2);
    double duration = 0;
    if (!luaconv_read_number(L, 2, &duration, name)) return 0;
    Points points;
    if (!read_points(L, 3, points, name)) return 0;
    Action* action = points.count > 0 ? Action::create(static_cast<float>(duration), point_array(points)) : nullptr;
    if (!action) binding::raise_manual_count(L, name, argc, 2);
    luaconv_push_object<Action>(L, luaName, action);
    return 1;
}

// ------------------------------------------------------------------ menu items

BIND_EXTEND(MenuItemImage, create) {
    const char* name = "cc.MenuItemImage:create";
    int argc = binding::arg_count(L);
    cc::MenuItemImage* item = nullptr;
    if (argc == 0)
        item = cc::MenuItemImage::create();
    else if (argc == 2)
        item = cc::MenuItemImage::create(string_at(L, 2), string_at(L, 3));
    else if (argc == 3)
        item = cc::MenuItemImage::create(string_at(L, 2), string_at(L, 3), string_at(L, 4));
    else
        binding::raise_manual_count(L, name, argc, 0);
    luaconv_push_object<cc::MenuItemImage>(L, "cc.MenuItemImage", item);
    return 1;
}

BIND_EXTEND(MenuItemLabel, create) {
    binding::check_count(L, "cc.MenuItemLabel:create", 1);
    cc::Node* label = node_at(L, 2);
    luaconv_push_object<cc::MenuItemLabel>(L, "cc.MenuItemLabel", label ? cc::MenuItemLabel::create(label) : nullptr);
    return 1;
}

BIND_EXTEND(MenuItemFont, create) {
    binding::check_count(L, "cc.MenuItemFont:create", 1);
    luaconv_push_object<cc::MenuItemFont>(L, "cc.MenuItemFont", cc::MenuItemFont::create(string_at(L, 2)));
    return 1;
}

BIND_EXTEND(MenuItemSprite, create) {
    const char* name = "cc.MenuItemSprite:create";
    int argc = binding::arg_count(L);
    if (argc != 2 && argc != 3) binding::raise_manual_count(L, name, argc, 3);
    cc::Node* disabled = argc == 3 ? node_at(L, 4) : nullptr;
    luaconv_push_object<cc::MenuItemSprite>(L, "cc.MenuItemSprite",
                                            cc::MenuItemSprite::create(node_at(L, 2), node_at(L, 3), disabled));
    return 1;
}

BIND_EXTEND(MenuItemToggle, create) {
    const char* name = "cc.MenuItemToggle:create";
    int argc = binding::arg_count(L);
    if (argc < 1) binding::raise_manual_count(L, name, argc, 1);
    cc::Vector<cc::MenuItem*> items;
    collect_arguments(L, "cc.MenuItem", items);
    cc::MenuItemToggle* toggle = cc::MenuItemToggle::create();
    if (!toggle) return 0;
    for (cc::MenuItem* item : items) toggle->addSubItem(item);
    toggle->setSelectedIndex(0);
    luaconv_push_object<cc::MenuItemToggle>(L, "cc.MenuItemToggle", toggle);
    return 1;
}

// ------------------------------------------------------------------ cc.Menu

BIND_EXTEND(Menu, create) {
    int argc = binding::check_count(L, {kManualShortCount, "create"}, binding::Counts::at_least(0));
    cc::Menu* menu = nullptr;
    if (argc == 0) {
        menu = cc::Menu::create();
    } else {
        cc::Vector<cc::MenuItem*> items;
        collect_arguments(L, "cc.MenuItem", items);
        menu = cc::Menu::createWithArray(items);
    }
    luaconv_push_object<cc::Menu>(L, "cc.Menu", menu);
    return 1;
}

BIND_EXTEND(Menu, alignItemsInRows) {
    auto* menu = binding::self_as<cc::Menu>(L, "cc.Menu", "cc.Menu:alignItemsInRows");
    int argc = binding::check_count(L, {kManualCountIn, "'alignItemsInRows'", "bridge_cc_Menu_alignItemsInRows"},
                                    binding::Counts::at_least(1));
    cc::ValueVector values;
    if (luaconv_read_args_value_vector(L, argc, &values)) menu->alignItemsInRowsWithArray(values);
    return 0;
}

BIND_EXTEND(Menu, alignItemsInColumns) {
    auto* menu = binding::self_as<cc::Menu>(L, "cc.Menu", "cc.Menu:alignItemsInColumns");
    int argc = binding::check_count(L, {kManualCountIn, "'alignItemsInColumns'", "bridge_cc_Menu_alignItemsInColumns"},
                                    binding::Counts::at_least(1));
    cc::ValueVector values;
    if (luaconv_read_args_value_vector(L, argc, &values)) menu->alignItemsInColumnsWithArray(values);
    return 0;
}

// ------------------------------------------------------------------ actions

BIND_EXTEND(Sequence, create) { return create_action_list<cc::Sequence>(L, "cc.Sequence:create", "cc.Sequence"); }

BIND_EXTEND(Spawn, create) { return create_action_list<cc::Spawn>(L, "cc.Spawn:create", "cc.Spawn"); }

BIND_EXTEND(CardinalSplineBy, create) {
    const char* name = "cc.CardinalSplineBy:create";
    int argc = binding::arg_count(L);
    if (argc != 3) binding::raise_manual_count(L, name, argc, 3);
    double duration = 0, tension = 0;
    Points points;
    if (!luaconv_read_number(L, 2, &duration, name) || !read_points(L, 3, points, name) ||
        !luaconv_read_number(L, 4, &tension, name))
        return 0;
    cc::CardinalSplineBy* action = points.count > 0
                                       ? cc::CardinalSplineBy::create(static_cast<float>(duration), point_array(points),
                                                                      static_cast<float>(tension))
                                       : nullptr;
    if (!action) binding::raise_manual_count(L, name, argc, 3);
    luaconv_push_object<cc::CardinalSplineBy>(L, "cc.CardinalSplineBy", action);
    return 1;
}

BIND_EXTEND(CatmullRomBy, create) {
    return create_catmull_rom<cc::CatmullRomBy>(L, "cc.CatmullRomBy:create", "cc.CatmullRomBy");
}

BIND_EXTEND(CatmullRomTo, create) {
    return create_catmull_rom<cc::CatmullRomTo>(L, "cc.CatmullRomTo:create", "cc.CatmullRomTo");
}

BIND_EXTEND(BezierBy, create) { return create_bezier<cc::BezierBy>(L, "cc.BezierBy:create", "cc.BezierBy"); }

BIND_EXTEND(BezierTo, create) { return create_bezier<cc::BezierTo>(L, "cc.BezierTo:create", "cc.BezierTo"); }

// ------------------------------------------------------------------ cc.LayerMultiplex

BIND_EXTEND(LayerMultiplex, create) {
    const char* name = "cc.LayerMultiplex:create";
    int argc = binding::arg_count(L);
    if (argc < 1) binding::raise_manual_count(L, name, argc, 1);
    cc::Vector<cc::Layer*> layers;
    if (!luaconv_read_args_vector<cc::Layer>(L, argc, &layers))
        return luaL_error(L, "error in bridge_cc_LayerMultiplex_create \n");
    luaconv_push_object<cc::LayerMultiplex>(L, "cc.LayerMultiplex", cc::LayerMultiplex::createWithArray(layers));
    return 1;
}

}  // namespace
