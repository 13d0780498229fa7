/*
 * Implements a reference-counted array of Ref pointers on top of a std::vector, built autoreleased
 * through the create functions and able to load nested value trees from a file. Adding, inserting
 * or setting an element retains it, and removing or destroying releases it. Some removal calls can
 * skip the release and leave that reference with the caller. Null entries are allowed, which is
 * why retain and release go through null-tolerant helpers. Lookups compare pointers only, not
 * object contents.
 */
#include "deprecated/Array.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "deprecated/Boxes.h"
#include "deprecated/Dictionary.h"
#include "platform/FileUtils.h"

namespace cc {

namespace {
// The array may hold null entries (addObject pushes them too), so every retain and release goes
// through these checks.
void retainIf(Ref* o) {
    if (o) o->retain();
}
void releaseIf(Ref* o) {
    if (o) o->release();
}
}  // namespace

// Returned autoreleased with no extra retain; a caller that keeps it must retain it.
__Array* __Array::create() {
    auto* a = new __Array();
    a->autorelease();
    return a;
}

// A zero or negative capacity skips the reserve, so -3 gives an empty array. A reserve that throws
// deletes the array and yields nullptr instead of propagating.
__Array* __Array::createWithCapacity(ptrdiff_t capacity) {
    auto* a = new (std::nothrow) __Array();
    if (!a) return nullptr;
    if (capacity > 0) {
        try {
            a->_data.reserve(static_cast<size_t>(capacity));
        } catch (const std::bad_alloc&) {
            delete a;
            return nullptr;
        } catch (const std::length_error&) {
            delete a;
            return nullptr;
        }
    }
    a->autorelease();
    return a;
}

__Array* __Array::createWithObject(Ref* object) {
    __Array* a = create();
    a->addObject(object);
    return a;
}

__Array* __Array::createWithArray(const __Array* other) {
    __Array* a = create();
    a->addObjectsFromArray(other);
    return a;
}

namespace {

// Declared ahead because fromValue and arrayFromValues call each other to build nested arrays.
Ref* fromValue(const Value& value);

__Array* arrayFromValues(const ValueVector& values) {
    __Array* array = __Array::create();
    // NONE values give null and are skipped, so the result can be shorter than the input: [1,
    // NONE, "a"] becomes two elements, and later indices shift down.
    for (const Value& v : values)
        if (Ref* o = fromValue(v)) array->addObject(o);
    return array;
}

Ref* fromValue(const Value& value) {
    switch (value.getType()) {
        // Vectors and maps recurse; every other scalar becomes a __String through asString, so
        // numbers and bools come back as text, not boxed numbers.
        case Value::Type::VECTOR: return arrayFromValues(value.asValueVector());
        case Value::Type::MAP: {
            __Dictionary* dict = __Dictionary::create();
            for (const auto& entry : value.asValueMap())
                if (Ref* o = fromValue(entry.second)) dict->setObject(o, entry.first);
            return dict;
        }
        case Value::Type::NONE: return nullptr;
        default: return __String::create(value.asString());
    }
}

}  // namespace

// Returns nullptr only for an empty name or a missing file; a file that reads as no values still
// gives an empty array.
__Array* __Array::createWithContentsOfFile(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(fileName)) return nullptr;
    return arrayFromValues(files->getValueVectorFromFile(fileName));
}

Ref* __Array::getRandomObject() {
    if (_data.empty()) return nullptr;
    // Steps a linear congruential state and drops its low 8 bits. From state 0 the next state is
    // 12345; 12345 >> 8 is 48, so a 5-element array returns index 48 % 5 = 3.
    _randomState = _randomState * 1103515245u + 12345u;
    return _data[(_randomState >> 8) % _data.size()];
}

void __Array::exchangeObject(Ref* object1, Ref* object2) {
    // Uses the first occurrence of each object; an absent object gives index -1.
    exchangeObjectAtIndex(getIndexOfObject(object1), getIndexOfObject(object2));
}

void __Array::fastRemoveObject(Ref* object) { fastRemoveObjectAtIndex(getIndexOfObject(object)); }

