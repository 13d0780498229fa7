/*
 * Defers releases: autorelease adds an object to the current pool, and clearing a pool calls
 * release once per entry, so an object added twice is released twice. PoolManager keeps a stack of
 * pools whose bottom is the default pool, and pop never removes that last one, so getCurrentPool
 * always has a pool to return.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace cc {

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name) { _objects.reserve(150); }

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Objects released here may autorelease others; they land in _objects and
    // are drained by the next round of the loop.
    while (!_objects.empty()) {
        // Swapping the list out first means the vector being walked never changes, even when a
        // release autoreleases further objects.
        std::vector<Ref*> batch;
        batch.swap(_objects);
        for (Ref* obj : batch) obj->release();
    }
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

PoolManager* PoolManager::getInstance() {
    static PoolManager* instance = new PoolManager();
    return instance;
}

void PoolManager::destroyInstance() {}

PoolManager::PoolManager() : _default(new AutoreleasePool("default")) { _pools.push_back(_default); }

PoolManager::~PoolManager() {
    for (auto* p : _pools) delete p;
}

AutoreleasePool* PoolManager::getCurrentPool() const { return _pools.back(); }

bool PoolManager::isObjectInPools(Ref* object) const {
    for (auto* p : _pools)
        if (p->contains(object)) return true;
    return false;
}

void PoolManager::push(AutoreleasePool* pool) {
    if (pool) _pools.push_back(pool);
}

void PoolManager::pop() {
    if (_pools.size() > 1) _pools.pop_back();
}

}  // namespace cc
