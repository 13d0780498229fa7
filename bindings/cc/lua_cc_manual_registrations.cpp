#include "bindings/cc/lua_cc_manual.h"

// Hand-written core registrations; each registers what has been built so far.
