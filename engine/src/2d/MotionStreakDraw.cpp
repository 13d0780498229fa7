// How motion streaks draw: a strip of the stroke's width through the points,
// each pair of neighbours one quad, the alpha falling with the point's age.
#include <cmath>

#include "2d/MotionStreak.h"
#include "base/Log.h"
#include "math/Whole.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

// Builds two edge vertices per point, joins each pair of neighbours into a quad, and queues one
// quad command with this node's GL program state.
void MotionStreak::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    // Fewer than two points give no quad. The negated comparisons also turn away a NaN fade time
    // or stroke width.
    if (!GLContext::available() || _points.size() < 2 || !(_fadeDelta > 0.f) || !(_stroke > 0.f)) return;
    // With no texture of its own, the streak draws on the texture that draw_white_texture gives.
    Texture2D* texture = _texture ? _texture : draw_white_texture();
    GLuint name = texture->getName();
    if (!name) {
        // The log line is written only when draw_first_report returns true for this texture.
        if (draw_first_report(texture)) log("MotionStreak: a draw with a texture that did not load was skipped");
        return;
    }
    Color3B c = getDisplayedColor();
    float opacity = float(getDisplayedOpacity()) / 255.f;
    size_t n = _points.size();
    std::vector<V3F_C4B_T2F> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        // The strip's side at a point: across the direction of its neighbours.
        const Vec2& before = _points[i > 0 ? i - 1 : i].position;
        // At the two ends a point stands in for its missing neighbour. If both neighbours share a
        // position, the length is 0, the side is zero and that point's width collapses.
        const Vec2& after = _points[i + 1 < n ? i + 1 : i].position;
        float dx = after.x - before.x, dy = after.y - before.y;
        float length = std::sqrt(dx * dx + dy * dy);
        float nx = length > 0.f ? -dy / length : 0.f, ny = length > 0.f ? dx / length : 0.f;
        float half = _stroke / 2.f;
        const Vec2& p = _points[i].position;
        // Example: age 0.25 with a fade time of 1 gives fade 0.75, so alpha is about 191 at full
        // opacity. Points older than the fade time clamp to 0.
        float fade = 1.f - _points[i].age / _fadeDelta;
        if (fade < 0.f) fade = 0.f;
        Color4B color(c.r, c.g, c.b, roundToWhole<GLubyte>(255.f * fade * opacity));
        // v runs from 0 at the first point to 1 at the last point along the texture.
        float v = n > 1 ? float(i) / float(n - 1) : 0.f;
        left[i] = {Vec3(p.x + nx * half, p.y + ny * half, 0.f), color, Tex2F(0.f, v)};
        right[i] = {Vec3(p.x - nx * half, p.y - ny * half, 0.f), color, Tex2F(1.f, v)};
    }
    _drawQuads.clear();
    for (size_t i = 0; i + 1 < n; ++i) {
        V3F_C4B_T2F_Quad q;
        q.bl = left[i];
        q.br = right[i];
        q.tl = left[i + 1];
        q.tr = right[i + 1];
        _drawQuads.push_back(q);
    }
    // This multiplies away the node's own local transform, so the points are placed with the
    // parent's transform only.
    Mat4 parentTransform = transform * getNodeToParentTransform().getInversed();
    _quadCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                      BlendFunc::ALPHA_NON_PREMULTIPLIED, _drawQuads.data(), ssize_t(_drawQuads.size()),
                      parentTransform, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
