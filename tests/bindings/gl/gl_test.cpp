// Module "gl" in the launched state: every name refuses wrong arguments with
// the message naming its GL command, and refuses to run without a context;
// with the headless context the calls reach GL with the conversions and the
// padding of short arrays, which GL state read back shows.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "renderer/DrawPrimitives.h"
#include "renderer/GLContext.h"
#include "renderer/GLStateCache.h"

#include "tests/support/launched.h"

namespace {

// Pairs a name in the Lua table `gl` with the GL command that its error messages must name. The
// two often differ: `_createBuffer` reports `glGenBuffers`, `_getProgramParameter` reports
// `glGetProgramiv`, and `_bindFramebuffer` reports `glBindBuffer`.
struct Name {
    const char* lua;
    const char* command;
};

// The 128 names in their registration order, with the GL command each names.
const Name kNames[] = {
    {"getSupportedExtensions", "glGetSupportedExtensions"},
    {"activeTexture", "glActiveTexture"},
    {"_attachShader", "glAttachShader"},
    {"_bindAttribLocation", "glBindAttribLocation"},
    {"_bindBuffer", "glBindBuffer"},
    {"_bindFramebuffer", "glBindBuffer"},
    {"_bindRenderbuffer", "glBindRenderbuffer"},
    {"_bindTexture", "glBindTexture"},
    {"blendColor", "glBlendColor"},
    {"blendEquation", "glBlendEquation"},
    {"blendEquationSeparate", "glBlendEquationSeparate"},
    {"blendFunc", "glBlendFunc"},
    {"blendFuncSeparate", "glBlendFuncSeparate"},
    {"bufferData", "glBufferData"},
    {"bufferSubData", "glBufferSubData"},
    {"checkFramebufferStatus", "glCheckFramebufferStatus"},
    {"clear", "glClear"},
    {"clearColor", "glClearColor"},
    {"clearDepthf", "glClearDepthf"},
    {"clearStencil", "glClearStencil"},
    {"colorMask", "glColorMask"},
    {"_compileShader", "glCompileShader"},
    {"compressedTexImage2D", "glCompressedTexImage2D"},
    {"compressedTexSubImage2D", "glCompressedTexSubImage2D"},
    {"copyTexImage2D", "glCopyTexImage2D"},
    {"copyTexSubImage2D", "glCopyTexSubImage2D"},
    {"_createProgram", "glCreateProgram"},
    {"_createShader", "glCreateShader"},
    {"cullFace", "glCullFace"},
    {"_deleteBuffer", "glDeleteBuffers"},
    {"_deleteFramebuffer", "glDeleteFramebuffers"},
    {"_deleteProgram", "glDeleteProgram"},
    {"_deleteRenderbuffer", "glDeleteRenderbuffers"},
    {"_deleteShader", "glDeleteShader"},
    {"_deleteTexture", "glDeleteTextures"},
    {"depthFunc", "glDepthFunc"},
    {"depthMask", "glDepthMask"},
    {"depthRangef", "glDepthRangef"},
    {"detachShader", "glDetachShader"},
    {"disable", "glDisable"},
    {"disableVertexAttribArray", "glDisableVertexAttribArray"},
    {"drawArrays", "glDrawArrays"},
    {"drawElements", "glDrawElements"},
    {"enable", "glEnable"},
    {"enableVertexAttribArray", "glEnableVertexAttribArray"},
    {"finish", "glFinish"},
    {"flush", "glFlush"},
    {"framebufferRenderbuffer", "glFramebufferRenderbuffer"},
    {"framebufferTexture2D", "glFramebufferTexture2D"},
    {"frontFace", "glFrontFace"},
    {"_createBuffer", "glGenBuffers"},
    {"_createFramebuffer", "glGenFramebuffers"},
    {"_createRenderbuffer", "glGenRenderbuffers"},
    {"_createTexture", "glGenTextures"},
    {"generateMipmap", "glGenerateMipmap"},
    {"_getActiveAttrib", "glGetActiveAttrib"},
    {"_getActiveUniform", "glGetActiveUniform"},
    {"_getAttachedShaders", "glGetAttachedShaders"},
    {"_getAttribLocation", "glGetAttribLocation"},
    {"getError", "glGetError"},
    {"_getProgramInfoLog", "glGetProgramInfoLog"},
    {"_getProgramParameter", "glGetProgramiv"},
    {"_getShaderInfoLog", "glGetShaderInfoLog"},
    {"_getShaderSource", "glGetShaderSource"},
    {"_getShaderParameter", "glGetShaderiv"},
    {"getTexParameter", "glGetTexParameterfv"},
    {"_getUniformLocation", "glGetUniformLocation"},
    {"_getUniform", "glGetUniformfv"},
    {"hint", "glHint"},
    {"isBuffer", "glIsBuffer"},
    {"isEnabled", "glIsEnabled"},
    {"isFramebuffer", "glIsFramebuffer"},
    {"isProgram", "glIsProgram"},
    {"isRenderbuffer", "glIsRenderbuffer"},
    {"isShader", "glIsShader"},
    {"isTexture", "glIsTexture"},
    {"lineWidth", "glLineWidth"},
    {"_linkProgram", "glLinkProgram"},
    {"pixelStorei", "glPixelStorei"},
    {"polygonOffset", "glPolygonOffset"},
    {"readPixels", "glReadPixels"},
    {"releaseShaderCompiler", "glReleaseShaderCompiler"},
    {"renderbufferStorage", "glRenderbufferStorage"},
    {"sampleCoverage", "glSampleCoverage"},
    {"scissor", "glScissor"},
    {"_shaderSource", "glShaderSource"},
    {"stencilFunc", "glStencilFunc"},
    {"stencilFuncSeparate", "glStencilFuncSeparate"},
    {"stencilMask", "glStencilMask"},
    {"stencilMaskSeparate", "glStencilMaskSeparate"},
    {"stencilOp", "glStencilOp"},
    {"stencilOpSeparate", "glStencilOpSeparate"},
    {"_texImage2D", "glTexImage2D"},
    {"texParameterf", "glTexParameterf"},
    {"texParameteri", "glTexParameteri"},
    {"_texSubImage2D", "glTexSubImage2D"},
    {"uniform1f", "glUniform1f"},
    {"uniform1fv", "glUniform1fv"},
    {"uniform1i", "glUniform1i"},
    {"uniform1iv", "glUniform1iv"},
    {"uniform2f", "glUniform2f"},
    {"uniform2fv", "glUniform2fv"},
    {"uniform2i", "glUniform2i"},
    {"uniform2iv", "glUniform2iv"},
    {"uniform3f", "glUniform3f"},
    {"uniform3fv", "glUniform3fv"},
    {"uniform3i", "glUniform3i"},
    {"uniform3iv", "glUniform3iv"},
    {"uniform4f", "glUniform4f"},
    {"uniform4fv", "glUniform4fv"},
    {"uniform4i", "glUniform4i"},
    {"uniform4iv", "glUniform4iv"},
    {"uniformMatrix2fv", "glUniformMatrix2fv"},
    {"uniformMatrix3fv", "glUniformMatrix3fv"},
    {"uniformMatrix4fv", "glUniformMatrix4fv"},
    {"_useProgram", "glUseProgram"},
    {"_validateProgram", "glValidateProgram"},
    {"vertexAttrib1f", "glVertexAttrib1f"},
    {"vertexAttrib1fv", "glVertexAttrib1fv"},
    {"vertexAttrib2f", "glVertexAttrib2f"},
    {"vertexAttrib2fv", "glVertexAttrib2fv"},
    {"vertexAttrib3f", "glVertexAttrib3f"},
    {"vertexAttrib3fv", "glVertexAttrib3fv"},
    {"vertexAttrib4f", "glVertexAttrib4f"},
    {"vertexAttrib4fv", "glVertexAttrib4fv"},
    {"vertexAttribPointer", "glVertexAttribPointer"},
    {"viewport", "glViewport"},
    {"glEnableVertexAttribs", "glEnableVertexAttribs"},
};

// Fixture over the launched state. It uses the base's Lua state `L` and its `run`. `function` and
// `call` read `gl` straight from the globals, so they see exactly what scripts see.
struct GlModule : test_support::Launched {
    // The function gl[name].
    lua_CFunction function(const char* name) {
        // Pushes the table `gl` and then its field, so two slots are popped afterwards and the
        // caller's stack is left as it was. `lua_tocfunction` gives null for a missing field or a
        // Lua function, and the table test asserts against that.
        lua_getglobal(L, "gl");
        lua_getfield(L, -1, name);
        lua_CFunction f = lua_tocfunction(L, -1);
        lua_pop(L, 2);
        return f;
    }
    // Calls gl[name] with the arguments that push leaves; "" or the error.
    template <class Push>
    std::string call(const char* name, Push push) {
        // Emptying the stack first puts the function at index 1, so `lua_gettop(L) - 1` is exactly
        // the number of arguments that `push` left.
        lua_settop(L, 0);
        lua_pushcfunction(L, function(name));
        push();
        std::string err;
        // On failure the message is on top of the stack. On success any results stay there until
        // the next `call` empties the stack again.
        if (lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0) != 0) err = lua_tostring(L, -1);
        return err;
    }
    // The prefix that every argument error must start with. Tests compare only this prefix,
    // because the rest of the message varies with the argument and its type.
    static std::string argumentMessage(const char* command) {
        return std::string("error in function '") + command + "'.";
    }
};

