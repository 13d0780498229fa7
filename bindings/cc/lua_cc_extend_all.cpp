// The extend functions of module "cc" and lua_cc_extend_all, expanded from the
// extension list; the functions themselves are the BIND_EXTEND statements of
// the files beside this one.
#include "bindings/cc/lua_cc_extend.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/extensions.h"
#include "bindings/cc/lua_cc_extensions.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const binding::ExtendFunction kExtensions[] = {
#include "binding_templates/expand/extension_order.h"
#include "bindings/cc/lua_cc_extensions.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_EXTEND_ALL(kExtensions)
