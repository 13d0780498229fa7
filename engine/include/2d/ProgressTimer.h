// Shows part of a sprite: a radial sweep or a bar, by percentage.
#pragma once
#include <vector>

#include "2d/Node.h"
#include "renderer/Renderer.h"

namespace cc {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL = 0, BAR = 1 };

    // A null sprite is refused (null).
    static ProgressTimer* create(Sprite* sprite);
    // A timer without a sprite yet; it shows nothing until setSprite.
    static ProgressTimer* create();
    virtual bool initWithSprite(Sprite* sprite);

    Type getType() const { return _type; }
    // Values other than RADIAL and BAR are refused.
    void setType(Type type);
    // Clamped to 0..100.
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    // Null is refused. The timer takes the sprite's content size.
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    // Each component clamped to 0..1.
    void setMidpoint(const Vec2& point);
    Vec2 getMidpoint() const { return _midpoint; }
    // Each component clamped to 0..1.
    void setBarChangeRate(const Vec2& rate);
    Vec2 getBarChangeRate() const { return _barChangeRate; }

    void setColor(const Color3B& color) override;
    void setOpacity(GLubyte opacity) override;

    // Draws the shown part of the sprite: a radial sweep clockwise from the
    // top about the midpoint (counter-clockwise when reversed), or a bar
    // growing from the midpoint along the change rate (its outside when
    // reversed).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    // Appends the vertex at a point of the sprite's unit square.
    void addPoint(const V3F_C4B_T2F_Quad& quad, const Vec2& alpha);
    void buildRadial(const V3F_C4B_T2F_Quad& quad);
    void buildBar(const V3F_C4B_T2F_Quad& quad);
    TrianglesCommand _trianglesCommand;
    std::vector<V3F_C4B_T2F> _drawVerts;
    std::vector<unsigned short> _drawIndices;
    ProgressTimer() = default;
    ~ProgressTimer() override;

    Type _type = Type::RADIAL;
    float _percentage = 0.f;
    Sprite* _sprite = nullptr;
    bool _reverseDirection = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
};

}  // namespace cc
