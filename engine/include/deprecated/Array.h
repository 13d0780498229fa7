// The legacy ordered container of reference-counted objects. It holds one
// reference on every element and accepts null elements, which it keeps in
// place without a reference.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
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
    // The values of a property-list array file: texts and numbers as __String,
    // arrays as __Array, dictionaries as __Dictionary. Null when the file
    // cannot be read.
    static __Array* createWithContentsOfFile(const std::string& fileName);

    __Array();
    ~__Array() override;

    ptrdiff_t count() const { return static_cast<ptrdiff_t>(_data.size()); }
    ptrdiff_t capacity() const { return static_cast<ptrdiff_t>(_data.capacity()); }
    // -1 when the object is not an element.
    ptrdiff_t getIndexOfObject(const Ref* object) const;
    // Null for an index out of range.
    Ref* getObjectAtIndex(ptrdiff_t index) const;
    Ref* getLastObject() const;
    // An element picked by the array's own deterministic sequence; null when empty.
    Ref* getRandomObject();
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
    // Swaps the first occurrences of two elements; refused when either is missing.
    void exchangeObject(Ref* object1, Ref* object2);
    // Removes by moving the last element into the place (order not kept).
    void fastRemoveObject(Ref* object);
    void fastRemoveObjectAtIndex(ptrdiff_t index);
    // Replaces the element at index, releasing the old one when asked; refused
    // for an index out of range.
    void replaceObjectAtIndex(ptrdiff_t index, Ref* object, bool releaseObject = true);
    // Gives back storage beyond the element count.
    void reduceMemoryFootprint() { _data.shrink_to_fit(); }
    void reverseObjects();

    std::vector<Ref*>::const_iterator begin() const { return _data.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _data.end(); }

private:
    bool validIndex(ptrdiff_t i) const { return i >= 0 && i < count(); }
    std::vector<Ref*> _data;
    uint32_t _randomState = 5489u;
};

}  // namespace cc
