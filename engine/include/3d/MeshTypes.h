// One vertex attribute of a mesh: its component count and GL type, which
// attribute it feeds and its size in bytes.
#pragma once
#include "base/Types.h"

namespace cc {

struct MeshAttributeInfo {
    GLint size = 0;
    GLenum type = 0;
    int vertexAttrib = 0;
    int attribSizeBytes = 0;
};

}  // namespace cc

using cc::MeshAttributeInfo;
