/*
 * Keeps reference-counted objects in a vector of elements, keyed either all by string or all by
 * integer. The first successful set fixes the key type, and removeAllObjects resets it. Lookups
 * scan the vector in order. find returns end when asked with the other key type, so objectForKey
 * then gives null and removal does nothing. Each stored object is retained on insert and released
 * when it is replaced, removed, cleared or destroyed.
 */
#include "deprecated/Dictionary.h"

#include "deprecated/Array.h"
#include "deprecated/Boxes.h"

namespace cc {

__Dictionary* __Dictionary::create() {
    auto* d = new __Dictionary();
    d->autorelease();
    return d;
}

__Dictionary::__Dictionary() = default;

__Dictionary::~__Dictionary() { removeAllObjects(); }

std::vector<DictElement>::iterator __Dictionary::find(const std::string& key) {
    if (_type != DictType::STRING) return _elements.end();
    for (auto it = _elements.begin(); it != _elements.end(); ++it)
        if (it->_strKey == key) return it;
    return _elements.end();
}

std::vector<DictElement>::iterator __Dictionary::find(intptr_t key) {
    if (_type != DictType::INT) return _elements.end();
    for (auto it = _elements.begin(); it != _elements.end(); ++it)
        if (it->_intKey == key) return it;
    return _elements.end();
}

// The new object is retained before the old one is released, so setting the same object again
// under its key never drops its count to zero in between. On a replacement only the object changes
// and the element keeps its place and key.
void __Dictionary::place(DictElement element, std::vector<DictElement>::iterator at) {
    element._object->retain();
    if (at == _elements.end()) {
        _elements.push_back(element);
        return;
    }
    Ref* old = at->_object;
    at->_object = element._object;
    old->release();
}

void __Dictionary::setObject(Ref* object, const std::string& key) {
    // Null objects and keys of the other type are dropped silently: after setObject(o, 5), any
    // string-keyed set is ignored until removeAllObjects.
    if (!object || _type == DictType::INT) return;
    _type = DictType::STRING;
    place(DictElement(key, object), find(key));
}

void __Dictionary::setObject(Ref* object, intptr_t key) {
    if (!object || _type == DictType::STRING) return;
    _type = DictType::INT;
    place(DictElement(key, object), find(key));
}

Ref* __Dictionary::objectForKey(const std::string& key) const {
    auto it = const_cast<__Dictionary*>(this)->find(key);
    return it == _elements.end() ? nullptr : it->_object;
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    auto it = const_cast<__Dictionary*>(this)->find(key);
    return it == _elements.end() ? nullptr : it->_object;
}

void __Dictionary::removeObjectForKey(const std::string& key) {
    auto it = find(key);
    if (it == _elements.end()) return;
    Ref* o = it->_object;
    // The entry is erased before its release, so code run by that release does not find it.
    _elements.erase(it);
    o->release();
}

void __Dictionary::removeObjectForKey(intptr_t key) {
    auto it = find(key);
    if (it == _elements.end()) return;
    Ref* o = it->_object;
    _elements.erase(it);
    o->release();
}

void __Dictionary::removeAllObjects() {
    // The elements are swapped out before any release, so code run by a release sees an empty
    // dictionary.
    std::vector<DictElement> old;
    old.swap(_elements);
    _type = DictType::NONE;
    for (auto& e : old) e._object->release();
}

__Array* __Dictionary::allKeys() const {
    __Array* keys = __Array::create();
    for (const auto& e : _elements) {
        if (_type == DictType::STRING)
            keys->addObject(__String::create(e._strKey));
        else
            keys->addObject(__Integer::create(static_cast<int>(e._intKey)));
    }
    return keys;
}

}  // namespace cc
