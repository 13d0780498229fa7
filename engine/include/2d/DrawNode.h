// A node that keeps a list of primitives and draws them: every draw call
// appends one primitive, clear empties the list. Each frame the primitives are
// made into triangles (lines one point wide, points as squares of their size,
// curves and circles as their segments, convex fills as fans) and drawn in
// one command, in the order they were given.
#pragma once
#include <memory>
#include <vector>

#include "2d/Node.h"
#include "renderer/Renderer.h"

namespace cc {

class PointArray;

class DrawNode : public Node {
public:
    enum class PrimitiveKind {
        POINT,
        POINTS,
        LINE,
        RECT,
        POLY,
        SOLID_RECT,
        SOLID_POLY,
        CIRCLE,
        SOLID_CIRCLE,
        QUAD_BEZIER,
        CUBIC_BEZIER,
        DOT,
        SEGMENT,
        TRIANGLE,
        POLYGON
    };

    // One recorded primitive. points holds the points the call gave (the four
    // corners for a rectangle given by two of them); the other fields hold the
    // call's own parameters and keep their defaults otherwise.
    struct Primitive {
        PrimitiveKind kind = PrimitiveKind::POINT;
        std::vector<Vec2> points;
        Color4F color;
        Color4F borderColor;
        float radius = 0.f;
        float angle = 0.f;
        unsigned int segments = 0;
        bool lineToCenter = false;
        bool closed = false;
        float scaleX = 1.f;
        float scaleY = 1.f;
        float size = 0.f;  // point size or border width
    };

    static DrawNode* create();

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    // Null points or a count of 0 are refused.
    void drawPoints(const Vec2* points, unsigned int count, const Color4F& color);
    void drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // A curve through the control points, sampled at segments + 1 points and
    // kept as an open polyline. Refused for no points, no segments or more
    // than kMaxCurveSegments.
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);
    static constexpr unsigned int kMaxCurveSegments = 65536;
    void clear();

    const std::vector<Primitive>& getPrimitives() const { return _primitives; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    // The GL passes of the triangles, lines and points (counted).
    void onDraw(const Mat4& transform, uint32_t flags);
    void onDrawGLLine(const Mat4& transform, uint32_t flags);
    void onDrawGLPoint(const Mat4& transform, uint32_t flags);
    unsigned int getGLPassCount() const { return _glPasses; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    DrawNode() = default;
    ~DrawNode() override = default;
    Primitive& record(PrimitiveKind kind, const Color4F& color);

    std::vector<Primitive> _primitives;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    unsigned int _glPasses = 0;
    std::vector<std::unique_ptr<TrianglesCommand>> _commands;
    std::vector<V3F_C4B_T2F> _verts;
    std::vector<unsigned short> _indices;
};

}  // namespace cc
