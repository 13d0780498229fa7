// Nodes that clip what their children draw: to a stencil node's shape (drawn
// into one bit of the stencil buffer per nesting level, eight levels at most),
// or to a rectangle (the scissor test). The stencil is visited before the
// children. Pixels of the stencil whose alpha is not above the threshold leave
// no mark (alpha test) when the threshold is below 1.
#pragma once
#include "2d/Node.h"
#include "renderer/ClipSupport.h"
#include "renderer/CommandSets.h"
#include "renderer/Renderer.h"

namespace cc {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    // A null stencil is allowed: the node then clips nothing away.
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Retains the new stencil; it enters and exits with this node. This node
    // and its ancestors are refused: the stencil would draw itself.
    void setStencil(Node* stencil);
    // True when the node has children to clip.
    bool hasContent() const { return !_children.empty(); }
    // Pixels whose alpha is above the threshold are drawn in the stencil; 1 by default.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    // With the children, the stencil takes the mask too.
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

protected:
    ClippingNode() = default;
    void onBeforeVisit();
    void onAfterDrawStencil();
    void onAfterVisit();
    // The commands of one drawing: a group of the stencil and the content
    // between the clip's start and end.
    struct Pass {
        GroupCommand group;
        CustomCommand beforeVisit, afterDrawStencil, afterVisit;
        bool queued() const {
            return group.isQueued() || beforeVisit.isQueued() || afterDrawStencil.isQueued() || afterVisit.isQueued();
        }
    };
    CommandSets<Pass> _passes;
    // The stencil state found before this node's turn, restored after it.
    StencilClip _stencilClip;
    ~ClippingNode() override;
    void passToStencil(void (Node::*call)());

    Node* _stencil = nullptr;
    float _alphaThreshold = 1.f;
    bool _inverted = false;
    // Set while a call passes to the stencil, so a stencil that became an
    // ancestor later is not entered again.
    bool _inStencil = false;
};

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return _clippingRegion; }
    void setClippingRegion(const Rect& clippingRegion) { _clippingRegion = clippingRegion; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

protected:
    ClippingRectangleNode() = default;
    ~ClippingRectangleNode() override = default;
    CustomCommand _beforeVisitCommand, _afterVisitCommand;
    Mat4 _worldTransform;
    ScissorClip _scissor;

    Rect _clippingRegion;
    bool _clippingEnabled = true;
};

}  // namespace cc
