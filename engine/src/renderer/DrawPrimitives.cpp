// Immediate-mode primitives: each call turns its shape into vertices and draws
// them at once with client-side arrays, the position-colour program and the
// director's current matrices.
#include "renderer/DrawPrimitives.h"

#include <GL/glew.h>

#include <cmath>
#include <vector>

#include "base/Log.h"
#include "base/PointArray.h"
#include "math/Spline.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"

namespace cc {
namespace DrawPrimitives {

namespace {

// The colour, point size and draw count that the draw calls share: opaque white and size 1 until
// they are set.
struct State {
    Color4F color{1.f, 1.f, 1.f, 1.f};
    GLfloat pointSize = 1.f;
    // Counts only the submits that reached glDrawArrays; getDrawCount returns it.
    unsigned long draws = 0;
};

// A function-local static is built on first use, so no static-initialisation order between files
// matters.
State& state() {
    static State s;
    return s;
}

// Draws the points as one primitive of the mode in the current colour.
void submit(GLenum mode, const Vec2* points, size_t count, const Color4F& color) {
    // Null points, a zero count or no context draws nothing and leaves every counter unchanged.
    if (!points || count == 0 || !GLContext::available()) return;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    // A missing or unlinked program also returns quietly, before any GL state is touched.
    if (!program || !program->isLinked()) return;
    program->use();
    program->setUniformsForBuiltins();
    GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With VAO 0 and no array buffer bound, the attribute pointers below are read as client memory
    // addresses, not as offsets into a buffer.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);

    // Positions are packed as x,y pairs (3 points give 6 floats); the colour is repeated once per
    // vertex because the program takes it as an attribute.
    std::vector<GLfloat> positions(count * 2);
    std::vector<Color4F> colors(count, color);
    for (size_t i = 0; i < count; ++i) {
        positions[2 * i] = points[i].x;
        positions[2 * i + 1] = points[i].y;
    }
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, positions.data());
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, colors.data());
    // Only a GL_POINTS draw sets the point size, from the shared state.
    if (mode == GL_POINTS) glPointSize(state().pointSize);
    glDrawArrays(mode, 0, GLsizei(count));
    // No attribute array may keep pointing into the vectors above.
    GL::releaseClientArrays(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    ++state().draws;
    Renderer::getInstance()->addDrawnBatches(1);
    // Each call adds one batch and count vertices to the renderer's statistics.
    Renderer::getInstance()->addDrawnVertices(ssize_t(count));
}

// Used for built point lists; it always draws in the shared colour.
void submit(GLenum mode, const std::vector<Vec2>& points) { submit(mode, points.data(), points.size(), state().color); }

// False, with one log line naming the function, for a segment count outside
// 1 to kMaxSegments: a count from a script could ask for gigabytes of points.
bool segmentsAllowed(const char* function, unsigned int segments) {
    // Zero is refused as well, since the curve builders divide by segments.
    if (segments >= 1 && segments <= kMaxSegments) return true;
    log("DrawPrimitives::%s: refused, %u segments (1 to %u are drawn)", function, segments, kMaxSegments);
    return false;
}

// segments + 1 points around the ellipse, starting at angle.
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY) {
    std::vector<Vec2> points;
    // The two extra slots leave room for the centre that drawCircle appends or drawSolidCircle
    // inserts, without a reallocation.
    points.reserve(size_t(segments) + 2);
    const float step = 2.f * float(M_PI) / float(segments);
    // i runs to segments inclusive, so the last point repeats the first at angle + 2π and the
    // strip closes. For example, 4 segments at angle 0 give points at 0, π/2, π, 3π/2 and 2π.
    for (unsigned int i = 0; i <= segments; ++i) {
        float a = step * float(i) + angle;
        // scaleX and scaleY stretch the radius per axis, which turns the circle into an ellipse.
        points.emplace_back(radius * std::cos(a) * scaleX + center.x, radius * std::sin(a) * scaleY + center.y);
    }
    return points;
}

}  // namespace

void drawPoint(const Vec2& point) { submit(GL_POINTS, &point, 1, state().color); }

void drawPoints(const Vec2* points, unsigned int numberOfPoints) {
    submit(GL_POINTS, points, numberOfPoints, state().color);
}

void drawLine(const Vec2& origin, const Vec2& destination) {
    const Vec2 points[2] = {origin, destination};
    submit(GL_LINES, points, 2, state().color);
}

void drawRect(Vec2 origin, Vec2 destination) {
    // The corners go around the rectangle in order, so the loop traces its four edges without
    // crossing.
    const Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    submit(GL_LINE_LOOP, points, 4, state().color);
}

void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    const Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    // This draws in the colour passed in; the shared colour is neither used nor changed.
    submit(GL_TRIANGLE_FAN, points, 4, color);
}

void drawPoly(const Vec2* vertices, unsigned int numOfVertices, bool closePolygon) {
    submit(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, numOfVertices, state().color);
}

