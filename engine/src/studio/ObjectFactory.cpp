// The class-name factory of the editor-file readers.
#include "studio/ObjectFactory.h"

#include "base/Ref.h"

namespace cc {

namespace {
ObjectFactory* s_factory = nullptr;
}

ObjectFactory::TInfo::TInfo(const std::string& type, Instance ins) : _class(type), _fun(ins) {}
ObjectFactory::TInfo::TInfo(const std::string& type, const InstanceFunc& ins) : _class(type), _func(ins) {}

// Made on first use; destroyInstance deletes it along with every registered type, and the next
// call starts with an empty map.
ObjectFactory* ObjectFactory::getInstance() {
    if (!s_factory) s_factory = new ObjectFactory();
    return s_factory;
}

void ObjectFactory::destroyInstance() {
    delete s_factory;
    s_factory = nullptr;
}

// An entry with an empty class name is ignored; a name registered again replaces the earlier
// entry.
void ObjectFactory::registerType(const TInfo& t) {
    if (t._class.empty()) return;
    _typeMap[t._class] = t;
}

void ObjectFactory::removeType(const std::string& type) { _typeMap.erase(type); }

bool ObjectFactory::hasType(const std::string& type) const { return _typeMap.count(type) != 0; }

Ref* ObjectFactory::createObject(const std::string& name) {
    auto it = _typeMap.find(name);
    if (it == _typeMap.end()) return nullptr;
    // Copy the entry: the create function may register or remove types.
    TInfo info = it->second;
    // Each TInfo constructor fills one of the two creators; if both are set, _fun is used, and an
    // entry with neither yields nullptr.
    if (info._fun) return info._fun();
    if (info._func) return info._func();
    return nullptr;
}

}  // namespace cc
