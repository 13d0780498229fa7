// Helpers of the module "cc" tests: the expected classes with a way to make a
// live object of each, and calls of single binding functions in the launched
// Lua state.
#pragma once
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "binding_templates/Binding.h"

#include "tests/support/launched.h"

namespace cc {
class Ref;
}

namespace sweep {

// A live engine object: reference counted (ref) or not (plain). fresh: made
// for the caller and autoreleased, so draining the pool frees it.
struct Sample {
    cc::Ref* ref = nullptr;
    void* plain = nullptr;
    bool fresh = false;
    explicit operator bool() const { return ref != nullptr || plain != nullptr; }
};

struct CcClass {
    const char* name;     // "Node"
    std::string luaName;  // "cc.Node"
    std::string base;     // "cc.Ref" or ""
    const std::type_info* type;
    Sample (*make)();                // null where the class has no way to make an object of its own
    const char* family = "lua_cc_";  // the symbols' prefix before the class name
    int functions = -1;              // the functions its registration enters (-1: not checked)
};

// The 254 classes of module "cc" in registration order.
const std::vector<CcClass>& cc_classes();
// The 18 extension classes of module "cc" in registration order
// (extension_samples.cpp).
const std::vector<CcClass>& extension_classes();
// The classes of module "cc" that the physics and 3D modules register, each
// list in its registration order (physics first).
const std::vector<CcClass>& module_classes();
const CcClass* find_class(const std::string& luaName);

// A fresh object of the class or of a class derived from it (through the
// expected bases); empty when none can be made.
Sample make_sample(const std::string& luaName);

struct Outcome {
    bool ok;
    std::string message;  // the error message when !ok
};

// The launched Lua state: the script engine installed and every module open.
struct Launched : test_support::Launched {
    void SetUp() override;
    void TearDown() override;

    // Calls f with what push leaves on the stack as its arguments.
    Outcome call(lua_CFunction f, const std::function<void()>& push);
    void push_class_table(const std::string& luaName);
    // Pushes the object under the Lua name (or its most-derived registered type).
    void push_sample(const std::string& luaName, const Sample& sample);
    // A live object of the class kept for the whole test, pushed; false (and
    // nothing pushed) when there is none.
    bool push_live(const std::string& luaName);
    // A fresh object made by the class's own Lua "new" (the classes of the
    // other modules), pushed; false (and nothing pushed) when that fails.
    bool push_new(const std::string& luaName);
    void push_coroutine();

private:
    std::map<std::string, int> _live;  // Lua name -> registry reference (LUA_NOREF: none)
    int _coroutine = LUA_NOREF;
};

// The expected messages.
int expected_count(const binding::Method& m);
std::string message_name(const binding::ClassInfo& c, const binding::Method& m);
std::string count_message(const binding::ClassInfo& c, const binding::Method& m, int argc);
std::string conversion_message(const binding::Method& m);

bool is_member(binding::Kind k);
// The modules whose every class with member bindings must give the sweep a
// live object: "cc" through its makers, "ccui" through its own "new".
bool self_required(const std::string& luaName);
bool is_overloaded(binding::Kind k);

}  // namespace sweep
