// Engine events reach the Lua handler of the right owner with the right
// objects when the engine class's cc::Ref base is not its first base: the
// records are built from pointers to the most-derived classes, and handlers
// are kept under the Ref address, as the scripts register them.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Acceleration.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/Touch.h"
#include "extension/ScrollView.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "bindings/ui_extension/lua_cc_ui_extension.h"

#include "tests/support/launched.h"

using cc::ScriptHandlerKind;

namespace {

// A polymorphic base laid out before the engine class, so that a pointer to
// the whole object is not the address of its Ref.
struct Marked {
    virtual ~Marked() = default;
    // This data member gives Marked contents beyond its vtable pointer; its value is never
    // checked.
    long mark = 0x5151;
};

// Marked comes first, so the engine class's Ref lies inside the object rather than at its start.
// create follows the engine's pattern: init, then autorelease so the pool holds the reference.
template <class Base>
class Offset : public Marked, public Base {
public:
    static Offset* create() {
        auto* object = new Offset();
        object->init();
        object->autorelease();
        return object;
    }
};

// Uses the same '%.14g' format as the Lua recorder, so expected strings match numbers exactly as
// the recorder prints them.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", v);
    return text;
}

struct EngineEventsTest : test_support::Launched {
    cc::LuaEngine* engine = cc::LuaEngine::getInstance();
    Offset<cc::Node>* node = nullptr;
    Offset<cc::MenuItem>* item = nullptr;
    Offset<cc::Layer>* layer = nullptr;
    Offset<cc::extension::TableViewCell>* cell = nullptr;
    cc::Touch* touch = nullptr;
    cc::EventCustom* event = nullptr;
    std::vector<cc::Ref*> owners;

