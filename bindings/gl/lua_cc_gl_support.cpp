/*
 * Implements glbind::Call and the helpers that every gl function shares. A Call is built first in
 * each function: it marks the depth and stencil buffers as written, tests the Lua arguments, then
 * refuses the call without a current context. After that the function reads its arguments through
 * the converters and reaches GL. The error raisers put the command name in each message.
 * imageBytes sizes pixel buffers from the live pixel-store state.
 */
#include "bindings/gl/lua_cc_gl_support.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "renderer/GLContext.h"

#include "bridge/bridge.h"

#include "script_runtime/NumberConv.h"

#include "binding_templates/Messages.h"

using binding::messages::kManualConversion;

namespace glbind {

namespace {

// "#ferror in function '<command>'." in a buffer of the caller.
void argumentMessage(const char* command, char* buffer, size_t size) {
    std::snprintf(buffer, size, kManualConversion, command);
}

}  // namespace

// The depth/stencil note comes before any test, so even a call whose arguments fail is noted.
// Argument errors are raised before the context is checked.
Call::Call(lua_State* state, const char* name, const char* kinds) : L(state), command(name) {
    // Any command may reach the depth or stencil buffer (a test switched on
    // and off again, a clear, a copy): the next frame clears them.
    cc::GLContext::noteDepthStencilWrite();
    bridge_Error err{};
    int index = 1;
    bool ok = true;
    // Because ok is in the loop condition, testing stops at the first failure, and err keeps that
    // failure's details. A letter other than n, s, t or b fails the test.
    for (const char* k = kinds; ok && *k; ++k, ++index) {
        switch (*k) {
            case 'n': ok = bridge_isnumber(L, index, 0, &err) != 0; break;
            case 's': ok = bridge_isstring(L, index, 0, &err) != 0; break;
            case 't': ok = bridge_istable(L, index, 0, &err) != 0; break;
            case 'b': ok = bridge_isboolean(L, index, 0, &err) != 0; break;
            default: ok = false; break;
        }
    }
    // Index is now one past the last kind: an extra argument there fails the call.
    if (ok) ok = bridge_isnoobj(L, index, &err) != 0;
    if (!ok) {
        char message[96];
        argumentMessage(command, message, sizeof message);
        bridge_error(L, message, &err);
    }
    if (!cc::GLContext::require(command)) luaL_error(L, "%s: no GL context", command);
}

void Call::missingEntry() const {
    luaL_error(L, "%s: not provided by the GL context", command);
    __builtin_unreachable();
}

void Call::overCap(unsigned long long bytes) const {
    // Formatted here: lua_pushfstring knows no 64-bit integers, and the error
    // jumps past any destructor.
    char count[24];
    // 24 characters hold the 20 digits of the largest 64-bit unsigned value plus the terminator.
    std::snprintf(count, sizeof count, "%llu", bytes);
    luaL_error(L, "%s: %s bytes are over the cap of 2^27 bytes", command, count);
    __builtin_unreachable();
}

void Call::outOfMemory() const {
    luaL_error(L, "%s: not enough memory", command);
    __builtin_unreachable();
}

void Call::argumentError(int index, const char* expected) const {
    bridge_Error err{index, 0, expected};
    char message[96];
    argumentMessage(command, message, sizeof message);
    bridge_error(L, message, &err);
    __builtin_unreachable();  // bridge_error raises
}

void Call::needBufferedAttributes() const {
    // glGetVertexAttribiv is a loaded entry point, so it is tested once, before the loop uses it.
    need(glGetVertexAttribiv);
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        // A binding of 0 means the enabled array reads a client pointer rather than a buffer.
        if (buffer == 0)
            luaL_error(L, "%s: vertex attribute array %d is enabled with no array buffer bound", command, int(i));
    }
}

double Call::number(int index) const { return lua_tonumber(L, index); }
GLuint Call::u(int index) const { return luaconv_checked_uint32(number(index)); }
GLint Call::i(int index) const { return luaconv_checked_int32(number(index)); }
GLfloat Call::f(int index) const { return toFloat(number(index)); }
GLboolean Call::byte(int index) const { return luaconv_checked_uint8(number(index)); }
GLboolean Call::flag(int index) const { return lua_toboolean(L, index) ? GL_TRUE : GL_FALSE; }

