// Scissor and stencil clipping for the nodes that clip (see ClipSupport.h).
#include "renderer/ClipSupport.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "math/Vec4.h"
#include "math/Whole.h"
#include "renderer/GLContext.h"
#include "renderer/MatrixStacks.h"

namespace cc {

namespace {
// Level of the innermost stencil clip whose content is drawing; -1 for none.
int g_stencilLevel = -1;
}  // namespace

void ScissorClip::begin(const Mat4& nodeToWorld, const Rect& rect) {
    _wasOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // The saved box and enable state let end restore exactly what was in force, and let a nested
    // scissor intersect with the outer one.
    glGetIntegerv(GL_SCISSOR_BOX, _saved);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    Mat4 toClip = MatrixStacks::get(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * nodeToWorld;
    // The corners in framebuffer pixels; their bounding box is the scissor.
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    bool any = false;
    const float xs[2] = {rect.origin.x, rect.origin.x + rect.size.width};
    const float ys[2] = {rect.origin.y, rect.origin.y + rect.size.height};
    for (float x : xs)
        for (float y : ys) {
            Vec4 p;
            toClip.transformVector(Vec4(x, y, 0.f, 1.f), &p);
            if (!(p.w > 0.f)) continue;  // behind the eye
            // Clip space to window pixels: an NDC x of 0 in a viewport starting at 0 with width
            // 800 gives (0 + 1) * 0.5 * 800 = 400.
            float px = float(viewport[0]) + (p.x / p.w + 1.f) * 0.5f * float(viewport[2]);
            float py = float(viewport[1]) + (p.y / p.w + 1.f) * 0.5f * float(viewport[3]);
            if (!any) {
                x0 = x1 = px;
                y0 = y1 = py;
                any = true;
            } else {
                x0 = std::min(x0, px), x1 = std::max(x1, px);
                y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
        }
    // Corners of a NaN, infinite or huge transform still give whole sides.
    long l = any ? roundToWhole<long>(x0) : 0, b = any ? roundToWhole<long>(y0) : 0;
    long r = any ? roundToWhole<long>(x1) : 0, t = any ? roundToWhole<long>(y1) : 0;
    // Intersecting with the enclosing scissor keeps a nested clip from widening it; when the two
    // do not overlap, the max below gives a width or height of 0.
    if (_wasOn) {
        l = std::max(l, long(_saved[0]));
        b = std::max(b, long(_saved[1]));
        r = std::min(r, long(_saved[0]) + long(_saved[2]));
        t = std::min(t, long(_saved[1]) + long(_saved[3]));
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(l), GLint(b), GLsizei(std::max(0L, r - l)), GLsizei(std::max(0L, t - b)));
}

void ScissorClip::end() {
    glScissor(_saved[0], _saved[1], _saved[2], _saved[3]);
    if (!_wasOn) glDisable(GL_SCISSOR_TEST);
}

void StencilClip::begin(bool inverted, float alphaThreshold) {
    _wasOn = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    // The level is taken even past the limit, so the decrement in end stays paired with it.
    _level = ++g_stencilLevel;
    if (_level >= kLevels) {
        log("Clipping: more than %d nested stencil clips; this one clips nothing", kLevels);
        return;
    }
    // Each nesting level owns one stencil bit: level 2 uses bit value 4.
    GLuint bit = 1u << _level;
    GLContext::noteDepthStencilWrite();
    glEnable(GL_STENCIL_TEST);
    // Clear this level's bit (set it when inverted), then mark the shape's pixels.
    glStencilMask(bit);
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // GL_NEVER fails every fragment, so the shape writes no colour; only the stencil-fail
    // operation runs, setting this level's bit, or clearing it when inverted.
    glStencilFunc(GL_NEVER, GLint(bit), bit);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    glDepthMask(GL_FALSE);
    // Below 1, the shape's pixels at or under the threshold do not reach the stencil.
    if (alphaThreshold < 1.f) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, alphaThreshold);
    }
}

void StencilClip::afterShape() {
    if (_level >= kLevels) return;
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_TRUE);
    // Content draws only where this level's bit and every outer level's bit are set: at level 1,
    // both the mask and the reference are 3.
    GLuint upTo = (1u << (_level + 1)) - 1;
    glStencilFunc(GL_EQUAL, GLint(upTo), upTo);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
}

void StencilClip::end() {
    --g_stencilLevel;
    if (_level >= kLevels) return;
    // The outer clip's test comes back; with no outer level, there is nothing to restore.
    if (g_stencilLevel >= 0 && g_stencilLevel < kLevels) {
        GLuint upTo = (1u << (g_stencilLevel + 1)) - 1;
        glStencilFunc(GL_EQUAL, GLint(upTo), upTo);
    }
    // Stencil writes had been masked off since afterShape; all bits become writable again.
    glStencilMask(0xFF);
    if (!_wasOn) glDisable(GL_STENCIL_TEST);
}

}  // namespace cc
