// The object templates: type names, reading objects, pushing them under their
// most-derived class, and lists and maps of objects with their references.
#include <string>

#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "base/Map.h"
#include "base/Vector.h"

#include "script_runtime/conversions/ObjectConversions.h"

#include "conv_test_util.h"

namespace {

using ObjectConv = ConvState;

// It has no virtual functions, so no dynamic type can be found through a pointer to it.
struct NotPolymorphic {
    int x = 0;
};

TEST_F(ObjectConv, TypeNameIsTheMostDerivedRegisteredClass) {
    TestSprite sprite;
    TestUnnamed unnamed;
    TestPlainDerived plain;
    // The dynamic type TestSprite maps to cc.Sprite, whatever static type the pointer has.
    EXPECT_STREQ(luaconv_type_name<TestNode>(&sprite, "cc.Node"), "cc.Sprite");
    EXPECT_STREQ(luaconv_type_name<cc::Ref>(&sprite, "cc.Ref"), "cc.Sprite");
    // No search along the bases: an unregistered class gets the default.
    EXPECT_STREQ(luaconv_type_name<TestNode>(&unnamed, "cc.Node"), "cc.Node");
    // A null object gives null, not the default name.
    EXPECT_EQ(luaconv_type_name<TestNode>(nullptr, "cc.Node"), nullptr);
    // TestPlain is not reference counted, but it is polymorphic, so its dynamic type is still
    // looked up and overrides the default.
    EXPECT_STREQ(luaconv_type_name<TestPlain>(&plain, "cc.Other"), "cc.Plain");
    NotPolymorphic np;
    // Without an entry the default is returned. Once NotPolymorphic's own static type is mapped,
    // that entry is used.
    EXPECT_STREQ(luaconv_type_name<NotPolymorphic>(&np, "cc.NP"), "cc.NP");
    g_luaTypeNames[typeid(NotPolymorphic).name()] = "cc.Plain";
    EXPECT_STREQ(luaconv_type_name<NotPolymorphic>(&np, "cc.NP"), "cc.Plain");
}

TEST_F(ObjectConv, SpriteReturnedAsNodeArrivesAsItsOwnClass) {
    auto* sprite = new TestSprite();
    TestNode* asNode = sprite;
    luaconv_push_object<TestNode>(L, "cc.Node", asNode);
    EXPECT_EQ(typeOfTop(), "cc.Sprite");
    // The first push gives the object its Lua id, and that id equals its object id.
    EXPECT_EQ(sprite->_luaId, sprite->_objectId);
    // The same userdata on every push, also through another declared type.
    luaconv_push_object<cc::Ref>(L, "cc.Ref", sprite);
    // The two pushes compare raw-equal, so both are the same userdata.
    EXPECT_TRUE(lua_rawequal(L, -1, -2));

    auto* unnamed = new TestUnnamed();
    luaconv_push_object<TestNode>(L, "cc.Node", unnamed);
    // TestUnnamed has no entry, so the declared class cc.Node is used.
    EXPECT_EQ(typeOfTop(), "cc.Node");
    luaconv_push_object<TestNode>(L, "cc.Node", nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_EQ(sprite->getReferenceCount(), 1u);  // pushing does not retain
    lua_settop(L, 0);
    destroy(sprite);
    destroy(unnamed);
}

TEST_F(ObjectConv, EngineSpriteReturnedAsNodeAnswersAsSprite) {
    // The fixture maps only the test classes, so this test adds the engine's own Node and Sprite.
    g_luaTypeNames[typeid(cc::Node).name()] = "cc.Node";
    g_luaTypeNames[typeid(cc::Sprite).name()] = "cc.Sprite";
    cc::Sprite* sprite = cc::Sprite::create();
    cc::Node* asNode = sprite;
    luaconv_push_object<cc::Node>(L, "cc.Node", asNode);
    EXPECT_EQ(typeOfTop(), "cc.Sprite");
    cc::Sprite* back = nullptr;
    // Index 1 holds the pushed sprite, read back here under its own class.
    ASSERT_TRUE(luaconv_read_object<cc::Sprite>(L, 1, "cc.Sprite", &back));
    EXPECT_EQ(back, sprite);
    // Pops the userdata into the global s, which keeps the Lua side of the object alive.
    lua_setglobal(L, "s");
    push("{s}");
    cc::Vector<cc::Node*> nodes;
    // Reads a one-element table into a node vector, which retains the sprite.
    ASSERT_TRUE(luaconv_read_vector(L, -1, &nodes));
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes.at(0), asNode);
    // Clearing releases the vector's reference, so the pool drain below brings the count to zero.
    nodes.clear();
    lua_settop(L, 0);
    cc::PoolManager::getInstance()->getCurrentPool()->clear();  // frees the sprite
    // The global itself survives the engine freeing the object.
    EXPECT_EQ(run("assert(s ~= nil)"), "");
    push("s");
    back = sprite;
    ASSERT_TRUE(luaconv_read_object<cc::Sprite>(L, 1, "cc.Sprite", &back));
    EXPECT_EQ(back, nullptr);  // the script's reference is dead, not dangling
}

TEST_F(ObjectConv, ObjectsThatAreNotReferenceCountedArePlainUserdata) {
    TestPlainDerived plain;
    // The declared name cc.Other gives way to the cc.Plain entry for the dynamic type.
    luaconv_push_object<TestPlain>(L, "cc.Other", &plain);
    EXPECT_EQ(typeOfTop(), "cc.Plain");
    lua_getfield(L, LUA_REGISTRYINDEX, "luaref_refid_ptr_mapping");
    lua_pushnil(L);
    // The mapping table exists but is empty: lua_next, started from nil, finds no first key.
    EXPECT_EQ(lua_next(L, -2), 0);  // nothing recorded in the registry
    lua_settop(L, 0);
    // A const object is pushed like its plain type.
    const TestPlainDerived& ref = plain;
    luaconv_push_object<const TestPlain>(L, "cc.Other", &ref);
    EXPECT_EQ(typeOfTop(), "cc.Plain");
}

TEST_F(ObjectConv, ReadObjectAcceptsNilAndObjectsOfTheClassOrBelow) {
    auto* sprite = new TestSprite();
    auto* action = new TestAction();
    setGlobal("sprite", sprite);
    setGlobal("action", action);
    struct Case {
        const char* expr;
        bool ok;
        cc::Ref* expected;
    };
    // nil reads as null, and a table whose '.c_instance' field holds the object reads as that
    // object. An action is reference counted but not a node, so it fails, as do numbers, strings,
    // plain tables, class tables and foreign userdata such as io.stdout.
    const Case cases[] = {
        {"nil", true, nullptr},     {"sprite", true, sprite},    {"{['.c_instance'] = sprite}", true, sprite},
        {"action", false, nullptr}, {"5", false, nullptr},       {"'cc.Node'", false, nullptr},
        {"{}", false, nullptr},     {"cc.Node", false, nullptr}, {"io.stdout", false, nullptr},
    };
    // The sentinel is never dereferenced. It shows that a failed read leaves the output untouched.
    auto* sentinel = reinterpret_cast<TestNode*>(0x10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        lua_settop(L, 0);
        push(c.expr);
        TestNode* out = sentinel;
        EXPECT_EQ(luaconv_read_object<TestNode>(L, 1, "cc.Node", &out), c.ok);
        EXPECT_EQ(out, c.ok ? c.expected : sentinel);
    }
    lua_settop(L, 0);
    TestNode* out = sentinel;
    EXPECT_FALSE(luaconv_read_object<TestNode>(L, 1, "cc.Node", &out));  // absent
    EXPECT_EQ(out, sentinel);
    const TestNode* constOut = nullptr;
    push("sprite");
    // A const target type reads the same object.
    EXPECT_TRUE(luaconv_read_object<const TestNode>(L, 1, "cc.Node", &constOut));
    EXPECT_EQ(constOut, sprite);

    // An object the engine destroyed reads as null.
    destroy(sprite);
    out = sentinel;
    // The read still succeeds, but it yields null.
    EXPECT_TRUE(luaconv_read_object<TestNode>(L, 1, "cc.Node", &out));
    EXPECT_EQ(out, nullptr);
    lua_settop(L, 0);
    destroy(action);
}

TEST_F(ObjectConv, ReadVectorRetainsTheObjectsOfTheElementClassOnly) {
    auto* a = new TestSprite();
    auto* b = new TestLabel();
    auto* action = new TestAction();
    auto* dead = new TestSprite();
    setGlobal("a", a);
    setGlobal("b", b);
    setGlobal("action", action);
    setGlobal("dead", dead);
    // deadRef keeps the userdata reachable after destroy, so the list below can contain a freed
    // object.
    push("dead");
    lua_setglobal(L, "deadRef");
    destroy(dead);

    // Of the nine elements only a, b and a again are live nodes. The rest are skipped, and the
    // read still succeeds.
    push("{a, 5, 'text', io.stdout, action, deadRef, {}, b, a}");
    cc::Vector<TestNode*> nodes;
    ASSERT_TRUE(luaconv_read_vector(L, 1, &nodes, "cc.Test:run"));
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes.at(0), a);
    EXPECT_EQ(nodes.at(1), b);
    EXPECT_EQ(nodes.at(2), a);
    // a holds its own reference plus one per vector slot (1 + 2 = 3). The action was skipped, so
    // it was not retained.
    EXPECT_EQ(a->getReferenceCount(), 3u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    EXPECT_EQ(action->getReferenceCount(), 1u);
    nodes.clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);