// The message of run() without the chunk's position ("[string ...]:1: ").
std::string plain(const std::string& err) {
    // Strips the position from a message. `[string "gl.clear(0)"]:1: glClear: no GL context` is
    // found to start with the head. `end` is the "]:", and the search for ": " starts past it,
    // after the line number, so the result is `glClear: no GL context`. Anything that does not
    // match the pattern comes back unchanged.
    const std::string head = "[string ";
    if (err.compare(0, head.size(), head) != 0) return err;
    size_t end = err.find("]:");
    if (end == std::string::npos) return err;
    size_t colon = err.find(": ", end + 2);
    return colon == std::string::npos ? err : err.substr(colon + 2);
}

// Same fixture, but with a 32 by 32 headless GL context made after the base setup. A failed
// `ASSERT` inside `SetUp` stops the test before its body runs.
struct GlWithContext : GlModule {
    void SetUp() override {
        GlModule::SetUp();
        ASSERT_TRUE(cc::GLContext::createHeadless(32, 32));
    }
    // Runs code; fails the test on an error.
    void ok(const std::string& code) { EXPECT_EQ(run(code), "") << code; }
};

// Counts every key of `gl`, expecting 128. It then looks up each listed name, expecting 127
// distinct functions, because `_bindFramebuffer` and `_bindBuffer` share one function.
TEST_F(GlModule, TheTableHoldsTheNamesEachWithItsOwnFunctionButBindFramebuffer) {
    lua_getglobal(L, "gl");
    ASSERT_TRUE(lua_istable(L, -1));
    int count = 0;
    lua_pushnil(L);
    // `lua_next` pops the key and pushes a key and value. Popping only the value keeps the key for
    // the next step, with the table still at -2.
    while (lua_next(L, -2)) {
        ++count;
        lua_pop(L, 1);
    }
    // Drops the table so that `function` starts from an empty stack.
    lua_settop(L, 0);
    EXPECT_EQ(count, 128);
    std::set<lua_CFunction> functions;
    for (const Name& n : kNames) {
        lua_CFunction f = function(n.lua);
        ASSERT_NE(f, nullptr) << n.lua;
        functions.insert(f);
    }
    EXPECT_EQ(functions.size(), 127u);
    EXPECT_EQ(function("_bindFramebuffer"), function("_bindBuffer"));
}

