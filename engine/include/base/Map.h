// cc::Map: a hash map from keys to engine objects that keeps one reference on each value.
#pragma once
#include <sys/types.h>

#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cc {

// V must be a pointer to a type with retain() and release(), since each stored value gets one
// reference on insert and loses it on erase, clear or destruction.
template <class K, class V>
class Map {
public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    Map() = default;
    ~Map() { clear(); }
    // The pointers are copied, then each gains a reference, so both maps hold their own.
    Map(const Map& other) : _data(other._data) { addRefForAll(); }
    // The references move with the data; the source is cleared so its destructor releases nothing.
    Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Map& operator=(const Map& other) {
        if (this != &other) {
            RefMap old;
            // The old values are set aside and released only after the new ones are retained, so
            // an object held by both maps never drops to zero mid-way.
            old.swap(_data);
            _data = other._data;
            addRefForAll();
            for (auto& kv : old) kv.second->release();
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    ssize_t size() const { return ssize_t(_data.size()); }
    bool empty() const { return _data.empty(); }
    // Zero or negative counts are ignored.
    void reserve(ssize_t n) {
        if (n > 0) _data.reserve(size_t(n));
    }

    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(_data.size());
        for (const auto& kv : _data) out.push_back(kv.first);
        return out;
    }
    // Linear scan comparing pointers; every key holding that object is returned.
    std::vector<K> keys(V obj) const {
        std::vector<K> out;
        for (const auto& kv : _data)
            if (kv.second == obj) out.push_back(kv.first);
        return out;
    }

    // Null when the key is absent.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }
    bool contains(const K& key) const { return _data.find(key) != _data.end(); }

    // Replaces (and releases) an earlier value; null objects are refused.
    void insert(const K& key, V obj) {
        if (!obj) return;
        // Retaining before the old value is released keeps a re-insert of the same object alive:
        // count 1, retain makes 2, release makes 1.
        obj->retain();
        auto it = _data.find(key);
        if (it != _data.end()) {
            V old = it->second;
            it->second = obj;
            old->release();
        } else {
            _data.emplace(key, obj);
        }
    }
    iterator erase(const_iterator position) {
        // Passing end() returns end() and releases nothing.
        if (position == _data.cend()) return _data.end();
        V obj = position->second;
        auto next = _data.erase(position);
        obj->release();
        return next;
    }
    // Returns 1 when a key was removed, 0 when it was absent.
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        V obj = it->second;
        _data.erase(it);
        obj->release();
        return 1;
    }
    void erase(const std::vector<K>& keys) {
        for (const K& k : keys) erase(k);
    }
    void clear() {
        // The map is emptied before any release, so a destructor that reaches back into it finds
        // it empty.
        RefMap old;
        old.swap(_data);
        for (auto& kv : old) kv.second->release();
    }

private:
    void addRefForAll() {
        for (auto& kv : _data) kv.second->retain();
    }
    RefMap _data;
};

}  // namespace cc
