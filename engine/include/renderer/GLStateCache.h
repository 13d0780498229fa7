// The GL state the engine last set: bound texture, program, blend function,
// vertex array object and enabled vertex attributes. Binding what is already
// bound is skipped. Code that changes GL state behind the cache calls
// invalidateStateCache.
#pragma once
#include <cstdint>

#include "base/Types.h"

namespace cc {
namespace GL {

enum : int {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR |
                                       VERTEX_ATTRIB_FLAG_TEX_COORD,
};

void invalidateStateCache();
void deleteProgram(GLuint program);
void useProgram(GLuint program);
void blendFunc(GLenum sfactor, GLenum dfactor);
void blendResetToCache();
void bindTexture2D(GLuint textureId);
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
void deleteTexture(GLuint textureId);
void activeTexture(GLenum texture);
void bindVAO(GLuint vaoId);
// Enables the attribute arrays whose bits are set and disables the others.
void enableVertexAttribs(uint32_t flags);
// After a draw from client memory: disables every attribute array and sets the
// pointers of the attributes whose bits are set to null, so that no attribute
// keeps the address of memory the caller is about to free. Binds no array
// buffer.
void releaseClientArrays(uint32_t flags);
// How many binds were skipped because the state was already set.
unsigned long skippedBinds();

}  // namespace GL
}  // namespace cc