TEST_F(GlModule, WrongCountsAndTypesNameTheGLCommand) {
    // For every name, two bad calls must each raise the argument error of its own GL command.
    // Eleven numbers exceed every function's arity. A thread as the only argument is wrong either
    // as a first argument or as an extra one for functions that take none.
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.lua);
        // More arguments than any function takes.
        std::string err = call(n.lua, [&] {
            for (int i = 0; i < 11; ++i) lua_pushnumber(L, 1);
        });
        EXPECT_EQ(err.compare(0, argumentMessage(n.command).size(), argumentMessage(n.command)), 0) << err;
        // A coroutine where the first argument (or nothing) belongs.
        err = call(n.lua, [&] { lua_newthread(L); });
        EXPECT_EQ(err.compare(0, argumentMessage(n.command).size(), argumentMessage(n.command)), 0) << err;
        EXPECT_NE(err.find("argument #1 is 'thread'"), std::string::npos) << err;
    }
}

TEST_F(GlModule, DrawPrimitivesAndTheNodeNameThemselvesInTheirErrors) {
    // The sixteen functions of `cc.DrawPrimitives`. Each one's argument error names the function
    // itself, except `drawPoly`, whose message names `ccDrawPoly`.
    const char* const primitives[] = {"drawPoint",          "drawPoints",     "drawLine",        "drawRect",
                                      "drawSolidRect",      "drawPoly",       "drawSolidPoly",   "drawCircle",
                                      "drawSolidCircle",    "drawQuadBezier", "drawCubicBezier", "drawCatmullRom",
                                      "drawCardinalSpline", "drawColor4B",    "drawColor4F",     "setPointSize"};
    int count = 0;
    for (const char* name : primitives) {
        SCOPED_TRACE(name);
        // `coroutine.create` makes a thread, a type that no primitive accepts as its first
        // argument.
        std::string code = std::string("cc.DrawPrimitives.") + name + "(coroutine.create(function() end))";
        std::string expected = std::string("error in function '") +
                               (std::string(name) == "drawPoly" ? "ccDrawPoly" : name) + "'.";
        std::string err = plain(run(code));
        EXPECT_EQ(err.compare(0, expected.size(), expected), 0) << err;
        EXPECT_NE(err.find("argument #1 is 'thread'"), std::string::npos) << err;
        ++count;
    }
    EXPECT_EQ(count, 16);
    // The script counts the table's entries, so the list above must cover all of
    // `cc.DrawPrimitives`.
    EXPECT_EQ(run("local n = 0 for _ in pairs(cc.DrawPrimitives) do n = n + 1 end assert(n == 16, n)"), "");
    // A node the engine freed is a dead receiver.
    EXPECT_EQ(run("dead = cc.GLNode:create()"), "");
    // Clearing the current pool frees the node that the script created, while the global `dead`
    // still holds it. The three methods must then refuse it as an invalid `self` instead of
    // touching freed memory.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    for (const char* call :
         {"dead:setShaderProgram(nil)", "dead:registerScriptDrawHandler(print)", "dead:unregisterScriptDrawHandler()"})
        EXPECT_NE(run(call).find("invalid 'self' in function"), std::string::npos) << call;
}

