// How colour and gradient layers draw: the content rectangle as one quad of the
// white texture with a colour per corner.
#include <cmath>

#include "2d/Layer.h"
#include "math/Whole.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

void LayerColor::cornerColors(Color4B out[4]) const {
    Color4B c = draw_vertex_color(this, false);
    for (int i = 0; i < 4; ++i) out[i] = c;
}

void LayerGradient::cornerColors(Color4B out[4]) const {
    // The colour goes from start to end along the vector; compressed
    // interpolation keeps the full range visible for non-axis vectors.
    float h = std::sqrt(_alongVector.x * _alongVector.x + _alongVector.y * _alongVector.y);
    if (!(h > 0.f)) {
        LayerColor::cornerColors(out);
        return;
    }
    const float c = std::sqrt(2.f);
    float ux = _alongVector.x / h, uy = _alongVector.y / h;
    if (_compressedInterpolation) {
        float h2 = 1.f / (std::fabs(ux) + std::fabs(uy));
        ux *= h2 * c;
        uy *= h2 * c;
    }
    float opacity = _displayedOpacity / 255.f;
    Color3B start = _displayedColor;
    float s[4] = {start.r / 255.f, start.g / 255.f, start.b / 255.f, _startOpacity * opacity / 255.f};
    float e[4] = {_endColor.r / 255.f, _endColor.g / 255.f, _endColor.b / 255.f, _endOpacity * opacity / 255.f};
    const float weights[4] = {(c + ux + uy) / (2.f * c), (c - ux + uy) / (2.f * c), (c + ux - uy) / (2.f * c),
                              (c - ux - uy) / (2.f * c)};
    for (int i = 0; i < 4; ++i) {
        float k[4];
        for (int j = 0; j < 4; ++j) {
            float v = e[j] + (s[j] - e[j]) * weights[i];
            k[j] = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
        }
        // A NaN weight (a NaN vector) passes the clamp above; it gives 0.
        out[i] = Color4B(roundToWhole<GLubyte>(k[0] * 255.f), roundToWhole<GLubyte>(k[1] * 255.f),
                         roundToWhole<GLubyte>(k[2] * 255.f), roundToWhole<GLubyte>(k[3] * 255.f));
    }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || !(_contentSize.width > 0.f) || !(_contentSize.height > 0.f)) return;
    GLuint white = draw_white_texture()->getName();
    if (!white) return;
    Color4B corners[4];
    cornerColors(corners);
    float w = _contentSize.width, h = _contentSize.height;
    _quad.bl = {Vec3(0.f, 0.f, 0.f), corners[0], Tex2F(0.5f, 0.5f)};
    _quad.br = {Vec3(w, 0.f, 0.f), corners[1], Tex2F(0.5f, 0.5f)};
    _quad.tl = {Vec3(0.f, h, 0.f), corners[2], Tex2F(0.5f, 0.5f)};
    _quad.tr = {Vec3(w, h, 0.f), corners[3], Tex2F(0.5f, 0.5f)};
    _quadCommand.init(_globalZOrder, white, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                      _blendFunc, &_quad, 1, transform, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
