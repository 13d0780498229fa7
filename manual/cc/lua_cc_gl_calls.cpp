// Module "gl": the direct GL calls that take and give plain values. Each
// function tests its arguments, needs a current context (and, beyond OpenGL
// 1.1, the GLEW entry point), converts, calls GL and pushes the result.
#include "manual/cc/lua_cc_gl.h"

#include <cstring>
#include <string>
#include <vector>

#include "manual/cc/lua_cc_gl_support.h"
#include "renderer/GLStateCache.h"
#include "script_runtime/LuaTaggedValue.h"
#include "script_runtime/NumberConv.h"

using glbind::Call;

// Expands to the lua_CFunction signature int lua_cc_gl_<name>(lua_State*), the names the
// registration's GL_FUNCTION list reaches through lua_cc_gl_##function; each body returns how many
// values it left on the stack for Lua.
#define GL_FN(name) int lua_cc_gl_##name(lua_State* L)

namespace {

// Returns 1 so a binding can end with return pushNumber(...) and give Lua one result; GLenum,
// GLint and GLuint results all arrive as a lua_Number, so a GLint of -1 stays -1.
int pushNumber(lua_State* L, lua_Number value) {
    lua_pushnumber(L, value);
    return 1;
}

// Any nonzero GLboolean becomes true, not just GL_TRUE, and the one pushed value is counted by the
// 1 returned.
int pushBoolean(lua_State* L, GLboolean value) {
    lua_pushboolean(L, value != 0);
    return 1;
}

// A name made by a glGen* command with count 1.
template <class Gen>
int pushGenerated(lua_State* L, Gen gen, GLuint start = 0) {
    // The local starts at start, and whatever it holds after gen(1, &name) is the number Lua gets;
    // callers pass a lambda, so one template serves each glGen* command.
    GLuint name = start;
    gen(1, &name);
    return pushNumber(L, name);
}

}  // namespace

// The extension string split at spaces and commas. The character right after
// a separator always starts the next name, so a trailing space gives no empty
// name and a doubled separator begins the next name.
GL_FN(getSupportedExtensions) {
    // The empty signature means no argument is read, and there is no need check because
    // glGetString is OpenGL 1.1.
    Call gl(L, "glGetSupportedExtensions", "");
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    LuaTaggedValueArray names;
    // A null string from GL leaves names empty, and Lua gets an empty table.
    if (text) {
        const std::string all(reinterpret_cast<const char*>(text));
        const size_t length = all.size();
        size_t start = 0;
        // The bound is <= length so that the last name, which no separator ends, is pushed when i
        // reaches length. Trace "ab cd": i=2 is a space, so "ab" is pushed, start=3 and i jumps to
        // 4; at i=5 == length, substr(3,2) pushes "cd". An empty extension string still pushes one
        // empty name at i=0.
        for (size_t i = 0; i <= length;) {
            if (i == length || all[i] == ' ' || all[i] == ',') {
                names.push_back(LuaTaggedValue::stringValue(all.substr(start, i - start)));
                start = i + 1;
                // The jump of two leaves the character after the separator unread. In "a  b", the
                // space at index 2 stays in the next name, which comes out as " b".
                i += 2;
            } else {
                ++i;
            }
        }
    }
    // Names are collected first and only then copied into a sequence, keyed from 1 in the order
    // they appeared.
    lua_newtable(L);
    int key = 1;
    for (const LuaTaggedValue& name : names) {
        const std::string& s = name.stringValue();
        lua_pushlstring(L, s.data(), s.size());
        lua_rawseti(L, -2, key++);
    }
    return 1;
}

// Pattern for the bindings below: the signature string holds one letter per argument the body
// reads ('n' for a number, 's' for a string), need tests the GLEW entry point before it is used,
// and gl.u, gl.i, gl.f, gl.byte and gl.s convert argument n to the type the GL parameter takes.
GL_FN(activeTexture) {
    Call gl(L, "glActiveTexture", "n");
    gl.need(glActiveTexture);
    glActiveTexture(gl.u(1));
    return 0;
}

