// Linked into everything that uses the whole program (tools, benchmarks,
// tests): installs the application's stack registrations before main, so that
// a Lua stack made without going through launch still has every binding.
#include "app/Registrations.h"

namespace {
const bool kInstalled = (app::install_registrations(), true);
}  // namespace