    // An element class without its own entry is checked by its engine class.
    cc::Vector<TestUnnamed*> unnamed;
    ASSERT_TRUE(luaconv_read_vector(L, 1, &unnamed));
    // Neither a nor b is a TestUnnamed, so nothing is read.
    EXPECT_EQ(unnamed.size(), 0);

    lua_settop(L, 0);
    push("{}");
    ASSERT_TRUE(luaconv_read_vector(L, 1, &nodes));
    EXPECT_EQ(nodes.size(), 0);
    lua_settop(L, 0);
    push("5");
    // A number is not a table, so the read fails.
    EXPECT_FALSE(luaconv_read_vector(L, 1, &nodes));
    lua_settop(L, 0);
    // An empty index also fails.
    EXPECT_FALSE(luaconv_read_vector(L, 1, &nodes));
    destroy(a);
    destroy(b);
    destroy(action);
}

TEST_F(ObjectConv, ReadArgsVector) {
    auto* layer = new TestLayer();
    auto* layer2 = new TestLayer();
    auto* sprite = new TestSprite();
    TestPlainDerived plain;
    setGlobal("layer", layer);
    setGlobal("layer2", layer2);
    setGlobal("sprite", sprite);
    luaconv_push_object<TestPlain>(L, "cc.Plain", &plain);
    lua_setglobal(L, "plain");

    lua_pushnil(L);  // the class table of the static binding
    push("layer");
    push("7");
    push("sprite");  // a node but not a layer: skipped
    push("layer2");
    cc::Vector<TestLayer*> layers;
    // The count 4 covers the arguments after the class table at index 1: layer, 7, sprite and
    // layer2. The number and the non-layer are skipped.
    ASSERT_TRUE(luaconv_read_args_vector(L, 4, &layers));
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.at(0), layer);
    EXPECT_EQ(layers.at(1), layer2);
    // layer holds its own reference plus the vector's; sprite was never retained.
    EXPECT_EQ(layer->getReferenceCount(), 2u);
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    // Zero arguments give false.
    EXPECT_FALSE(luaconv_read_args_vector(L, 0, &layers));

    // A userdata that is no engine object ends the reading.
    lua_settop(L, 0);
    lua_pushnil(L);
    push("layer");
    push("plain");
    push("layer2");
    cc::Vector<TestLayer*> partial;
    // plain is a userdata of a class that is not reference counted. Reading stops there, returning
    // false with only layer read.
    EXPECT_FALSE(luaconv_read_args_vector(L, 3, &partial));
    EXPECT_EQ(partial.size(), 1);
    lua_settop(L, 0);
    lua_pushnil(L);
    push("io.stdout");
    // A foreign userdata fails too, and partial keeps the one layer it already held.
    EXPECT_FALSE(luaconv_read_args_vector(L, 1, &partial));
    EXPECT_EQ(partial.size(), 1);
    layers.clear();
    partial.clear();
    destroy(layer);
    destroy(layer2);
    destroy(sprite);
}

