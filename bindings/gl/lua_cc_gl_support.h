// What the gl functions share: the test of their Lua arguments with the
// "#ferror in function '<command>'." message, the refusal without a GL
// context or without an entry point, the conversions of Lua numbers to GL
// parameter types, and the temporary arrays read from Lua tables.
#pragma once
#include <GL/glew.h>
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace glbind {

// The largest temporary array a gl function allocates: a call that would need
// a larger one raises a Lua error naming the cap.
constexpr size_t kMaxArrayBytes = size_t(1) << 27;

// One call of a gl function. The constructor tests the arguments against
// kinds, one letter per argument ('n' number, 's' string, 't' table, 'b'
// boolean), and that nothing follows; on the first failure it raises the
// argument error naming the GL command. It then raises a Lua error when no GL
// context is current.
class Call {
public:
    Call(lua_State* L, const char* command, const char* kinds);

    // Raises a Lua error naming the command when GLEW did not load the entry point.
    template <class Entry>
    void need(Entry entry) const {
        if (!entry) missingEntry();
    }

    // Enums, object names and masks: truncated to unsigned 32 bits.
    GLuint u(int index) const;
    // GLint and GLsizei: truncated to signed 32 bits.
    GLint i(int index) const;
    GLfloat f(int index) const;
    // A GLboolean given as a number: the low 8 bits of its integer part.
    GLboolean byte(int index) const;
    // A GLboolean given as a Lua boolean (nil is false).
    GLboolean flag(int index) const;
    // A string argument; nil gives "".
    const char* s(int index) const;
    double number(int index) const;

    // Raises a Lua error naming the command when an enabled vertex attribute
    // array has no array buffer: its pointer would be a client address that
    // the script never gave as data.
    void needBufferedAttributes() const;

    // Raises the Lua error of an array of bytes over kMaxArrayBytes.
    [[noreturn]] void overCap(unsigned long long bytes) const;
    // Raises the Lua error of an array the memory could not hold.
    [[noreturn]] void outOfMemory() const;

    // Raises the argument error of the command for the argument at index.
    [[noreturn]] void argumentError(int index, const char* expected) const;

    lua_State* const L;
    const char* const command;

private:
    [[noreturn]] void missingEntry() const;
};

// A zeroed temporary array of count elements (at least one); raises the
// command's Lua error when it is over kMaxArrayBytes or the memory cannot be had.
template <class T>
std::unique_ptr<T[]> zeroed(const Call& gl, size_t count) {
    if (count == 0) count = 1;
    if (count > kMaxArrayBytes / sizeof(T)) gl.overCap((unsigned long long)count * sizeof(T));
    std::unique_ptr<T[]> p(new (std::nothrow) T[count]());
    if (!p) gl.outOfMemory();
    return p;
}

// Element i (1-based) of the table at lo as a number: nil, missing or not a
// number reads 0.
double element(lua_State* L, int lo, int i);

// The n elements of the table at lo (n below 1: none) in a zeroed array of at
// least atLeast elements, converted by conv; raises as zeroed does.
template <class T, class Conv>
std::unique_ptr<T[]> readArray(const Call& gl, int lo, long long n, size_t atLeast, Conv conv) {
    size_t count = n > 0 ? size_t(n) : 0;
    if (n > 0 && (unsigned long long)n > kMaxArrayBytes) {
        const unsigned long long most = ~0ull / sizeof(T);
        gl.overCap((unsigned long long)n > most ? ~0ull : (unsigned long long)n * sizeof(T));
    }
    std::unique_ptr<T[]> data = zeroed<T>(gl, count > atLeast ? count : atLeast);
    for (size_t k = 0; k < count; ++k) data[k] = conv(element(gl.L, lo, int(k + 1)));
    return data;
}

float toFloat(double d);

// Bytes GL reads (unpack) or writes (pack) for a width x height image of
// format and type under the current pixel-store settings; 0 for an empty image,
// at most 2^62.
size_t imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, bool pack);

}  // namespace glbind
