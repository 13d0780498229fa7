// The registration of module "ccui": one registration function per class of
// its list and lua_cc_ui_register_all, which runs them in list order.
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/LayoutParameter.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/Widget.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/ui_extension/lua_cc_ui_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/ui_extension/lua_cc_ui_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("ccui", kClasses)
