// Reference counting shared by every engine object.
#pragma once

namespace cc {

class Ref {
public:
    virtual ~Ref();

    void retain() { ++_referenceCount; }
    // Frees the object when the last reference goes. A count already at 0 is
    // a fault elsewhere: the object is never freed twice.
    void release() {
        if (_referenceCount == 0) return;
        if (--_referenceCount == 0) destroy();
    }
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref();

private:
    // Out of line: the count's last release frees the object there.
    void destroy();

public:
    unsigned int _referenceCount;
    // Unique per object for the life of the process; never reused.
    int _objectId;
    // 0 until the object is first pushed to a script, then its script id.
    int _luaId;
};

// Holds one reference to an object for the length of a scope, so that the
// code run inside it (a handler, a script that takes the object from where
// else it is held) cannot free the object mid-way; an object so let go is
// freed when the scope ends. Null holds nothing, and neither does an object
// whose count is 0: it is being destroyed, and a hold and its release would
// free it a second time.
class RefHold {
public:
    explicit RefHold(Ref* ref) : _ref(ref && ref->_referenceCount > 0 ? ref : nullptr) {
        if (_ref) ++_ref->_referenceCount;
    }
    ~RefHold() {
        if (_ref) _ref->release();
    }
    RefHold(const RefHold&) = delete;
    RefHold& operator=(const RefHold&) = delete;

private:
    Ref* _ref;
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
