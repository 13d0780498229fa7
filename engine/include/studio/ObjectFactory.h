// The factory of objects named by class in editor files: readers ask it for
// classes they do not build themselves (script-defined widgets among them).
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

namespace cc {

class Ref;

class ObjectFactory {
public:
    typedef Ref* (*Instance)();
    typedef std::function<Ref*(void)> InstanceFunc;
    struct TInfo {
        TInfo() = default;
        TInfo(const std::string& type, Instance ins);
        TInfo(const std::string& type, const InstanceFunc& ins);
        std::string _class;
        Instance _fun = nullptr;
        InstanceFunc _func;
    };

    static ObjectFactory* getInstance();
    static void destroyInstance();

    // A later registration of the same class name replaces the earlier one;
    // an empty class name is refused.
    void registerType(const TInfo& t);
    // Forgets a class name (nothing happens when it is not registered).
    void removeType(const std::string& type);
    bool hasType(const std::string& type) const;
    // Null when the class is unknown or its create function gives nothing.
    Ref* createObject(const std::string& name);
    void removeAll() { _typeMap.clear(); }

private:
    ObjectFactory() = default;
    std::unordered_map<std::string, TInfo> _typeMap;
};

}  // namespace cc
