// Particle emitters. Each emitter simulates its particles in update(dt) (the
// director's step): it emits at its emission rate while active, ages every
// particle and moves it by its mode (gravity or radius), and stops when its
// duration has run out. Emitters load their settings from a property-list
// file or a dictionary of the same keys. Nothing is drawn without a GL
// context; the quads are kept as state.
#pragma once
#include <sys/types.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "base/Value.h"
#include "math/Rect.h"
#include "renderer/Renderer.h"

namespace cc {

class Texture2D;
class TextureAtlas;
class SpriteFrame;
class EventCustom;
class ParticleBatchNode;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static const int DURATION_INFINITY = -1;
    static const int START_SIZE_EQUAL_TO_END_SIZE = -1;
    static const int START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    // An emitter loaded from a property-list file; null when the file is
    // missing or is not an emitter dictionary.
    static ParticleSystem* create(const std::string& plistFile);
    // An empty emitter with room for this many particles; null when negative.
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    virtual bool initWithTotalParticles(int numberOfParticles);
    bool initWithFile(const std::string& plistFile);
    // dirname: the folder the texture name is relative to ("" for none).
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");

    // Emits one particle; false when the emitter is full.
    bool addParticle();
    void stopSystem();
    // Starts again: active, elapsed time zero, every particle dies at the next step.
    void resetSystem();
    bool isFull() const { return _particleCount == _totalParticles; }
    void update(float dt) override;
    void updateWithNoTime() { update(0.f); }
    // Called after each step to refresh the quads; counts the refreshes.
    virtual void postStep() { ++_postSteps; }
    int getPostStepCount() const { return _postSteps; }

    void onEnter() override;
    void onExit() override;

    // The emitter keeps its own transform flag for these.
    void setRotation(float degrees) override;
    void setScale(float scale) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    using Node::setScale;

    bool isActive() const { return _isActive; }
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    ParticleBatchNode* getBatchNode() const { return _batchNode; }
    // The batch node that draws this emitter (not retained: it is the parent).
    virtual void setBatchNode(ParticleBatchNode* batchNode);
    int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int index) { _atlasIndex = index; }

    int getParticleCount() const { return _particleCount; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& pos) { _sourcePosition = pos; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& pos) { _posVar = pos; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float v) { _angleVar = v; }

    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }

    // Gravity mode.
    const Vec2& getGravity() const { return _modeA.gravity; }
    void setGravity(const Vec2& g) { _modeA.gravity = g; }
    float getSpeed() const { return _modeA.speed; }
    void setSpeed(float speed) { _modeA.speed = speed; }
    float getSpeedVar() const { return _modeA.speedVar; }
    void setSpeedVar(float v) { _modeA.speedVar = v; }
    float getTangentialAccel() const { return _modeA.tangentialAccel; }
    void setTangentialAccel(float t) { _modeA.tangentialAccel = t; }
    float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _modeA.tangentialAccelVar = v; }
    float getRadialAccel() const { return _modeA.radialAccel; }
    void setRadialAccel(float t) { _modeA.radialAccel = t; }
    float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    void setRadialAccelVar(float v) { _modeA.radialAccelVar = v; }
    bool getRotationIsDir() const { return _modeA.rotationIsDir; }
    void setRotationIsDir(bool t) { _modeA.rotationIsDir = t; }

    // Radius mode.
    float getStartRadius() const { return _modeB.startRadius; }
    void setStartRadius(float r) { _modeB.startRadius = r; }
    float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    void setStartRadiusVar(float v) { _modeB.startRadiusVar = v; }
    float getEndRadius() const { return _modeB.endRadius; }
    void setEndRadius(float r) { _modeB.endRadius = r; }
    float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    void setEndRadiusVar(float v) { _modeB.endRadiusVar = v; }
    float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    void setRotatePerSecond(float d) { _modeB.rotatePerSecond = d; }
    float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { _modeB.rotatePerSecondVar = v; }

    float getStartSize() const { return _startSize; }
    void setStartSize(float s) { _startSize = s; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float s) { _endSize = s; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float s) { _startSpin = s; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float s) { _endSpin = s; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }

    // The room for particles. A negative count is refused; in a batch node
    // the emitter cannot grow beyond what it had when it joined.
    virtual int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int totalParticles);

    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool v) override { _opacityModifyRGB = v; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool v) { _isAutoRemoveOnFinish = v; }

    Texture2D* getTexture() const { return _texture; }
    // Retained; null clears the texture.
    virtual void setTexture(Texture2D* texture);

    // True once a transform setter ran since the last step.
    bool isTransformSystemDirty() const { return _transformSystemDirty; }

    // The live particles (tests and the quad refresh).
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        unsigned int atlasIndex = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode.
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };
    const std::vector<Particle>& getParticles() const { return _particles; }

