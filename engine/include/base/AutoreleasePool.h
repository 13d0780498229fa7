// Autorelease pools: objects handed to a pool lose one reference when it drains.
#pragma once
#include <string>
#include <vector>

namespace cc {

class Ref;

class AutoreleasePool {
public:
    explicit AutoreleasePool(const std::string& name = "");
    ~AutoreleasePool();
    void addObject(Ref* object);
    // Releases every object of the pool once; objects autoreleased while it
    // drains go into the next round.
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _objects.size(); }
    const std::string& name() const { return _name; }

private:
    std::vector<Ref*> _objects;
    std::string _name;
};

class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();
    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;
    void push(AutoreleasePool* pool);
    void pop();

private:
    PoolManager();
    ~PoolManager();
    std::vector<AutoreleasePool*> _pools;
    AutoreleasePool* _default;
};

}  // namespace cc
