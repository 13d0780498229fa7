// Clipping shared by the nodes that clip what they draw: a scissor rectangle
// and the levels of the stencil buffer. Both are used from custom commands, at
// their place while the frame renders. Nested clips intersect: a scissor keeps
// only the part inside the one it nests in, and each stencil level adds one
// bit that content must have together with every outer level's bit.
#pragma once
#include "math/Mat4.h"
#include "math/Rect.h"

namespace cc {

class ScissorClip {
public:
    // Clips to the bounding box in framebuffer pixels of the rectangle given in
    // a node's space (nodeToWorld takes it to the world), through the current
    // projection and viewport, inside the scissor box already in force.
    void begin(const Mat4& nodeToWorld, const Rect& rect);
    // Puts back the scissor in force before begin.
    void end();

private:
    bool _wasOn = false;
    int _saved[4] = {0, 0, 0, 0};
};

class StencilClip {
public:
    // Before the stencil shape draws: takes the next level and makes the shape
    // mark it (clear it when inverted) without drawing colour. Shape pixels
    // whose alpha is not above alphaThreshold (below 1) are left out.
    void begin(bool inverted, float alphaThreshold);
    // Before the content draws: content passes where this level and every
    // outer level are marked.
    void afterShape();
    // After the content: gives the level back.
    void end();
    // More levels than the stencil has bits: the clip lets everything through.
    static const int kLevels = 8;

private:
    bool _wasOn = false;
    int _level = -1;
};

}  // namespace cc
