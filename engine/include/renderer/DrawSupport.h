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
// The node's program, else the named default program.
GLProgram* draw_program_for(const Node* node, const char* defaultName);
// The node's displayed colour and opacity, premultiplied when asked or when the
// node's opacity modifies its colour.
Color4B draw_vertex_color(const Node* node, bool premultiplied);
// True the first time a key is seen: a skipped draw is logged once.
bool draw_first_report(const void* key);

}  // namespace cc