// Removes in constant time by moving the last element into the hole, so order is lost: [A,B,C,D]
// minus index 1 becomes [A,D,C]. For the last index the element is copied onto itself and then
// popped.
void __Array::fastRemoveObjectAtIndex(ptrdiff_t index) {
    if (!validIndex(index)) return;
    Ref* o = _data[index];
    _data[index] = _data.back();
    _data.pop_back();
    // The release comes after the slot is gone, so a destructor it triggers sees the array already
    // updated.
    releaseIf(o);
}

void __Array::replaceObjectAtIndex(ptrdiff_t index, Ref* object, bool releaseObject) {
    if (!validIndex(index)) return;
    // Retains the new object before the old one may be released, so putting an object back into
    // its own slot cannot free it. With releaseObject false, the old reference passes to the
    // caller.
    retainIf(object);
    Ref* old = _data[index];
    _data[index] = object;
    if (releaseObject) releaseIf(old);
}

__Array::__Array() = default;

__Array::~__Array() { removeAllObjects(); }

ptrdiff_t __Array::getIndexOfObject(const Ref* object) const {
    auto it = std::find(_data.begin(), _data.end(), object);
    // Matches by pointer identity and returns the first hit, or -1.
    return it == _data.end() ? -1 : static_cast<ptrdiff_t>(it - _data.begin());
}

Ref* __Array::getObjectAtIndex(ptrdiff_t index) const { return validIndex(index) ? _data[index] : nullptr; }

Ref* __Array::getLastObject() const { return _data.empty() ? nullptr : _data.back(); }

bool __Array::containsObject(const Ref* object) const { return getIndexOfObject(object) >= 0; }

// Compares pointers element by element in order, so equal-content but distinct objects count as
// different.
bool __Array::isEqualToArray(const __Array* other) const { return other && other->_data == _data; }

void __Array::addObject(Ref* object) {
    retainIf(object);
    // No duplicate check; adding the same object twice retains it twice.
    _data.push_back(object);
}

void __Array::addObjectsFromArray(const __Array* other) {
    if (!other) return;
    std::vector<Ref*> copy = other->_data;  // other may be this array
    for (Ref* o : copy) addObject(o);
}

void __Array::insertObject(Ref* object, ptrdiff_t index) {
    // An index equal to count() appends; anything outside 0..count() is ignored without retaining.
    if (index < 0 || index > count()) return;
    retainIf(object);
    _data.insert(_data.begin() + index, object);
}

// Unlike replaceObjectAtIndex, this always releases the displaced element.
void __Array::setObject(Ref* object, ptrdiff_t index) {
    if (!validIndex(index)) return;
    retainIf(object);
    Ref* old = _data[index];
    _data[index] = object;
    releaseIf(old);
}

void __Array::removeLastObject(bool releaseObj) {
    if (_data.empty()) return;
    Ref* o = _data.back();
    _data.pop_back();
    // With releaseObj false, the array's reference moves to the caller, who must release it.
    if (releaseObj) releaseIf(o);
}

// Only the first occurrence is removed.
void __Array::removeObject(Ref* object, bool releaseObj) { removeObjectAtIndex(getIndexOfObject(object), releaseObj); }

void __Array::removeObjectAtIndex(ptrdiff_t index, bool releaseObj) {
    if (!validIndex(index)) return;
    Ref* o = _data[index];
    _data.erase(_data.begin() + index);
    if (releaseObj) releaseIf(o);
}

void __Array::removeObjectsInArray(const __Array* other) {
    if (!other) return;
    // Copied because other may be this array; each entry in other removes one matching occurrence
    // here.
    std::vector<Ref*> copy = other->_data;
    for (Ref* o : copy) removeObject(o);
}

void __Array::removeAllObjects() {
    // Releasing may free an element whose destructor touches this array, so
    // empty the storage first.
    std::vector<Ref*> old;
    // Swapping with an empty vector also drops the old storage capacity.
    old.swap(_data);
    for (Ref* o : old) releaseIf(o);
}

void __Array::exchangeObjectAtIndex(ptrdiff_t index1, ptrdiff_t index2) {
    if (!validIndex(index1) || !validIndex(index2)) return;
    // Only positions change; reference counts are untouched, and equal indexes do nothing.
    std::swap(_data[index1], _data[index2]);
}

void __Array::reverseObjects() { std::reverse(_data.begin(), _data.end()); }

}  // namespace cc
