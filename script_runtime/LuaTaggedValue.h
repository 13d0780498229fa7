// A value that native code builds to hand a structured value to a script. It
// owns what it holds; copies are deep, and an object is retained.
#pragma once
#include <list>
#include <map>
#include <string>

namespace cc {
class Ref;
}

// Declaring the class first lets the dict and the array hold values by value; copying either
// copies every element deeply.
class LuaTaggedValue;
typedef std::map<std::string, LuaTaggedValue> LuaTaggedValueDict;
typedef std::list<LuaTaggedValue> LuaTaggedValueArray;

// The value keeps this as a plain int, and getType casts it back.
enum LuaTaggedValueType {
    TYPE_INT = 0,
    TYPE_FLOAT = 1,
    TYPE_BOOLEAN = 2,
    TYPE_STRING = 3,
    TYPE_DICT = 4,
    TYPE_ARRAY = 5,
    TYPE_OBJECT = 6,
};

class LuaTaggedValue {
public:
    static LuaTaggedValue intValue(int value);
    static LuaTaggedValue floatValue(float value);
    static LuaTaggedValue booleanValue(bool value);
    static LuaTaggedValue stringValue(const char* value);
    static LuaTaggedValue stringValue(const std::string& value);
    static LuaTaggedValue dictValue(const LuaTaggedValueDict& dict);
    static LuaTaggedValue arrayValue(const LuaTaggedValueArray& array);
    static LuaTaggedValue ccobjectValue(cc::Ref* object, const char* luaTypeName);
    static LuaTaggedValue ccobjectValue(cc::Ref* object, const std::string& luaTypeName);

    LuaTaggedValue();
    LuaTaggedValue(const LuaTaggedValue& other);
    LuaTaggedValue& operator=(const LuaTaggedValue& other);
    ~LuaTaggedValue();

    LuaTaggedValueType getType() const { return static_cast<LuaTaggedValueType>(type); }
    // Each accessor reads its union member unchecked, so it is meaningful only when getType()
    // names that member's type; the pointer ones dereference.
    int intValue() const { return value.intValue; }
    float floatValue() const { return value.floatValue; }
    bool booleanValue() const { return value.booleanValue; }
    const std::string& stringValue() const { return *value.stringValue; }
    const LuaTaggedValueDict& dictValue() const { return *value.dictValue; }
    const LuaTaggedValueArray& arrayValue() const { return *value.arrayValue; }
    cc::Ref* ccobjectValue() const { return value.ccobjectValue; }
    // Valid only for TYPE_OBJECT, the only kind whose name pointer is set.
    const std::string& getObjectTypename() const { return *objectTypeName; }

private:
    void copy(const LuaTaggedValue& other);
    void release();

    // The pointer members are owned by the value and freed by release; ccobjectValue holds one
    // retain instead.
    union {
        int intValue;
        float floatValue;
        bool booleanValue;
        std::string* stringValue;
        LuaTaggedValueDict* dictValue;
        LuaTaggedValueArray* arrayValue;
        cc::Ref* ccobjectValue;
    } value;
    int type;
    // Set only for TYPE_OBJECT and null otherwise; the value owns it.
    std::string* objectTypeName;
};