// Runs in the fixture without a context, which the `ASSERT` checks first. Each case must raise
// `<command>: no GL context`, including calls with arrays, reads and the engine's own attribute
// switch.
TEST_F(GlModule, WithoutAContextEveryFunctionRaisesAndNothingCrashes) {
    ASSERT_FALSE(cc::GLContext::available());
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"gl.clear(0)", "glClear: no GL context"},
        {"gl.getError()", "glGetError: no GL context"},
        {"gl.getSupportedExtensions()", "glGetSupportedExtensions: no GL context"},
        {"gl._createBuffer()", "glGenBuffers: no GL context"},
        {"gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, 4)", "glReadPixels: no GL context"},
        {"gl.drawElements(4, 3, 0x1403, 3, {0, 1, 2})", "glDrawElements: no GL context"},
        {"gl._getUniform(1, 0)", "glGetUniformfv: no GL context"},
        {"gl.glEnableVertexAttribs(7)", "glEnableVertexAttribs: no GL context"},
    };
    // The last check passes no argument to `clear`. Getting the argument error rather than the
    // context error shows that arguments are checked before the context. 29 is the length of
    // "error in function 'glClear'.\n".
    for (const Case& c : cases) EXPECT_EQ(plain(run(c.code)), c.message) << c.code;
    // Arguments are still tested first.
    EXPECT_EQ(plain(run("gl.clear()")).compare(0, 29, "error in function 'glClear'.\n"), 0);
}

TEST_F(GlWithContext, PlainCallsConvertTheirArguments) {
    // Lua numbers become floats, and GL's clear colour and blend colour read them back exactly.
    ok("gl.clearColor(0.25, 0.5, 0.75, 1)");
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    ok("gl.blendColor(0.5, 0.5, 0.5, 0.5)");
    GLfloat blend[4];
    glGetFloatv(GL_BLEND_COLOR, blend);
    EXPECT_FLOAT_EQ(blend[3], 0.5f);

    // GLboolean numbers keep their low 8 bits: 256 is false.
    ok("gl.colorMask(256, 1, 1, 0)");
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_FALSE);
    EXPECT_EQ(mask[1], GL_TRUE);
    EXPECT_EQ(mask[3], GL_FALSE);
    // Restores the full colour mask, so later clears in this test write every channel.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Lua booleans are refused as GLboolean arguments. 33 is the length of "error in function
    // 'glColorMask'.\n".
    EXPECT_EQ(plain(run("gl.colorMask(true, true, true, false)")).compare(0, 33, "error in function 'glColorMask'.\n"),
              0);

    // Unsigned parameters take values up to 4294967295 unchanged.
    ok("gl.stencilMask(4294967295)");
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencil);
    EXPECT_EQ(GLuint(stencil) & 0xFF, 0xFFu);

    // No call so far may have left a GL error.
    EXPECT_EQ(run("assert(gl.getError() == 0)"), "");
    // Starts from a known disabled state, so the script's first `isEnabled` must see false.
    glDisable(GL_SCISSOR_TEST);
    ok("assert(gl.isEnabled(0x0C11) == false) gl.enable(0x0C11) assert(gl.isEnabled(0x0C11) == true) "
       "gl.disable(0x0C11)");
    // Because `_bindFramebuffer` is the bind-buffer function, target 0x8892 binds an array buffer,
    // which `GL_ARRAY_BUFFER_BINDING` then shows.
    ok("buffer = gl._createBuffer() gl._bindFramebuffer(0x8892, buffer) assert(gl.isBuffer(buffer))");
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_NE(bound, 0);
    ok("gl._bindBuffer(0x8892, 0) gl._deleteBuffer(buffer) assert(not gl.isBuffer(buffer))");
    // `_createFramebuffer` does not use its argument as the name: the name returned is not 99, and
    // it is positive.
    ok("fb = gl._createFramebuffer(99) assert(fb ~= 99 and fb > 0) gl._deleteFramebuffer(fb)");
}

