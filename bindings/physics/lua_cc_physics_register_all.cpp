// The registration of the physics classes of module "cc", in list order.
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "bindings/physics/lua_cc_physics.h"
#include "bindings/physics/lua_cc_physics_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/physics/lua_cc_physics_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/physics/lua_cc_physics_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("cc", kClasses)
