// The runtime's small JSON parser: a tree of nodes walked by member lookups
// whose key comparison ignores letter case.
#pragma once

namespace skeleton {

enum JsonType {
    JSON_FALSE = 0,
    JSON_TRUE = 1,
    JSON_NULL = 2,
    JSON_NUMBER = 3,
    JSON_STRING = 4,
    JSON_ARRAY = 5,
    JSON_OBJECT = 6,
};

struct JsonNode {
    JsonNode* next;   // the following element or member
    JsonNode* child;  // the first element or member of an array or object
    JsonType type;
    int size;  // elements or members of an array or object
    char* valueString;
    int valueInt;
    float valueFloat;
    char* name;  // the key of an object member
};

// Containers nested deeper than this fail the parse at the opening bracket.
constexpr int kJsonMaxDepth = 512;

// Parses one value from a terminated text (the terminator is the end of the
// text); none on failure, with the error position set.
JsonNode* jsonParse(const char* text);
void jsonDispose(JsonNode* node);
// Where the last parse failed, or none.
const char* jsonErrorPosition();

JsonNode* jsonGetItem(const JsonNode* object, const char* key);
const char* jsonGetString(const JsonNode* object, const char* key, const char* defaultValue);
float jsonGetFloat(const JsonNode* object, const char* key, float defaultValue);
int jsonGetInt(const JsonNode* object, const char* key, int defaultValue);

}  // namespace skeleton
