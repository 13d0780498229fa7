// The registration of module "sp" ("sp.SkeletonRenderer", then
// "sp.SkeletonAnimation"), and lua_cc_skeleton_extend_all with the
// hand-written additions.
#include "bindings/skeleton/lua_cc_skeleton_module.h"

#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonRenderer.h"

#include "binding_templates/expand/registrations.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "binding_templates/expand/end.h"

#include "binding_templates/expand/extension_declarations.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/extensions.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "binding_templates/expand/end.h"

namespace {
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/skeleton/lua_cc_skeleton_classes.inc"
#include "binding_templates/expand/end.h"
};
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/skeleton/lua_cc_skeleton_extensions.inc"
#include "binding_templates/expand/end.h"
};
}  // namespace

BIND_REGISTER_ALL("sp", kClasses)
BIND_EXTEND_ALL(kExtensions)
