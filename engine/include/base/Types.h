// Colours, blend functions and the small GL value types.
#pragma once
#include <cstdint>
#include <string>

#include "math/MathBase.h"
#include "math/Whole.h"

// Local GL aliases, so that this header needs no GL header.
typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned char GLboolean;
typedef float GLfloat;
typedef unsigned int GLbitfield;
typedef unsigned short GLushort;

#ifndef GL_ZERO
// These blend factors are defined only when GL_ZERO is not yet defined, so the values of a GL
// header included first take precedence.
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#endif

namespace cc {

struct Color4B;
struct Color4F;

struct Color3B {
    // A default-built colour is black.
    GLubyte r = 0, g = 0, b = 0;
    Color3B() = default;
    Color3B(GLubyte ar, GLubyte ag, GLubyte ab) : r(ar), g(ag), b(ab) {}
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    bool equals(const Color3B& o) const { return *this == o; }
    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B {
    // All four components default to 0, so a default Color4B is fully transparent black.
    GLubyte r = 0, g = 0, b = 0, a = 0;
    Color4B() = default;
    Color4B(GLubyte ar, GLubyte ag, GLubyte ab, GLubyte aa) : r(ar), g(ag), b(ab), a(aa) {}
    // The alpha defaults to 255, that is opaque.
    explicit Color4B(const Color3B& c, GLubyte aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4F {
    GLfloat r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    Color4F() = default;
    Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Each byte is divided by 255, so 255 becomes 1.0 and 128 becomes about 0.502; the alpha
    // defaults to 1.
    explicit Color4F(const Color3B& c, float aa = 1.f) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(aa) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// The alpha is dropped.
inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
// Components are truncated to bytes and held to 0 .. 255 (a script's colour
// may hold any number); NaN gives 0.
inline Color3B::Color3B(const Color4F& c)
    : r(toWhole<GLubyte>(c.r * 255.f)), g(toWhole<GLubyte>(c.g * 255.f)), b(toWhole<GLubyte>(c.b * 255.f)) {}
// The same conversion as Color3B's, applied to alpha too: 0.5 gives 127.5, which is truncated to
// 127, and 1.2 gives 306, which is held to 255.
inline Color4B::Color4B(const Color4F& c)
    : r(toWhole<GLubyte>(c.r * 255.f)),
      g(toWhole<GLubyte>(c.g * 255.f)),
      b(toWhole<GLubyte>(c.b * 255.f)),
      a(toWhole<GLubyte>(c.a * 255.f)) {}

struct Tex2F {
    GLfloat u = 0.f, v = 0.f;
    Tex2F() = default;
    Tex2F(float au, float av) : u(au), v(av) {}
};

// The member order fixes where the position, colour and texture coordinate sit within each vertex.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F_Quad {
    // The corners are stored in the order top-left, bottom-left, top-right, bottom-right.
    V3F_C4B_T2F tl, bl, tr, br;
};

struct BlendFunc {
    // The default pair, ONE with ONE_MINUS_SRC_ALPHA, is the premultiplied-alpha blend.
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    BlendFunc() = default;
    BlendFunc(GLenum s, GLenum d) : src(s), dst(d) {}
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };
enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

}  // namespace cc
