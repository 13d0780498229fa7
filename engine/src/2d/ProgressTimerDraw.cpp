// How progress timers draw: triangles over the part of the sprite's quad that
// the percentage shows, with the sprite's texture, colour and blend function.
#include <algorithm>
#include <cmath>

#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

namespace {

// One full turn in radians, the sweep at 100 percent.
const float kTwoPi = 6.28318530718f;

// Bilinear between the four corners of a quad, at (x, y) of its unit square.
template <class T>
T mix(const T& bl, const T& br, const T& tl, const T& tr, float x, float y) {
    T bottom = bl * (1.f - x) + br * x;
    T top = tl * (1.f - x) + tr * x;
    return bottom * (1.f - y) + top * y;
}

Vec3 toVec3(const Vec2& v) { return Vec3(v.x, v.y, 0.f); }

// Where the ray from m along d leaves the unit square.
Vec2 boundaryHit(const Vec2& m, const Vec2& d) {
    // Each axis moving by more than 1e-6 gives the ray parameter at which it reaches that side,
    // and the smallest wins. With m (0.5,0.5) and d (0,1), t is 0.5 and the hit is (0.5,1). If d
    // is near zero on both axes, t becomes 0 and m is returned.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (1.f - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.f - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    if (t > 1e29f) t = 0.f;
    return Vec2(m.x + d.x * t, m.y + d.y * t);
}

}  // namespace

// Maps a point of the quad's unit square to a position and texture coordinate by bilinear blending
// of the corners. Every vertex takes the bottom-left corner's colour, and the vertex's index is
// its order of appending.
void ProgressTimer::addPoint(const V3F_C4B_T2F_Quad& q, const Vec2& a) {
    Vec2 bl(q.bl.vertices.x, q.bl.vertices.y), br(q.br.vertices.x, q.br.vertices.y);
    Vec2 tl(q.tl.vertices.x, q.tl.vertices.y), tr(q.tr.vertices.x, q.tr.vertices.y);
    Vec2 tbl(q.bl.texCoords.u, q.bl.texCoords.v), tbr(q.br.texCoords.u, q.br.texCoords.v);
    Vec2 ttl(q.tl.texCoords.u, q.tl.texCoords.v), ttr(q.tr.texCoords.u, q.tr.texCoords.v);
    Vec2 p = mix(bl, br, tl, tr, a.x, a.y);
    Vec2 t = mix(tbl, tbr, ttl, ttr, a.x, a.y);
    _drawVerts.push_back({toVec3(p), q.bl.colors, Tex2F(t.x, t.y)});
}

void ProgressTimer::buildRadial(const V3F_C4B_T2F_Quad& quad) {
    float alpha = _percentage / 100.f;
    // At zero percent nothing is added, so the index list stays empty and draw returns.
    if (!(alpha > 0.f)) return;
    float sweep = alpha * kTwoPi;
    float sign = _reverseDirection ? -1.f : 1.f;
    // Angles are measured from straight up, clockwise (counter-clockwise when reversed).
    auto angleOf = [&](const Vec2& p) {
        // atan2 with x first measures from +y. With the midpoint at (0.5,0.5), corner (1,1) gives
        // π/4 and corner (1,0) gives 3π/4.
        float a = std::atan2(sign * (p.x - _midpoint.x), p.y - _midpoint.y);
        return a < 0.f ? a + kTwoPi : a;
    };
    auto pointAt = [&](float a) { return boundaryHit(_midpoint, Vec2(sign * std::sin(a), std::cos(a))); };
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float a = angleOf(c);
        // Only corners strictly inside the sweep are kept. A corner straight up at angle 0 is left
        // out, because pointAt(0) already supplies it.
        if (a > 1e-6f && a < sweep) corners.emplace_back(a, c);
    }
    // Sorting by angle puts the fan's rim vertices in order around the midpoint.
    std::sort(corners.begin(), corners.end(),
              [](const std::pair<float, Vec2>& x, const std::pair<float, Vec2>& y) { return x.first < y.first; });
    // The draw clears the vertex list first, so the midpoint is vertex 0, the fan's hub.
    addPoint(quad, _midpoint);
    addPoint(quad, pointAt(0.f));
    for (const auto& c : corners) addPoint(quad, c.second);
    addPoint(quad, pointAt(sweep));
    // A fan of at most seven triangles: the indices fit an unsigned short.
    for (size_t i = 1; i + 1 < _drawVerts.size(); ++i) {
        _drawIndices.push_back(0);
        _drawIndices.push_back(static_cast<unsigned short>(i));
        _drawIndices.push_back(static_cast<unsigned short>(i + 1));
    }
}

