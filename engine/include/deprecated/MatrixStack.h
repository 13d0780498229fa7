// The old matrix-stack calls, kept for scripts written against them. They work
// on the model-view stack (renderer/MatrixStacks.h).
#pragma once
#include "math/Mat4.h"

namespace cc {

void kmGLPushMatrix();
// Refused (logged) when only the base matrix is left.
void kmGLPopMatrix();
void kmGLTranslatef(float x, float y, float z);
// Replaces the top matrix; null is refused.
void kmGLLoadMatrix(const Mat4* matrix);

}  // namespace cc
