// The registration of the extension classes of module "cc", one registration
// function per class of the list, and lua_cc_extension_extend_all with the
// hand-written additions.
#include "bindings/ui_extension/lua_cc_extension_module.h"

#include "extension/AssetsManager.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"

#include "script_runtime/binding/expand/registrations.h"
#include "bindings/ui_extension/lua_cc_extension_classes.inc"
#include "script_runtime/binding/expand/end.h"

#include "script_runtime/binding/expand/extension_declarations.h"
#include "bindings/ui_extension/lua_cc_extension_extensions.inc"
#include "script_runtime/binding/expand/end.h"
#include "script_runtime/binding/expand/extensions.h"
#include "bindings/ui_extension/lua_cc_extension_extensions.inc"
#include "script_runtime/binding/expand/end.h"

namespace {
const lua_CFunction kClasses[] = {
#include "script_runtime/binding/expand/order.h"
#include "bindings/ui_extension/lua_cc_extension_classes.inc"
#include "script_runtime/binding/expand/end.h"
};
const binding::ExtendFunction kExtensions[] = {
#include "script_runtime/binding/expand/extension_order.h"
#include "bindings/ui_extension/lua_cc_extension_extensions.inc"
#include "script_runtime/binding/expand/end.h"
};
}  // namespace

BIND_REGISTER_ALL("cc", kClasses)
BIND_EXTEND_ALL(kExtensions)
