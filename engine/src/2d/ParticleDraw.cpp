// How particle emitters draw: a quad per live particle, in one command of the
// emitter's texture (white when it has none) and blend function.
#include <cmath>

#include "2d/Particle.h"
#include "base/Log.h"
#include "math/Whole.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _particleCount <= 0) return;
    Texture2D* texture = _texture ? _texture : draw_white_texture();
    GLuint name = texture->getName();
    if (!name) {
        if (draw_first_report(texture)) log("ParticleSystemQuad: a draw with a texture that did not load was skipped");
        return;
    }
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    bool own = _texture && _textureRect.size.width > 0.f;
    Rect r = own ? _textureRect : Rect(0.f, 0.f, tw, th);
    // A rotated frame's image is stored turned a quarter clockwise: it spans
    // its height across the texture, and each corner takes the texel of the
    // corner a quarter turn on, so the image shows upright.
    bool turned = own && _textureRectRotated;
    float across = turned ? r.size.height : r.size.width, down = turned ? r.size.width : r.size.height;
    float l = r.origin.x / tw, rr = (r.origin.x + across) / tw;
    float t = r.origin.y / th, b = (r.origin.y + down) / th;
    const Tex2F texBL = turned ? Tex2F(l, t) : Tex2F(l, b), texBR = turned ? Tex2F(l, b) : Tex2F(rr, b);
    const Tex2F texTL = turned ? Tex2F(rr, t) : Tex2F(l, t), texTR = turned ? Tex2F(rr, b) : Tex2F(rr, t);
    // The white stand-in for a missing texture is premultiplied as it is.
    bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    // Free particles stay where they were emitted in the world; relative ones
    // follow the parent; grouped ones move with the emitter.
    Vec2 shift;
    if (_positionType == PositionType::FREE)
        shift = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        shift = getPosition();
    _drawQuads.clear();
    for (int i = 0; i < _particleCount && i < int(_particles.size()); ++i) {
        const Particle& p = _particles[size_t(i)];
        Vec2 pos = p.pos;
        if (_positionType != PositionType::GROUPED)
            pos = Vec2(p.pos.x - (shift.x - p.startPos.x), p.pos.y - (shift.y - p.startPos.y));
        float h = p.size / 2.f;
        float rad = -p.rotation * float(M_PI) / 180.f;
        float c = std::cos(rad), s = std::sin(rad);
        auto corner = [&](float x, float y) { return Vec3(pos.x + x * c - y * s, pos.y + x * s + y * c, 0.f); };
        auto clamp = [](float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); };
        float a = clamp(p.color.a) * float(getDisplayedOpacity()) / 255.f;
        float m = premultiplied ? a : 1.f;
        // A NaN colour (a script's start or end colour) passes the clamp; it gives 0.
        Color4B color(toWhole<GLubyte>(clamp(p.color.r) * m * 255.f), toWhole<GLubyte>(clamp(p.color.g) * m * 255.f),
                      toWhole<GLubyte>(clamp(p.color.b) * m * 255.f), toWhole<GLubyte>(a * 255.f));
        V3F_C4B_T2F_Quad q;
        q.bl = {corner(-h, -h), color, texBL};
        q.br = {corner(h, -h), color, texBR};
        q.tl = {corner(-h, h), color, texTL};
        q.tr = {corner(h, h), color, texTR};
        _drawQuads.push_back(q);
    }
    _quadCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                      draw_blend_for(_blendFunc, premultiplied), _drawQuads.data(), ssize_t(_drawQuads.size()),
                      transform, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
