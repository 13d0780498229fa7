// The registration of module "sp" ("sp.SkeletonRenderer", then
// "sp.SkeletonAnimation"), and lua_cc_skeleton_extend_all with the
// hand-written additions.
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonRenderer.h"

#include "bindings/skeleton/lua_cc_skeleton_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

// clang-format off
#include "binding_templates/expand/extension_declarations.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/extensions.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("sp", kClasses)
BIND_EXTEND_ALL(kExtensions)
