/*
 * Reads particle emitters from property-list XML, runs them frame by frame, groups them under
 * batch nodes that share one texture atlas, and builds preset emitters. A ParticleSystem gets a
 * fixed pool of particles at init, up to kMaxParticles. It is then filled in from a dictionary
 * that readPlistDict produces, or from a Preset row through applyPreset. Once onEnter has
 * scheduled update, each step emits at the emission rate, moves the live particles, and packs the
 * dead ones out so that the live ones fill slots 0 to _particleCount - 1. ParticleBatchNode takes
 * only emitters whose texture matches its own and gives each one a run of consecutive atlas
 * indexes.
 */
#include "2d/Particle.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Services.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {
// More particles than this are refused: the room is allocated at once.
const int kMaxParticles = 1 << 20;

// A missing key or a null value gives the fallback. Any other value goes through Value::asFloat,
// so a number stored as a string is converted there.
float number(const ValueMap& d, const char* key, float fallback = 0.f) {
    auto it = d.find(key);
    return it == d.end() || it->second.isNull() ? fallback : it->second.asFloat();
}

// Keeps the trailing slash so that a texture name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare file name gives "".
std::string particleDirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Property-list dictionaries (the emitter file format): dict, array, string,
// real, integer, true and false.
Value plistValue(const tinyxml2::XMLElement* e);
// Each key element is paired with the element that follows it. A key followed by another key, or
// by nothing, is skipped. A repeated key keeps its last value, and a key with no text is stored
// under "".
ValueMap plistDict(const tinyxml2::XMLElement* dict) {
    ValueMap out;
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        auto* v = k->NextSiblingElement();
        if (!v || std::strcmp(v->Name(), "key") == 0) continue;
        out[k->GetText() ? k->GetText() : ""] = plistValue(v);
    }
    return out;
}
// Any element name not tested below falls through to a string holding the element's text.
Value plistValue(const tinyxml2::XMLElement* e) {
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    if (std::strcmp(name, "dict") == 0) return Value(plistDict(e));
    if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (auto* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) items.push_back(plistValue(v));
        return Value(items);
    }
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    if (std::strcmp(name, "integer") == 0) {
        // Non-numeric text parses to 0. Values beyond int's range are clamped rather than wrapped,
        // so "3000000000" becomes INT_MAX.
        long long n = std::strtoll(text, nullptr, 10);
        return Value(int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n))));
    }
    if (std::strcmp(name, "real") == 0) return Value(std::strtod(text, nullptr));
    return Value(std::string(text));
}
// Empty text or an XML error gives an empty map, which initWithFile treats as a refusal. The root
// may be a plist element wrapping a dict, or a dict by itself. Any other root gives an empty map.
ValueMap readPlistDict(const std::string& text) {
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return {};
    const tinyxml2::XMLElement* top = doc.RootElement();
    if (top && std::strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
    return top && std::strcmp(top->Name(), "dict") == 0 ? plistDict(top) : ValueMap();
}

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
}  // namespace

// ---------------------------------------------------------------- ParticleSystem

ParticleSystem::ParticleSystem() : _random(5489u) {}

// Drops the reference that setTexture took.
ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

// On success the emitter is handed to the autorelease pool. On failure it is deleted here, so
// callers only ever see null or a live object.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* system = new ParticleSystem();
    if (system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

// The count is checked before Node::init, so a refused count leaves the node uninitialised. Zero
// is accepted and gives an emitter that never emits. The pool is sized once here, and only
// setTotalParticles grows it. Mode, blend and position type are reset, which is why
// initWithDictionary calls this first and sets its fields afterwards.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles < 0 || numberOfParticles > kMaxParticles) {
        log("ParticleSystem: refused, %d particles", numberOfParticles);
        return false;
    }
    if (!Node::init()) return false;
    _totalParticles = _allocatedParticles = numberOfParticles;
    _particles.assign(size_t(numberOfParticles), Particle());
    _particleCount = 0;
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    _transformSystemDirty = false;
    return true;
}

