// Every conversion between Lua values and engine values, records, containers
// and objects.
#pragma once
#include "script_runtime/conversions/ContainerConversions.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/RecordConversions.h"
#include "script_runtime/conversions/ValueConversions.h"
