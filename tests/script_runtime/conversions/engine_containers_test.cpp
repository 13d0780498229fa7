// The stand-in engine's containers: reference counts as elements come and go,
// null elements of __Array, key kinds of __Dictionary, and cc::Value's copies
// and conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/AutoreleasePool.h"
#include "base/Value.h"
#include "deprecated/Array.h"
#include "deprecated/Boxes.h"
#include "deprecated/Dictionary.h"

namespace {

// A bare reference-counted type, so the counts below come only from the test and the containers.
struct Counted : cc::Ref {};

// Clears the current autorelease pool, releasing whatever create() autoreleased.
void drain() { cc::PoolManager::getInstance()->getCurrentPool()->clear(); }

TEST(EngineArray, RetainsOnInsertAndReleasesOnEraseAndDestruction) {
    auto* a = new Counted();
    auto* b = new Counted();
    cc::__Array* array = cc::__Array::create();
    // Retained before the drain, so the pool's release leaves the array alive with one reference.
    array->retain();
    drain();
    array->addObject(a);
    array->addObject(b);
    array->addObject(a);
    // a holds its own reference plus one per slot it fills (1 + 2 = 3); b holds 1 + 1 = 2.
    EXPECT_EQ(a->getReferenceCount(), 3u);
    EXPECT_EQ(b->getReferenceCount(), 2u);

    array->removeObject(a);  // the first occurrence only
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // The array was [a, b, a]; after the first a is removed it is [b, a], so b is at index 0.
    EXPECT_EQ(array->getObjectAtIndex(0), b);
    array->setObject(a, 0);  // replaces b
    EXPECT_EQ(b->getReferenceCount(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 3u);

    // The array is now [a, a] at count 3. Releasing its last reference frees it and drops both of
    // its references to a, leaving 1.
    array->release();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST(EngineArray, KeepsNullElementsAndRefusesBadIndexes) {
    auto* a = new Counted();
    cc::__Array* array = cc::__Array::create();
    // A null element takes a slot and counts toward count(), so a lands at index 1.
    array->addObject(nullptr);
    array->addObject(a);
    ASSERT_EQ(array->count(), 2);
    EXPECT_EQ(array->getObjectAtIndex(0), nullptr);
    EXPECT_EQ(array->getObjectAtIndex(1), a);
    // Reads past either end give null.
    EXPECT_EQ(array->getObjectAtIndex(2), nullptr);
    EXPECT_EQ(array->getObjectAtIndex(-1), nullptr);
    // The out-of-range insert, remove and set are all ignored: the count stays 2 and a gains no
    // reference.
    array->insertObject(a, 5);
    array->removeObjectAtIndex(9);
    array->setObject(a, -1);
    EXPECT_EQ(array->count(), 2);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    array->removeObjectAtIndex(0);  // the null element
    EXPECT_EQ(array->getObjectAtIndex(0), a);
    // This array was never retained, so the drain frees it and releases its reference to a.
    drain();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
}

TEST(EngineArray, CapacityThatCannotBeReservedGivesNull) {
    // A capacity too large to reserve gives null.
    EXPECT_EQ(cc::__Array::createWithCapacity(std::numeric_limits<ptrdiff_t>::max()), nullptr);
    cc::__Array* array = cc::__Array::createWithCapacity(8);
    ASSERT_NE(array, nullptr);
    // The capacity may exceed the amount requested.
    EXPECT_GE(array->capacity(), 8);
    EXPECT_EQ(array->count(), 0);
    drain();
}

TEST(EngineDictionary, RetainsReplacesAndRefusesTheOtherKeyKind) {
    auto* a = new Counted();
    auto* b = new Counted();
    cc::__Dictionary* dict = cc::__Dictionary::create();
    dict->retain();
    drain();
    dict->setObject(a, "k");
    dict->setObject(b, "j");
    dict->setObject(b, "k");  // replaces a
    dict->setObject(a, 7);    // an integer key in a text-keyed dictionary
    dict->setObject(nullptr, "n");
    // Only "k" and "j" remain, because neither the integer key nor the null object adds an entry.
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->objectForKey("k"), b);
    EXPECT_EQ(dict->objectForKey(7), nullptr);
    // a lost the dictionary's reference when b replaced it under "k". b is held under both "k" and
    // "j", so its count is 1 + 2 = 3.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 3u);
    EXPECT_STREQ(dict->getElements()[0].getStrKey(), "k");  // insertion order
    dict->removeObjectForKey("j");
    // Removing "j" drops one of b's two dictionary references.
    EXPECT_EQ(b->getReferenceCount(), 2u);
    dict->release();
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST(EngineBoxes, HoldTheirValues) {
    EXPECT_STREQ(cc::__String::create("12.5")->getCString(), "12.5");
    // intValue truncates 12.5 to 12, while doubleValue keeps the fraction.
    EXPECT_EQ(cc::__String::create("12.5")->intValue(), 12);
    EXPECT_DOUBLE_EQ(cc::__String::create("12.5")->doubleValue(), 12.5);
    // The text "0" reads as false.
    EXPECT_FALSE(cc::__String::create("0")->boolValue());
    EXPECT_EQ(cc::__Integer::create(-4)->getValue(), -4);
    EXPECT_FLOAT_EQ(cc::__Float::create(1.5f)->getValue(), 1.5f);
    EXPECT_DOUBLE_EQ(cc::__Double::create(2.25)->getValue(), 2.25);
    EXPECT_TRUE(cc::__Bool::create(true)->getValue());
    drain();
}

TEST(EngineValue, CopiesDeeplyAndConverts) {
    cc::ValueMap inner;
    inner["n"] = cc::Value(3);
    cc::ValueVector list{cc::Value(1.5), cc::Value("x"), cc::Value(inner)};
    cc::Value v(list);
    cc::Value copy = v;
    // Changing the nested map through the copy must leave the original untouched, which shows the
    // copy is deep.
    copy.asValueVector()[2].asValueMap()["n"] = cc::Value(4);
    EXPECT_EQ(v.asValueVector()[2].asValueMap().at("n").asInt(), 3);
    EXPECT_EQ(copy.asValueVector()[2].asValueMap().at("n").asInt(), 4);

    // A value assigned from an element of itself.
    v = v.asValueVector()[1];
    EXPECT_EQ(v.getType(), cc::Value::Type::STRING);
    EXPECT_EQ(v.asString(), "x");

    struct Case {
        cc::Value value;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    // Each row gives a value and its expected asInt, asDouble and asBool, plus asString when it is
    // not null. For example, 2.9 truncates to 2 and -2.9f to -2, and 4294967297.0 is 2^32 + 1,
    // whose low 32 bits give 1.
    const Case cases[] = {
        {cc::Value(2.9), 2, 2.9, true, nullptr},
        {cc::Value(-2.9f), -2, -2.9f, true, nullptr},
        {cc::Value("17"), 17, 17.0, true, "17"},
        {cc::Value(false), 0, 0.0, false, "false"},
        {cc::Value(static_cast<unsigned char>(200)), 200, 200.0, true, "200"},
        {cc::Value(1e300), 0, 1e300, true, nullptr},  // out of range: low 32 bits, no undefined cast
        {cc::Value(4294967297.0), 1, 4294967297.0, true, nullptr},
        {cc::Value(), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        // Labels any failure with the value's description.
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        if (c.asString) {
            EXPECT_EQ(c.value.asString(), c.asString);
        }
    }
    // NaN and negative infinity read as 0.
    EXPECT_EQ(cc::Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(cc::Value(-std::numeric_limits<double>::infinity()).asInt(), 0);
    // Container reads of another kind give empty containers.
    const cc::Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
}

}  // namespace
