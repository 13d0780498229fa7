// Every message that bindings raise, in one place. The generated shapes and
// the hand-made bindings both take their formats from here.
#pragma once

namespace binding::messages {

// Count messages: member methods and constructors, static creators, overloaded
// statics. Each takes the Lua class, the method, the count and the expected count.
constexpr const char* kMemberCount = "%s:%s has wrong number of arguments: %d, was expecting %d \n";
constexpr const char* kStaticCount = "%s:%s has wrong number of arguments: %d, was expecting %d\n ";
constexpr const char* kOverloadedStaticCount = "%s:%s has wrong number of arguments: %d, was expecting %d";
// The count message of the hand-made bindings: the full name ("cc.Node:method"),
// the count and the expected count.
constexpr const char* kManualCount = "%s has wrong number of arguments: %d, was expecting %d\n";
// A failed conversion: the prefix before the binding's symbol, and the closing quote.
constexpr const char* kConversionPrefix = "invalid arguments in function '";
constexpr const char* kConversionSuffix = "'";

}  // namespace binding::messages
