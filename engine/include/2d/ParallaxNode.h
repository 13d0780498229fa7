// A node that moves each child by its own ratio of the node's movement, for
// layered scrolling backgrounds.
#pragma once
#include <string>
#include <vector>

#include "2d/Node.h"
#include "math/Vec2.h"

namespace cc {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create() {
        auto* object = new ParallaxNode();
        object->autorelease();
        return object;
    }

    // Adds a child that moves by ratio times the node's movement, placed at offset.
    virtual void addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset);
    // The plain forms carry no ratio: they are refused with a logged line.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Repositions the children when the node has moved since the last visit.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    // The ratio and offset of a child added with addChild, or false.
    bool getParallaxOf(const Node* child, Vec2* ratio, Vec2* offset) const;
    size_t getParallaxCount() const { return _entries.size(); }

protected:
    ParallaxNode() = default;
    ~ParallaxNode() override;

private:
    struct Entry {
        Node* child;
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> _entries;  // children are held by the node's child list
    Vec2 _lastPosition{-100.f, -100.f};
};

}  // namespace cc
