/*
 * Records drawing calls as a list of primitives, each with a kind, colour, points and shape
 * settings, instead of drawing at once. Each call appends one primitive; a call with no points or
 * a bad spline only logs. clear drops every recorded primitive. Cardinal splines are sampled here
 * into an open polyline, while circles, dots and Béziers keep their parameters for DrawNode::draw
 * to expand. The onDraw hooks only count passes in _glPasses.
 */
#include "2d/DrawNode.h"

#include "base/Log.h"
#include "base/PointArray.h"
#include "math/Spline.h"

namespace cc {

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

DrawNode::Primitive& DrawNode::record(PrimitiveKind kind, const Color4F& color) {
    _primitives.emplace_back();
    // The returned reference is valid only until the next record call, which may reallocate the
    // vector.
    Primitive& p = _primitives.back();
    p.kind = kind;
    p.color = color;
    return p;
}

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::POINT, color);
    p.points = {point};
    // drawPoints without a size uses 1.
    p.size = pointSize;
}

void DrawNode::drawPoints(const Vec2* points, unsigned int count, const Color4F& color) {
    drawPoints(points, count, 1.f, color);
}

void DrawNode::drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color) {
    if (!points || count == 0) {
        log("DrawNode::drawPoints: refused, no points");
        return;
    }
    Primitive& p = record(PrimitiveKind::POINTS, color);
    p.points.assign(points, points + count);
    p.size = pointSize;
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    record(PrimitiveKind::LINE, color).points = {origin, destination};
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners go round the rectangle. Origin (0,0) and destination (4,2) give (0,0), (4,0),
    // (4,2), (0,2), drawn as a closed outline.
    record(PrimitiveKind::RECT, color).points = {origin, Vec2(destination.x, origin.y), destination,
                                                 Vec2(origin.x, destination.y)};
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::POLY, color);
    p.points = {p1, p2, p3, p4};
    // The four corners are kept in the given order as a closed outline.
    p.closed = true;
}

void DrawNode::drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!points || count == 0) {
        log("DrawNode::drawPoly: refused, no points");
        return;
    }
    Primitive& p = record(PrimitiveKind::POLY, color);
    p.points.assign(points, points + count);
    p.closed = closePolygon;
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    // Refuses an empty array, zero segments, or more than kMaxCurveSegments.
    if (!config || config->count() == 0 || segments == 0 || segments > kMaxCurveSegments) {
        log("DrawNode::drawCardinalSpline: refused, no points or a segment count out of range");
        return;
    }
    ssize_t count = config->count();
    // Each control point owns an equal share of the curve parameter.
    float deltaT = 1.f / float(count);
    std::vector<Vec2> vertices(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        float dt = float(i) / float(segments);
        ssize_t p;
        float lt;
        if (i == segments) {
            // The last step is pinned to the final point at t = 1, so float rounding cannot leave
            // the curve short.
            p = count - 1;
            lt = 1.f;
        } else {
            // For example, 4 points and 8 segments give a share of 0.25. Step 3 (dt 0.375) falls
            // in piece 1 with local t (0.375 - 0.25) / 0.25 = 0.5.
            p = ssize_t(dt / deltaT);
            lt = (dt - deltaT * float(p)) / deltaT;
        }
        vertices[i] = ccCardinalSplineAt(config->getControlPointAtIndex(p - 1), config->getControlPointAtIndex(p),
                                         config->getControlPointAtIndex(p + 1), config->getControlPointAtIndex(p + 2),
                                         tension, lt);
    }
    // segments + 1 samples form an open polyline.
    drawPoly(vertices.data(), segments + 1, false, color);
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    // Catmull-Rom is the cardinal spline with tension 0.5.
    drawCardinalSpline(points, 0.5f, segments, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::CIRCLE, color);
    p.points = {center};
    p.radius = radius;
    p.angle = angle;
    // Segment count, scale and angle are stored raw; draw clamps segments to 3 to 4096.
    p.segments = segments;
    p.lineToCenter = drawLineToCenter;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                              const Color4F& color) {
    Primitive& p = record(PrimitiveKind::QUAD_BEZIER, color);
    p.points = {origin, control, destination};
    p.segments = segments;
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                               unsigned int segments, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::CUBIC_BEZIER, color);
    p.points = {origin, control1, control2, destination};
    p.segments = segments;
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::DOT, color);
    p.points = {pos};
    p.radius = radius;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    record(PrimitiveKind::SOLID_RECT, color).points = {origin, Vec2(destination.x, origin.y), destination,
                                                       Vec2(origin.x, destination.y)};
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color) {
    if (!points || count == 0) {
        log("DrawNode::drawSolidPoly: refused, no points");
        return;
    }
    record(PrimitiveKind::SOLID_POLY, color).points.assign(points, points + count);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::SOLID_CIRCLE, color);
    p.points = {center};
    p.radius = radius;
    p.angle = angle;
    p.segments = segments;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Primitive& p = record(PrimitiveKind::SEGMENT, color);
    p.points = {from, to};
    p.radius = radius;
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    record(PrimitiveKind::TRIANGLE, color).points = {p1, p2, p3};
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count <= 0) {
        log("DrawNode::drawPolygon: refused, no points");
        return;
    }
    Primitive& p = record(PrimitiveKind::POLYGON, fillColor);
    p.points.assign(verts, verts + count);
    // size holds the border width here. A border is drawn only when it is above 0.
    p.size = borderWidth;
    p.borderColor = borderColor;
    p.closed = true;
}

// Recorded primitives are dropped; the buffers in draw are rebuilt from this list each frame.
void DrawNode::clear() { _primitives.clear(); }

void DrawNode::onDraw(const Mat4&, uint32_t) { ++_glPasses; }
void DrawNode::onDrawGLLine(const Mat4&, uint32_t) { ++_glPasses; }
void DrawNode::onDrawGLPoint(const Mat4&, uint32_t) { ++_glPasses; }

}  // namespace cc
