// Reference counting shared by every engine object.
#pragma once

namespace cc {

class Ref {
public:
    virtual ~Ref();

    void retain();
    // Frees the object when the last reference goes.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref();

public:
    unsigned int _referenceCount;
    // Unique per object for the life of the process; never reused.
    int _objectId;
    // 0 until the object is first pushed to a script, then its script id.
    int _luaId;
};

// Objects that can copy themselves (actions, events, listeners).
class Clonable {
public:
    virtual ~Clonable() = default;
    virtual Clonable* clone() const = 0;
};

// Number of engine objects alive right now (tests use it to check balance).
int ref_live_count();

}  // namespace cc
