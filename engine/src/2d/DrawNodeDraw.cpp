// How a draw node draws: its primitives made into triangles of the white
// texture, premultiplied colours, one triangles command per frame.
#include <algorithm>
#include <cmath>

#include "2d/DrawNode.h"
#include "math/Whole.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

namespace {

// Triangles gathered in chunks of at most kChunk vertices, each chunk one
// command with 16-bit indices of its own.
const size_t kChunk = 65535;

// Appends triangles to the node's own vertex and index buffers. Every vertex samples the centre of
// the white texture, so only its colour shows.
struct TriangleMesh {
    std::vector<V3F_C4B_T2F>* verts;
    std::vector<unsigned short>* indices;
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
        for (const Vec2* p : {&a, &b, &c}) {
            // Each vertex gets exactly one index, relative to its chunk. Vertex 65535 gets index 0
            // as the first vertex of the second chunk. Since 65535 is a multiple of 3, no triangle
            // is split across chunks.
            indices->push_back(static_cast<unsigned short>(verts->size() % kChunk));
            verts->push_back({Vec3(p->x, p->y, 0.f), color, Tex2F(0.5f, 0.5f)});
        }
    }
    // A line as a quad of the given width.
    void line(const Vec2& a, const Vec2& b, float width, const Color4B& color) {
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // A zero or NaN length is skipped.
        if (!(len > 0.f)) return;
        // Half-width offset along the normal. From (0,0) to (10,0) with width 2, the offset is
        // (0,1), giving corners (0,±1) and (10,±1).
        float nx = -dy / len * width / 2.f, ny = dx / len * width / 2.f;
        Vec2 p1(a.x + nx, a.y + ny), p2(a.x - nx, a.y - ny), p3(b.x + nx, b.y + ny), p4(b.x - nx, b.y - ny);
        triangle(p1, p2, p3, color);
        triangle(p3, p2, p4, color);
    }
    void square(const Vec2& c, float size, const Color4B& color) {
        // A point is a square at least 1 unit across.
        float h = (size > 1.f ? size : 1.f) / 2.f;
        Vec2 a(c.x - h, c.y - h), b(c.x + h, c.y - h), d(c.x - h, c.y + h), e(c.x + h, c.y + h);
        triangle(a, b, d, color);
        triangle(d, b, e, color);
    }
    void fan(const std::vector<Vec2>& points, const Color4B& color) {
        // Fans out from the first point; fewer than three points add nothing.
        for (size_t i = 1; i + 1 < points.size(); ++i) triangle(points[0], points[i], points[i + 1], color);
    }
    void strip(const std::vector<Vec2>& points, bool closed, float width, const Color4B& color) {
        for (size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1], width, color);
        // A closing edge needs more than two points, so a two-point closed strip is drawn once.
        if (closed && points.size() > 2) line(points.back(), points.front(), width, color);
    }
};

Color4B premultiplied(const Color4F& c, GLubyte opacity) {
    auto clamp = [](float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); };
    // Opacity scales alpha, and colours are premultiplied by it. Colour (1, 0.5, 0, 1) at opacity
    // 128 gives about (128, 64, 0, 128).
    float a = clamp(c.a) * float(opacity) / 255.f;
    // A NaN component passes the clamp; it gives 0.
    return Color4B(roundToWhole<GLubyte>(clamp(c.r) * a * 255.f), roundToWhole<GLubyte>(clamp(c.g) * a * 255.f),
                   roundToWhole<GLubyte>(clamp(c.b) * a * 255.f), roundToWhole<GLubyte>(a * 255.f));
}

std::vector<Vec2> ellipse(const Vec2& c, float radius, float angle, unsigned int segments, float sx, float sy) {
    std::vector<Vec2> out;
    // Segments are clamped to 3 to 4096. Points start at the given angle and go counter-clockwise,
    // scaled per axis.
    unsigned int n = segments < 3 ? 3 : (segments > 4096 ? 4096 : segments);
    for (unsigned int i = 0; i < n; ++i) {
        float a = angle + 2.f * float(M_PI) * float(i) / float(n);
        out.emplace_back(c.x + radius * std::cos(a) * sx, c.y + radius * std::sin(a) * sy);
    }
    return out;
}

