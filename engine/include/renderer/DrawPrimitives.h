// Immediate-mode drawing: points, lines, rectangles, polygons, circles, Bézier
// curves and splines drawn at once with the position-colour program, in the
// director's current model-view and projection matrices. Meant for custom
// render commands (script GL nodes, skeleton debug drawing), which run while
// the renderer executes its queue. One colour and one point size are current
// for all of them. Without a GL context nothing is drawn and every call only
// keeps its state.
#pragma once
#include "base/Types.h"
#include "math/Vec2.h"

namespace cc {

class PointArray;

namespace DrawPrimitives {

void drawPoint(const Vec2& point);
void drawPoints(const Vec2* points, unsigned int numberOfPoints);
void drawLine(const Vec2& origin, const Vec2& destination);
// The rectangle of two opposite corners: its outline, or filled with color.
void drawRect(Vec2 origin, Vec2 destination);
void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
// The outline through the points, closed back to the first when closePolygon.
void drawPoly(const Vec2* vertices, unsigned int numOfVertices, bool closePolygon);
// Filled as a fan from the first point (convex polygons).
void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, Color4F color);
// The circles and curves take 1 to kMaxSegments segments; any other count
// draws nothing and logs one line naming the function.
constexpr unsigned int kMaxSegments = 65536;
// angle in radians turns the starting point.
void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY);
void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter);
void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX, float scaleY);
void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments);
void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments);
void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned int segments);
void drawCatmullRom(PointArray* arrayOfControlPoints, unsigned int segments);
void drawCardinalSpline(PointArray* config, float tension, unsigned int segments);

void setDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void setDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void setPointSize(GLfloat pointSize);

// The current colour and point size (default opaque white, size 1).
Color4F getDrawColor();
GLfloat getPointSize();
// Draw calls issued so far (each primitive call that reached GL counts one).
unsigned long getDrawCount();

}  // namespace DrawPrimitives
}  // namespace cc