TEST_F(GlWithContext, BufferUploadsAreFloatsPaddedWithZeros) {
    // `bufferData` counts its size in floats, so 3 makes 12 bytes. The two values given are
    // uploaded, and the third float is zero.
    ok("b = gl._createBuffer() gl._bindBuffer(0x8892, b) gl.bufferData(0x8892, 3, {1, 2}, 0x88E4)");
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 12);
    float data[3] = {-1, -1, -1};
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 12, data);
    EXPECT_EQ(std::vector<float>(data, data + 3), (std::vector<float>{1, 2, 0}));
    // The offset and count are in floats as well: offset 2 lands at byte 8, replacing the padded
    // zero with 5.
    ok("gl.bufferSubData(0x8892, 2, 1, {5})");
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 12, data);
    EXPECT_EQ(std::vector<float>(data, data + 3), (std::vector<float>{1, 2, 5}));

    // With a buffer bound, the last argument is a byte offset into it. GL reports it as the
    // pointer value 8, with stride 16.
    ok("gl.vertexAttribPointer(0, 2, 0x1406, false, 16, 8)");
    void* pointer = nullptr;
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), 8u);
    GLint stride = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    EXPECT_EQ(stride, 16);

    // With no array buffer bound, the same offset would be a client address, so the call must be
    // refused by name.
    ok("gl._bindBuffer(0x8892, 0)");
    EXPECT_EQ(plain(run("gl.vertexAttribPointer(0, 2, 0x1406, false, 16, 8)")),
              "glVertexAttribPointer: no array buffer bound");
}

TEST_F(GlWithContext, ImageTransfersNeverReadOrWritePastTheirArrays) {
    // 4 by 4 RGBA bytes are 64 bytes. Only two are given, and reading the texture back shows them
    // followed by zeros up to byte 63.
    ok("t = gl._createTexture() gl._bindTexture(0x0DE1, t)");
    // 4 x 4 RGBA reads 64 bytes: two given, the rest zeros.
    ok("gl._texImage2D(0x0DE1, 0, 0x1908, 4, 4, 0, 0x1908, 0x1401, 2, {200, 100})");
    unsigned char pixels[64];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EXPECT_EQ(pixels[0], 200);
    EXPECT_EQ(pixels[1], 100);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[63], 0);
    // A row length of 64 pixels makes GL read far past width x height.
    ok("gl.pixelStorei(0x0CF2, 64) gl._texImage2D(0x0DE1, 0, 0x1908, 4, 4, 0, 0x1908, 0x1401, 1, {7}) "
       "gl.pixelStorei(0x0CF2, 0)");
    // With no table given, `_texSubImage2D` returns a table of the count requested, here 3 bytes,
    // zero at both ends.
    ok("bytes = gl._texSubImage2D(0x0DE1, 0, 0, 0, 2, 2, 0x1908, 0x1401, 3) "
       "assert(#bytes == 3 and bytes[1] == 0 and bytes[3] == 0)");
    // Compressed data of 8 bytes with one element given must also be padded and not read past.
    ok("gl.compressedTexImage2D(0x0DE1, 0, 0x83F0, 4, 4, 0, 8, 1, {0})");

    // Reading 4 x 4 pixels into an array of 4 bytes: the array is made large
    // enough, and the first 4 bytes come back.
    ok("gl.clearColor(1, 0, 0, 1) gl.clear(0x4000) px = gl.readPixels(0, 0, 4, 4, 0x1908, 0x1401, 4) "
       "assert(#px == 4 and px[1] == 255 and px[2] == 0 and px[4] == 255, table.concat(px, ','))");
    // A count of 0 returns an empty table.
    ok("assert(next(gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, 0)) == nil)");

    // A parameter that is set reads back unchanged. A four-float parameter such as the border
    // colour returns a value that compares equal to 0, the default.
    ok("gl.texParameteri(0x0DE1, 0x2801, 0x2600) assert(gl.getTexParameter(0x0DE1, 0x2801) == 0x2600)");
    // The border colour is four floats.
    ok("assert(gl.getTexParameter(0x0DE1, 0x1004) == 0)");
}

