// The legacy dictionary of reference-counted objects, keyed either by text or
// by integer (the first key decides; a key of the other kind is refused). It
// holds one reference on every object and keeps the order of insertion.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cc {

class __Array;

class DictElement {
public:
    DictElement(const std::string& key, Ref* object) : _strKey(key), _intKey(0), _object(object) {}
    DictElement(intptr_t key, Ref* object) : _intKey(key), _object(object) {}
    const char* getStrKey() const { return _strKey.c_str(); }
    intptr_t getIntKey() const { return _intKey; }
    Ref* getObject() const { return _object; }

private:
    friend class __Dictionary;
    std::string _strKey;
    intptr_t _intKey;
    Ref* _object;
};

class __Dictionary : public Ref {
public:
    enum class DictType { NONE, STRING, INT };

    static __Dictionary* create();

    __Dictionary();
    ~__Dictionary() override;

    DictType getType() const { return _type; }
    size_t count() const { return _elements.size(); }
    // A null object is refused; an existing key gets the new object.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);
    // Null when the key is absent or of the other kind.
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeAllObjects();
    // A new autoreleased array of the keys as __String or __Integer boxes.
    __Array* allKeys() const;
    // The elements in insertion order.
    const std::vector<DictElement>& getElements() const { return _elements; }

private:
    std::vector<DictElement>::iterator find(const std::string& key);
    std::vector<DictElement>::iterator find(intptr_t key);
    void place(DictElement element, std::vector<DictElement>::iterator at);
    DictType _type = DictType::NONE;
    std::vector<DictElement> _elements;
};

}  // namespace cc
