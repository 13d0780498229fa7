// The registration of the physics classes of module "cc", in list order.
#include "bindings/physics/lua_cc_physics_module.h"
#include "bindings/physics/lua_cc_physics.h"

#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "script_runtime/binding/expand/registrations.h"
#include "bindings/physics/lua_cc_physics_classes.inc"
#include "script_runtime/binding/expand/end.h"

namespace {
const lua_CFunction kClasses[] = {
#include "script_runtime/binding/expand/order.h"
#include "bindings/physics/lua_cc_physics_classes.inc"
#include "script_runtime/binding/expand/end.h"
};
}  // namespace

BIND_REGISTER_ALL("cc", kClasses)