// _plistFile is stored only after the file has parsed. The texture directory comes from the name
// as given, not from the resolved full path.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    if (plistFile.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    if (!files->isFileExist(path)) {
        log("ParticleSystem: refused, the emitter file %s is not found", plistFile.c_str());
        return false;
    }
    // The file is refused at its first bytes when it is no XML document.
    ValueMap dict = readPlistDict(files->getXmlTextFromFile(path, nullptr));
    if (dict.empty()) {
        log("ParticleSystem: refused, %s is not an emitter file", plistFile.c_str());
        return false;
    }
    _plistFile = path;
    return initWithDictionary(dict, particleDirectoryOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    if (d.empty()) return false;
    // A missing maxParticles gives 0, which is accepted. A negative or oversized value makes
    // initWithTotalParticles refuse. The float is truncated toward zero.
    int maxParticles = int(number(d, "maxParticles"));
    if (!initWithTotalParticles(maxParticles)) return false;

    _angle = number(d, "angle");
    _angleVar = number(d, "angleVariance");
    _duration = number(d, "duration");
    // When the blend keys are absent, the factors default to premultiplied alpha.
    _blendFunc.src = GLenum(number(d, "blendFuncSource", float(BlendFunc::ALPHA_PREMULTIPLIED.src)));
    _blendFunc.dst = GLenum(number(d, "blendFuncDestination", float(BlendFunc::ALPHA_PREMULTIPLIED.dst)));
    // Reads the four keys prefix+"Red", "Green", "Blue" and "Alpha". Any that are missing count as
    // 0.
    auto color = [&](const char* prefix) {
        std::string p(prefix);
        return Color4F(number(d, (p + "Red").c_str()), number(d, (p + "Green").c_str()),
                       number(d, (p + "Blue").c_str()), number(d, (p + "Alpha").c_str()));
    };
    _startColor = color("startColor");
    _startColorVar = color("startColorVariance");
    _endColor = color("finishColor");
    _endColorVar = color("finishColorVariance");
    _startSize = number(d, "startParticleSize");
    _startSizeVar = number(d, "startParticleSizeVariance");
    _endSize = number(d, "finishParticleSize");
    _endSizeVar = number(d, "finishParticleSizeVariance");
    Node::setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    _posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    _startSpin = number(d, "rotationStart");
    _startSpinVar = number(d, "rotationStartVariance");
    _endSpin = number(d, "rotationEnd");
    _endSpinVar = number(d, "rotationEndVariance");
    // An emitterType of 1 selects radius mode. Any other value, including a missing key, selects
    // gravity. Only the chosen mode's fields are read.
    _emitterMode = int(number(d, "emitterType")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    if (_emitterMode == Mode::GRAVITY) {
        _modeA.gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
        _modeA.speed = number(d, "speed");
        _modeA.speedVar = number(d, "speedVariance");
        _modeA.radialAccel = number(d, "radialAcceleration");
        _modeA.radialAccelVar = number(d, "radialAccelVariance");
        _modeA.tangentialAccel = number(d, "tangentialAcceleration");
        _modeA.tangentialAccelVar = number(d, "tangentialAccelVariance");
        auto it = d.find("rotationIsDir");
        _modeA.rotationIsDir = it != d.end() && it->second.asBool();
    } else {
        _modeB.startRadius = number(d, "maxRadius");
        _modeB.startRadiusVar = number(d, "maxRadiusVariance");
        // maxRadius becomes the start radius and minRadius the end radius, so particles travel
        // from the first toward the second.
        _modeB.endRadius = number(d, "minRadius");
        _modeB.endRadiusVar = number(d, "minRadiusVariance");
        _modeB.rotatePerSecond = number(d, "rotatePerSecond");
        _modeB.rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    }
    _life = number(d, "particleLifespan");
    _lifeVar = number(d, "particleLifespanVariance");
    // Spreads the whole pool over one lifespan: 300 particles with a life of 2 gives 150 per
    // second, so new particles arrive as the first ones die. A life of zero or a missing life
    // turns emission off.
    _emissionRate = _life > 0.f ? float(_totalParticles) / _life : 0.f;
    int positionType = int(number(d, "positionType", 0.f));
    // An out-of-range type keeps the FREE type that initWithTotalParticles set.
    if (positionType >= 0 && positionType <= 2) _positionType = PositionType(positionType);

    auto it = d.find("textureFileName");
    std::string textureName = it == d.end() ? std::string() : it->second.asString();
    if (!textureName.empty()) {
        // An absolute name is used as it is. A relative name is tried beside the emitter file
        // first, then as a bare name. If no texture loads, the failure is logged and init still
        // succeeds, leaving an emitter without a texture.
        std::string path = textureName[0] == '/' ? textureName : dirname + textureName;
        Texture2D* texture = TextureCache::getInstance()->addImage(path);
        if (!texture && path != textureName) texture = TextureCache::getInstance()->addImage(textureName);
        if (texture)
            setTexture(texture);
        else
            log("ParticleSystem: texture %s not loaded", textureName.c_str());
    }
    return true;
}

// Draws uniformly from [-1, 1). Each variance is scaled by one draw, so a base of 10 with a
// variance of 2 lands in [8, 12).
float ParticleSystem::random11() { return std::uniform_real_distribution<float>(-1.f, 1.f)(_random); }

// When the pool is full this returns false and changes nothing. Otherwise it fills the slot at
// _particleCount, which update's packing keeps as the first free slot.
bool ParticleSystem::addParticle() {
    if (isFull() || _particleCount >= int(_particles.size())) return false;
    Particle& particle = _particles[size_t(_particleCount)];
    initParticle(particle);
    ++_particleCount;
    return true;
}

void ParticleSystem::initParticle(Particle& p) {
    // Resets the whole slot so that nothing is carried over from the particle that last died
    // there.
    p = Particle();
    // A negative life is clamped to 0, and such a particle is removed on the next update.
    p.timeToLive = std::max(0.f, _life + _lifeVar * random11());
    // Each draw in a statement of its own: the order of a call's arguments is
    // the compiler's choice, and the particles must not depend on it.
    float dx = random11();
    float dy = random11();
    p.pos = Vec2(_sourcePosition.x + _posVar.x * dx, _sourcePosition.y + _posVar.y * dy);

    auto colour = [&](const Color4F& base, const Color4F& var) {
        float r = random11();
        float g = random11();
        float b = random11();
        float a = random11();
        return Color4F(clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
                       clamp01(base.a + var.a * a));
    };
    Color4F start = colour(_startColor, _startColorVar);
    Color4F end = colour(_endColor, _endColorVar);
    p.color = start;
    // A life of 1 is used as the divisor when timeToLive is 0, to avoid dividing by zero; that
    // particle dies on the next step anyway.
    float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    // The deltas are changes per second that reach the end colour at the end of life. For example,
    // red going from 1 to 0 over 2 seconds gives -0.5 per second.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    float startSize = std::max(0.f, _startSize + _startSizeVar * random11());
    p.size = startSize;
    // The START_SIZE_EQUAL_TO_END_SIZE sentinel keeps the size constant. In that case no random
    // draw is used, which shifts every later draw by one.
    if (_endSize == float(START_SIZE_EQUAL_TO_END_SIZE)) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, _endSize + _endSizeVar * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = _startSpin + _startSpinVar * random11();
    float endSpin = _endSpin + _endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // FREE records the emitter origin in world space and RELATIVE records the node's position. Any
    // other type leaves startPos at its default.
    if (_positionType == PositionType::FREE)
        p.startPos = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        p.startPos = getPosition();

    // The angle is in degrees with variance, converted to radians. In gravity mode, an angle of 90
    // with speed 60 gives dir (0, 60).
    float a = degreesToRadians(_angle + _angleVar * random11());
    if (_emitterMode == Mode::GRAVITY) {
        Vec2 v(std::cos(a), std::sin(a));
        float s = _modeA.speed + _modeA.speedVar * random11();
        p.dir = Vec2(v.x * s, v.y * s);
        p.radialAccel = _modeA.radialAccel + _modeA.radialAccelVar * random11();
        p.tangentialAccel = _modeA.tangentialAccel + _modeA.tangentialAccelVar * random11();
        // The rotation follows the direction of travel, with the sign flipped: dir (0, 60) gives
        // -90 degrees.
        if (_modeA.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.f / kPi;
    } else {
        float startRadius = _modeB.startRadius + _modeB.startRadiusVar * random11();
        float endRadius = _modeB.endRadius + _modeB.endRadiusVar * random11();
        p.radius = startRadius;
        // The sentinel on the emitter's end radius keeps the radius constant for every particle.
        p.deltaRadius = _modeB.endRadius == float(START_RADIUS_EQUAL_TO_END_RADIUS) ? 0.f
                                                                                    : (endRadius - startRadius) / life;
        p.angle = a;
        // Converted to radians because update adds this value straight onto angle, which cos and
        // sin read.
        p.degreesPerSecond = degreesToRadians(_modeB.rotatePerSecond + _modeB.rotatePerSecondVar * random11());
    }
}

// Particles already alive run out their lives. Clearing _emitCounter stops leftover time from
// emitting a burst after resetSystem.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.f;
}

// Zeroing timeToLive makes every live particle die on the next update instead of freeing it now.
// _emitCounter is left as it is.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0.f;
    for (int i = 0; i < _particleCount; ++i) _particles[size_t(i)].timeToLive = 0.f;
}