void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, Color4F color) {
    // Each triangle of the fan shares the first vertex.
    submit(GL_TRIANGLE_FAN, poli, numberOfPoints, color);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY) {
    if (!segmentsAllowed("drawCircle", segments)) return;
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // The appended centre ends the strip with a radius line from the closing point back to the
    // centre.
    if (drawLineToCenter) points.push_back(center);
    submit(GL_LINE_STRIP, points);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f);
}

void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX, float scaleY) {
    if (!segmentsAllowed("drawSolidCircle", segments)) return;
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // With the centre first as the fan's hub, the segments + 1 rim points form segments triangles.
    points.insert(points.begin(), center);
    submit(GL_TRIANGLE_FAN, points);
}

void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f);
}

void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments) {
    if (!segmentsAllowed("drawQuadBezier", segments)) return;
    std::vector<Vec2> points;
    points.reserve(size_t(segments) + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        // With 2 segments, t is 0, 0.5 and 1; the middle point is 0.25·origin + 0.5·control +
        // 0.25·destination.
        float t = float(i) / float(segments), u = 1.f - t;
        points.emplace_back(u * u * origin.x + 2.f * u * t * control.x + t * t * destination.x,
                            u * u * origin.y + 2.f * u * t * control.y + t * t * destination.y);
    }
    submit(GL_LINE_STRIP, points);
}

void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned int segments) {
    if (!segmentsAllowed("drawCubicBezier", segments)) return;
    std::vector<Vec2> points;
    points.reserve(size_t(segments) + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments), u = 1.f - t;
        // The four weights sum to 1. At t = 0 only a is nonzero, giving origin; at t = 1 only d
        // is, giving destination.
        float a = u * u * u, b = 3.f * u * u * t, c = 3.f * u * t * t, d = t * t * t;
        points.emplace_back(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                            a * origin.y + b * control1.y + c * control2.y + d * destination.y);
    }
    submit(GL_LINE_STRIP, points);
}

namespace {

void cardinalSpline(const char* function, PointArray* config, float tension, unsigned int segments) {
    // A null or empty array draws nothing and logs nothing, because it is checked before the
    // segment count.
    if (!config || config->count() == 0) return;
    if (!segmentsAllowed(function, segments)) return;
    const ssize_t n = config->count();
    std::vector<Vec2> points;
    points.reserve(size_t(segments) + 1);
    // The spline through every control point, segments pieces over its whole length.
    for (unsigned int i = 0; i <= segments; ++i) {
        float dt = float(i) / float(segments);
        ssize_t p;
        float lt;
        // dt = 1 is pinned to the last point with lt = 1. Without this, p would be computed as n -
        // 1, one interval past the end.
        if (dt >= 1.f) {
            p = n - 1;
            lt = 1.f;
        } else {
            // section is the share of dt covered by each control-point interval; the guard keeps n
            // = 1 from dividing by zero. For example, n = 5 gives section 0.25, and dt 0.6 gives p
            // = 2 and lt = 0.4.
            float section = 1.f / float(n - 1 > 0 ? n - 1 : 1);
            p = ssize_t(dt / section);
            lt = (dt - section * float(p)) / section;
        }
        // At the ends, p - 1 and p + 2 fall outside 0 to n - 1 and are passed to
        // getControlPointAtIndex as they are.
        Vec2 pp0 = config->getControlPointAtIndex(p - 1);
        Vec2 pp1 = config->getControlPointAtIndex(p);
        Vec2 pp2 = config->getControlPointAtIndex(p + 1);
        Vec2 pp3 = config->getControlPointAtIndex(p + 2);
        points.push_back(ccCardinalSplineAt(pp0, pp1, pp2, pp3, tension, lt));
    }
    submit(GL_LINE_STRIP, points);
}

}  // namespace

void drawCardinalSpline(PointArray* config, float tension, unsigned int segments) {
    cardinalSpline("drawCardinalSpline", config, tension, segments);
}

void drawCatmullRom(PointArray* points, unsigned int segments) {
    // A Catmull-Rom curve is drawn here as a cardinal spline with tension 0.5.
    cardinalSpline("drawCatmullRom", points, 0.5f, segments);
}

void setDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    // Dividing by 255 maps each byte from 0..255 to 0..1; 128 becomes about 0.502.
    state().color = Color4F(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

// The float components are stored exactly as given, with no clamping.
void setDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { state().color = Color4F(r, g, b, a); }

// The size takes effect at the next GL_POINTS submit.
void setPointSize(GLfloat pointSize) { state().pointSize = pointSize; }

Color4F getDrawColor() { return state().color; }

GLfloat getPointSize() { return state().pointSize; }

// It counts every successful submit since start and is never reset here.
unsigned long getDrawCount() { return state().draws; }

}  // namespace DrawPrimitives
}  // namespace cc
