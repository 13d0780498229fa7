// The registration of the extension classes of module "cc", one registration
// function per class of the list, and lua_cc_extension_extend_all with the
// hand-written additions.
#include "extension/AssetsManager.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"

#include "bindings/ui_extension/lua_cc_extension_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/ui_extension/lua_cc_extension_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

// clang-format off
#include "binding_templates/expand/extension_declarations.h"
#include "bindings/ui_extension/lua_cc_extension_extensions.inc"
#include "binding_templates/expand/end.h"
#include "binding_templates/expand/extensions.h"
#include "bindings/ui_extension/lua_cc_extension_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/ui_extension/lua_cc_extension_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/ui_extension/lua_cc_extension_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("cc", kClasses)
BIND_EXTEND_ALL(kExtensions)
