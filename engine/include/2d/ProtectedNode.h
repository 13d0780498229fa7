// A node with a second list of children that the ordinary child calls do not
// see (a widget's own decorations). Protected children enter, exit, clean up,
// draw and take the cascaded colour and opacity like ordinary ones.
#pragma once
#include "2d/Node.h"

namespace cc {

class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    // Null, a child that has a parent, and this node or an ancestor are refused.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    // The displayed colour (opacity) goes back to the real one, and every child,
    // protected or not, is shown as if its parent were white (opaque).
    virtual void disableCascadeColor();
    virtual void disableCascadeOpacity();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The mask goes to the protected children too (with applyChildren).
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    using Node::visit;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCascadeOpacityEnabled(bool enabled) override;
    void setCascadeColorEnabled(bool enabled) override;

protected:
    ProtectedNode() = default;
    ~ProtectedNode() override;
    void detachProtectedChild(Node* child, bool cleanup);
    bool holdsChild(const Node* node) const override;

    Vector<Node*> _protectedChildren;
};

}  // namespace cc
