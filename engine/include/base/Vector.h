// cc::Vector: an ordered list of engine objects that keeps one reference on each.
#pragma once
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "base/Ref.h"

namespace cc {

// T must be a pointer to a Ref-derived class, as retain and release cast to Ref*. Each stored
// element holds exactly one retain from this vector.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    // Zero or a negative capacity reserves nothing.
    explicit Vector(ssize_t capacity) { reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        // Each entry goes through pushBack, so nulls are dropped and every kept object is
        // retained.
        for (T obj : list) pushBack(obj);
    }
    ~Vector() { clear(); }
    // Both vectors then hold their own reference on each object.
    Vector(const Vector& other) : _data(other._data) { addRefForAll(); }
    // The references move over with no retain or release, and the source is emptied so that its
    // destructor releases nothing.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The old contents are swapped out and released only after the new ones are retained,
            // so an object held in both vectors never drops to zero in between.
            std::vector<T> old;
            old.swap(_data);
            _data = other._data;
            addRefForAll();
            for (T obj : old) release(obj);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // The vector's own references are released before it takes over the other's.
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
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    void reserve(ssize_t n) {
        if (n > 0) _data.reserve(size_t(n));
    }
    ssize_t capacity() const { return ssize_t(_data.capacity()); }
    ssize_t size() const { return ssize_t(_data.size()); }
    bool empty() const { return _data.empty(); }
    ssize_t max_size() const { return ssize_t(_data.max_size()); }

    // Position of the object, or -1.
    ssize_t getIndex(T obj) const {
        // Comparison is by pointer, and the first match wins.
        auto it = std::find(_data.begin(), _data.end(), obj);
        return it == _data.end() ? -1 : ssize_t(it - _data.begin());
    }
    const_iterator find(T obj) const { return std::find(_data.begin(), _data.end(), obj); }
    iterator find(T obj) { return std::find(_data.begin(), _data.end(), obj); }

    // Out of range gives null.
    T at(ssize_t index) const { return index >= 0 && index < size() ? _data[size_t(index)] : nullptr; }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    T getRandomObject() const { return _data.empty() ? nullptr : _data[size_t(std::rand()) % _data.size()]; }
    bool contains(T obj) const { return find(obj) != _data.end(); }
    // Compares the pointers in order, not the objects' contents.
    bool equals(const Vector& other) const { return _data == other._data; }

    // Null objects are refused.
    void pushBack(T obj) {
        if (!obj) return;
        _data.push_back(obj);
        retain(obj);
    }
    void pushBack(const Vector& other) {
        for (T obj : other._data) pushBack(obj);
    }
    void insert(ssize_t index, T obj) {
        // An index equal to size() appends; a null object or an index out of range is ignored.
        if (!obj || index < 0 || index > size()) return;
        _data.insert(_data.begin() + index, obj);
        retain(obj);
    }
    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        release(last);
    }
    // Removes the first (or every) occurrence.
    void eraseObject(T obj, bool removeAll = false) {
        if (!obj) return;
        if (removeAll) {
            for (auto it = _data.begin(); it != _data.end();) {
                if (*it == obj) {
                    it = _data.erase(it);
                    // One release for each occurrence removed, matching the one retain that each
                    // occurrence holds.
                    release(obj);
                } else {
                    ++it;
                }
            }
        } else {
            auto it = std::find(_data.begin(), _data.end(), obj);
            if (it != _data.end()) {
                _data.erase(it);
                release(obj);
            }
        }
    }
    iterator erase(iterator position) {
        // The end position releases nothing and is returned unchanged.
        if (position == _data.end()) return position;
        T obj = *position;
        auto next = _data.erase(position);
        release(obj);
        return next;
    }
    iterator erase(iterator first, iterator last) {
        // The range is copied out before erase moves the elements, so each removed object can be
        // released once it has left the vector.
        std::vector<T> gone(first, last);
        auto next = _data.erase(first, last);
        for (T obj : gone) release(obj);
        return next;
    }
    iterator erase(ssize_t index) {
        // An index out of range erases nothing and returns end().
        if (index < 0 || index >= size()) return _data.end();
        return erase(_data.begin() + index);
    }
    void clear() {
        // Emptying the vector before any release means code run by a release finds it already
        // empty.
        std::vector<T> old;
        old.swap(_data);
        for (T obj : old) release(obj);
    }
    void swap(T a, T b) {
        ssize_t ia = getIndex(a), ib = getIndex(b);
        // Does nothing when either object is absent; reference counts do not change.
        if (ia >= 0 && ib >= 0) std::swap(_data[size_t(ia)], _data[size_t(ib)]);
    }
    void swap(ssize_t a, ssize_t b) {
        if (a >= 0 && a < size() && b >= 0 && b < size()) std::swap(_data[size_t(a)], _data[size_t(b)]);
    }
    void replace(ssize_t index, T obj) {
        if (!obj || index < 0 || index >= size()) return;
        T old = _data[size_t(index)];
        // Retaining before releasing keeps an object alive when it replaces itself.
        retain(obj);
        _data[size_t(index)] = obj;
        release(old);
    }
    // Only the order changes; reference counts stay the same.
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

private:
    // The cast reaches the Ref base, whatever its position within T.
    static void retain(T obj) { static_cast<Ref*>(obj)->retain(); }
    static void release(T obj) { static_cast<Ref*>(obj)->release(); }
    void addRefForAll() {
        for (T obj : _data) retain(obj);
    }
    std::vector<T> _data;
};

}  // namespace cc
