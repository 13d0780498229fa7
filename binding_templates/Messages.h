// Every count and conversion message that bindings raise, and every other text
// that more than one hand-made binding raises, in one place. The generated
// shapes and the hand-made bindings take their formats from here; the words the
// runtime's own bindings raise too come from the runtime
// (script_runtime/RuntimeMessages.h). A text that one binding alone raises
// stands where it is raised.
#pragma once

#include "script_runtime/RuntimeMessages.h"

// Count formats of hand-made bindings that name their function and class
// ("'setMargin' function of LayoutParameter has wrong number of arguments:
// ..."). The names join the text at compile time, so each is one literal;
// function may be "%s" (or "'%s'") to take the name as an argument.
#define BINDING_COUNT_OF(function, cls) function " function of " cls " has " BINDING_WRONG_COUNT "\n"
// The same with two spaces before "has".
#define BINDING_COUNT_OF_WIDE(function, cls) function " function of " cls "  has " BINDING_WRONG_COUNT "\n"
// The same without "has".
#define BINDING_SHORT_COUNT_OF(function, cls) function " function of " cls " " BINDING_WRONG_COUNT "\n"
// "... function in <cls> has ...".
#define BINDING_COUNT_IN(function, cls) function " function in " cls " has " BINDING_WRONG_COUNT "\n"

namespace binding::messages {

// Count messages: member methods and constructors, static creators, overloaded
// statics. Each takes the Lua class, the method, the count and the expected count.
constexpr const char* kMemberCount = "%s:%s has " BINDING_WRONG_COUNT " \n";
constexpr const char* kStaticCount = "%s:%s has " BINDING_WRONG_COUNT "\n ";
constexpr const char* kOverloadedStaticCount = "%s:%s has " BINDING_WRONG_COUNT;

// The count messages of the hand-made bindings: a name ("cc.Node:method",
// "'setBlendFunc'", "create"), the count and the expected count. They end as
// the generated shapes do: kManualMemberCount as a member's, kManualStaticCount
// as a static creator's, kManualOverloadedCount as an overloaded static's.
constexpr const char* kManualCount = "%s has " BINDING_WRONG_COUNT "\n";
constexpr const char* kManualMemberCount = "%s has " BINDING_WRONG_COUNT " \n";
constexpr const char* kManualStaticCount = "%s has " BINDING_WRONG_COUNT "\n ";
constexpr const char* kManualOverloadedCount = "%s has " BINDING_WRONG_COUNT;
// With a space before the name.
constexpr const char* kManualSpacedCount = " %s has " BINDING_WRONG_COUNT "\n";
// Without "has".
constexpr const char* kManualShortCount = "%s " BINDING_WRONG_COUNT "\n";
// A name, the binding's symbol, the count and the expected count.
constexpr const char* kManualCountIn = "%s has wrong number of arguments in %s: %d, was expecting %d\n";

// A failed conversion of a generated binding: the prefix before the binding's
// symbol, and the closing quote.
constexpr const char* kConversionPrefix = "invalid arguments in function '";
constexpr const char* kConversionSuffix = "'";
// A failed conversion of a hand-made binding, taking the function's name.
constexpr const char* kManualConversion = "#ferror in function '%s'.";

// An array argument given as an empty table (or as no table).
constexpr const char* kEmptyTable = "Table's len equal 0";
// The array a binding builds from a table could not be allocated: what it
// holds ("uint32_t array") and the binding's symbol.
constexpr const char* kArrayAllocation = "Allocate %s in the %s failed!";

}  // namespace binding::messages