    void SetUp() override {
        Launched::SetUp();
        // The table view's events push "cc.TableView" and "cc.TableViewCell".
        if (eval("cc.TableView") == "nil") lua_cc_extension_module_open(L);
        node = Offset<cc::Node>::create();
        item = Offset<cc::MenuItem>::create();
        item->setTag(3);
        layer = Offset<cc::Layer>::create();
        cell = Offset<cc::extension::TableViewCell>::create();
        touch = new cc::Touch();
        touch->setTouchInfo(0, 10, 620);
        touch->autorelease();
        event = new cc::EventCustom("custom");
        event->autorelease();
        // Lua knows each object by the name the handler reports it under.
        give<cc::Node>("g_node", node, "cc.Node");
        give<cc::MenuItem>("g_item", item, "cc.MenuItem");
        give<cc::Layer>("g_layer", layer, "cc.Layer");
        give<cc::extension::TableViewCell>("g_cell", cell, "cc.TableViewCell");
        give<cc::Touch>("g_touch", touch, "cc.Touch");
        give<cc::EventCustom>("g_event", event, "cc.EventCustom");
        // The recorder turns each argument into text: numbers via '%.14g', tables as 'table', the
        // named globals by name (matched with rawequal), everything else via tostring. It appends
        // the words as one entry of calls and returns 7, so a test can see the handler's result
        // reach the caller.
        ASSERT_EQ(run(R"(
            calls = {}
            local names = {node = g_node, item = g_item, layer = g_layer, cell = g_cell,
                           touch = g_touch, event = g_event}
            function record(...)
                local parts = {}
                for i = 1, select('#', ...) do
                    local v = select(i, ...)
                    local text = type(v) == 'number' and string.format('%.14g', v) or type(v) == 'table' and 'table' or tostring(v)
                    for name, object in pairs(names) do
                        if rawequal(v, object) then text = name end
                    end
                    parts[i] = text
                end
                calls[#calls + 1] = table.concat(parts, ' ')
                return 7
            end
        )"),
                  "");
    }
    void TearDown() override {
        // Every owner passed to handle is cleared here, so no handler outlives the objects of this
        // test.
        for (cc::Ref* owner : owners) cc::ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(owner);
        run("g_node, g_item, g_layer, g_cell, g_touch, g_event = nil");
        Launched::TearDown();
    }
    // The recorder, registered under the owner's Ref, as a script's
    // registerScriptHandler keeps it.
    void handle(cc::Ref* owner, int kind) {
        lua_getglobal(L, "record");
        int handler = luaref_ref_function(L, lua_gettop(L), 0);
        // The stack is emptied after the function is referenced, so each case starts with an empty
        // stack.
        lua_settop(L, 0);
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(owner, handler, kind);
        owners.push_back(owner);
    }
    std::string takeCalls() {
        // Joins the recorded calls with '; ' and then resets them, so each case sees only its own
        // calls.
        std::string calls = eval("table.concat(calls, '; ')");
        run("calls = {}");
        return calls;
    }
    // Dispatches through sendEvent with a ScriptEvent wrapper, the path of the engine's event
    // types, unlike the cases that call handleEvent with a handler kind.
    int send(int type, void* data) {
        cc::ScriptEvent scriptEvent(type, data);
        return engine->sendEvent(&scriptEvent);
    }
};

TEST_F(EngineEventsTest, OwnersWhoseRefIsNotTheFirstBase) {
    // The fixture's point: none of these objects starts with its Ref.
    for (cc::Node* object : std::vector<cc::Node*>{node, item, layer, cell})
        ASSERT_NE(dynamic_cast<void*>(object), static_cast<void*>(static_cast<cc::Ref*>(object)));

    // The expected touch position is the view location converted to GL coordinates and printed as
    // the recorder prints numbers.
    cc::Vec2 gl = cc::Director::getInstance()->convertToGL(touch->getLocationInView());
    std::string at = number(gl.x) + " " + number(gl.y);
    int exitAction = 1, mask = 5, progress = 42;
    cc::Acceleration acceleration(0.5, 0.25, -1, 0.5);
    std::vector<cc::Touch*> touches{touch};
    cc::TableCellEventData cellData{cell};
    cc::ListenerTouchEventData touchData(touch, event);
    struct Case {
        const char* name;
        cc::Ref* owner;
        int kind;
        std::function<int()> fire;
        // Each case gives the owner the handler is kept under, the handler kind number, an action
        // that fires the event and returns the handler's result, and the recorder line expected.
        std::string calls;
    } cases[] = {
        {"node exit", node, 0,
         [&] {
             cc::ScriptEventData d(node, &exitAction);
             return send(cc::NODE_EVENT, &d);
         },
         "exit"},
        {"menu item", item, 1,
         [&] {
             cc::ScriptEventData d(item);
             return send(cc::MENU_CLICKED_EVENT, &d);
         },
         "3 item"},
        {"layer touch", layer, 4,
         [&] {
             cc::TouchEventData d(1, layer, touch, event);
             return send(cc::TOUCH_EVENT, &d);
         },
         "moved " + at},
        {"layer touches", layer, 4,
         [&] {
             cc::TouchesEventData d(0, layer, &touches, event);
             return send(cc::TOUCHES_EVENT, &d);
         },
         "began table"},
        {"layer key", layer, 5,
         [&] {
             cc::KeypadEventData d(7, layer);
             return send(cc::KEYPAD_EVENT, &d);
         },
         "backClicked"},
        {"layer acceleration", layer, 6,
         [&] {
             cc::ScriptEventData d(layer, &acceleration);
             return send(cc::ACCELEROMETER_EVENT, &d);
         },
         "0.5 0.25 -1 0.5"},
        {"control", node, 9,
         [&] {
             cc::ScriptEventData d(node, &mask);
             return send(cc::CONTROL_EVENT, &d);
         },
         "node 5"},
        {"table cell", node, 23,
         [&] {
             cc::ScriptEventData d(node, &cellData);
             return engine->handleEvent(ScriptHandlerKind::TABLECELL_TOUCHED, &d);
         },
         "node cell"},
        {"assets progress", item, 31,
         [&] {
             cc::ScriptEventData d(item, &progress);
             return engine->handleEvent(ScriptHandlerKind::ASSETSMANAGER_PROGRESS, &d);
         },
         "42"},
        {"listener touch", layer, 41,
         [&] {
             cc::ScriptEventData d(layer, &touchData);
             return engine->handleEvent(ScriptHandlerKind::EVENT_TOUCH_MOVED, &d);
         },
         "touch event"},
        {"custom listener", node, 37,
         [&] {
             cc::ScriptEventData d(node, event);
             return engine->handleEvent(ScriptHandlerKind::EVENT_CUSTOM, &d);
         },
         "event"},
    };
    for (const Case& c : cases) {
        handle(c.owner, c.kind);
        // A result of 7 shows the recorder's return value travelled back through dispatch.
        EXPECT_EQ(c.fire(), 7) << c.name;
        EXPECT_EQ(takeCalls(), c.calls) << c.name;
        // Dispatch must leave the Lua stack as it found it.
        EXPECT_EQ(lua_gettop(L), 0) << c.name;
        // The layer owns four cases, so its handler is removed after each one; otherwise later
        // cases would reach a stale handler of another kind.
        cc::ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(c.owner);
    }
}

TEST_F(EngineEventsTest, DataSourceOfAnOwnerWhoseRefIsNotTheFirstBase) {
    handle(layer, int(ScriptHandlerKind::TABLECELL_AT_INDEX));
    int index = 4;
    cc::TableIndexEventData indexData{&index};
    cc::ScriptEventData d(layer, &indexData);
    double result = 0;
    // The reader is given the state and the result count. It keeps the top value as a number and
    // pops all n results, leaving the stack balanced.
    auto reader = [&](lua_State* S, int n) {
        result = lua_tonumber(S, -1);
        lua_pop(S, n);
    };
    // One result is asked for; the recorder's 7 reaches the reader, and the handler also receives
    // the index 4.
    EXPECT_EQ(engine->handleEvent(ScriptHandlerKind::TABLECELL_AT_INDEX, &d, 1, reader), 1);
    EXPECT_EQ(takeCalls(), "layer 4");
    EXPECT_EQ(result, 7);
}

}  // namespace