std::vector<Vec2> bezier(const std::vector<Vec2>& p, unsigned int segments) {
    std::vector<Vec2> out;
    // Gives n + 1 samples, including both ends.
    unsigned int n = segments < 1 ? 1 : (segments > 4096 ? 4096 : segments);
    for (unsigned int i = 0; i <= n; ++i) {
        float t = float(i) / float(n), u = 1.f - t;
        // Three control points use the quadratic form; otherwise the first four use the cubic
        // form.
        if (p.size() == 3) {
            out.emplace_back(u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
                             u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y);
        } else {
            out.emplace_back(u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
                             u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y);
        }
    }
    return out;
}

}  // namespace

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        // With no renderer, the base draw handles the call.
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _primitives.empty()) return;
    // The whole mesh is rebuilt from the recorded primitives on every draw.
    _verts.clear();
    _indices.clear();
    TriangleMesh mesh{&_verts, &_indices};
    GLubyte opacity = getDisplayedOpacity();
    using K = PrimitiveKind;
    for (const Primitive& p : _primitives) {
        Color4B color = premultiplied(p.color, opacity);
        switch (p.kind) {
            case K::POINT:
            case K::POINTS:
                for (const Vec2& v : p.points) mesh.square(v, p.size, color);
                break;
            case K::LINE: mesh.strip(p.points, false, 1.f, color); break;
            case K::RECT: mesh.strip(p.points, true, 1.f, color); break;
            case K::POLY: mesh.strip(p.points, p.closed, 1.f, color); break;
            case K::SOLID_RECT:
            case K::SOLID_POLY:
            case K::TRIANGLE: mesh.fan(p.points, color); break;
            case K::POLYGON:
                mesh.fan(p.points, color);
                // The border strip is twice the border size wide, so it reaches that far on each
                // side of every edge.
                if (p.size > 0.f) mesh.strip(p.points, true, p.size * 2.f, premultiplied(p.borderColor, opacity));
                break;
            case K::CIRCLE: {
                if (p.points.empty()) break;
                std::vector<Vec2> ring = ellipse(p.points[0], p.radius, p.angle, p.segments, p.scaleX, p.scaleY);
                mesh.strip(ring, true, 1.f, color);
                // The spoke joins the ring's first point, at the start angle, to the centre.
                if (p.lineToCenter) mesh.line(ring[0], p.points[0], 1.f, color);
                break;
            }
            case K::SOLID_CIRCLE:
            case K::DOT: {
                if (p.points.empty()) break;
                bool dot = p.kind == K::DOT;
                // A dot is always a round disc of 32 segments, with no angle or scale.
                std::vector<Vec2> ring = ellipse(p.points[0], p.radius, dot ? 0.f : p.angle, dot ? 32 : p.segments,
                                                 dot ? 1.f : p.scaleX, dot ? 1.f : p.scaleY);
                mesh.fan(ring, color);
                break;
            }
            case K::QUAD_BEZIER:
            case K::CUBIC_BEZIER:
                if (p.points.size() >= 3) mesh.strip(bezier(p.points, p.segments), false, 1.f, color);
                break;
            case K::SEGMENT:
                if (p.points.size() == 2) {
                    // A quad as wide as the diameter, with round caps of 16 segments at both ends.
                    mesh.line(p.points[0], p.points[1], p.radius * 2.f, color);
                    mesh.fan(ellipse(p.points[0], p.radius, 0.f, 16, 1.f, 1.f), color);
                    mesh.fan(ellipse(p.points[1], p.radius, 0.f, 16, 1.f, 1.f), color);
                }
                break;
        }
    }
    if (_indices.empty()) return;
    GLuint white = draw_white_texture()->getName();
    if (!white) return;
    ++_glPasses;
    // Rounds up. For example, 70000 vertices make 2 chunks, the second holding 4465 vertices.
    size_t chunks = (_verts.size() + kChunk - 1) / kChunk;
    while (_commands.size() < chunks) _commands.emplace_back(new TrianglesCommand());
    GLProgram* program = draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    for (size_t k = 0; k < chunks; ++k) {
        size_t first = k * kChunk, count = std::min(kChunk, _verts.size() - first);
        TrianglesCommand::Triangles t;
        t.verts = _verts.data() + first;
        t.vertCount = ssize_t(count);
        // Indices line up with vertices one to one, so a chunk's indices start at the same offset
        // as its vertices.
        t.indices = _indices.data() + first;
        t.indexCount = ssize_t(count);
        _commands[k]->init(_globalZOrder, white, program, _blendFunc, t, transform, getGLProgramState());
        renderer->addCommand(_commands[k].get());
    }
}

}  // namespace cc
