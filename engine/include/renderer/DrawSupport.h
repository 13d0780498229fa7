// Small helpers shared by the nodes that draw: the white texture of untextured
// quads, the program a node draws with, and a node's vertex colour.
#pragma once
#include "base/Types.h"

namespace cc {

class GLProgram;
class Node;
class Texture2D;

// 2 x 2 white pixels; never freed.
Texture2D* draw_white_texture();
// The node's program, else the named default program (one of the
// GLProgram::SHADER_NAME constants: it is found by its address).
GLProgram* draw_program_for(const Node* node, const char* defaultName);
// The node's displayed colour and opacity, premultiplied when asked or when the
// node's opacity modifies its colour.
Color4B draw_vertex_color(const Node* node, bool premultiplied);
// The blend function to draw with for a blend function a node keeps: over a
// premultiplied texture (whose vertex colour is premultiplied too) a
// GL_SRC_ALPHA source factor becomes GL_ONE, as the colour already carries
// its alpha; alpha is not applied twice, so edges keep their colour.
BlendFunc draw_blend_for(const BlendFunc& blend, bool premultiplied);
// True the first time a key is seen: a skipped draw is logged once.
bool draw_first_report(const void* key);

}  // namespace cc
