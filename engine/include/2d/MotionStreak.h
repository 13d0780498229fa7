// A fading trail behind a moving node. Each update adds the node's position
// as a new point once it has moved at least the minimum segment, and drops
// points older than the fade time. The points are drawn as a strip of the
// stroke's width, fading from opaque at the newest point.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/Renderer.h"

namespace cc {

class Texture2D;

class MotionStreak : public Node {
public:
    // The blend function its drawing uses (stored; default alpha non premultiplied).
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    // An untextured white streak that fades at once.
    static MotionStreak* create();
    // A null texture is allowed (an untextured streak).
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    // The texture of the file, through the texture cache; a missing file gives
    // an untextured streak.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path);
    virtual bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void tintWithColor(const Color3B& colors);
    // Forgets every point.
    void reset();
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }
    bool isStartingPositionInitialized() const { return _startingPositionInitialized; }
    void setStartingPositionInitialized(bool initialized) { _startingPositionInitialized = initialized; }

    float getFadeTime() const { return _fadeDelta; }
    float getMinSegment() const { return _minSeg; }
    float getStroke() const { return _stroke; }
    // The points of the trail, oldest first, and the most it keeps.
    size_t getPointCount() const { return _points.size(); }
    size_t getMaxPoints() const { return _maxPoints; }

    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void update(float delta) override;
    // The points are in the parent's space, so the strip is drawn with the
    // parent's transform.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    QuadCommand _quadCommand;
    std::vector<V3F_C4B_T2F_Quad> _drawQuads;
    MotionStreak() = default;
    ~MotionStreak() override;

    struct Point {
        Vec2 position;
        float age;
    };
    std::deque<Point> _points;
    size_t _maxPoints = 2;
    float _fadeDelta = 0.f;
    float _minSeg = 0.f;
    float _stroke = 0.f;
    bool _fastMode = false;
    bool _startingPositionInitialized = false;
    Texture2D* _texture = nullptr;
};

}  // namespace cc
