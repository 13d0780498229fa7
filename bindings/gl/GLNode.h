// A node whose drawing is a Lua function: every frame it queues one custom
// render command, and when the renderer runs it the node calls the draw
// handler that a script registered for it (kind GL_NODE_DRAW in the handler
// registry) with its model-view transform and the draw flags.
#pragma once
#include <cstdint>

#include "2d/Node.h"
#include "renderer/Renderer.h"

class GLNode : public cc::Node {
public:
    GLNode() = default;
    ~GLNode() override = default;

    void draw(cc::Renderer* renderer, const cc::Mat4& transform, uint32_t flags) override;
    // Calls the node's draw handler, when it has one, with a table of the 16
    // numbers of transform and the flags.
    void onDraw(const cc::Mat4& transform, uint32_t flags);

protected:
    cc::CustomCommand drawCommand;
};