protected:
    ParticleSystem();
    ~ParticleSystem() override;
    void initParticle(Particle& particle);
    float random11();  // in [-1, 1]

    std::vector<Particle> _particles;  // the first _particleCount are alive
    int _particleCount = 0;
    int _totalParticles = 0;
    int _allocatedParticles = 0;
    float _elapsed = 0.f;
    float _emitCounter = 0.f;
    bool _isActive = true;
    bool _isAutoRemoveOnFinish = false;
    bool _transformSystemDirty = false;
    bool _opacityModifyRGB = false;
    int _postSteps = 0;
    int _atlasIndex = 0;
    ParticleBatchNode* _batchNode = nullptr;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string _plistFile;

    float _duration = 0.f;
    Vec2 _sourcePosition, _posVar;
    float _life = 0.f, _lifeVar = 0.f;
    float _angle = 0.f, _angleVar = 0.f;
    Mode _emitterMode = Mode::GRAVITY;
    struct {
        Vec2 gravity;
        float speed = 0.f, speedVar = 0.f;
        float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
        float radialAccel = 0.f, radialAccelVar = 0.f;
        bool rotationIsDir = false;
    } _modeA;
    struct {
        float startRadius = 0.f, startRadiusVar = 0.f;
        float endRadius = 0.f, endRadiusVar = 0.f;
        float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;
    } _modeB;
    float _startSize = 0.f, _startSizeVar = 0.f, _endSize = 0.f, _endSizeVar = 0.f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0.f, _startSpinVar = 0.f, _endSpin = 0.f, _endSpinVar = 0.f;
    float _emissionRate = 0.f;
    PositionType _positionType = PositionType::FREE;
    std::minstd_rand _random;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    // An empty emitter with no room for particles.
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    // The texture and the part of it every particle shows (in points).
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void setTexture(Texture2D* texture) override;
    const Rect& getTextureRect() const { return _textureRect; }
    // True while the rectangle is a sprite frame's stored turned: the
    // particles then draw its image upright.
    bool isTextureRectRotated() const { return _textureRectRotated; }
    // The frame's texture and rectangle, turned upright when the frame is
    // stored rotated (its trimmed part fills each particle); null is refused.
    void setDisplayFrame(SpriteFrame* spriteFrame);
    // Rebuilds the vertex buffers after the GL context came back; counted.
    void listenRendererRecreated(EventCustom* event) { ++_rendererRecreated; }
    int getRendererRecreatedCount() const { return _rendererRecreated; }
    void postStep() override;
    int getQuadCount() const { return _quadCount; }
    // One quad per live particle: its size, rotation and colour over the
    // texture rectangle, placed by the position type.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    ParticleSystemQuad() = default;
    QuadCommand _quadCommand;
    std::vector<V3F_C4B_T2F_Quad> _drawQuads;
    Rect _textureRect;
    bool _textureRectRotated = false;
    int _rendererRecreated = 0;
    int _quadCount = 0;
};

// Draws emitters that share its texture in one atlas. Only emitters join it as
// children, and only with its texture (or none).
class ParticleBatchNode : public Node {
public:
    // The blend function its drawing uses (stored; default alpha premultiplied).
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    static const int DEFAULT_CAPACITY = 500;
    // The image file's texture; null when the image cannot be loaded.
    static ParticleBatchNode* create(const std::string& fileImage, int capacity = DEFAULT_CAPACITY);
    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);
    bool initWithTexture(Texture2D* texture, int capacity);

    // Anything but an emitter with this node's texture (or none) is refused.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    // Puts the emitter at this child index; out-of-range indexes are refused.
    void insertChild(ParticleSystem* system, int index);
    void removeChild(Node* child, bool cleanup) override;
    // Out-of-range indexes are refused.
    void removeChildAtIndex(int index, bool doCleanup);
    void removeAllChildrenWithCleanup(bool doCleanup) override;
    // Turns one quad of the atlas off; out-of-range indexes are refused.
    void disableParticle(int particleIndex);

    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retained; null leaves the node without an atlas.
    void setTextureAtlas(TextureAtlas* atlas);
    // Recomputes the atlas indexes of the children after a change.
    void updateAllAtlasIndexes();
    // The atlas quads the children use, from index 0.
    int getQuadsInUse() const { return _quadsInUse; }
    bool isParticleDisabled(int particleIndex) const { return _disabledQuads.count(particleIndex) != 0; }

protected:
    ParticleBatchNode() = default;
    ~ParticleBatchNode() override;
    bool accepts(Node* child) const;
    void setQuadsInUse(int quads);
    TextureAtlas* _textureAtlas = nullptr;
    int _quadsInUse = 0;
    std::set<int> _disabledQuads;
};

// The preset emitters: each initialises itself with its own look.
#define CC_PARTICLE_PRESET(Name)                                                \
    class Name : public ParticleSystemQuad {                                    \
    public:                                                                     \
        static Name* create();                                                  \
        static Name* createWithTotalParticles(int numberOfParticles);           \
        bool init() override { return initWithTotalParticles(defaultTotal()); } \
        bool initWithTotalParticles(int numberOfParticles) override;            \
        static int defaultTotal();                                              \
                                                                                \
    protected:                                                                  \
        Name() = default;                                                       \
    };

CC_PARTICLE_PRESET(ParticleFire)
CC_PARTICLE_PRESET(ParticleFireworks)
CC_PARTICLE_PRESET(ParticleSun)
CC_PARTICLE_PRESET(ParticleGalaxy)
CC_PARTICLE_PRESET(ParticleFlower)
CC_PARTICLE_PRESET(ParticleMeteor)
CC_PARTICLE_PRESET(ParticleSpiral)
CC_PARTICLE_PRESET(ParticleExplosion)
CC_PARTICLE_PRESET(ParticleSmoke)
CC_PARTICLE_PRESET(ParticleSnow)
CC_PARTICLE_PRESET(ParticleRain)

#undef CC_PARTICLE_PRESET

}  // namespace cc
