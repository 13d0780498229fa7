// An object that goes is cleared in every box that holds a userdata for it,
// found through the index of boxes by pointer; the index follows pushes into
// several class families and the collection of userdata.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bridge/bridge_internal.h"

#include "bridge_test_util.h"

namespace {

class ForgetTest : public BridgeState {
protected:
    // Entries of the index of boxes by pointer.
    int indexSize() {
        bridge_detail::SeenIndex* index = bridge_detail::seen_index(L);
        return index ? static_cast<int>(index->size()) : -1;
    }
    // Whether the global's userdata still holds an object.
    bool alive(const char* name) {
        lua_getglobal(L, name);
        bool live = bridge_detail::object_pointer(L, -1) != nullptr;
        lua_pop(L, 1);
        return live;
    }
    void collect() {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
};

// One step of a case: push the object under a global as a type, or drop
// a global and collect.
struct Step {
    const char* global;
    const char* type;  // null: drop the global and collect
};

struct ForgetCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<const char*> cleared;  // globals whose userdata the clear kills
};

TEST_F(ForgetTest, AClearReachesEveryLiveUserdataOfThePointer) {
    const std::vector<ForgetCase> cases = {
        {"one family", {{"a", "t.Node"}}, {"a"}},
        {"two families", {{"a", "t.Node"}, {"b", "t.Other"}}, {"a", "b"}},
        {"collected, then pushed again", {{"a", "t.Node"}, {"a", nullptr}, {"b", "t.Sprite"}}, {"b"}},
        {"collected in one family, pushed in another", {{"a", "t.Other"}, {"a", nullptr}, {"b", "t.Node"}}, {"b"}},
        {"two families, the first collected and pushed again",
         {{"a", "t.Node"}, {"b", "t.Other"}, {"a", nullptr}, {"c", "t.Base"}},
         {"b", "c"}},
        {"two families, the second collected", {{"a", "t.Node"}, {"b", "t.Other"}, {"b", nullptr}}, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestObject object{5};
        for (const Step& s : c.steps) {
            if (s.type) {
                setGlobalObject(s.global, &object, s.type);
            } else {
                lua_pushnil(L);
                lua_setglobal(L, s.global);
                collect();
            }
        }
        for (const char* g : c.cleared) ASSERT_TRUE(alive(g)) << g;
        bridge_clear_object(L, &object);
        for (const char* g : c.cleared) {
            EXPECT_FALSE(alive(g)) << g;
            std::string message = eval(std::string("pcall(function() return ") + g + ":getValue() end)");
            EXPECT_EQ(message, "false") << g;
        }
        EXPECT_EQ(indexSize(), 0);
        // The same address in a fresh userdata is alive again.
        setGlobalObject("again", &object, "t.Node");
        EXPECT_EQ(eval("again:getValue()"), "5");
        bridge_clear_object(L, &object);
        for (const char* g : {"a", "b", "c", "again"}) {
            lua_pushnil(L);
            lua_setglobal(L, g);
        }
        collect();
    }
}

TEST_F(ForgetTest, APointerLuaNeverSawLeavesEveryObjectAlone) {
    TestObject kept{3}, unseen{4};
    setGlobalObject("k", &kept, "t.Node", true);
    setGlobalObject("o", &kept, "t.Other");
    int rooted = registryTableSize("bridge_value_root");
    bridge_clear_object(L, &unseen);
    EXPECT_TRUE(alive("k"));
    EXPECT_TRUE(alive("o"));
    EXPECT_EQ(eval("k:getValue()"), "3");
    EXPECT_EQ(registryTableSize("bridge_value_root"), rooted);
    EXPECT_EQ(indexSize(), 1);
    bridge_clear_object(L, &kept);
    EXPECT_FALSE(alive("k"));
    EXPECT_FALSE(alive("o"));
    EXPECT_EQ(registryTableSize("bridge_value_root"), rooted - 1);
}

TEST_F(ForgetTest, TheIndexForgetsCollectedUserdata) {
    std::vector<TestObject> objects(200);
    run("held = {}");
    for (size_t i = 0; i < objects.size(); ++i) {
        setGlobalObject("x", &objects[i], i % 2 ? "t.Node" : "t.Other");
        run("held[#held + 1] = x");
    }
    run("x = nil");
    EXPECT_EQ(indexSize(), 200);
    run("held = nil");
    collect();
    EXPECT_EQ(indexSize(), 0);
}

// The index itself against a plain map, through growth, collisions,
// removals in runs (backward shifts), shrinking and pointers beyond 48 bits.
TEST(SeenIndexTest, AgreesWithAMapThroughGrowthRemovalAndShrinking) {
    struct Case {
        const char* what;
        uintptr_t base;
        uintptr_t stride;
        int count;
    };
    const std::vector<Case> cases = {
        {"objects 16 bytes apart", 0x7f0000001000u, 16, 5000},
        {"pointers one byte apart", 0x10000u, 1, 3000},
        {"pointers 4096 apart", 0x5500000000u, 4096, 3000},
        {"pointers beyond 48 bits", uintptr_t{0xffff800000000000ull}, 8, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bridge_detail::SeenIndex index;
        std::map<uintptr_t, unsigned> want;
        std::mt19937 random(7);
        auto check = [&] {
            ASSERT_EQ(index.size(), want.size());
            for (int i = 0; i < c.count; ++i) {
                uintptr_t p = c.base + uintptr_t(i) * c.stride;
                auto it = want.find(p);
                ASSERT_EQ(index.find(reinterpret_cast<void*>(p)), it == want.end() ? 0u : it->second) << i;
            }
        };
        for (int i = 0; i < c.count; ++i) {
            uintptr_t p = c.base + uintptr_t(i) * c.stride;
            unsigned n = 1 + random() % bridge_detail::SeenIndex::kSeveral;
            index.set(reinterpret_cast<void*>(p), n);
            want[p] = n;
        }
        check();
        // Numbers change in place; every third goes, then all but a few.
        for (int i = 0; i < c.count; i += 5) {
            uintptr_t p = c.base + uintptr_t(i) * c.stride;
            index.set(reinterpret_cast<void*>(p), bridge_detail::SeenIndex::kSeveral);
            want[p] = bridge_detail::SeenIndex::kSeveral;
        }
        for (int i = 0; i < c.count; i += 3) {
            uintptr_t p = c.base + uintptr_t(i) * c.stride;
            index.erase(reinterpret_cast<void*>(p));
            want.erase(p);
        }
        check();
        size_t grown = index.bytes();
        for (int i = 0; i < c.count; ++i) {
            if (i % 97 == 0) continue;
            uintptr_t p = c.base + uintptr_t(i) * c.stride;
            index.erase(reinterpret_cast<void*>(p));
            want.erase(p);
        }
        check();
        if (c.base < (uintptr_t{1} << 48)) {
            EXPECT_LT(index.bytes() * 8, grown) << "shrinks with its entries";
        }
        index.erase(reinterpret_cast<void*>(c.base + 1));  // never there
        check();
    }
}

// At 10,000 objects the index costs at most 16 bytes each.
TEST(SeenIndexTest, TenThousandObjectsCostAtMostSixteenBytesEach) {
    bridge_detail::SeenIndex index;
    std::vector<TestObject> objects(10000);
    for (auto& o : objects) index.set(&o, 1);
    EXPECT_EQ(index.size(), objects.size());
    EXPECT_LE(index.bytes(), objects.size() * 16);
}

}  // namespace
