// Module "gl": the functions that move arrays between Lua tables and GL, set
// vertex-attribute pointers, and read program, shader, uniform and texture
// state back. Every temporary array is at least as large as what GL reads
// from it or writes into it: a short table is padded with zeros. An array
// over the cap of 2^27 bytes is a Lua error.
#include <string>

#include "script_runtime/NumberConv.h"

#include "bindings/gl/lua_cc_gl.h"
#include "bindings/gl/lua_cc_gl_support.h"

using glbind::Call;
using glbind::readArray;
using glbind::zeroed;

// Each definition gets the name lua_cc_gl_<name>, the same one that lua_cc_gl.h declares from its
// function list, so a name here must match an entry there.
#define GL_FN(name) int lua_cc_gl_##name(lua_State* L)

namespace {

// The element converters that readArray takes, one per GL element type; any range check lives in
// the luaconv_checked_* functions they call.
float asFloat(double d) { return glbind::toFloat(d); }
GLint asInt(double d) { return luaconv_checked_int32(d); }
GLubyte asByte(double d) { return luaconv_checked_uint8(d); }
GLushort asShort(double d) { return luaconv_checked_uint16(d); }
GLuint asUnsigned(double d) { return luaconv_checked_uint32(d); }

// The element count of an array argument, truncated toward zero.
long long countOf(const Call& gl, int index) { return luaconv_checked_int64(gl.number(index)); }

// count x components, or 0 for a count below 1.
size_t times(GLint count, size_t components) { return count > 0 ? size_t(count) * components : 0; }

// Builds a 1-based table of the first n bytes; n of 0 or less gives an empty table. Both callers
// refuse n over kMaxArrayBytes (2^27) first, so k + 1 always fits in an int.
void pushBytes(lua_State* L, const GLubyte* bytes, long long n) {
    lua_newtable(L);
    for (long long k = 0; k < n; ++k) {
        lua_pushnumber(L, bytes[k]);
        lua_rawseti(L, -2, int(k + 1));
    }
}

// A text fetched into a zeroed buffer of the length GL reports; "" when the
// length is 0.
template <class Fetch>
int pushText(const Call& gl, GLint length, Fetch fetch) {
    // One byte more than GL reports, so the text ends in a zero even when GL fills all length
    // characters: length 12 gives 13 bytes. A length of 0 or less gives a single zero byte, which
    // is "".
    auto text = zeroed<GLchar>(gl, length > 0 ? size_t(length) + 1 : 1);
    // GL is not called for a zero length, so it is never handed a zero-sized buffer.
    if (length > 0) fetch(length, text.get());
    lua_pushstring(gl.L, text.get());
    return 1;
}

}  // namespace

// ---------------------------------------------------------------- buffers

GL_FN(bufferData) {
    // Arguments are target, element count n, table of floats and usage; a minimum of 0 means only
    // the n elements the caller names are read.
    Call gl(L, "glBufferData", "nntn");
    gl.need(glBufferData);
    const long long n = countOf(gl, 2);
    auto data = readArray<GLfloat>(gl, 3, n, 0, asFloat);
    // The size is in bytes, four per float: n = 3 uploads 12 bytes.
    glBufferData(gl.u(1), GLsizeiptr(4 * n), data.get(), gl.u(4));
    return 0;
}

GL_FN(bufferSubData) {
    Call gl(L, "glBufferSubData", "nnnt");
    gl.need(glBufferSubData);
    const long long n = countOf(gl, 3);
    auto data = readArray<GLfloat>(gl, 4, n, 0, asFloat);
    // The offset is counted in floats and becomes bytes here; the product is taken in long long so
    // it cannot overflow a GLint: offset 2 starts at byte 8.
    glBufferSubData(gl.u(1), GLintptr(4 * (long long)gl.i(2)), GLsizeiptr(4 * n), data.get());
    return 0;
}

// ---------------------------------------------------------------- textures

GL_FN(compressedTexImage2D) {
    Call gl(L, "glCompressedTexImage2D", "nnnnnnnnt");
    gl.need(glCompressedTexImage2D);
    const GLsizei imageSize = gl.i(7);
    // The least float count is imageSize / 4 + 1, which always covers imageSize bytes: imageSize
    // 10 gives 3 floats, 12 bytes. times turns a negative imageSize into 0, so the minimum is then
    // 1 float.
    auto data = readArray<GLfloat>(gl, 9, countOf(gl, 8), times(imageSize, 1) / 4 + 1, asFloat);
    glCompressedTexImage2D(gl.u(1), gl.i(2), gl.u(3), gl.i(4), gl.i(5), gl.i(6), imageSize, data.get());
    return 0;
}

