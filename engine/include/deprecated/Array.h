// The legacy ordered container of reference-counted objects. It holds one
// reference on every element and accepts null elements, which it keeps in
// place without a reference.
#pragma once
#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace cc {

class __Array : public Ref {
public:
    static __Array* create();
    // Null when the storage cannot be reserved.
    static __Array* createWithCapacity(ptrdiff_t capacity);
    static __Array* createWithObject(Ref* object);
    // A new array holding the elements of other (retained once more).
    static __Array* createWithArray(const __Array* other);

    __Array();
    ~__Array() override;

    ptrdiff_t count() const { return static_cast<ptrdiff_t>(_data.size()); }
    ptrdiff_t capacity() const { return static_cast<ptrdiff_t>(_data.capacity()); }
    // -1 when the object is not an element.
    ptrdiff_t getIndexOfObject(const Ref* object) const;
    // Null for an index out of range.
    Ref* getObjectAtIndex(ptrdiff_t index) const;
    Ref* getLastObject() const;
    bool containsObject(const Ref* object) const;
    bool isEqualToArray(const __Array* other) const;

    void addObject(Ref* object);
    void addObjectsFromArray(const __Array* other);
    // Refused for an index above count().
    void insertObject(Ref* object, ptrdiff_t index);
    // Replaces the element at index; refused for an index out of range.
    void setObject(Ref* object, ptrdiff_t index);
    void removeLastObject(bool releaseObj = true);
    // Removes the first occurrence of object.
    void removeObject(Ref* object, bool releaseObj = true);
    void removeObjectAtIndex(ptrdiff_t index, bool releaseObj = true);
    void removeObjectsInArray(const __Array* other);
    void removeAllObjects();
    void exchangeObjectAtIndex(ptrdiff_t index1, ptrdiff_t index2);
    void reverseObjects();

    std::vector<Ref*>::const_iterator begin() const { return _data.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _data.end(); }

private:
    bool validIndex(ptrdiff_t i) const { return i >= 0 && i < count(); }
    std::vector<Ref*> _data;
};

}  // namespace cc
