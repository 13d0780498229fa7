// Vertex records that the renderer draws (declared with the other value types):
// position, colour and texture coordinates, 24 bytes each.
#pragma once
#include "base/Types.h"

namespace cc {
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex record layout");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "quad record layout");
}  // namespace cc