GL_FN(compressedTexSubImage2D) {
    Call gl(L, "glCompressedTexSubImage2D", "nnnnnnnnnt");
    gl.need(glCompressedTexSubImage2D);
    const GLsizei imageSize = gl.i(8);
    // The same sizing as compressedTexImage2D, with every argument one place later because of the
    // extra offset.
    auto data = readArray<GLfloat>(gl, 10, countOf(gl, 9), times(imageSize, 1) / 4 + 1, asFloat);
    glCompressedTexSubImage2D(gl.u(1), gl.i(2), gl.i(3), gl.i(4), gl.i(5), gl.i(6), gl.u(7), imageSize, data.get());
    return 0;
}

GL_FN(texImage2D) {
    Call gl(L, "glTexImage2D", "nnnnnnnnnt");
    const GLsizei width = gl.i(4), height = gl.i(5);
    const GLenum format = gl.u(7), type = gl.u(8);
    // reads is the byte count that glbind::imageBytes gives for this size, format and type;
    // readArray pads the table with zeros up to it, so GL never reads past the array.
    const size_t reads = glbind::imageBytes(width, height, format, type, false);
    auto pixels = readArray<GLubyte>(gl, 10, countOf(gl, 9), reads, asByte);
    glTexImage2D(gl.u(1), gl.i(2), gl.i(3), width, height, gl.i(6), format, type, pixels.get());
    return 0;
}

// Uploads n zero bytes (padded to what GL reads) and gives them back as a table.
GL_FN(texSubImage2D) {
    // No table here: the ninth number is only the length of the table handed back.
    Call gl(L, "glTexSubImage2D", "nnnnnnnnn");
    const GLsizei width = gl.i(5), height = gl.i(6);
    const GLenum format = gl.u(7), type = gl.u(8);
    const long long n = countOf(gl, 9);
    const size_t reads = glbind::imageBytes(width, height, format, type, false);
    // A positive n over the cap is refused before anything is allocated; n of 0 or less skips the
    // check and the buffer is just reads bytes.
    if (n > 0 && (unsigned long long)n > glbind::kMaxArrayBytes) gl.overCap((unsigned long long)n);
    // The buffer is the larger of n and reads: with reads 64, n = 100 gives 100 bytes and n = 10
    // gives 64, of which only the first 10 are returned.
    auto pixels = zeroed<GLubyte>(gl, n > 0 && size_t(n) > reads ? size_t(n) : reads);
    glTexSubImage2D(gl.u(1), gl.i(2), gl.i(3), gl.i(4), width, height, format, type, pixels.get());
    pushBytes(L, pixels.get(), n);
    return 1;
}

GL_FN(readPixels) {
    Call gl(L, "glReadPixels", "nnnnnnn");
    const GLsizei width = gl.i(3), height = gl.i(4);
    const GLenum format = gl.u(5), type = gl.u(6);
    // n is only the length of the returned table. It need not match what GL writes.
    const long long n = gl.i(7);
    const size_t writes = glbind::imageBytes(width, height, format, type, true);
    if (n > 0 && (unsigned long long)n > glbind::kMaxArrayBytes) gl.overCap((unsigned long long)n);
    // Same sizing as texSubImage2D. Bytes GL does not write stay zero, so the table's tail past
    // the pixel data reads as zeros.
    auto pixels = zeroed<GLubyte>(gl, n > 0 && size_t(n) > writes ? size_t(n) : writes);
    glReadPixels(gl.i(1), gl.i(2), width, height, format, type, pixels.get());
    pushBytes(L, pixels.get(), n);
    return 1;
}

// ---------------------------------------------------------------- drawing