// Every array size is checked against 2^27 bytes, 134217728, and the message reports the bytes
// requested. `readPixels` gives 100000 × 100000 × 4 = 4e10 bytes, or its byte count directly.
// `bufferData` and `bufferSubData` count floats, ×4. `uniform4fv` is 1e9 × 4 components × 4 bytes.
// `drawElements` with 0x1405 indices is 1e9 × 4 bytes.
TEST_F(GlWithContext, ArraysOverTheCapRaiseAndNameIt) {
    ok("b = gl._createBuffer() gl._bindBuffer(0x8892, b) t = gl._createTexture() gl._bindTexture(0x0DE1, t)");
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"gl.readPixels(0, 0, 100000, 100000, 0x1908, 0x1401, 4)",
         "glReadPixels: 40000000000 bytes are over the cap of 2^27 bytes"},
        {"gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, 134217729)",
         "glReadPixels: 134217729 bytes are over the cap of 2^27 bytes"},
        {"gl.bufferData(0x8892, 134217729, {}, 0x88E4)",
         "glBufferData: 536870916 bytes are over the cap of 2^27 bytes"},
        // 2^25 floats are 2^27 bytes: one more is over.
        {"gl.bufferData(0x8892, 33554433, {}, 0x88E4)", "glBufferData: 134217732 bytes are over the cap of 2^27 bytes"},
        {"gl.bufferSubData(0x8892, 0, 1e9, {})", "glBufferSubData: 4000000000 bytes are over the cap of 2^27 bytes"},
        {"gl._texImage2D(0x0DE1, 0, 0x1908, 100000, 100000, 0, 0x1908, 0x1401, 1, {0})",
         "glTexImage2D: 40000000000 bytes are over the cap of 2^27 bytes"},
        {"gl._texSubImage2D(0x0DE1, 0, 0, 0, 1, 1, 0x1908, 0x1401, 1e9)",
         "glTexSubImage2D: 1000000000 bytes are over the cap of 2^27 bytes"},
        {"gl.uniform4fv(0, 1e9, 0, {})", "glUniform4fv: 16000000000 bytes are over the cap of 2^27 bytes"},
        {"gl.drawElements(0, 3, 0x1405, 1e9, {0, 1, 2})",
         "glDrawElements: 4000000000 bytes are over the cap of 2^27 bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(run(c.code)), c.message) << c.code;
    // Just under the cap still runs.
    ok("gl.bufferData(0x8892, 1024, {}, 0x88E4)");
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 4096);
    // Unbinds and deletes, so later tests start without this buffer and texture.
    ok("gl._bindBuffer(0x8892, 0) gl._deleteBuffer(b) gl._deleteTexture(t)");
}

TEST_F(GlWithContext, DrawElementsRefusesIndexesItWasNotGiven) {
    // The draw count may not exceed the length of the index table given.
    EXPECT_EQ(plain(run("gl.drawElements(4, 6, 0x1403, 3, {0, 1, 2})")),
              "glDrawElements: count 6 is larger than the 3 indices given");
    // With zero indices given and no table, the message is about the missing element array buffer.
    // With 3 indices given and no table, the binding raises an argument error on argument 5.
    EXPECT_EQ(plain(run("gl.drawElements(4, 6, 0x1403, 0)")),
              "glDrawElements: no index array and no element array buffer bound");
    EXPECT_EQ(plain(run("gl.drawElements(4, 3, 0x1403, -1, {})")),
              "glDrawElements: the number of indices given is negative (-1)");
    std::string missing = plain(run("gl.drawElements(4, 3, 0x1403, 3)"));
    EXPECT_EQ(missing.compare(0, 35, "error in function 'glDrawElements'."), 0) << missing;
    EXPECT_NE(missing.find("argument #5"), std::string::npos) << missing;
    // An index type GL does not take: nothing happens, nothing is raised.
    ok("gl.drawElements(4, 3, 0x1406, 3, {0, 1, 2})");
    ok("gl.drawElements(4, 3, 0x1401, 3, {0, 1, 2}) gl.drawElements(4, 3, 0x1405, 3, {0, 1, 2})");
}

TEST_F(GlWithContext, TheEngineAttributeSwitchGoesThroughItsStateCache) {
    // The mask 5 has bits 0 and 2 set, so arrays 0 and 2 are enabled and array 1 stays disabled.
    ok("gl.glEnableVertexAttribs(5)");
    GLint enabled = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
    // Resets through the engine call, so its state cache and GL agree for later tests.
    cc::GL::enableVertexAttribs(0);
}