void ParticleSystem::update(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;  // NaN and negative steps count as no time
    if (_isActive && _emissionRate > 0.f) {
        float rate = 1.0f / _emissionRate;
        // Time only builds up while there is room, so a full pool does not bank time and then
        // burst when particles die.
        if (_particleCount < _totalParticles) _emitCounter += dt;
        // Example: at 100 per second the interval is 0.01, so dt 0.035 emits three particles and
        // leaves 0.005. The test is strict, so a counter exactly equal to the interval waits for
        // the next step.
        while (_particleCount < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        // A timed emitter stops once the elapsed time passes its duration. The DURATION_INFINITY
        // sentinel never stops.
        if (_duration != float(DURATION_INFINITY) && _duration < _elapsed) stopSystem();
    }

    int i = 0;
    // i advances only past a live particle. After a swap, the particle moved into slot i is
    // checked in the same pass and gets its dt deducted once.
    while (i < _particleCount) {
        Particle& p = _particles[size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            if (_emitterMode == Mode::GRAVITY) {
                Vec2 radial;
                // The length check avoids dividing by zero for a particle at the origin. There,
                // only the gravity term moves it.
                float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                if (len > 0.f) radial = Vec2(p.pos.x / len, p.pos.y / len);
                // The tangential direction is the radial unit vector turned a quarter turn
                // counterclockwise, scaled by the particle's tangential acceleration.
                Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
                radial = Vec2(radial.x * p.radialAccel, radial.y * p.radialAccel);
                Vec2 accel(radial.x + tangential.x + _modeA.gravity.x, radial.y + tangential.y + _modeA.gravity.y);
                // Velocity is updated before position, so this step's acceleration already moves
                // the particle.
                p.dir = Vec2(p.dir.x + accel.x * dt, p.dir.y + accel.y * dt);
                p.pos = Vec2(p.pos.x + p.dir.x * dt, p.pos.y + p.dir.y * dt);
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.deltaRadius * dt;
                // Places the particle on a circle of the current radius around the emitter origin,
                // on the side opposite its angle.
                p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
            }
            // The colour is not clamped here. The per-second deltas from initParticle carry it
            // from the start colour to the end colour over the particle's life.
            p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
            p.size = std::max(0.f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        } else {
            // The last live particle takes the dead one's place.
            if (i != _particleCount - 1) _particles[size_t(i)] = _particles[size_t(_particleCount - 1)];
            --_particleCount;
        }
    }
    // Cleared after each step. The transform setters below set it again.
    _transformSystemDirty = false;
    postStep();

    // Removal happens only for a stopped, empty emitter with auto-remove set that still has a
    // parent.
    if (!_isActive && _particleCount == 0 && _isAutoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        // Kept alive until the end of the frame: the scheduler is still stepping it.
        retain();
        autorelease();
        getParent()->removeChild(this, true);
    }
}

// Update runs only while the emitter is on stage. onExit unschedules it before Node::onExit.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Each transform setter marks the system dirty before forwarding; the flag stays set until the end
// of the next update.
void ParticleSystem::setRotation(float degrees) {
    _transformSystemDirty = true;
    Node::setRotation(degrees);
}
void ParticleSystem::setScale(float scale) {
    _transformSystemDirty = true;
    Node::setScale(scale);
}
void ParticleSystem::setScaleX(float scale) {
    _transformSystemDirty = true;
    Node::setScaleX(scale);
}
void ParticleSystem::setScaleY(float scale) {
    _transformSystemDirty = true;
    Node::setScaleY(scale);
}

// True only for the exact pair SRC_ALPHA, ONE. Any other custom blend counts as not additive.
bool ParticleSystem::isBlendAdditive() const { return _blendFunc.src == GL_SRC_ALPHA && _blendFunc.dst == GL_ONE; }

// Passing false always selects premultiplied alpha, not whatever blend was set before.
void ParticleSystem::setBlendAdditive(bool additive) {
    _blendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
}

void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode) {
    // Only the batch node that holds the emitter may draw it: any other would
    // be a pointer the emitter does not own.
    if (batchNode && static_cast<Node*>(batchNode) != getParent()) {
        log("ParticleSystem::setBatchNode: refused, the batch node is not the parent");
        return;
    }
    // Example: an atlas index of 100 with 50 particles gives the particles indexes 100 to 149.
    // Passing null leaves the indexes as they were.
    _batchNode = batchNode;
    if (batchNode)
        for (int i = 0; i < _totalParticles; ++i) _particles[size_t(i)].atlasIndex = unsigned(_atlasIndex + i);
}

// The pool reallocates only when growing past what is allocated, and shrinking keeps the room. A
// batched emitter cannot grow, because its atlas range was laid out by the batch node. Afterwards
// resetSystem kills every remaining live particle.
void ParticleSystem::setTotalParticles(int totalParticles) {
    if (totalParticles < 0 || totalParticles > kMaxParticles) {
        log("ParticleSystem::setTotalParticles: refused, %d", totalParticles);
        return;
    }
    if (totalParticles > _allocatedParticles) {
        if (_batchNode) {
            log("ParticleSystem::setTotalParticles: refused, a batched emitter cannot grow");
            return;
        }
        _particles.resize(size_t(totalParticles));
        _allocatedParticles = totalParticles;
    }
    _totalParticles = totalParticles;
    if (_particleCount > _totalParticles) _particleCount = _totalParticles;
    resetSystem();
}

// Takes a reference on the new texture before dropping the old one. Null is allowed and simply
// drops the current texture.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// ---------------------------------------------------------------- ParticleSystemQuad

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    if (system->init()) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithDictionary(dictionary, "")) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// Clears the rotated flag; setDisplayFrame sets it afterwards from its frame.
void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    ParticleSystem::setTexture(texture);
    _textureRect = rect;
    _textureRectRotated = false;
}