GL_FN(drawElements) {
    // The index table is optional. With fewer than five arguments the pattern leaves it out, so a
    // call that draws from the bound element buffer can skip it.
    const bool hasIndices = lua_gettop(L) >= 5;
    Call gl(L, "glDrawElements", hasIndices ? "nnnnt" : "nnnn");
    const GLenum mode = gl.u(1), type = gl.u(3);
    const GLsizei count = gl.i(2);
    const long long n = countOf(gl, 4);
    if (n < 0) return luaL_error(L, "glDrawElements: the number of indices given is negative (%d)", int(gl.i(4)));
    // Any other index type returns without drawing and without an error.
    if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT) return 0;
    gl.needBufferedAttributes();
    // With no indices given, the draw uses the bound element buffer at offset 0. It is refused
    // when none is bound, because GL would then take the null pointer as an address.
    if (n == 0) {
        GLint bound = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        if (bound == 0) return luaL_error(L, "glDrawElements: no index array and no element array buffer bound");
        glDrawElements(mode, count, type, nullptr);
        return 0;
    }
    if (!hasIndices) gl.argumentError(5, "table");
    // count may not exceed the indices given, or GL would read past the array: count 6 with n = 4
    // is an error.
    if (count > n)
        return luaL_error(L, "glDrawElements: count %d is larger than the %d indices given", int(count), int(n));
    // The indices given are drawn from memory, whatever element buffer is bound.
    GLint bound = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    // With an element buffer bound, GL would take the pointer as an offset into it. Unbinding
    // makes it read client memory; the binding is restored after the draw.
    if (bound != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The index type picks both the converter and the element width, so each index is stored in
    // exactly the size GL reads for that type.
    if (type == GL_UNSIGNED_BYTE) {
        auto indices = readArray<GLubyte>(gl, 5, n, 0, asByte);
        glDrawElements(mode, count, type, indices.get());
    } else if (type == GL_UNSIGNED_SHORT) {
        auto indices = readArray<GLushort>(gl, 5, n, 0, asShort);
        glDrawElements(mode, count, type, indices.get());
    } else {
        auto indices = readArray<GLuint>(gl, 5, n, 0, asUnsigned);
        glDrawElements(mode, count, type, indices.get());
    }
    if (bound != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(bound));
    return 0;
}

// ---------------------------------------------------------------- uniforms

namespace {

// Arguments are location, uniform count, element count n and table. At least count × components
// floats are read: count 2 of a vec3 pads the table to 6 floats. A count below 1 makes the minimum
// 0.
template <class Entry>
int uniformFloats(lua_State* L, const char* command, size_t components, Entry upload) {
    Call gl(L, command, "nnnt");
    gl.need(upload);
    const GLint count = gl.i(2);
    auto values = readArray<GLfloat>(gl, 4, countOf(gl, 3), times(count, components), asFloat);
    upload(gl.i(1), count, values.get());
    return 0;
}

// The integer counterpart of uniformFloats, with the same sizing but GLint elements.
template <class Entry>
int uniformInts(lua_State* L, const char* command, size_t components, Entry upload) {
    Call gl(L, command, "nnnt");
    gl.need(upload);
    const GLint count = gl.i(2);
    auto values = readArray<GLint>(gl, 4, countOf(gl, 3), times(count, components), asInt);
    upload(gl.i(1), count, values.get());
    return 0;
}

// One matrix of size x size floats; the transpose flag a number or, with
// booleanFlag, a Lua boolean.
template <class Entry>
int uniformMatrixOf(lua_State* L, const char* command, size_t size, bool booleanFlag, Entry upload) {
    Call gl(L, command, booleanFlag ? "nbnt" : "nnnt");
    gl.need(upload);
    const GLboolean transpose = booleanFlag ? gl.flag(2) : gl.byte(2);
    // Always size × size floats at least: a 4 × 4 matrix pads the table to 16.
    auto values = readArray<GLfloat>(gl, 4, countOf(gl, 3), size * size, asFloat);
    // The matrix count is fixed at 1, so a longer table still uploads one matrix.
    upload(gl.i(1), 1, transpose, values.get());
    return 0;
}

// These two wrappers differ only in the Lua type they accept for the transpose flag.
template <class Entry>
int uniformMatrix(lua_State* L, const char* command, size_t size, Entry upload) {
    return uniformMatrixOf(L, command, size, false, upload);
}

template <class Entry>
int uniformMatrixBooleanFlag(lua_State* L, const char* command, size_t size, Entry upload) {
    return uniformMatrixOf(L, command, size, true, upload);
}

}  // namespace

// ---------------------------------------------------------------- vertex attributes

namespace {

template <class Entry>
int vertexAttribFloats(lua_State* L, const char* command, size_t components, Entry upload) {
    Call gl(L, command, "nnt");
    gl.need(upload);
    // Arguments are attribute index, n and table; the table is padded to the command's component
    // count.
    auto values = readArray<GLfloat>(gl, 3, countOf(gl, 2), components, asFloat);
    upload(gl.u(1), values.get());
    return 0;
}

}  // namespace

