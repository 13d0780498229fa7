// The engine's one scope hold (cc::RefHold), which the director, the node and
// the member bindings keep an object by while code that may let it go runs.
#include <gtest/gtest.h>

#include "base/Ref.h"

namespace {

// Counts its destructions; may hold itself while it is destroyed, as code
// that a destructor reaches (a child's cleanup naming its parent) would.
struct Counted : cc::Ref {
    explicit Counted(int* destroyed, bool holdsWhileDestroyed = false)
        : destroyed(destroyed), holdsWhileDestroyed(holdsWhileDestroyed) {}
    ~Counted() override {
        if (holdsWhileDestroyed) {
            cc::RefHold self(this);
        }
        ++*destroyed;
    }
    int* destroyed;
    bool holdsWhileDestroyed;
};

}  // namespace

TEST(EngineRefHold, HoldsForTheScopeAndFreesWhatWasLetGoAtItsEnd) {
    struct Case {
        const char* name;
        bool letGoInside;  // the object's last other reference goes inside the scope
    };
    for (const Case& c : {Case{"kept elsewhere", false}, Case{"let go inside the scope", true}}) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        auto* object = new Counted(&destroyed);
        {
            cc::RefHold hold(object);
            EXPECT_EQ(object->getReferenceCount(), 2u);
            if (c.letGoInside) {
                object->release();
                EXPECT_EQ(destroyed, 0);  // still held
                EXPECT_EQ(object->getReferenceCount(), 1u);
            }
        }
        if (c.letGoInside) {
            EXPECT_EQ(destroyed, 1);
        } else {
            EXPECT_EQ(destroyed, 0);
            EXPECT_EQ(object->getReferenceCount(), 1u);
            object->release();
            EXPECT_EQ(destroyed, 1);
        }
    }
}

TEST(EngineRefHold, HoldsNothingForNullOrAnObjectBeingDestroyed) {
    { cc::RefHold nothing(nullptr); }
    // Its count is 0 in its destructor: a hold there would take it back to 1
    // and its release would destroy the object a second time.
    int destroyed = 0;
    auto* object = new Counted(&destroyed, true);
    object->release();
    EXPECT_EQ(destroyed, 1);
}