TEST_F(ObjectConv, PushVectorAndMapNameEachElementAndLeaveOutTheUnnamed) {
    auto* sprite = new TestSprite();
    auto* unnamed = new TestUnnamed();
    auto* label = new TestLabel();
    cc::Vector<TestNode*> children;
    children.pushBack(sprite);
    children.pushBack(unnamed);
    children.pushBack(label);
    // unnamed has no Lua class, so it is left out and the Lua list is {sprite, label}.
    luaconv_push_vector(L, children);
    lua_setglobal(L, "first");
    EXPECT_NE(sprite->_luaId, 0);
    // unnamed was never pushed, so it has no Lua id.
    EXPECT_EQ(unnamed->_luaId, 0);
    luaconv_push_vector(L, children);
    lua_setglobal(L, "second");
    luaconv_push_vector(L, cc::Vector<TestNode*>());
    lua_setglobal(L, "empty");
    lua_getglobal(L, "first");
    // The second element is the label, because the unnamed node was skipped.
    lua_rawgeti(L, -1, 2);
    EXPECT_EQ(typeOfTop(), "cc.Label");
    lua_settop(L, 0);
    // The second push reuses the same userdata for each element, and an empty vector gives an
    // empty table.
    EXPECT_EQ(run("assert(#first == 2 and first[1] == second[1] and first[2] == second[2])"
                  "assert(next(empty) == nil)"),
              "");
    EXPECT_EQ(sprite->getReferenceCount(), 2u);  // the vector's reference only

    cc::Map<std::string, TestNode*> bones;
    bones.insert("arm", sprite);
    bones.insert("ghost", unnamed);
    bones.insert("leg", label);
    // The map also leaves out the unnamed node, so the key "ghost" is absent.
    luaconv_push_map(L, bones);
    lua_getfield(L, -1, "arm");
    EXPECT_EQ(typeOfTop(), "cc.Sprite");
    lua_pop(L, 1);
    lua_setglobal(L, "bones");
    // Map values are the same userdata as the list elements.
    EXPECT_EQ(run("assert(bones.arm == first[1] and bones.leg == first[2] and bones.ghost == nil)"), "");
    children.clear();
    bones.clear();
    destroy(sprite);
    destroy(unnamed);
    destroy(label);
}

}  // namespace