// Uses the whole texture. A null texture gives a zero rect.
void ParticleSystemQuad::setTexture(Texture2D* texture) {
    Size size = texture ? texture->getContentSize() : Size::ZERO;
    setTextureWithRect(texture, Rect(0.f, 0.f, size.width, size.height));
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        log("ParticleSystemQuad::setDisplayFrame: refused, no frame");
        return;
    }
    // A frame of a sheet has its sheet's texture; a frame without one is refused.
    Texture2D* texture = spriteFrame->getTexture();
    if (!texture) {
        log("ParticleSystemQuad::setDisplayFrame: refused, the frame has no texture");
        return;
    }
    setTextureWithRect(texture, spriteFrame->getRect());
    _textureRectRotated = spriteFrame->isRotated();
}

// One quad per live particle after every step.
void ParticleSystemQuad::postStep() {
    ParticleSystem::postStep();
    _quadCount = _particleCount;
}

// ---------------------------------------------------------------- ParticleBatchNode

ParticleBatchNode* ParticleBatchNode::create(const std::string& fileImage, int capacity) {
    Texture2D* texture = fileImage.empty() ? nullptr : TextureCache::getInstance()->addImage(fileImage);
    if (!texture) {
        // A file that does not load has its line from the texture cache.
        if (fileImage.empty()) log("ParticleBatchNode: refused, no image file name");
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* node = new ParticleBatchNode();
    if (node->initWithTexture(texture, capacity)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The capacity has the same range as a particle pool. setTextureAtlas takes the reference that the
// destructor drops.
bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (capacity < 0 || capacity > kMaxParticles) {
        log("ParticleBatchNode: refused, capacity %d", capacity);
        return false;
    }
    if (!Node::init()) return false;
    setTextureAtlas(TextureAtlas::createWithTexture(texture, capacity));
    return true;
}

// Clears each emitter's batch pointer so that no emitter keeps pointing at this node after it is
// destroyed.
ParticleBatchNode::~ParticleBatchNode() {
    for (Node* child : _children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    if (_textureAtlas) _textureAtlas->release();
}

// An emitter with no texture is accepted; updateAllAtlasIndexes later gives it the atlas texture.
bool ParticleBatchNode::accepts(Node* child) const {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        log("ParticleBatchNode::addChild: refused, only emitters join a batch node");
        return false;
    }
    if (system->getTexture() && system->getTexture() != getTexture()) {
        log("ParticleBatchNode::addChild: refused, the emitter has another texture");
        return false;
    }
    return true;
}

// The one- and two-argument forms take the child's own tag and go through the three-argument form.
void ParticleBatchNode::addChild(Node* child) {
    if (child && accepts(child)) addChild(child, child->getLocalZOrder(), child->getTag());
}

void ParticleBatchNode::addChild(Node* child, int zOrder) {
    if (child && accepts(child)) addChild(child, zOrder, child->getTag());
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child || !accepts(child)) return;
    Node::addChild(child, zOrder, tag);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (!child || !accepts(child)) return;
    Node::addChild(child, zOrder, name);
    updateAllAtlasIndexes();
}

// Gives emitters consecutive ranges in _children order. Example: totals of 100 and 50 give atlas
// indexes 0 and 100 and 150 quads in use.
void ParticleBatchNode::updateAllAtlasIndexes() {
    int index = 0;
    for (Node* child : _children) {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        if (!system || system->getParent() != this) continue;
        if (!system->getTexture() && getTexture()) system->setTexture(getTexture());
        system->setAtlasIndex(index);
        system->setBatchNode(this);
        index += system->getTotalParticles();
    }
    setQuadsInUse(index);
}

// The atlas capacity only ever grows here. Lowering the count keeps the room.
void ParticleBatchNode::setQuadsInUse(int quads) {
    if (_textureAtlas && quads > _textureAtlas->getCapacity()) _textureAtlas->resizeCapacity(quads);
    _quadsInUse = quads;
}

// Valid indexes run from 0 to _quadsInUse inclusive, so index == _quadsInUse places the emitter's
// quads at the end. The emitter is not added as a child here.
void ParticleBatchNode::insertChild(ParticleSystem* system, int index) {
    if (!system) {
        log("ParticleBatchNode::insertChild: refused, no emitter");
        return;
    }
    int total = _quadsInUse;
    if (index < 0 || index > total) {
        log("ParticleBatchNode::insertChild: refused, index %d out of range", index);
        return;
    }
    // The emitter's quads go in at this atlas index.
    system->setAtlasIndex(index);
    setQuadsInUse(total + system->getTotalParticles());
}

// A node that is not a child here is ignored. The batch pointer is cleared before removal, and the
// emitters that remain are renumbered.
void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
    updateAllAtlasIndexes();
}

