#include "script_runtime/ScriptReferences.h"

#include <unordered_map>

namespace {

// Object to the references scripts own on it. Engine objects live on the main
// thread, and so does every call here.
std::unordered_map<const cc::Ref*, unsigned int>& owned() {
    static std::unordered_map<const cc::Ref*, unsigned int> map;
    return map;
}

}  // namespace

void luaref_script_retained(cc::Ref* object) {
    if (object) ++owned()[object];
}

bool luaref_script_take_release(cc::Ref* object) {
    auto found = owned().find(object);
    if (found == owned().end()) return false;
    if (--found->second == 0) owned().erase(found);
    return true;
}

unsigned int luaref_script_references(const cc::Ref* object) {
    auto found = owned().find(object);
    return found == owned().end() ? 0 : found->second;
}

void luaref_script_forget(const cc::Ref* object) { owned().erase(object); }
