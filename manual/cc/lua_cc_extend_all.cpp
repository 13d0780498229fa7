// The extend functions of module "cc" and lua_cc_extend_all, expanded from the
// extension list; the functions themselves are the BIND_EXTEND statements of
// the files beside this one.
#include "manual/cc/lua_cc_extend.h"

#include "script_runtime/binding/expand/extensions.h"
#include "manual/cc/lua_cc_extensions.inc"
#include "script_runtime/binding/expand/end.h"

namespace {
const binding::ExtendFunction kExtensions[] = {
#include "script_runtime/binding/expand/extension_order.h"
#include "manual/cc/lua_cc_extensions.inc"
#include "script_runtime/binding/expand/end.h"
};
}  // namespace

BIND_EXTEND_ALL(kExtensions)
