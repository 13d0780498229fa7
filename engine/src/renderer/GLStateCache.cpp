// The GL state cache. Every call is a no-op without a GL context.
#include "renderer/GLStateCache.h"

#include <GL/glew.h>

#include "renderer/GLContext.h"

namespace cc {
namespace GL {

namespace {
// Size of the per-unit texture cache; bindTexture2DN ignores any unit at or past this count.
const int kTextureUnits = 16;
// Last value sent to GL for each piece of state. ~0u means unknown, so the first call with any
// other value reaches GL.
struct Cache {
    GLuint program = ~0u;
    GLenum blendSrc = ~0u, blendDst = ~0u;
    GLuint textures[kTextureUnits];
    GLenum activeUnit = ~0u;
    GLuint vao = ~0u;
    uint32_t attribs = ~0u;
    // Calls that matched the cache and were not sent to GL.
    unsigned long skipped = 0;
    Cache() {
        for (GLuint& t : textures) t = ~0u;
    }
};
// One function-local cache, built on first use and shared by every call here.
Cache& cache() {
    static Cache c;
    return c;
}

// Sets the blend function on GL. Colour takes the factors as given; alpha
// takes GL_ONE in place of a GL_SRC_ALPHA source factor, so what is drawn
// into a render texture keeps alpha a + (1 - a) * destination alpha and
// premultiplied colour, and draws back as it would have drawn directly.
void applyBlend(GLenum sfactor, GLenum dfactor) {
    // ONE, ZERO leaves the destination as the source, so blending is switched off instead.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(sfactor, dfactor, sfactor == GL_SRC_ALPHA ? GL_ONE : sfactor, dfactor);
}
}  // namespace

// Marks every field unknown but keeps the skip count. Use it when GL state has changed outside
// these functions.
void invalidateStateCache() {
    unsigned long skipped = cache().skipped;
    cache() = Cache();
    cache().skipped = skipped;
}

unsigned long skippedBinds() { return cache().skipped; }

void deleteProgram(GLuint program) {
    if (!GLContext::available() || !program) return;
    // Forgets the program only when it is the one deleted, so a later useProgram with a reused id
    // is not skipped.
    if (cache().program == program) cache().program = ~0u;
    glDeleteProgram(program);
}

void useProgram(GLuint program) {
    if (!GLContext::available()) return;
    if (cache().program == program) {
        ++cache().skipped;
        return;
    }
    cache().program = program;
    glUseProgram(program);
}

void blendFunc(GLenum sfactor, GLenum dfactor) {
    if (!GLContext::available()) return;
    Cache& c = cache();
    if (c.blendSrc == sfactor && c.blendDst == dfactor) {
        ++c.skipped;
        return;
    }
    c.blendSrc = sfactor;
    c.blendDst = dfactor;
    applyBlend(sfactor, dfactor);
}

void blendResetToCache() {
    if (!GLContext::available()) return;
    Cache& c = cache();
    glBlendEquation(GL_FUNC_ADD);
    // No factors cached yet: only the equation is reset.
    if (c.blendSrc == ~0u) return;
    // Sent without the cache check, so GL matches the cache again.
    applyBlend(c.blendSrc, c.blendDst);
}

void activeTexture(GLenum texture) {
    if (!GLContext::available()) return;
    if (cache().activeUnit == texture) {
        ++cache().skipped;
        return;
    }
    cache().activeUnit = texture;
    glActiveTexture(texture);
}

// Example: bindTexture2DN(2, 7) selects GL_TEXTURE0 + 2 through activeTexture, which has its own
// cache, and binds 7 there. Repeating the same call only adds one skip.
void bindTexture2DN(GLuint unit, GLuint textureId) {
    if (!GLContext::available() || unit >= GLuint(kTextureUnits)) return;
    if (cache().textures[unit] == textureId) {
        ++cache().skipped;
        return;
    }
    cache().textures[unit] = textureId;
    activeTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void bindTexture2D(GLuint textureId) { bindTexture2DN(0, textureId); }

void deleteTexture(GLuint textureId) {
    if (!GLContext::available() || !textureId) return;
    // Clears every unit holding the deleted id, so binding a reused id later reaches GL.
    for (GLuint& t : cache().textures)
        if (t == textureId) t = ~0u;
    glDeleteTextures(1, &textureId);
}

void bindVAO(GLuint vaoId) {
    if (!GLContext::available()) return;
    if (cache().vao == vaoId) {
        ++cache().skipped;
        return;
    }
    cache().vao = vaoId;
    // The function pointer is null when the driver lacks it; the id is still cached.
    if (glBindVertexArray) glBindVertexArray(vaoId);
}

void enableVertexAttribs(uint32_t flags) {
    if (!GLContext::available()) return;
    Cache& c = cache();
    for (int i = 0; i < 16; ++i) {
        uint32_t bit = 1u << i;
        bool on = (flags & bit) != 0;
        // Only bits 0 to 15 count. Example: cached 0b101 and flags 0b011 leave bit 0 alone, enable
        // 1 and disable 2. When the cache is unknown, every attribute is set.
        if (c.attribs != ~0u && ((c.attribs & bit) != 0) == on) continue;
        if (on)
            glEnableVertexAttribArray(GLuint(i));
        else
            glDisableVertexAttribArray(GLuint(i));
    }
    c.attribs = flags;
}

void releaseClientArrays(uint32_t flags) {
    if (!GLContext::available()) return;
    // With no array buffer bound, each flagged attribute's pointer becomes address zero instead of
    // a buffer offset; then all attributes are disabled.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (int i = 0; i < 16; ++i)
        if (flags & (1u << i)) glVertexAttribPointer(GLuint(i), 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    enableVertexAttribs(VERTEX_ATTRIB_FLAG_NONE);
}

}  // namespace GL
}  // namespace cc