// The index counts children, not atlas quads.
void ParticleBatchNode::removeChildAtIndex(int index, bool doCleanup) {
    if (index < 0 || index >= int(_children.size())) {
        log("ParticleBatchNode::removeChildAtIndex: refused, index %d out of range", index);
        return;
    }
    removeChild(_children.at(index), doCleanup);
}

// The quad count returns to 0 and the atlas keeps its capacity.
void ParticleBatchNode::removeAllChildrenWithCleanup(bool doCleanup) {
    for (Node* child : _children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(doCleanup);
    _quadsInUse = 0;
}

// The index must fall within the atlas capacity. Indexes are kept in a set, so disabling one twice
// records it once.
void ParticleBatchNode::disableParticle(int particleIndex) {
    int capacity = _textureAtlas ? int(_textureAtlas->getCapacity()) : 0;
    if (particleIndex < 0 || particleIndex >= capacity) {
        log("ParticleBatchNode::disableParticle: refused, index %d out of range", particleIndex);
        return;
    }
    _disabledQuads.insert(particleIndex);
}

Texture2D* ParticleBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

// Does nothing when there is no atlas.
void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) _textureAtlas->setTexture(texture);
}

// Same reference order as ParticleSystem::setTexture.
void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas == _textureAtlas) return;
    if (atlas) atlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
}

