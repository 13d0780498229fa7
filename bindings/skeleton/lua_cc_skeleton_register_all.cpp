// The registration of module "sp" ("sp.SkeletonRenderer", then
// "sp.SkeletonAnimation"), and lua_cc_skeleton_extend_all with the
// hand-written additions.
#include "bindings/skeleton/lua_cc_skeleton_module.h"

#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonRenderer.h"

#include "script_runtime/binding/expand/registrations.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "script_runtime/binding/expand/end.h"

#include "script_runtime/binding/expand/extension_declarations.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/extensions.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "script_runtime/binding/expand/end.h"

namespace {
const lua_CFunction kClasses[] = {
#include "script_runtime/binding/expand/order.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "script_runtime/binding/expand/end.h"
};
const binding::ExtendFunction kExtensions[] = {
#include "script_runtime/binding/expand/extension_order.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "script_runtime/binding/expand/end.h"
};
}  // namespace

BIND_REGISTER_ALL("sp", kClasses)
BIND_EXTEND_ALL(kExtensions)
