// The audio module: "ccexp.AudioProfile" and "ccexp.AudioEngine". Every
// binding file of the module includes this header first; its bindings are
// lua_cc_audioengine_<Class>_<method>.
#pragma once
#define BINDING_MODULE cc_audioengine
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/declarations.h"
#include "bindings/audio/lua_cc_audioengine_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

#include <string>

// The hand-written finish callback that the audio entry adds to
// "ccexp.AudioEngine", and the callback it installs.
int lua_cc_audioengine_AudioEngine_setFinishCallback(lua_State* L);
void lua_cc_audioengine_AudioEngine_setFinishCallback_finishCallback(int handler, int audioID, const std::string& path);