void ProgressTimer::buildBar(const V3F_C4B_T2F_Quad& quad) {
    float alpha = _percentage / 100.f;
    // The half extent per axis is 0.5 at rate 0 and alpha/2 at rate 1. With rate (1,0), 40 percent
    // and midpoint (0,0.5), half is (0.2,0.5). lo.x is -0.2, and the shift below makes the bar run
    // from 0 to 0.4, growing from the left edge.
    Vec2 half((1.f - _barChangeRate.x + alpha * _barChangeRate.x) * 0.5f,
              (1.f - _barChangeRate.y + alpha * _barChangeRate.y) * 0.5f);
    Vec2 lo(_midpoint.x - half.x, _midpoint.y - half.y), hi(_midpoint.x + half.x, _midpoint.y + half.y);
    // Keep the bar inside the sprite, moving it rather than shrinking it.
    if (lo.x < 0.f) {
        hi.x -= lo.x;
        lo.x = 0.f;
    }
    if (hi.x > 1.f) {
        lo.x -= hi.x - 1.f;
        hi.x = 1.f;
    }
    if (lo.y < 0.f) {
        hi.y -= lo.y;
        lo.y = 0.f;
    }
    if (hi.y > 1.f) {
        lo.y -= hi.y - 1.f;
        hi.y = 1.f;
    }
    auto addQuad = [&](const Vec2& tl, const Vec2& bl, const Vec2& tr, const Vec2& br) {
        // The base is taken before appending, so the two triangles (tl,bl,tr) and (tr,bl,br) index
        // this quad's own four vertices.
        unsigned short base = static_cast<unsigned short>(_drawVerts.size());
        addPoint(quad, tl);
        addPoint(quad, bl);
        addPoint(quad, tr);
        addPoint(quad, br);
        for (unsigned short k : {0, 1, 2, 3, 2, 1}) _drawIndices.push_back(static_cast<unsigned short>(base + k));
    };
    if (!_reverseDirection) {
        // A bar of zero width or height, such as 0 percent at rate 1, adds nothing.
        if (hi.x - lo.x <= 0.f || hi.y - lo.y <= 0.f) return;
        addQuad(Vec2(lo.x, hi.y), lo, hi, Vec2(hi.x, lo.y));
        return;
    }
    // Reversed, the part outside the bar is drawn instead. One quad runs from the sprite's left
    // edge to the bar's left side, and one from its right side to the right edge, and their inner
    // edges take the bar's y limits.
    addQuad(Vec2(0, 1), Vec2(0, 0), Vec2(lo.x, hi.y), lo);
    addQuad(hi, Vec2(hi.x, lo.y), Vec2(1, 1), Vec2(1, 0));
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!_sprite || !GLContext::available()) return;
    Texture2D* texture = _sprite->getDrawnTexture();
    GLuint name = texture->getName();
    if (!name) {
        if (draw_first_report(texture)) log("ProgressTimer: a draw with a texture that did not load was skipped");
        return;
    }
    // Both lists are rebuilt on each draw, so vertex indices start at 0.
    _drawVerts.clear();
    _drawIndices.clear();
    // The sprite's quad supplies the corner positions and texture coordinates that `addPoint`
    // blends.
    V3F_C4B_T2F_Quad quad = _sprite->computeQuad();
    if (_type == Type::RADIAL)
        buildRadial(quad);
    else
        buildBar(quad);
    // Zero percent or a zero-area bar leaves no triangles, so no command is issued.
    if (_drawIndices.empty()) return;
    TrianglesCommand::Triangles t;
    t.verts = _drawVerts.data();
    t.vertCount = ssize_t(_drawVerts.size());
    t.indices = _drawIndices.data();
    t.indexCount = ssize_t(_drawIndices.size());
    _trianglesCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                           _sprite->getBlendFunc(), t, transform, getGLProgramState());
    renderer->addCommand(&_trianglesCommand);
}

}  // namespace cc
