// The registration of module "ccs": one registration function per class of
// its list and lua_cc_studio_register_all, which runs them in list order.
#include "studio/ActionTimeline.h"
#include "studio/Armature.h"
#include "studio/ArmatureData.h"
#include "studio/ArmatureDataManager.h"
#include "studio/Components.h"
#include "studio/GUIReader.h"
#include "studio/SceneReader.h"
#include "studio/UIActions.h"

#include "bindings/editor_files/lua_cc_studio_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/editor_files/lua_cc_studio_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/editor_files/lua_cc_studio_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("ccs", kClasses)
