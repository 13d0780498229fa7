// Engine events as the Lua handlers receive them.
#include <cstring>
#include <functional>
#include <vector>

#include "2d/Layer.h"
#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Acceleration.h"
#include "events/Event.h"
#include "events/Touch.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "host_test_util.h"

using cc::ScriptHandlerKind;
using cc::ScriptHandlerMgr;

namespace {

// A reference-counted object whose class the type maps do not know: it is
// pushed under the name the event gives.
class Plain : public cc::Ref {
public:
    // Reference-counted but unknown to the type maps, so an event that carries it pushes it under
    // whatever class name that event supplies, such as cc.Layer or the kind's own cc.TableView.
    Plain() = default;
};

// One event to send and what it should produce: check runs each case in order with a fresh
// handler.
struct Case {
    // Printed with every failed expectation so the failing case can be found.
    const char* name;
    void* owner;  // the handler's owner (null: the handler travels in the record)
    int kind;     // the kind it is registered under
    // Sends the event and returns the engine's int; it gets the handler id because events without
    // an owner carry that id inside their own record.
    std::function<int(int handler)> fire;
    std::string calls;  // what the handler received
    // The expected return: 7 when the handler ran and its result is passed back, 0 when the event
    // was refused, found no handler, or (as for kind 35) the handler's result is not passed back.
    int result;
};

class EventsTest : public HostState {
protected:
    void SetUp() override {
        HostState::SetUp();
        node = cc::Node::create();
        item = cc::MenuItem::create();
        item->setTag(3);
        layer = cc::Layer::create();
        t1 = new cc::Touch();
        // The window height turns the touch's y into GL space: 640 - 620 = 20 here, and 640 - 600
        // = 40 for t2.
        t1->setTouchInfo(0, 10, 620);  // GL (10, 20) in the 960 x 640 window
        t2 = new cc::Touch();
        t2->setTouchInfo(1, 30, 600);  // GL (30, 40)
        custom = new cc::EventCustom("custom");
        view = new Plain();
        cell = new Plain();
        source = new Plain();
    }
    void TearDown() override {
        // Only the objects made with new are released here; node, item and layer come from
        // create().
        for (cc::Ref* r : std::vector<cc::Ref*>{t1, t2, custom, view, cell, source}) r->release();
        HostState::TearDown();
    }
    // Each case registers a new handler under its owner and kind, fires, then compares the return
    // value, the recorded arguments and an empty Lua stack, so a case that leaks a value is caught
    // at once. Removing all of the owner's handlers afterwards keeps a handler from one case from
    // answering the next case that shares the owner.
    void check(const std::vector<Case>& cases) {
        auto* mgr = ScriptHandlerMgr::getInstance();
        for (const auto& c : cases) {
            int handler = recorder("7");
            if (c.owner) mgr->addObjectHandler(c.owner, handler, c.kind);
            EXPECT_EQ(c.fire(handler), c.result) << c.name;
            EXPECT_EQ(takeCalls(), c.calls) << c.name;
            EXPECT_EQ(lua_gettop(L), 0) << c.name;
            if (c.owner) mgr->removeObjectAllHandlers(c.owner);
        }
    }
    // The ScriptEvent lives on this frame only, so the data pointer must stay valid just for the
    // duration of sendEvent.
    int send(int type, void* data) {
        cc::ScriptEvent event(type, data);
        return engine->sendEvent(&event);
    }
    cc::Node* node;
    cc::MenuItem* item;
    cc::Layer* layer;
    cc::Touch *t1, *t2;
    cc::EventCustom* custom;
    Plain *view, *cell, *source;
};

TEST_F(EventsTest, SendEventTypes) {
    // Control cases map bit i of the mask to kind 7 + i: mask 5 sets bits 0 and 2, so kinds 7 and
    // 9 fire and kind 8 does not; bigMask sets bit 9 (kind 16), which the cases expect to be
    // ignored.
    int exitAction = 1, badAction = 5, mask = 5, bigMask = 1 << 9;
    cc::Acceleration acc(0.5, 0.25, -1, 0.1);
    std::vector<cc::Touch*> touches{t1, t2}, noTouches;
    cc::ScriptEventData nodeExit(node, &exitAction), nodeBad(node, &badAction);
    cc::ScriptEventData menu(item), callWithTarget(view, node), callAlone(view);
    cc::ScriptEventData accel(layer, &acc), control(node, &mask), controlHigh(node, &bigMask);
    // Action 1 reaches the handler as "moved" and action 2 as "ended"; action 4 is refused with no
    // call.
    cc::TouchEventData touchMoved(1, layer, t1, custom), touchBad(4, layer, t1, custom);
    cc::TouchesEventData touchesEnded(2, layer, &touches, custom), touchesNone(2, layer, &noTouches, custom);
    // Key 7 gives "backClicked" and 18 gives "menuClicked"; any other key still calls the handler,
    // just with no arguments.
    cc::KeypadEventData back(7, layer), menuKey(18, layer), otherKey(5, layer);
    std::vector<Case> cases = {
        {"node exit", node, 0, [&](int) { return send(cc::NODE_EVENT, &nodeExit); }, "(\"exit\")", 7},
        {"node action 5", node, 0, [&](int) { return send(cc::NODE_EVENT, &nodeBad); }, "", 0},
        {"menu", item, 1, [&](int) { return send(cc::MENU_CLICKED_EVENT, &menu); }, "(3 cc.MenuItem)", 7},
        {"callfunc target", view, 2, [&](int) { return send(cc::CALLFUNC_EVENT, &callWithTarget); }, "(cc.Node)", 7},
        {"callfunc alone", view, 2, [&](int) { return send(cc::CALLFUNC_EVENT, &callAlone); }, "()", 7},
        {"schedule", nullptr, 0,
         [&](int h) {
             // A schedule event has no owner: the handler id travels inside the record, and the
             // handler gets only the elapsed time.
             cc::ScheduleEventData d(h, 0.5f);
             return send(cc::SCHEDULE_EVENT, &d);
         },
         "(0.5)", 7},
        {"touch", layer, 4, [&](int) { return send(cc::TOUCH_EVENT, &touchMoved); }, "(\"moved\" 10 20)", 7},
        {"touch action 4", layer, 4, [&](int) { return send(cc::TOUCH_EVENT, &touchBad); }, "", 0},
        {"touches", layer, 4, [&](int) { return send(cc::TOUCHES_EVENT, &touchesEnded); },
         "(\"ended\" {10,20,0,30,40,1})", 7},
        {"no touches", layer, 4, [&](int) { return send(cc::TOUCHES_EVENT, &touchesNone); }, "", 0},
        {"back key", layer, 5, [&](int) { return send(cc::KEYPAD_EVENT, &back); }, "(\"backClicked\")", 7},
        {"menu key", layer, 5, [&](int) { return send(cc::KEYPAD_EVENT, &menuKey); }, "(\"menuClicked\")", 7},
        {"other key", layer, 5, [&](int) { return send(cc::KEYPAD_EVENT, &otherKey); }, "()", 7},
        {"accelerometer", layer, 6, [&](int) { return send(cc::ACCELEROMETER_EVENT, &accel); },
         "(0.5 0.25 -1 0.10000000149012)", 7},  // narrowed to float
        {"control bit 0", node, 7, [&](int) { return send(cc::CONTROL_EVENT, &control); }, "(cc.Node 5)", 7},
        {"control bit 2", node, 9, [&](int) { return send(cc::CONTROL_EVENT, &control); }, "(cc.Node 5)", 7},
        {"control bit 1 unset", node, 8, [&](int) { return send(cc::CONTROL_EVENT, &control); }, "", 0},
        {"control bit 9", node, 16, [&](int) { return send(cc::CONTROL_EVENT, &controlHigh); }, "", 0},
        {"common with source", nullptr, 0,
         [&](int h) {
             // The source is a Plain, so it is pushed under the class name given in the record.
             cc::CommonEventData d(h, "tapped", source, "cc.Layer");
             return send(cc::COMMON_EVENT, &d);
         },
         "(\"tapped\" cc.Layer)", 7},
        {"common empty class", nullptr, 0,
         [&](int h) {
             // An empty class name falls back to cc.Ref.
             cc::CommonEventData d(h, "tapped", cell, "");
             return send(cc::COMMON_EVENT, &d);
         },
         "(\"tapped\" cc.Ref)", 7},
        {"common without source", nullptr, 0,
         [&](int h) {
             cc::CommonEventData d(h, "alone");
             return send(cc::COMMON_EVENT, &d);
         },
         "(\"alone\")", 7},
        {"common unterminated", nullptr, 0,
         [&](int h) {
             // The name array is filled completely, and so is any padding up to eventSource, so
             // there is no zero byte until the pointer; the expected name of 64 'a' bytes with no
             // 'b' means the read stops at the array's end.
             cc::CommonEventData d(h, nullptr, source, "cc.Layer");
             // No terminator, and no zero byte before the source pointer.
             std::memset(d.eventName, 'a', sizeof d.eventName);
             char* end = d.eventName + sizeof d.eventName;
             std::memset(end, 'b', reinterpret_cast<char*>(&d.eventSource) - end);
             return send(cc::COMMON_EVENT, &d);
         },
         "(\"" + std::string(64, 'a') + "\" cc.Layer)", 7},
        {"common handler 0", nullptr, 0,
         [&](int) {
             // Handler id 0 means no function, so nothing runs and the result is 0.
             cc::CommonEventData d(0, "x");
             return send(cc::COMMON_EVENT, &d);
         },
         "", 0},
        {"type 10", nullptr, 0, [&](int) { return send(10, &nodeExit); }, "", 0},
        {"no data", node, 0, [&](int) { return send(cc::NODE_EVENT, nullptr); }, "", 0},
    };
    check(cases);
    // A null event is refused outright with 0.
    EXPECT_EQ(engine->sendEvent(nullptr), 0);
}

TEST_F(EventsTest, HandleEventKinds) {
    // progress and code are read as ints, percent as a float; any is only a non-null placeholder
    // for kinds that ignore the value.
    int progress = 42, code = 7, any = 1;
    float percent = 0.5f;
    // Plain objects are cast to the types the records declare; since their class is unknown, they
    // are pushed under each kind's fixed names, cc.TableViewCell, ccs.Armature and ccs.Bone.
    cc::TableCellEventData cellData{reinterpret_cast<cc::extension::TableViewCell*>(cell)};
    cc::TableCellEventData noCell{nullptr};
    cc::ArmatureMovementEventData movement{reinterpret_cast<studio::Armature*>(view), 2, "walk"};
    cc::ArmatureFrameEventData frame{reinterpret_cast<studio::Bone*>(cell), "hit", 3, 4};
    // The armature type picks the payload: 0 movement, 1 frame, 2 load; type 9 matches none and no
    // call is made.
    cc::ArmatureEventData move(0, &movement), frameEvent(1, &frame), load(2, &percent), odd(9, &percent);
    cc::Acceleration acc(0.5, 0.25, -1, 0.1);
    cc::AccelerationEventData accel(&acc, custom);
    cc::KeyboardEventData key(6, custom);
    cc::ListenerTouchEventData touch(t1, custom), noTouch(nullptr, custom);
    cc::ListenerTouchesEventData touches({t1, t2}, custom), noTouches({}, custom);
    cc::MouseEventData mouse(custom), noMouse(nullptr);
    // Wraps an object and a value in a ScriptEventData, so every kind sees the same record and the
    // kind alone decides how the value is read.
    auto handle = [&](int kind, cc::Ref* object, void* value) {
        cc::ScriptEventData d(object, value);
        return engine->handleEvent(static_cast<ScriptHandlerKind>(kind), &d);
    };
    // Unlike the sendEvent path, the acceleration arrives here as 0.1 and not narrowed to float;
    // kinds 30 and 34, and 27 without a reader, are not called at all.
    std::vector<Case> cases = {
        {"21", view, 21, [&](int) { return handle(21, view, &any); }, "(cc.TableView)", 7},
        {"22", view, 22, [&](int) { return handle(22, view, &any); }, "(cc.TableView)", 7},
        {"23", view, 23, [&](int) { return handle(23, view, &cellData); }, "(cc.TableView cc.TableViewCell)", 7},
        {"26", view, 26, [&](int) { return handle(26, view, &cellData); }, "(cc.TableView cc.TableViewCell)", 7},
        {"24 no cell", view, 24, [&](int) { return handle(24, view, &noCell); }, "", 0},
        {"31", view, 31, [&](int) { return handle(31, view, &progress); }, "(42)", 7},
        {"32", view, 32, [&](int) { return handle(32, view, &any); }, "()", 7},
        {"33", view, 33, [&](int) { return handle(33, view, &code); }, "(7)", 7},
        {"35 movement", view, 35, [&](int) { return handle(35, view, &move); }, "(ccs.Armature 2 \"walk\")", 0},
        {"35 frame", view, 35, [&](int) { return handle(35, view, &frameEvent); }, "(ccs.Bone \"hit\" 3 4)", 0},
        {"35 load", view, 35, [&](int) { return handle(35, view, &load); }, "(0.5)", 0},
        {"35 other", view, 35, [&](int) { return handle(35, view, &odd); }, "", 0},
        {"36", view, 36, [&](int) { return handle(36, view, &accel); }, "(cc.EventCustom 0.5 0.25 -1 0.1)", 7},
        {"37", view, 37, [&](int) { return handle(37, view, custom); }, "(cc.EventCustom)", 7},
        {"38", view, 38, [&](int) { return handle(38, view, &key); }, "(6 cc.EventCustom)", 7},
        {"39", view, 39, [&](int) { return handle(39, view, &key); }, "(6 cc.EventCustom)", 7},
        {"40", view, 40, [&](int) { return handle(40, view, &touch); }, "(cc.Touch cc.EventCustom)", 7},
        {"43", view, 43, [&](int) { return handle(43, view, &touch); }, "(cc.Touch cc.EventCustom)", 7},
        {"41 no touch", view, 41, [&](int) { return handle(41, view, &noTouch); }, "", 0},
        {"44", view, 44, [&](int) { return handle(44, view, &touches); }, "({cc.Touch,cc.Touch} cc.EventCustom)", 7},
        {"47 no touches", view, 47, [&](int) { return handle(47, view, &noTouches); }, "", 0},
        {"48", view, 48, [&](int) { return handle(48, view, &mouse); }, "(cc.EventCustom)", 7},
        {"51", view, 51, [&](int) { return handle(51, view, &mouse); }, "(cc.EventCustom)", 7},
        {"49 no event", view, 49, [&](int) { return handle(49, view, &noMouse); }, "", 0},
        {"30", view, 30, [&](int) { return handle(30, view, &any); }, "", 0},
        {"34", view, 34, [&](int) { return handle(34, view, &any); }, "", 0},
        {"27 without reader", view, 27, [&](int) { return handle(27, view, &any); }, "", 0},
        {"no value", view, 21, [&](int) { return handle(21, view, nullptr); }, "", 0},
        {"no handler", view, 22, [&](int) { return handle(21, view, &any); }, "", 0},
    };
    check(cases);
    // A null record is refused for a valid kind.
    EXPECT_EQ(engine->handleEvent(ScriptHandlerKind::VIEW_CONTENT_MOVED, nullptr), 0);
}

// The source handler returns two values, so each data-source kind shows how many results it hands
// to the reader.
TEST_F(EventsTest, DataSourceKindsReturnThroughTheReader) {
    ASSERT_EQ(run(R"(
        function source(...)
            calls[#calls + 1] = describe({...})
            return 30, 40
        end
    )"),
              "");
    lua_getglobal(L, "source");
    // Stores the function at the stack top as a handler id; the stack is cleared next so that each
    // later check can expect height 0.
    int handler = luaref_ref_function(L, lua_gettop(L), 0);
    lua_settop(L, 0);
    auto* mgr = ScriptHandlerMgr::getInstance();
    int index = 5;
    cc::TableIndexEventData indexData{&index};
    cc::ScriptEventData data(view, &indexData);
    std::vector<double> results;
    // Reads the n results from the lowest up, so they land in the order Lua returned them, and
    // pops them afterwards.
    auto reader = [&](lua_State* S, int n) {
        for (int i = n; i >= 1; --i) results.push_back(lua_tonumber(S, -i));
        lua_pop(S, n);
    };
    struct Source {
        int kind;
        const char* calls;
        std::vector<double> results;
    } sources[] = {
        {27, "{cc.TableView,5}", {30, 40}},
        {28, "{cc.TableView,5}", {30}},
        {29, "{cc.TableView}", {30}},
    };
    for (const auto& s : sources) {
        mgr->addObjectHandler(view, handler, s.kind);
        results.clear();
        EXPECT_EQ(engine->handleEvent(static_cast<ScriptHandlerKind>(s.kind), &data, 1, reader), 1) << s.kind;
        EXPECT_EQ(takeCalls(), s.calls) << s.kind;
        EXPECT_EQ(results, s.results) << s.kind;
        EXPECT_EQ(lua_gettop(L), 0) << s.kind;
        // Asking for zero results returns 0.
        EXPECT_EQ(engine->handleEvent(static_cast<ScriptHandlerKind>(s.kind), &data, 0, reader), 0);
        // No handler is registered for the kind 10 higher, so it returns 0; the empty takeCalls
        // after the loop confirms that neither extra call ran.
        EXPECT_EQ(engine->handleEvent(static_cast<ScriptHandlerKind>(s.kind + 10), &data, 1, reader), 0);
    }
    EXPECT_EQ(takeCalls(), "");

    // A handler id without a function: true, and the stack keeps its top.
    mgr->addObjectHandler(view, 999999, 28);
    // A value below the call checks that a missing function leaves the stack untouched: the height
    // stays 1.
    lua_pushstring(L, "below");
    EXPECT_EQ(engine->handleEvent(ScriptHandlerKind::TABLECELL_AT_INDEX, &data, 1, reader), 1);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    // A null index pointer is refused.
    cc::TableIndexEventData noIndex{nullptr};
    cc::ScriptEventData noIndexData(view, &noIndex);
    EXPECT_EQ(engine->handleEvent(ScriptHandlerKind::TABLECELL_AT_INDEX, &noIndexData, 1, reader), 0);
}

}  // namespace
