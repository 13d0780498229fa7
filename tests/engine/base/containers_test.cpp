/*
 * Checks that the engine's Vector and Map keep one reference on each stored Node and drop it on
 * erase, replace and destruction, and that they ignore null values and out-of-range indexes. Every
 * count is compared with base, the count of a freshly created node, which stays steady because the
 * autorelease pool is not drained.
 */
#include <gtest/gtest.h>

#include "2d/Node.h"
#include "base/Map.h"
#include "base/Vector.h"

using namespace cc;

namespace {
// Autoreleased; the pool is not drained during these tests.
Node* fresh() { return Node::create(); }
}  // namespace

TEST(EngineVector, RetainsOnInsertReleasesOnEraseAndDestruction) {
    Node* a = fresh();
    Node* b = fresh();
    // Both nodes are fresh, so they share the same base count.
    unsigned int base = a->getReferenceCount();
    {
        Vector<Node*> v;
        v.pushBack(a);
        v.pushBack(b);
        // The vector is now [a, a, b], so a holds two extra references.
        v.insert(1, a);
        EXPECT_EQ(a->getReferenceCount(), base + 2);
        v.eraseObject(a);  // the first occurrence only
        EXPECT_EQ(a->getReferenceCount(), base + 1);
        // After the erase the vector is [a, b], so a is back at index 0.
        EXPECT_EQ(v.getIndex(a), 0);
        Vector<Node*> copy(v);
        EXPECT_EQ(b->getReferenceCount(), base + 2);
        copy.replace(0, b);
        // Copy was [a, b]; replacing a releases the copy's reference on it.
        EXPECT_EQ(a->getReferenceCount(), base + 1);
    }
    // Leaving the scope destroys both vectors and releases every stored reference.
    EXPECT_EQ(a->getReferenceCount(), base);
    EXPECT_EQ(b->getReferenceCount(), base);
}

TEST(EngineVector, RefusesNullAndOutOfRange) {
    Node* a = fresh();
    Vector<Node*> v;
    v.pushBack(nullptr);
    v.insert(5, a);
    v.insert(0, nullptr);
    EXPECT_TRUE(v.empty());
    v.pushBack(a);
    // Out-of-range reads return null instead of failing.
    EXPECT_EQ(v.at(-1), nullptr);
    EXPECT_EQ(v.at(1), nullptr);
    v.erase(ssize_t(7));
    v.replace(3, a);
    v.popBack();
    // The second popBack runs on an empty vector and does nothing.
    v.popBack();
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.front(), nullptr);
}

TEST(EngineMap, KeepsOneReferencePerValueAndReplacesOldValues) {
    Node* a = fresh();
    Node* b = fresh();
    unsigned int base = a->getReferenceCount();
    {
        Map<std::string, Node*> m;
        m.insert("k", a);
        m.insert("k", b);  // replaces and releases a
        EXPECT_EQ(a->getReferenceCount(), base);
        EXPECT_EQ(b->getReferenceCount(), base + 1);
        // A null value is not stored, so the size stays 1.
        m.insert("j", nullptr);
        EXPECT_EQ(m.size(), 1);
        EXPECT_EQ(m.at("missing"), nullptr);
        Map<std::string, Node*> copy = m;
        EXPECT_EQ(b->getReferenceCount(), base + 2);
        // erase returns how many entries it removed: 1, then 0 once the key is gone.
        EXPECT_EQ(copy.erase("k"), 1u);
        EXPECT_EQ(copy.erase("k"), 0u);
    }
    EXPECT_EQ(b->getReferenceCount(), base);
}