const char* Call::s(int index) const {
    // A number argument converts to its string form. Any value that lua_tostring cannot convert
    // gives null, which becomes "".
    const char* text = lua_isnil(L, index) ? nullptr : lua_tostring(L, index);
    return text ? text : "";
}

double element(lua_State* L, int lo, int i) { return bridge_tofieldnumber(L, lo, i, 0); }

float toFloat(double d) {
    // NaN passes through. Finite values beyond float range clamp to an infinity instead of going
    // through an out-of-range cast, so 1e39 gives INFINITY.
    if (std::isnan(d)) return NAN;
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<float>(d);
}

namespace {

// A format not listed counts as 4 components.
int components(GLenum format) {
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_RED:
        case GL_GREEN:
        case GL_BLUE:
        case GL_DEPTH_COMPONENT:
        case GL_STENCIL_INDEX:
        case GL_RED_INTEGER: return 1;
        case GL_LUMINANCE_ALPHA:
        case GL_RG:
        case GL_RG_INTEGER:
        case GL_DEPTH_STENCIL: return 2;
        case GL_RGB:
        case GL_BGR:
        case GL_RGB_INTEGER: return 3;
        case GL_RGBA:
        case GL_BGRA:
        case GL_RGBA_INTEGER: return 4;
        default: return 4;
    }
}

// Bytes per pixel; unknown combinations count as the widest pixel GL knows.
int pixelBytes(GLenum format, GLenum type) {
    // Packed types have a fixed size whatever the format. The plain types scale by the component
    // count, so GL_RGB with GL_UNSIGNED_SHORT gives 6. The default of 16 matches four 4-byte
    // components.
    switch (type) {
        case GL_UNSIGNED_BYTE:
        case GL_BYTE: return components(format);
        case GL_UNSIGNED_SHORT:
        case GL_SHORT:
        case GL_HALF_FLOAT: return 2 * components(format);
        case GL_UNSIGNED_INT:
        case GL_INT:
        case GL_FLOAT: return 4 * components(format);
        case GL_UNSIGNED_BYTE_3_3_2:
        case GL_UNSIGNED_BYTE_2_3_3_REV: return 1;
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_5_6_5_REV:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_4_4_4_4_REV:
        case GL_UNSIGNED_SHORT_5_5_5_1:
        case GL_UNSIGNED_SHORT_1_5_5_5_REV: return 2;
        case GL_UNSIGNED_INT_8_8_8_8:
        case GL_UNSIGNED_INT_8_8_8_8_REV:
        case GL_UNSIGNED_INT_10_10_10_2:
        case GL_UNSIGNED_INT_2_10_10_10_REV:
        case GL_UNSIGNED_INT_24_8:
        case GL_UNSIGNED_INT_10F_11F_11F_REV:
        case GL_UNSIGNED_INT_5_9_9_9_REV: return 4;
        default: return 16;
    }
}

GLint storeValue(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    // Negative values read as 0, so no setting can shrink the computed size.
    return value > 0 ? value : 0;
}

}  // namespace

size_t imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, bool pack) {
    if (width <= 0 || height <= 0) return 0;
    const long long bpp = pixelBytes(format, type);
    long long alignment = storeValue(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT);
    // An alignment read as 0 is raised to 1, which keeps the row rounding from dividing by zero.
    if (alignment < 1) alignment = 1;
    const long long rowLength = storeValue(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH);
    const long long skipRows = storeValue(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS);
    const long long skipPixels = storeValue(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS);
    const long long rowPixels = rowLength > 0 ? rowLength : width;
    // In 128 bits: the settings can make the product overflow 64.
    using Wide = __int128;
    // Each row is rounded up to the alignment, and only the last row is counted unpadded. For
    // example, width 3, height 2, GL_RGB with GL_UNSIGNED_BYTE, alignment 4 and no skips: bpp 3,
    // rowBytes (9+3)/4*4 = 12, total 1*12 + 3*3 = 21.
    const Wide rowBytes = (Wide(rowPixels) * bpp + alignment - 1) / alignment * alignment;
    const Wide total = Wide(skipRows + height - 1) * rowBytes + Wide(skipPixels + width) * bpp;
    // Clamping to 2^62 keeps the result representable in size_t and still far over kMaxArrayBytes.
    const Wide most = Wide(1) << 62;
    return size_t(total > most ? most : total);
}

}  // namespace glbind
