#include "platform/GLView.h"

namespace cc {

namespace {
GLContextAttrs g_attrs = {5, 6, 5, 0, 16, 0};
}

void GLView::setGLContextAttrs(GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return g_attrs; }

}  // namespace cc
