// The class "cc.CSLoader": its binding files include this header first
// (symbols lua_cc_csloader_CSLoader_<method>).
#pragma once
#define BINDING_MODULE cc_csloader
#include "script_runtime/binding/expand/names.h"
#include "bindings/core_generated/lua_cc_classes.inc"
#include "bindings/editor_files/lua_cc_editor_foreign.inc"
#include "bindings/editor_files/lua_cc_studio_classes.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/declarations.h"
#include "bindings/editor_files/lua_cc_csloader_classes.inc"
#include "script_runtime/binding/expand/end.h"
