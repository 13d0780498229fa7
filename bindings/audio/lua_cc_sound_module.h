// The sound module: "cc.SimpleAudioEngine" in module "cc". Every binding
// file of the module includes this header first; its bindings are
// lua_cc_sound_<Class>_<operation>.
#pragma once
#define BINDING_MODULE cc_sound
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/declarations.h"
#include "bindings/audio/lua_cc_sound_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
