// A node with a second list of children that the ordinary child calls do not
// see (a widget's own decorations). Protected children enter, exit, clean up,
// draw and take the cascaded colour and opacity like ordinary ones.
//
// Some of them are the node's own (a widget's renderers, which it keeps by
// plain pointer and relies on): the removals below leave those in place and
// take only the others; the node itself takes an own child out with
// removeOwnProtectedChild.
#pragma once
#include <vector>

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
    // An own child is refused (with a log line); by tag, the first protected
    // child of the tag that is not an own one goes.
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    // Every protected child but the own ones.
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    // A protected child the node relies on: added as addProtectedChild adds,
    // and only removeOwnProtectedChild takes it out again.
    void addOwnProtectedChild(Node* child, int localZOrder, int tag);
    void removeOwnProtectedChild(Node* child, bool cleanup = true);
    bool isOwnProtectedChild(const Node* child) const;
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
    // The own ones among them (held through _protectedChildren).
    std::vector<Node*> _ownProtectedChildren;
};

}  // namespace cc