// The calls that feed a table to a command, expanded from the list of module "gl".
#define GL_FUNCTION(luaName, function)
// Each array entry defines lua_cc_gl_<function> as a call to the named reader helper, with the
// entry's name as the command text. GL_FUNCTION expands to nothing here, so only the array entries
// get definitions in this file.
#define GL_ARRAY(luaName, function, entry, reader, components) \
    GL_FN(function) { return reader(L, #entry, components, entry); }
#include "bindings/gl/lua_cc_gl_functions.inc"
#undef GL_FUNCTION
#undef GL_ARRAY

// The offset is a byte offset into the bound array buffer; without one GL
// would take it as an address.
GL_FN(vertexAttribPointer) {
    Call gl(L, "glVertexAttribPointer", "nnnbnn");
    gl.need(glVertexAttribPointer);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    if (bound == 0) return luaL_error(L, "glVertexAttribPointer: no array buffer bound");
    // The sixth argument goes through a 64-bit integer before becoming a pointer: 12 means 12
    // bytes into the bound buffer.
    const auto offset = static_cast<uintptr_t>(luaconv_checked_int64(gl.number(6)));
    glVertexAttribPointer(gl.u(1), gl.i(2), gl.u(3), gl.flag(4), gl.i(5), reinterpret_cast<const void*>(offset));
    return 0;
}

// ---------------------------------------------------------------- shaders and programs

GL_FN(shaderSource) {
    Call gl(L, "glShaderSource", "ns");
    gl.need(glShaderSource);
    const GLchar* source = gl.s(2);
    // A count of 1 and no length array make GL read source as one zero-terminated string.
    glShaderSource(gl.u(1), 1, &source, nullptr);
    return 0;
}

namespace {

// Pushes size, type and name. If GL writes nothing, they stay -1, GLenum(-1) and "".
template <class Entry>
int activeVariable(lua_State* L, const char* command, GLenum maxLengthName, Entry active) {
    Call gl(L, command, "nn");
    gl.need(glGetProgramiv);
    gl.need(active);
    const GLuint program = gl.u(1), index = gl.u(2);
    GLint length = 0;
    glGetProgramiv(program, maxLengthName, &length);
    auto name = zeroed<GLchar>(gl, length > 0 ? size_t(length) + 1 : 1);
    GLint size = -1;
    GLenum type = GLenum(-1);
    // The buffer size given to GL is length, one less than allocated, so the last byte always
    // stays zero.
    active(program, index, length > 0 ? length : 0, nullptr, &size, &type, name.get());
    lua_pushnumber(L, size);
    lua_pushnumber(L, type);
    lua_pushstring(L, name.get());
    return 3;
}

}  // namespace

GL_FN(getActiveAttrib) {
    return activeVariable(L, "glGetActiveAttrib", GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib);
}

GL_FN(getActiveUniform) {
    return activeVariable(L, "glGetActiveUniform", GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform);
}

GL_FN(getAttachedShaders) {
    Call gl(L, "glGetAttachedShaders", "n");
    gl.need(glGetAttachedShaders);
    const GLuint program = gl.u(1);
    GLint k = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &k);
    // A negative count becomes 0, which gives an empty table without calling GL.
    if (k < 0) k = 0;
    auto names = zeroed<GLuint>(gl, size_t(k));
    GLsizei count = 0;
    if (k > 0) glGetAttachedShaders(program, k, &count, names.get());
    lua_newtable(L);
    // All k entries go into the table even if GL reports fewer in count; entries it did not write
    // stay 0.
    for (GLint j = 0; j < k; ++j) {
        lua_pushnumber(L, names[j]);
        lua_rawseti(L, -2, j + 1);
    }
    return 1;
}

GL_FN(getProgramInfoLog) {
    Call gl(L, "glGetProgramInfoLog", "n");
    gl.need(glGetProgramInfoLog);
    const GLuint program = gl.u(1);
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    return pushText(gl, length, [&](GLsizei n, GLchar* text) { glGetProgramInfoLog(program, n, nullptr, text); });
}

GL_FN(getShaderInfoLog) {
    Call gl(L, "glGetShaderInfoLog", "n");
    gl.need(glGetShaderInfoLog);
    const GLuint shader = gl.u(1);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    return pushText(gl, length, [&](GLsizei n, GLchar* text) { glGetShaderInfoLog(shader, n, nullptr, text); });
}

GL_FN(getShaderSource) {
    Call gl(L, "glGetShaderSource", "n");
    gl.need(glGetShaderSource);
    const GLuint shader = gl.u(1);
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    return pushText(gl, length, [&](GLsizei n, GLchar* text) { glGetShaderSource(shader, n, nullptr, text); });
}

// Room for a few integers: some parameters are more than one.
GL_FN(getProgramParameter) {
    Call gl(L, "glGetProgramiv", "nn");
    gl.need(glGetProgramiv);
    // Only the first value reaches Lua; the rest is room for parameters with several values.
    GLint values[4] = {0, 0, 0, 0};
    glGetProgramiv(gl.u(1), gl.u(2), values);
    lua_pushnumber(L, values[0]);
    return 1;
}

GL_FN(getShaderParameter) {
    Call gl(L, "glGetShaderiv", "nn");
    gl.need(glGetShaderiv);
    GLint values[4] = {0, 0, 0, 0};
    glGetShaderiv(gl.u(1), gl.u(2), values);
    lua_pushnumber(L, values[0]);
    return 1;
}

// GL_TEXTURE_BORDER_COLOR gives four floats: there is room for them.
GL_FN(getTexParameter) {
    Call gl(L, "glGetTexParameterfv", "nn");
    GLfloat values[4] = {0.f, 0.f, 0.f, 0.f};
    glGetTexParameterfv(gl.u(1), gl.u(2), values);
    lua_pushnumber(L, values[0]);
    return 1;
}

namespace {

// The type of the program's uniform (or uniform array element) at location;
// 0 when no active uniform has it.
GLenum uniformTypeAt(const Call& gl, GLuint program, GLint location) {
    // A negative location returns 0 without asking GL.
    if (location < 0) return 0;
    GLint active = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    if (maxLength <= 0) return 0;
    auto name = zeroed<GLchar>(gl, size_t(maxLength) + 1);
    for (GLint i = 0; i < active; ++i) {
        GLint size = 0;
        GLenum type = 0;
        // Cleared first, so a failed query leaves an empty name rather than the previous
        // uniform's.
        name[0] = 0;
        glGetActiveUniform(program, GLuint(i), maxLength, nullptr, &size, &type, name.get());
        std::string base(name.get());
        // GL can name an array by its first element, as in "lights[0]". The suffix is cut only
        // from names longer than three characters, so the base is never empty.
        const bool array = base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0;
        if (array) base.resize(base.size() - 3);
        // Every element's location is compared. "lights[0]" of size 3 tries lights[0], lights[1]
        // and lights[2], and a non-array of size 1 tries only its plain name.
        for (GLint k = 0; k < (size > 0 ? size : 1); ++k) {
            std::string element = array || size > 1 ? base + "[" + std::to_string(k) + "]" : base;
            if (glGetUniformLocation(program, element.c_str()) == location) return type;
        }
    }
    return 0;
}

}  // namespace

GL_FN(getUniform) {
    Call gl(L, "glGetUniformfv", "nn");
    gl.need(glGetUniformfv);
    gl.need(glGetUniformiv);
    gl.need(glGetActiveUniform);
    const GLuint program = gl.u(1);
    const GLint location = gl.i(2);
    int components = 0;
    bool floats = true;
    // The uniform's type sets how many values to read and whether to read floats or ints. The
    // buffers below hold the largest case: 16 floats for a 4 × 4 matrix, 4 ints for an ivec4.
    switch (uniformTypeAt(gl, program, location)) {
        case GL_FLOAT: components = 1; break;
        case GL_FLOAT_VEC2: components = 2; break;
        case GL_FLOAT_VEC3: components = 3; break;
        case GL_FLOAT_VEC4: components = 4; break;
        case GL_FLOAT_MAT2: components = 4; break;
        case GL_FLOAT_MAT3: components = 9; break;
        case GL_FLOAT_MAT4: components = 16; break;
        case GL_INT: components = 1, floats = false; break;
        case GL_INT_VEC2: components = 2, floats = false; break;
        case GL_INT_VEC3: components = 3, floats = false; break;
        case GL_INT_VEC4: components = 4, floats = false; break;
        // Any other type goes here, and so does a location that no active uniform has (type 0).
        default: gl.argumentError(2, "location of a float or int uniform");
    }
    lua_newtable(L);
    if (floats) {
        GLfloat values[16] = {};
        glGetUniformfv(program, location, values);
        for (int k = 0; k < components; ++k) {
            lua_pushnumber(L, values[k]);
            lua_rawseti(L, -2, k + 1);
        }
    } else {
        GLint values[4] = {};
        glGetUniformiv(program, location, values);
        for (int k = 0; k < components; ++k) {
            lua_pushnumber(L, values[k]);
            lua_rawseti(L, -2, k + 1);
        }
    }
    return 1;
}
