#include "script_runtime/Registrations.h"

// The Lua class "ScriptHandlerMgr".
int bridge_script_handler_mgr_open(lua_State* L) { return 1; }