// A script's GL command may write the depth or stencil buffer with neither
// test left on (a clear of either, a test switched on and off again): the
// next frame's clear clears them, where after no command it clears the colour
// alone.
TEST_F(GlWithContext, AScriptsCommandMakesTheNextFrameClearDepthAndStencil) {
    // The first read of `frameClearBits` discards whatever earlier work left, and the second must
    // be the colour bit alone. Each script command then makes the next read include depth and
    // stencil, and the read after it is back to colour. Even `getError` counts as a command.
    const unsigned all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glBindFramebuffer(GL_FRAMEBUFFER, cc::GLContext::defaultFramebuffer());
    cc::GLContext::frameClearBits();
    ASSERT_EQ(cc::GLContext::frameClearBits(), unsigned(GL_COLOR_BUFFER_BIT));
    for (const char* code : {"gl.clearDepthf(0) gl.clear(0x100) gl.clearDepthf(1)",
                             "gl.enable(0x0B90) gl.disable(0x0B90)", "gl.getError()"}) {
        ok(code);
        EXPECT_EQ(cc::GLContext::frameClearBits(), all) << code;
        EXPECT_EQ(cc::GLContext::frameClearBits(), unsigned(GL_COLOR_BUFFER_BIT)) << code << ", the frame after";
    }
}

TEST_F(GlWithContext, AnEntryPointGlewDidNotLoadIsRefusedByName) {
    // Removes the entry point from glew's table and restores it right after the run, before any
    // expectation. A failed check therefore cannot leave `glClearDepthf` null for later code.
    PFNGLCLEARDEPTHFPROC loaded = glClearDepthf;
    glClearDepthf = nullptr;
    std::string err = plain(run("gl.clearDepthf(1)"));
    glClearDepthf = loaded;
    EXPECT_EQ(err, "glClearDepthf: not provided by the GL context");
    ok("gl.clearDepthf(1)");
}

TEST_F(GlWithContext, PrimitivesLeaveNoAttributeArrayPointingIntoTheirMemory) {
    // Each of the two primitive calls adds one to the draw count. Afterwards arrays 0 and 1 must
    // be disabled.
    const unsigned long before = cc::DrawPrimitives::getDrawCount();
    ok("cc.DrawPrimitives.drawLine({x = 0, y = 0}, {x = 4, y = 4}) "
       "cc.DrawPrimitives.drawPoints({{x = 1, y = 1}, {x = 2, y = 2}}, 2)");
    EXPECT_EQ(cc::DrawPrimitives::getDrawCount(), before + 2);
    for (GLuint index : {0u, 1u}) {
        GLint enabled = 1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << index;
    }
    // A draw that would read the arrays now reads nothing freed.
    ok("gl.drawArrays(4, 0, 3)");
    // Nor does a script that switches an array back on: the pointers are gone
    // and the draw is refused.
    for (GLuint index : {0u, 1u}) {
        // Seeded with a non-null value, so a query that leaves the pointer untouched cannot pass
        // as null.
        void* pointer = reinterpret_cast<void*>(1);
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(pointer, nullptr) << index;
    }
    ok("cc.DrawPrimitives.drawSolidRect({x = 0, y = 0}, {x = 4, y = 4}, {r = 1, g = 0, b = 0, a = 1})");
    // Re-enabling array 0 with no buffer under it gets the draw refused, even with a huge vertex
    // count. Array 0 is then disabled, so later tests start clean.
    EXPECT_EQ(plain(run("gl.enableVertexAttribArray(0) gl.drawArrays(0, 0, 100000000)")),
              "glDrawArrays: vertex attribute array 0 is enabled with no array buffer bound");
    ok("gl.disableVertexAttribArray(0)");
}

// An attribute array left without a buffer would make GL read at whatever
// address the offset names: every script draw refuses it.
TEST_F(GlWithContext, DrawsRefuseAnEnabledAttributeArrayWithoutABuffer) {
    // Two ways to reach an enabled array with no buffer. Each setup is rerun before each draw,
    // because the array is disabled again after every check.
    const char* setups[] = {
        // The buffer deleted under the pointer: the offset becomes an address.
        "b = gl._createBuffer() gl._bindBuffer(0x8892, b) gl.bufferData(0x8892, 4, {0, 0, 0, 0}, 0x88E4) "
        "gl.vertexAttribPointer(1, 2, 0x1406, false, 0, 0x41414140) gl.enableVertexAttribArray(1) "
        "gl._deleteBuffer(b)",
        // An array switched on that nobody ever pointed anywhere.
        "gl.enableVertexAttribArray(1)",
    };
    const struct {
        const char* draw;
        const char* message;
    } draws[] = {
        {"gl.drawArrays(0, 0, 1000)", "glDrawArrays: vertex attribute array 1 is enabled with no array buffer bound"},
        {"gl.drawElements(0, 3, 0x1403, 3, {0, 1, 2})",
         "glDrawElements: vertex attribute array 1 is enabled with no array buffer bound"},
    };
    for (const char* setup : setups)
        for (const auto& d : draws) {
            SCOPED_TRACE(std::string(setup) + " / " + d.draw);
            ok(setup);
            EXPECT_EQ(plain(run(d.draw)), d.message);
            ok("gl.disableVertexAttribArray(1)");
        }
    // With a live buffer under every enabled array the draw goes through.
    ok("b = gl._createBuffer() gl._bindBuffer(0x8892, b) gl.bufferData(0x8892, 8, {0, 0, 0, 0, 0, 0, 0, 0}, 0x88E4) "
       "gl.vertexAttribPointer(1, 2, 0x1406, false, 0, 0) gl.enableVertexAttribArray(1) gl.drawArrays(0, 0, 4) "
       "gl.drawElements(0, 3, 0x1403, 3, {0, 1, 2}) gl.disableVertexAttribArray(1) gl._bindBuffer(0x8892, 0) "
       "gl._deleteBuffer(b)");
}

