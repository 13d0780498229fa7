// The message words the runtime's own bindings raise (the handler manager's),
// which every binding above shares: the binding templates build their count
// and conversion messages from these (binding_templates/Messages.h).
#pragma once

// The words every count message shares; the count and the expected count
// follow as two ints.
#define BINDING_WRONG_COUNT "wrong number of arguments: %d, was expecting %d"

// The conversion message of a hand-made binding whose name is known at
// compile time: "#ferror in function '<function>'.".
#define BINDING_CONVERSION_ERROR(function) "#ferror in function '" function "'."