GL_FN(attachShader) {
    Call gl(L, "glAttachShader", "nn");
    gl.need(glAttachShader);
    glAttachShader(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(bindAttribLocation) {
    Call gl(L, "glBindAttribLocation", "nns");
    gl.need(glBindAttribLocation);
    // The name reaches GL through gl.s(3) for the length of the call; glBindAttribLocation takes
    // effect only at the program's next link.
    glBindAttribLocation(gl.u(1), gl.u(2), gl.s(3));
    return 0;
}

// Serves "_bindBuffer" and "_bindFramebuffer" alike.
GL_FN(bindBuffer) {
    Call gl(L, "glBindBuffer", "nn");
    gl.need(glBindBuffer);
    glBindBuffer(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(bindRenderbuffer) {
    Call gl(L, "glBindRenderbuffer", "nn");
    gl.need(glBindRenderbuffer);
    glBindRenderbuffer(gl.u(1), gl.u(2));
    return 0;
}

// glBindTexture is OpenGL 1.1, so unlike glBindBuffer it skips the need check.
GL_FN(bindTexture) {
    Call gl(L, "glBindTexture", "nn");
    glBindTexture(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(blendColor) {
    Call gl(L, "glBlendColor", "nnnn");
    gl.need(glBlendColor);
    glBlendColor(gl.f(1), gl.f(2), gl.f(3), gl.f(4));
    return 0;
}

GL_FN(blendEquation) {
    Call gl(L, "glBlendEquation", "n");
    gl.need(glBlendEquation);
    glBlendEquation(gl.u(1));
    return 0;
}

GL_FN(blendEquationSeparate) {
    Call gl(L, "glBlendEquationSeparate", "nn");
    gl.need(glBlendEquationSeparate);
    glBlendEquationSeparate(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(blendFunc) {
    Call gl(L, "glBlendFunc", "nn");
    glBlendFunc(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(blendFuncSeparate) {
    Call gl(L, "glBlendFuncSeparate", "nnnn");
    gl.need(glBlendFuncSeparate);
    glBlendFuncSeparate(gl.u(1), gl.u(2), gl.u(3), gl.u(4));
    return 0;
}

GL_FN(checkFramebufferStatus) {
    Call gl(L, "glCheckFramebufferStatus", "n");
    gl.need(glCheckFramebufferStatus);
    // The status GLenum is pushed as a plain number.
    return pushNumber(L, glCheckFramebufferStatus(gl.u(1)));
}

GL_FN(clear) {
    Call gl(L, "glClear", "n");
    glClear(gl.u(1));
    return 0;
}

GL_FN(clearColor) {
    Call gl(L, "glClearColor", "nnnn");
    glClearColor(gl.f(1), gl.f(2), gl.f(3), gl.f(4));
    return 0;
}

GL_FN(clearDepthf) {
    Call gl(L, "glClearDepthf", "n");
    gl.need(glClearDepthf);
    glClearDepthf(gl.f(1));
    return 0;
}

GL_FN(clearStencil) {
    Call gl(L, "glClearStencil", "n");
    // The stencil clear value is read signed with gl.i, while the masks further down use gl.u.
    glClearStencil(gl.i(1));
    return 0;
}

GL_FN(colorMask) {
    Call gl(L, "glColorMask", "nnnn");
    // Each channel goes through gl.byte to a GLboolean, so Lua passes numbers here, as the "nnnn"
    // signature asks, not booleans.
    glColorMask(gl.byte(1), gl.byte(2), gl.byte(3), gl.byte(4));
    return 0;
}

GL_FN(compileShader) {
    Call gl(L, "glCompileShader", "n");
    gl.need(glCompileShader);
    glCompileShader(gl.u(1));
    return 0;
}

GL_FN(copyTexImage2D) {
    Call gl(L, "glCopyTexImage2D", "nnnnnnnn");
    // The internal format is read unsigned, and level, x, y, width, height and border are read
    // signed, matching the GL parameter types.
    glCopyTexImage2D(gl.u(1), gl.i(2), gl.u(3), gl.i(4), gl.i(5), gl.i(6), gl.i(7), gl.i(8));
    return 0;
}

GL_FN(copyTexSubImage2D) {
    Call gl(L, "glCopyTexSubImage2D", "nnnnnnnn");
    glCopyTexSubImage2D(gl.u(1), gl.i(2), gl.i(3), gl.i(4), gl.i(5), gl.i(6), gl.i(7), gl.i(8));
    return 0;
}

GL_FN(createProgram) {
    Call gl(L, "glCreateProgram", "");
    gl.need(glCreateProgram);
    // glCreateProgram gives 0 when it fails, and that 0 reaches Lua like any other name.
    return pushNumber(L, glCreateProgram());
}

GL_FN(createShader) {
    Call gl(L, "glCreateShader", "n");
    gl.need(glCreateShader);
    return pushNumber(L, glCreateShader(gl.u(1)));
}

GL_FN(cullFace) {
    Call gl(L, "glCullFace", "n");
    glCullFace(gl.u(1));
    return 0;
}

// Lua passes one name; GL's array form gets count 1 and the address of a const local that holds
// it. GL ignores 0 and names it never made.
GL_FN(deleteBuffer) {
    Call gl(L, "glDeleteBuffers", "n");
    gl.need(glDeleteBuffers);
    const GLuint name = gl.u(1);
    glDeleteBuffers(1, &name);
    return 0;
}

GL_FN(deleteFramebuffer) {
    Call gl(L, "glDeleteFramebuffers", "n");
    gl.need(glDeleteFramebuffers);
    const GLuint name = gl.u(1);
    glDeleteFramebuffers(1, &name);
    return 0;
}

GL_FN(deleteProgram) {
    Call gl(L, "glDeleteProgram", "n");
    gl.need(glDeleteProgram);
    glDeleteProgram(gl.u(1));
    return 0;
}

GL_FN(deleteRenderbuffer) {
    Call gl(L, "glDeleteRenderbuffers", "n");
    gl.need(glDeleteRenderbuffers);
    const GLuint name = gl.u(1);
    glDeleteRenderbuffers(1, &name);
    return 0;
}

GL_FN(deleteShader) {
    Call gl(L, "glDeleteShader", "n");
    gl.need(glDeleteShader);
    glDeleteShader(gl.u(1));
    return 0;
}

// Same single-name pattern as deleteBuffer, without a need check because glDeleteTextures is
// OpenGL 1.1.
GL_FN(deleteTexture) {
    Call gl(L, "glDeleteTextures", "n");
    const GLuint name = gl.u(1);
    glDeleteTextures(1, &name);
    return 0;
}

GL_FN(depthFunc) {
    Call gl(L, "glDepthFunc", "n");
    glDepthFunc(gl.u(1));
    return 0;
}

GL_FN(depthMask) {
    Call gl(L, "glDepthMask", "n");
    // As in colorMask, the flag is a number converted by gl.byte.
    glDepthMask(gl.byte(1));
    return 0;
}

GL_FN(depthRangef) {
    Call gl(L, "glDepthRangef", "nn");
    gl.need(glDepthRangef);
    glDepthRangef(gl.f(1), gl.f(2));
    return 0;
}

GL_FN(detachShader) {
    Call gl(L, "glDetachShader", "nn");
    gl.need(glDetachShader);
    glDetachShader(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(disable) {
    Call gl(L, "glDisable", "n");
    glDisable(gl.u(1));
    return 0;
}

GL_FN(disableVertexAttribArray) {
    Call gl(L, "glDisableVertexAttribArray", "n");
    gl.need(glDisableVertexAttribArray);
    glDisableVertexAttribArray(gl.u(1));
    return 0;
}

GL_FN(drawArrays) {
    Call gl(L, "glDrawArrays", "nnn");
    // glDrawArrays is OpenGL 1.1, so no entry point is tested; needBufferedAttributes is the check
    // made here instead.
    gl.needBufferedAttributes();
    glDrawArrays(gl.u(1), gl.i(2), gl.i(3));
    return 0;
}

GL_FN(enable) {
    Call gl(L, "glEnable", "n");
    glEnable(gl.u(1));
    return 0;
}

GL_FN(enableVertexAttribArray) {
    Call gl(L, "glEnableVertexAttribArray", "n");
    gl.need(glEnableVertexAttribArray);
    glEnableVertexAttribArray(gl.u(1));
    return 0;
}

GL_FN(finish) {
    Call gl(L, "glFinish", "");
    glFinish();
    return 0;
}

GL_FN(flush) {
    Call gl(L, "glFlush", "");
    glFlush();
    return 0;
}

GL_FN(framebufferRenderbuffer) {
    Call gl(L, "glFramebufferRenderbuffer", "nnnn");
    gl.need(glFramebufferRenderbuffer);
    glFramebufferRenderbuffer(gl.u(1), gl.u(2), gl.u(3), gl.u(4));
    return 0;
}

GL_FN(framebufferTexture2D) {
    Call gl(L, "glFramebufferTexture2D", "nnnnn");
    gl.need(glFramebufferTexture2D);
    // Target, attachment, texture target and texture are unsigned; the mip level, the last
    // argument, is signed.
    glFramebufferTexture2D(gl.u(1), gl.u(2), gl.u(3), gl.u(4), gl.i(5));
    return 0;
}

GL_FN(frontFace) {
    Call gl(L, "glFrontFace", "n");
    glFrontFace(gl.u(1));
    return 0;
}

GL_FN(createBuffer) {
    Call gl(L, "glGenBuffers", "");
    gl.need(glGenBuffers);
    // Nothing is read; the lambda lets pushGenerated call glGenBuffers with count 1 and push the
    // new name.
    return pushGenerated(L, [](GLsizei n, GLuint* names) { glGenBuffers(n, names); });
}

// The number given is required but only seeds the variable that GL overwrites.
GL_FN(createFramebuffer) {
    Call gl(L, "glGenFramebuffers", "n");
    gl.need(glGenFramebuffers);
    // gl.u(1) becomes pushGenerated's start value; createRenderbuffer below likewise requires a
    // number that serves only as that seed.
    return pushGenerated(L, [](GLsizei n, GLuint* names) { glGenFramebuffers(n, names); }, gl.u(1));
}

GL_FN(createRenderbuffer) {
    Call gl(L, "glGenRenderbuffers", "n");
    gl.need(glGenRenderbuffers);
    return pushGenerated(L, [](GLsizei n, GLuint* names) { glGenRenderbuffers(n, names); }, gl.u(1));
}

GL_FN(createTexture) {
    Call gl(L, "glGenTextures", "");
    return pushGenerated(L, [](GLsizei n, GLuint* names) { glGenTextures(n, names); });
}

GL_FN(generateMipmap) {
    Call gl(L, "glGenerateMipmap", "n");
    gl.need(glGenerateMipmap);
    glGenerateMipmap(gl.u(1));
    return 0;
}

GL_FN(getAttribLocation) {
    Call gl(L, "glGetAttribLocation", "ns");
    gl.need(glGetAttribLocation);
    // glGetAttribLocation gives -1 for a name that is no active attribute, and it is pushed as -1.
    return pushNumber(L, glGetAttribLocation(gl.u(1), gl.s(2)));
}

GL_FN(getError) {
    Call gl(L, "glGetError", "");
    // glGetError returns one error flag and resets it, so repeated calls drain the pending errors
    // one at a time.
    return pushNumber(L, glGetError());
}

GL_FN(getUniformLocation) {
    Call gl(L, "glGetUniformLocation", "ns");
    gl.need(glGetUniformLocation);
    // Like the attribute query, this gives -1 for a name that is no active uniform.
    return pushNumber(L, glGetUniformLocation(gl.u(1), gl.s(2)));
}

GL_FN(hint) {
    Call gl(L, "glHint", "nn");
    glHint(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(isBuffer) {
    Call gl(L, "glIsBuffer", "n");
    gl.need(glIsBuffer);
    return pushBoolean(L, glIsBuffer(gl.u(1)));
}

GL_FN(isEnabled) {
    Call gl(L, "glIsEnabled", "n");
    // glIsEnabled is OpenGL 1.1, so no entry point is tested; the capability enum is read
    // unsigned.
    return pushBoolean(L, glIsEnabled(gl.u(1)));
}

GL_FN(isFramebuffer) {
    Call gl(L, "glIsFramebuffer", "n");
    gl.need(glIsFramebuffer);
    return pushBoolean(L, glIsFramebuffer(gl.u(1)));
}

GL_FN(isProgram) {
    Call gl(L, "glIsProgram", "n");
    gl.need(glIsProgram);
    return pushBoolean(L, glIsProgram(gl.u(1)));
}

GL_FN(isRenderbuffer) {
    Call gl(L, "glIsRenderbuffer", "n");
    gl.need(glIsRenderbuffer);
    return pushBoolean(L, glIsRenderbuffer(gl.u(1)));
}

GL_FN(isShader) {
    Call gl(L, "glIsShader", "n");
    gl.need(glIsShader);
    return pushBoolean(L, glIsShader(gl.u(1)));
}

GL_FN(isTexture) {
    Call gl(L, "glIsTexture", "n");
    return pushBoolean(L, glIsTexture(gl.u(1)));
}

GL_FN(lineWidth) {
    Call gl(L, "glLineWidth", "n");
    glLineWidth(gl.f(1));
    return 0;
}

GL_FN(linkProgram) {
    Call gl(L, "glLinkProgram", "n");
    gl.need(glLinkProgram);
    glLinkProgram(gl.u(1));
    return 0;
}

GL_FN(pixelStorei) {
    Call gl(L, "glPixelStorei", "nn");
    // The parameter name is read unsigned and the value signed, as glPixelStorei takes them.
    glPixelStorei(gl.u(1), gl.i(2));
    return 0;
}

GL_FN(polygonOffset) {
    Call gl(L, "glPolygonOffset", "nn");
    glPolygonOffset(gl.f(1), gl.f(2));
    return 0;
}

GL_FN(releaseShaderCompiler) {
    Call gl(L, "glReleaseShaderCompiler", "");
    gl.need(glReleaseShaderCompiler);
    glReleaseShaderCompiler();
    return 0;
}

GL_FN(renderbufferStorage) {
    Call gl(L, "glRenderbufferStorage", "nnnn");
    gl.need(glRenderbufferStorage);
    glRenderbufferStorage(gl.u(1), gl.u(2), gl.i(3), gl.i(4));
    return 0;
}

GL_FN(sampleCoverage) {
    Call gl(L, "glSampleCoverage", "nn");
    gl.need(glSampleCoverage);
    // The coverage value is a float, and the invert flag is a number converted by gl.byte.
    glSampleCoverage(gl.f(1), gl.byte(2));
    return 0;
}

GL_FN(scissor) {
    Call gl(L, "glScissor", "nnnn");
    glScissor(gl.i(1), gl.i(2), gl.i(3), gl.i(4));
    return 0;
}

GL_FN(stencilFunc) {
    Call gl(L, "glStencilFunc", "nnn");
    // The reference is signed and the mask unsigned; in the separate form below, the face comes
    // first and shifts each of them one place.
    glStencilFunc(gl.u(1), gl.i(2), gl.u(3));
    return 0;
}

GL_FN(stencilFuncSeparate) {
    Call gl(L, "glStencilFuncSeparate", "nnnn");
    gl.need(glStencilFuncSeparate);
    glStencilFuncSeparate(gl.u(1), gl.u(2), gl.i(3), gl.u(4));
    return 0;
}

GL_FN(stencilMask) {
    Call gl(L, "glStencilMask", "n");
    glStencilMask(gl.u(1));
    return 0;
}

GL_FN(stencilMaskSeparate) {
    Call gl(L, "glStencilMaskSeparate", "nn");
    gl.need(glStencilMaskSeparate);
    glStencilMaskSeparate(gl.u(1), gl.u(2));
    return 0;
}

GL_FN(stencilOp) {
    Call gl(L, "glStencilOp", "nnn");
    glStencilOp(gl.u(1), gl.u(2), gl.u(3));
    return 0;
}

GL_FN(stencilOpSeparate) {
    Call gl(L, "glStencilOpSeparate", "nnnn");
    gl.need(glStencilOpSeparate);
    glStencilOpSeparate(gl.u(1), gl.u(2), gl.u(3), gl.u(4));
    return 0;
}

GL_FN(texParameterf) {
    Call gl(L, "glTexParameterf", "nnn");
    // Same target and parameter name as texParameteri, but the value is converted with gl.f
    // instead of gl.i.
    glTexParameterf(gl.u(1), gl.u(2), gl.f(3));
    return 0;
}

GL_FN(texParameteri) {
    Call gl(L, "glTexParameteri", "nnn");
    glTexParameteri(gl.u(1), gl.u(2), gl.i(3));
    return 0;
}

GL_FN(uniform1f) {
    Call gl(L, "glUniform1f", "nn");
    gl.need(glUniform1f);
    // Uniform bindings read the location with gl.i because GL locations are signed; a -1 from
    // getUniformLocation passes through, and GL ignores it.
    glUniform1f(gl.i(1), gl.f(2));
    return 0;
}

GL_FN(uniform1i) {
    Call gl(L, "glUniform1i", "nn");
    gl.need(glUniform1i);
    glUniform1i(gl.i(1), gl.i(2));
    return 0;
}

GL_FN(uniform2f) {
    Call gl(L, "glUniform2f", "nnn");
    gl.need(glUniform2f);
    glUniform2f(gl.i(1), gl.f(2), gl.f(3));
    return 0;
}

GL_FN(uniform2i) {
    Call gl(L, "glUniform2i", "nnn");
    gl.need(glUniform2i);
    glUniform2i(gl.i(1), gl.i(2), gl.i(3));
    return 0;
}

GL_FN(uniform3f) {
    Call gl(L, "glUniform3f", "nnnn");
    gl.need(glUniform3f);
    glUniform3f(gl.i(1), gl.f(2), gl.f(3), gl.f(4));
    return 0;
}

GL_FN(uniform3i) {
    Call gl(L, "glUniform3i", "nnnn");
    gl.need(glUniform3i);
    glUniform3i(gl.i(1), gl.i(2), gl.i(3), gl.i(4));
    return 0;
}

GL_FN(uniform4f) {
    Call gl(L, "glUniform4f", "nnnnn");
    gl.need(glUniform4f);
    // Five numbers: the location, then the four components in order.
    glUniform4f(gl.i(1), gl.f(2), gl.f(3), gl.f(4), gl.f(5));
    return 0;
}

GL_FN(uniform4i) {
    Call gl(L, "glUniform4i", "nnnnn");
    gl.need(glUniform4i);
    glUniform4i(gl.i(1), gl.i(2), gl.i(3), gl.i(4), gl.i(5));
    return 0;
}

GL_FN(useProgram) {
    Call gl(L, "glUseProgram", "n");
    gl.need(glUseProgram);
    glUseProgram(gl.u(1));
    return 0;
}

GL_FN(validateProgram) {
    Call gl(L, "glValidateProgram", "n");
    gl.need(glValidateProgram);
    glValidateProgram(gl.u(1));
    return 0;
}

GL_FN(vertexAttrib1f) {
    Call gl(L, "glVertexAttrib1f", "nn");
    gl.need(glVertexAttrib1f);
    // Attribute bindings read the index unsigned with gl.u, unlike the signed uniform locations.
    glVertexAttrib1f(gl.u(1), gl.f(2));
    return 0;
}

GL_FN(vertexAttrib2f) {
    Call gl(L, "glVertexAttrib2f", "nnn");
    gl.need(glVertexAttrib2f);
    glVertexAttrib2f(gl.u(1), gl.f(2), gl.f(3));
    return 0;
}

GL_FN(vertexAttrib3f) {
    Call gl(L, "glVertexAttrib3f", "nnnn");
    gl.need(glVertexAttrib3f);
    glVertexAttrib3f(gl.u(1), gl.f(2), gl.f(3), gl.f(4));
    return 0;
}

GL_FN(vertexAttrib4f) {
    Call gl(L, "glVertexAttrib4f", "nnnnn");
    gl.need(glVertexAttrib4f);
    glVertexAttrib4f(gl.u(1), gl.f(2), gl.f(3), gl.f(4), gl.f(5));
    return 0;
}

GL_FN(viewport) {
    Call gl(L, "glViewport", "nnnn");
    // All four values are read signed, so a negative width or height reaches GL unchanged.
    glViewport(gl.i(1), gl.i(2), gl.i(3), gl.i(4));
    return 0;
}

// Through the engine's state cache, not a GL command.
GL_FN(glEnableVertexAttribs) {
    Call gl(L, "glEnableVertexAttribs", "n");
    // A negative number wraps in the cast: -1 becomes 4294967295.
    cc::GL::enableVertexAttribs(static_cast<uint32_t>(gl.i(1)));
    return 0;
}