// Counts outside 1 to 65536 must draw nothing and log exactly one line. The logged count is
// clamped to 0 to 4294967295: "-3" and "0.5" log 0, while "1e10" and 2^32 + 5 log 4294967295.
TEST_F(GlWithContext, SegmentCountsOutsideOneTo65536DrawNothingAndLogOneLine) {
    const struct {
        const char* name;
        const char* call;  // %s is the count
    } curves[] = {
        {"drawCircle", "cc.DrawPrimitives.drawCircle({x = 8, y = 8}, 4, 0, %s, false)"},
        {"drawSolidCircle", "cc.DrawPrimitives.drawSolidCircle({x = 8, y = 8}, 4, 0, %s)"},
        {"drawQuadBezier", "cc.DrawPrimitives.drawQuadBezier({x = 0, y = 0}, {x = 4, y = 8}, {x = 8, y = 0}, %s)"},
        {"drawCubicBezier",
         "cc.DrawPrimitives.drawCubicBezier({x = 0, y = 0}, {x = 2, y = 8}, {x = 6, y = 8}, {x = 8, y = 0}, %s)"},
        {"drawCatmullRom", "cc.DrawPrimitives.drawCatmullRom({{x = 0, y = 0}, {x = 4, y = 8}, {x = 8, y = 0}}, %s)"},
        {"drawCardinalSpline",
         "cc.DrawPrimitives.drawCardinalSpline({{x = 0, y = 0}, {x = 4, y = 8}, {x = 8, y = 0}}, 0.5, %s)"},
    };
    const struct {
        const char* count;
        const char* logged;  // the count as the line gives it
    } refused[] = {{"0", "0"},
                   {"-3", "0"},
                   {"0.5", "0"},
                   {"65537", "65537"},
                   {"2e8", "200000000"},
                   {"4294967295", "4294967295"},
                   {"1e10", "4294967295"},
                   {"4294967296 + 5", "4294967295"}};
    cc::LogSink* sink = cc::LogSink::getInstance();
    for (const auto& curve : curves) {
        for (const auto& r : refused) {
            SCOPED_TRACE(std::string(curve.name) + " " + r.count);
            char code[256];
            // Puts the count expression in place of `%s`. Every call here fits in the 256-byte
            // buffer.
            std::snprintf(code, sizeof code, curve.call, r.count);
            // The sink is emptied before each call, so the line count covers that call alone.
            sink->clear();
            const unsigned long before = cc::DrawPrimitives::getDrawCount();
            ok(code);
            EXPECT_EQ(cc::DrawPrimitives::getDrawCount(), before);
            ASSERT_EQ(sink->lines().size(), 1u);
            EXPECT_EQ(sink->lines()[0], std::string("DrawPrimitives::") + curve.name + ": refused, " + r.logged +
                                            " segments (1 to 65536 are drawn)");
        }
        // Both ends of the range draw once and log nothing.
        for (const char* count : {"1", "65536"}) {
            SCOPED_TRACE(std::string(curve.name) + " " + count);
            char code[256];
            std::snprintf(code, sizeof code, curve.call, count);
            sink->clear();
            const unsigned long before = cc::DrawPrimitives::getDrawCount();
            ok(code);
            EXPECT_EQ(cc::DrawPrimitives::getDrawCount(), before + 1);
            EXPECT_TRUE(sink->lines().empty());
        }
    }
}

// Extensions come back as a list of more than one name, each non-empty and free of spaces. This
// shows the single extension string was split at its spaces.
TEST_F(GlWithContext, ExtensionsAreSplitIntoNames) {
    ok("names = gl.getSupportedExtensions() assert(#names > 1) "
       "for _, n in ipairs(names) do assert(#n > 0 and not n:find(' '), n) end");
}

}  // namespace
