// Module "cc": the bindings of cc.Director, cc.Scheduler and cc.Timer.
#include "base/Director.h"
#include "base/Scheduler.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "script_runtime/binding/Binding.h"

int lua_cc_Director_register(lua_State* L) { return binding::register_class<cc::Director>(L, "Director", "", {}); }
int lua_cc_Scheduler_register(lua_State* L) { return binding::register_class<cc::Scheduler>(L, "Scheduler", "cc.Ref", {}); }
int lua_cc_Timer_register(lua_State* L) { return binding::register_class<cc::Timer>(L, "Timer", "cc.Ref", {}); }
