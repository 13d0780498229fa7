// Module "gl": the direct GL calls that take and give plain values. Each
// function tests its arguments, needs a current context (and, beyond OpenGL
// 1.1, the GLEW entry point), converts, calls GL and pushes the result. The
// calls of one shape are expanded from the list of module "gl"; the others
// are written out below.
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "renderer/GLStateCache.h"

#include "script_runtime/LuaTaggedValue.h"
#include "script_runtime/NumberConv.h"

#include "bindings/gl/lua_cc_gl.h"
#include "bindings/gl/lua_cc_gl_support.h"

using glbind::Call;

#define GL_FN(name) int lua_cc_gl_##name(lua_State* L)

namespace {

int pushNumber(lua_State* L, lua_Number value) {
    lua_pushnumber(L, value);
    return 1;
}

// A GL 1.1 command is a function of the GL library; a later one is a pointer
// that GLEW loads, null when the context does not provide it. The pointer is
// read after the context test, as the call reads it.
template <class Entry>
void needLoaded(const Call& gl, Entry& entry) {
    if constexpr (std::is_pointer<Entry>::value) gl.need(entry);
}

// How a plain call takes a parameter of GL type T: the kind its argument is
// tested for and the conversion of that argument.
template <class T>
struct Param;
template <>
struct Param<GLuint> {  // GLenum, GLbitfield
    static constexpr char kind = 'n';
    static GLuint read(const Call& gl, int index) { return gl.u(index); }
};
template <>
struct Param<GLint> {  // GLsizei
    static constexpr char kind = 'n';
    static GLint read(const Call& gl, int index) { return gl.i(index); }
};
template <>
struct Param<GLfloat> {  // GLclampf
    static constexpr char kind = 'n';
    static GLfloat read(const Call& gl, int index) { return gl.f(index); }
};
template <>
struct Param<GLboolean> {
    static constexpr char kind = 'n';
    static GLboolean read(const Call& gl, int index) { return gl.byte(index); }
};
template <>
struct Param<const GLchar*> {
    static constexpr char kind = 's';
    static const GLchar* read(const Call& gl, int index) { return gl.s(index); }
};

// The result type and parameter types of a GL command, from its type alone.
template <class R, class... A>
struct Shape {};
template <class R, class... A>
Shape<R, A...> shapeOf(R(GLAPIENTRY*)(A...));

// A GLboolean result is a Lua boolean, any other a number.
template <class R>
int pushResult(lua_State* L, R value) {
    if constexpr (std::is_same<R, GLboolean>::value)
        lua_pushboolean(L, value != 0);
    else
        lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

template <class Entry, class R, class... A, size_t... I>
int plainCall(lua_State* L, const char* command, Entry& entry, Shape<R, A...>, std::index_sequence<I...>) {
    static constexpr char kinds[] = {Param<A>::kind..., '\0'};
    Call gl(L, command, kinds);
    needLoaded(gl, entry);
    if constexpr (std::is_void<R>::value) {
        entry(Param<A>::read(gl, int(I) + 1)...);
        return 0;
    } else {
        return pushResult(L, entry(Param<A>::read(gl, int(I) + 1)...));
    }
}

// One command called with the Lua arguments 1..n converted to its n
// parameter types.
template <class Entry, class R, class... A>
int plainCall(lua_State* L, const char* command, Entry& entry, Shape<R, A...> shape) {
    return plainCall(L, command, entry, shape, std::index_sequence_for<A...>{});
}

// glDelete* of one name.
template <class Entry>
int deleteOne(lua_State* L, const char* command, Entry& entry) {
    Call gl(L, command, "n");
    needLoaded(gl, entry);
    const GLuint name = gl.u(1);
    entry(1, &name);
    return 0;
}

// A name made by a glGen* command with count 1, GL writing over start.
template <class Entry>
int pushGenerated(lua_State* L, Entry& entry, GLuint start = 0) {
    GLuint name = start;
    entry(1, &name);
    return pushNumber(L, name);
}

template <class Entry>
int generateOne(lua_State* L, const char* command, Entry& entry) {
    Call gl(L, command, "");
    needLoaded(gl, entry);
    return pushGenerated(L, entry);
}

}  // namespace

#define GL_FUNCTION(luaName, function)
#define GL_CALL(luaName, function, entry) \
    GL_FN(function) { return plainCall(L, #entry, entry, decltype(shapeOf(entry)){}); }
#define GL_DELETE(luaName, function, entry) \
    GL_FN(function) { return deleteOne(L, #entry, entry); }
#define GL_GENERATE(luaName, function, entry) \
    GL_FN(function) { return generateOne(L, #entry, entry); }
#define GL_ARRAY(luaName, function, entry, reader, components)
#include "bindings/gl/lua_cc_gl_functions.inc"
#undef GL_FUNCTION
#undef GL_CALL
#undef GL_DELETE
#undef GL_GENERATE
#undef GL_ARRAY

// The extension string split at spaces and commas. The character right after
// a separator always starts the next name, so a trailing space gives no empty
// name and a doubled separator begins the next name.
GL_FN(getSupportedExtensions) {
    Call gl(L, "glGetSupportedExtensions", "");
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    LuaTaggedValueArray names;
    if (text) {
        const std::string all(reinterpret_cast<const char*>(text));
        const size_t length = all.size();
        size_t start = 0;
        for (size_t i = 0; i <= length;) {
            if (i == length || all[i] == ' ' || all[i] == ',') {
                names.push_back(LuaTaggedValue::stringValue(all.substr(start, i - start)));
                start = i + 1;
                i += 2;
            } else {
                ++i;
            }
        }
    }
    lua_newtable(L);
    int key = 1;
    for (const LuaTaggedValue& name : names) {
        const std::string& s = name.stringValue();
        lua_pushlstring(L, s.data(), s.size());
        lua_rawseti(L, -2, key++);
    }
    return 1;
}

GL_FN(drawArrays) {
    Call gl(L, "glDrawArrays", "nnn");
    gl.needBufferedAttributes();
    glDrawArrays(gl.u(1), gl.i(2), gl.i(3));
    return 0;
}

// The number given is required but only seeds the variable that GL overwrites.
GL_FN(createFramebuffer) {
    Call gl(L, "glGenFramebuffers", "n");
    gl.need(glGenFramebuffers);
    return pushGenerated(L, glGenFramebuffers, gl.u(1));
}

GL_FN(createRenderbuffer) {
    Call gl(L, "glGenRenderbuffers", "n");
    gl.need(glGenRenderbuffers);
    return pushGenerated(L, glGenRenderbuffers, gl.u(1));
}

// Through the engine's state cache, not a GL command.
GL_FN(glEnableVertexAttribs) {
    Call gl(L, "glEnableVertexAttribs", "n");
    cc::GL::enableVertexAttribs(static_cast<uint32_t>(gl.i(1)));
    return 0;
}