// ---------------------------------------------------------------- presets

namespace {
using Mode = ParticleSystem::Mode;

// The look of a preset emitter.
struct Preset {
    int total;
    float duration;
    Mode mode;
    Vec2 gravity;
    float speed, speedVar;  // gravity mode
    float radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    float startRadius, startRadiusVar, endRadius, rotatePerSecond, rotatePerSecondVar;  // radius mode
    float angle, angleVar;
    Vec2 posVar;
    float life, lifeVar;
    float startSize, startSizeVar, endSize;
    Color4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
    float emissionRate;  // 0: total / life
    bool sourceAtScreenTop;
};
// Cast to float so that they compare exactly as ParticleSystem compares its float fields.
const float kSameSize = float(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
const float kInfinite = float(ParticleSystem::DURATION_INFINITY);

// Side in pixels of the presets' particle image.
const int kDotSide = 32;

// The presets' particle: a white dot, opaque in the middle and fading smoothly
// to nothing at the edge, premultiplied. Made once, never freed.
Texture2D* defaultParticleTexture() {
    // A function-local static, so the texture is built on the first call only.
    static Texture2D* dot = [] {
        std::vector<unsigned char> pixels(size_t(kDotSide) * kDotSide * 4);
        const float r = kDotSide / 2.f;
        for (int y = 0; y < kDotSide; ++y)
            for (int x = 0; x < kDotSide; ++x) {
                // Samples pixel centres, scaled so that the dot's rim is at distance 1.
                float dx = (float(x) + 0.5f - r) / r, dy = (float(y) + 0.5f - r) / r;
                float d2 = dx * dx + dy * dy;
                // The alpha falls off as (1 - d²)²: 255 at the centre, 64 at d² = 0.5, and 0 from
                // the rim outward.
                float fall = d2 < 1.f ? (1.f - d2) * (1.f - d2) : 0.f;
                auto v = static_cast<unsigned char>(std::lround(fall * 255.f));
                unsigned char* p = pixels.data() + (size_t(y) * kDotSide + size_t(x)) * 4;
                // The same value goes in all four channels, which gives white premultiplied by its
                // alpha.
                p[0] = p[1] = p[2] = p[3] = v;
            }
        auto* image = new Image();
        image->initWithRGBAData(pixels.data(), kDotSide, kDotSide, true);
        auto* t = new Texture2D();
        t->initWithImage(image);
        image->release();
        return t;
    }();
    return dot;
}

// Always returns true so that the macro below can chain it after the base init with &&. total is
// the pool size actually used, not the preset's own total.
bool applyPreset(ParticleSystem* s, const Preset& p, int total) {
    s->setDuration(p.duration);
    s->setEmitterMode(p.mode);
    if (p.mode == Mode::GRAVITY) {
        s->setGravity(p.gravity);
        s->setSpeed(p.speed);
        s->setSpeedVar(p.speedVar);
        s->setRadialAccel(p.radialAccel);
        s->setRadialAccelVar(p.radialAccelVar);
        s->setTangentialAccel(p.tangentialAccel);
        s->setTangentialAccelVar(p.tangentialAccelVar);
    } else {
        s->setStartRadius(p.startRadius);
        s->setStartRadiusVar(p.startRadiusVar);
        s->setEndRadius(p.endRadius);
        s->setRotatePerSecond(p.rotatePerSecond);
        s->setRotatePerSecondVar(p.rotatePerSecondVar);
    }
    s->setAngle(p.angle);
    s->setAngleVar(p.angleVar);
    s->setPosVar(p.posVar);
    s->setLife(p.life);
    s->setLifeVar(p.lifeVar);
    s->setStartSize(p.startSize);
    s->setStartSizeVar(p.startSizeVar);
    s->setEndSize(p.endSize);
    s->setStartColor(p.startColor);
    s->setStartColorVar(p.startColorVar);
    s->setEndColor(p.endColor);
    s->setEndColorVar(p.endColorVar);
    s->setBlendAdditive(p.additive);
    // A rate set in the preset wins; otherwise the rate is total / life, so kFire's 250 over 3
    // seconds gives about 83 per second.
    s->setEmissionRate(p.emissionRate > 0.f ? p.emissionRate : (p.life > 0.f ? float(total) / p.life : 0.f));
    Size win = Services::getWinSize();
    // The emitter is centred, or placed 10 above the top edge for the falling presets.
    s->setPosition(win.width / 2, p.sourceAtScreenTop ? win.height + 10 : win.height / 2);
    // Falling presets start anywhere along the top edge.
    if (p.sourceAtScreenTop) s->setPosVar(Vec2(win.width / 2, 0.f));
    s->setTexture(defaultParticleTexture());
    return true;
}

const Color4F kNone(0.f, 0.f, 0.f, 0.f);

// The presets are rows of one table, in the order of Preset's fields.
// clang-format off
const Preset kFire{250, kInfinite, Mode::GRAVITY, Vec2(0, 0), 60, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 10,
                   Vec2(40, 20), 3, 0.25f, 54, 10, kSameSize, Color4F(0.76f, 0.25f, 0.12f, 1), kNone,
                   Color4F(0, 0, 0, 1), kNone, true, 0, false};
const Preset kFireworks{1500, kInfinite, Mode::GRAVITY, Vec2(0, -90), 180, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 20,
                        Vec2(0, 0), 3.5f, 1, 8, 2, kSameSize, Color4F(0.5f, 0.5f, 0.5f, 1),
                        Color4F(0.5f, 0.5f, 0.5f, 0.1f), Color4F(0.1f, 0.1f, 0.1f, 0.2f),
                        Color4F(0.1f, 0.1f, 0.1f, 0.2f), false, 0, false};
const Preset kSun{350, kInfinite, Mode::GRAVITY, Vec2(0, 0), 20, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 360,
                  Vec2(0, 0), 1, 0.5f, 30, 10, kSameSize, Color4F(0.76f, 0.25f, 0.12f, 1), kNone,
                  Color4F(0, 0, 0, 1), kNone, true, 0, false};
const Preset kGalaxy{200, kInfinite, Mode::GRAVITY, Vec2(0, 0), 60, 10, -80, 0, 80, 0, 0, 0, 0, 0, 0, 90, 360,
                     Vec2(0, 0), 4, 1, 37, 10, kSameSize, Color4F(0.12f, 0.25f, 0.76f, 1), kNone,
                     Color4F(0, 0, 0, 1), kNone, true, 0, false};
const Preset kFlower{250, kInfinite, Mode::GRAVITY, Vec2(0, 0), 80, 10, -60, 0, 15, 0, 0, 0, 0, 0, 0, 90, 360,
                     Vec2(0, 0), 4, 1, 30, 10, kSameSize, Color4F(0.5f, 0.5f, 0.5f, 1),
                     Color4F(0.5f, 0.5f, 0.5f, 0.5f), Color4F(0, 0, 0, 1), kNone, true, 0, false};
const Preset kMeteor{150, kInfinite, Mode::GRAVITY, Vec2(-200, 200), 15, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 360,
                     Vec2(0, 0), 2, 1, 60, 10, kSameSize, Color4F(0.2f, 0.4f, 0.7f, 1),
                     Color4F(0, 0, 0.2f, 0.1f), Color4F(0, 0, 0, 1), kNone, true, 0, false};
const Preset kSpiral{500, kInfinite, Mode::GRAVITY, Vec2(0, 0), 150, 0, -380, 0, 45, 0, 0, 0, 0, 0, 0, 90, 0,
                     Vec2(0, 0), 12, 0, 20, 0, kSameSize, Color4F(0.5f, 0.5f, 0.5f, 1),
                     Color4F(0.5f, 0.5f, 0.5f, 0), Color4F(0.5f, 0.5f, 0.5f, 1),
                     Color4F(0.5f, 0.5f, 0.5f, 0), false, 0, false};
// 7000 per second for 0.1 seconds emits about 700, the preset's whole pool, and then the emitter
// stops.
const Preset kExplosion{700, 0.1f, Mode::GRAVITY, Vec2(0, 0), 70, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 360,
                        Vec2(0, 0), 5, 2, 15, 10, kSameSize, Color4F(0.7f, 0.1f, 0.2f, 1),
                        Color4F(0.5f, 0.5f, 0.5f, 0), Color4F(0.5f, 0.5f, 0.5f, 0),
                        Color4F(0.5f, 0.5f, 0.5f, 0), false, 7000, false};
const Preset kSmoke{200, kInfinite, Mode::GRAVITY, Vec2(0, 0), 25, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, 5,
                    Vec2(20, 0), 4, 1, 60, 10, kSameSize, Color4F(0.8f, 0.8f, 0.8f, 1),
                    Color4F(0.02f, 0.02f, 0.02f, 0), Color4F(0, 0, 0, 1), kNone, false, 0, false};
const Preset kSnow{700, kInfinite, Mode::GRAVITY, Vec2(0, -1), 5, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, -90, 5,
                   Vec2(0, 0), 45, 15, 10, 5, kSameSize, Color4F(1, 1, 1, 1), Color4F(0, 0, 0, 0),
                   Color4F(1, 1, 1, 0), kNone, false, 10, true};
const Preset kRain{1000, kInfinite, Mode::GRAVITY, Vec2(10, -10), 130, 30, 0, 1, 0, 1, 0, 0, 0, 0, 0, -90, 5,
                   Vec2(0, 0), 4.5f, 0, 4, 2, kSameSize, Color4F(0.7f, 0.8f, 1, 1), kNone,
                   Color4F(0.7f, 0.8f, 1, 0.5f), kNone, false, 20, true};
// clang-format on
}  // namespace

// Each preset gets defaultTotal, create, createWithTotalParticles and an initWithTotalParticles
// that applies its row after the base quad init.
#define CC_PARTICLE_PRESET_BODY(Name, look)                                     \
    int Name::defaultTotal() { return look.total; }                             \
    Name* Name::create() {                                                      \
        auto* system = new Name();                                              \
        if (system->init()) {                                                   \
            system->autorelease();                                              \
            return system;                                                      \
        }                                                                       \
        delete system;                                                          \
        return nullptr;                                                         \
    }                                                                           \
    Name* Name::createWithTotalParticles(int numberOfParticles) {               \
        auto* system = new Name();                                              \
        if (system->initWithTotalParticles(numberOfParticles)) {                \
            system->autorelease();                                              \
            return system;                                                      \
        }                                                                       \
        delete system;                                                          \
        return nullptr;                                                         \
    }                                                                           \
    bool Name::initWithTotalParticles(int numberOfParticles) {                  \
        return ParticleSystemQuad::initWithTotalParticles(numberOfParticles) && \
               applyPreset(this, look, numberOfParticles);                      \
    }

CC_PARTICLE_PRESET_BODY(ParticleFire, kFire)
CC_PARTICLE_PRESET_BODY(ParticleFireworks, kFireworks)
CC_PARTICLE_PRESET_BODY(ParticleSun, kSun)
CC_PARTICLE_PRESET_BODY(ParticleGalaxy, kGalaxy)
CC_PARTICLE_PRESET_BODY(ParticleFlower, kFlower)
CC_PARTICLE_PRESET_BODY(ParticleMeteor, kMeteor)
CC_PARTICLE_PRESET_BODY(ParticleSpiral, kSpiral)
CC_PARTICLE_PRESET_BODY(ParticleExplosion, kExplosion)
CC_PARTICLE_PRESET_BODY(ParticleSmoke, kSmoke)
CC_PARTICLE_PRESET_BODY(ParticleSnow, kSnow)
CC_PARTICLE_PRESET_BODY(ParticleRain, kRain)

#undef CC_PARTICLE_PRESET_BODY

}  // namespace cc
