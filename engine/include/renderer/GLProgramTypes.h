// The uniform and vertex-attribute records of a GL program.
#pragma once
#include <string>

#include "base/Types.h"

namespace cc {

struct Uniform {
    GLint location = -1;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

struct VertexAttrib {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

}  // namespace cc
