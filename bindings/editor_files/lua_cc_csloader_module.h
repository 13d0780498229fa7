// The class "cc.CSLoader": its binding files include this header first
// (symbols lua_cc_csloader_CSLoader_<method>).
#pragma once
#define BINDING_MODULE cc_csloader
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/names.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "bindings/editor_files/lua_cc_editor_foreign.inc"
#include "bindings/editor_files/lua_cc_studio_classes.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/declarations.h"
#include "bindings/editor_files/lua_cc_csloader_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
