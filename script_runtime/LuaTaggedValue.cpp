/*
 * Implements the value's ownership. Each heap-held kind (string, dict, array, and an object's type
 * name) is a pointer that release frees and copy duplicates, and an object gets one retain per
 * value that holds it. Every factory starts from a default int 0 and sets the type and payload.
 * Copy construction and assignment go through release and then copy, so two values never share a
 * pointer.
 */
#include "script_runtime/LuaTaggedValue.h"

#include "base/Ref.h"

LuaTaggedValue::LuaTaggedValue() : type(TYPE_INT), objectTypeName(nullptr) { value.intValue = 0; }

// The members start as an int 0 so that copy overwrites a state that owns nothing.
LuaTaggedValue::LuaTaggedValue(const LuaTaggedValue& other) : type(TYPE_INT), objectTypeName(nullptr) {
    value.intValue = 0;
    copy(other);
}

LuaTaggedValue& LuaTaggedValue::operator=(const LuaTaggedValue& other) {
    // Without this guard, self-assignment would free the string, dict or array before copy read
    // it.
    if (this != &other) {
        release();
        copy(other);
    }
    return *this;
}

LuaTaggedValue::~LuaTaggedValue() { release(); }

void LuaTaggedValue::release() {
    switch (type) {
        case TYPE_STRING: delete value.stringValue; break;
        case TYPE_DICT: delete value.dictValue; break;
        case TYPE_ARRAY: delete value.arrayValue; break;
        case TYPE_OBJECT:
            if (value.ccobjectValue) value.ccobjectValue->release();
            delete objectTypeName;
            break;
        default: break;
    }
    // After release the value is an int 0 with no type name, so a later release or the destructor
    // frees nothing twice.
    type = TYPE_INT;
    value.intValue = 0;
    objectTypeName = nullptr;
}

void LuaTaggedValue::copy(const LuaTaggedValue& other) {
    type = other.type;
    // A bitwise union copy is enough for int, float and boolean; the switch then replaces each
    // pointer with a fresh allocation.
    value = other.value;
    objectTypeName = nullptr;
    switch (type) {
        case TYPE_STRING: value.stringValue = new std::string(*other.value.stringValue); break;
        case TYPE_DICT: value.dictValue = new LuaTaggedValueDict(*other.value.dictValue); break;
        case TYPE_ARRAY: value.arrayValue = new LuaTaggedValueArray(*other.value.arrayValue); break;
        case TYPE_OBJECT:
            if (value.ccobjectValue) value.ccobjectValue->retain();
            // An object value always owns a type name; a source without one gives "".
            objectTypeName = new std::string(other.objectTypeName ? *other.objectTypeName : "");
            break;
        default: break;
    }
}

// The type is already TYPE_INT from the default constructor.
LuaTaggedValue LuaTaggedValue::intValue(int v) {
    LuaTaggedValue t;
    t.value.intValue = v;
    return t;
}

LuaTaggedValue LuaTaggedValue::floatValue(float v) {
    LuaTaggedValue t;
    t.type = TYPE_FLOAT;
    t.value.floatValue = v;
    return t;
}

LuaTaggedValue LuaTaggedValue::booleanValue(bool v) {
    LuaTaggedValue t;
    t.type = TYPE_BOOLEAN;
    t.value.booleanValue = v;
    return t;
}

// A null pointer becomes the empty string.
LuaTaggedValue LuaTaggedValue::stringValue(const char* v) { return stringValue(std::string(v ? v : "")); }

LuaTaggedValue LuaTaggedValue::stringValue(const std::string& v) {
    LuaTaggedValue t;
    t.type = TYPE_STRING;
    t.value.stringValue = new std::string(v);
    return t;
}

LuaTaggedValue LuaTaggedValue::dictValue(const LuaTaggedValueDict& d) {
    LuaTaggedValue t;
    t.type = TYPE_DICT;
    t.value.dictValue = new LuaTaggedValueDict(d);
    return t;
}

LuaTaggedValue LuaTaggedValue::arrayValue(const LuaTaggedValueArray& a) {
    LuaTaggedValue t;
    t.type = TYPE_ARRAY;
    t.value.arrayValue = new LuaTaggedValueArray(a);
    return t;
}

// A null object is allowed: nothing is retained, but the value still gets a type name, "" for a
// null name.
LuaTaggedValue LuaTaggedValue::ccobjectValue(cc::Ref* object, const char* luaTypeName) {
    LuaTaggedValue t;
    t.type = TYPE_OBJECT;
    t.value.ccobjectValue = object;
    if (object) object->retain();
    t.objectTypeName = new std::string(luaTypeName ? luaTypeName : "");
    return t;
}

LuaTaggedValue LuaTaggedValue::ccobjectValue(cc::Ref* object, const std::string& luaTypeName) {
    return ccobjectValue(object, luaTypeName.c_str());
}
