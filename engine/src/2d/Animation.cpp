/*
 * Builds frame-by-frame animations from sprite frames and keeps named animations in one
 * process-wide cache. AnimationFrame holds a retained sprite frame, a delay in units and a
 * user-info map. Animation holds a list of frames and keeps _totalDelayUnits equal to the sum of
 * their delay units, so every path that adds frames updates both. Each create function goes
 * through autoreleasedAnimation. AnimationCache retains each animation under its name.
 * addAnimationsWithFile reads a plist, loads its listed sprite sheets into the sprite frame cache,
 * and only then parses the animations, because parsing looks frames up by name in that cache.
 */
#include "2d/Animation.h"

#include "2d/Sprite.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {

// On success the object is autoreleased and the caller must retain it to keep it; on failure the
// reference from new is released and null is returned, so a failed init leaves nothing behind.
template <class T>
T* autoreleasedAnimation(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// Returns a pointer into the map, or null for a missing key, so callers can fall back to defaults
// without inserting anything as operator[] would.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// ---------------------------------------------------------------- frame

AnimationFrame::~AnimationFrame() {
    // Balances the retain taken in setSpriteFrame.
    if (_spriteFrame) _spriteFrame->release();
}

// A frame with no sprite frame, zero delay units and empty user info.
AnimationFrame* AnimationFrame::create() { return create(nullptr, 0.f, ValueMap()); }

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    auto* frame = new AnimationFrame();
    return autoreleasedAnimation(frame, frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo));
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    // Retains the new frame before releasing the old one, so setting the frame it already holds
    // never drops its count to zero in between.
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}

// The clone holds the same sprite frame, retained once more by setSpriteFrame.
AnimationFrame* AnimationFrame::clone() const { return create(_spriteFrame, _delayUnits, _userInfo); }

// ---------------------------------------------------------------- animation

Animation* Animation::create() {
    auto* animation = new Animation();
    return autoreleasedAnimation(animation, animation->init());
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    auto* animation = new Animation();
    return autoreleasedAnimation(animation, animation->initWithAnimationFrames(frames, delayPerUnit, loops));
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    auto* animation = new Animation();
    return autoreleasedAnimation(animation, animation->initWithSpriteFrames(frames, delay, loops));
}

// An empty animation with zero delay and one loop.
bool Animation::init() { return initWithSpriteFrames(Vector<SpriteFrame*>(), 0.f, 1); }

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(frames);
    return true;
}

// Each sprite frame becomes a frame of 1 delay unit through addSpriteFrame, so four frames give
// _totalDelayUnits 4; null entries are skipped.
bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    _delayPerUnit = delay;
    _loops = loops;
    _frames.clear();
    _totalDelayUnits = 0.f;
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    return true;
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
    Vector<AnimationFrame*> kept = frames;  // frames may be this animation's own
    // Without the copy, passing _frames itself would empty the source before the loop reads it.
    _frames.clear();
    _totalDelayUnits = 0.f;
    // Null frames are skipped; the total sums delay units, e.g. frames of 1, 2 and 0.5 give 3.5.
    for (AnimationFrame* frame : kept) {
        if (!frame) continue;
        _frames.pushBack(frame);
        _totalDelayUnits += frame->getDelayUnits();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frames.pushBack(AnimationFrame::create(frame, 1.f, ValueMap()));
    _totalDelayUnits += 1.f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Animation: no image '%s' for a frame", filename.c_str());
        return;
    }
    // The frame covers the whole image from its origin, e.g. a 64x32 image gives rect (0, 0, 64,
    // 32).
    Rect rect(0.f, 0.f, texture->getContentSize().width, texture->getContentSize().height);
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Each frame is cloned, so the copy gets its own frames that share the same sprite frames;
// restoreOriginalFrame is set afterwards because create does not take it.
Animation* Animation::clone() const {
    Vector<AnimationFrame*> frames;
    for (AnimationFrame* frame : _frames) frames.pushBack(frame->clone());
    Animation* copy = create(frames, _delayPerUnit, _loops);
    if (copy) copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

// ---------------------------------------------------------------- cache

namespace {
// Created lazily by getInstance.
AnimationCache* g_sharedCache = nullptr;
}

AnimationCache::AnimationCache() = default;

// Releases the retains taken in addAnimation; clearing the global lets getInstance build a new
// cache if this one was the singleton.
AnimationCache::~AnimationCache() {
    for (auto& entry : _animations) entry.second->release();
    if (g_sharedCache == this) g_sharedCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_sharedCache) {
        g_sharedCache = new AnimationCache();
        g_sharedCache->init();
    }
    return g_sharedCache;
}

void AnimationCache::destroyInstance() {
    // The global is cleared before the release, so the destructor's check finds it already null
    // and getInstance cannot return the instance being freed.
    AnimationCache* cache = g_sharedCache;
    g_sharedCache = nullptr;
    if (cache) cache->release();
}

bool AnimationCache::init() { return true; }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null animations and empty names are ignored.
    if (!animation || name.empty()) return;
    // Retains before releasing any old entry, so re-adding the same animation under its own name
    // never frees it.
    animation->retain();
    auto it = _animations.find(name);
    if (it != _animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        _animations.emplace(name, animation);
    }
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    // The pointer is taken before erase invalidates the iterator, and released only after the
    // entry is gone.
    Animation* animation = it->second;
    _animations.erase(it);
    animation->release();
}

// Returns a borrowed pointer with no retain; it stays valid while the cache holds it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

// Format 1: each entry lists frame names and one delay; every frame gets 1 delay unit and the
// animation plays once.
void AnimationCache::parseVersion1(const ValueMap& animations) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& entry : animations) {
        const ValueMap& description = entry.second.asValueMap();
        const Value* names = find(description, "frames");
        // Entries without a frames list are skipped without a log.
        if (!names) continue;
        const Value* delay = find(description, "delay");
        Vector<AnimationFrame*> list;
        for (const Value& name : names->asValueVector()) {
            SpriteFrame* frame = frames->getSpriteFrameByName(name.asString());
            if (!frame) {
                log("AnimationCache: animation '%s' refers to frame '%s', which is not in the sprite frame cache",
                    entry.first.c_str(), name.asString().c_str());
                continue;
            }
            list.pushBack(AnimationFrame::create(frame, 1.f, ValueMap()));
        }
        // If no named frame was found, the animation is not added at all.
        if (list.empty()) {
            log("AnimationCache: animation '%s' has no frame; not added", entry.first.c_str());
            continue;
        }
        // A missing delay becomes 0.
        addAnimation(Animation::create(list, delay ? delay->asFloat() : 0.f, 1), entry.first);
    }
}

// Format 2: each frame is its own dictionary with a sprite frame name, optional delay units and an
// optional notification map.
void AnimationCache::parseVersion2(const ValueMap& animations) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& entry : animations) {
        const ValueMap& description = entry.second.asValueMap();
        const Value* frameList = find(description, "frames");
        if (!frameList) continue;
        Vector<AnimationFrame*> list;
        for (const Value& item : frameList->asValueVector()) {
            const ValueMap& frameDescription = item.asValueMap();
            const Value* name = find(frameDescription, "spriteframe");
            // A missing spriteframe key gives a null frame, logged with an empty name.
            SpriteFrame* frame = name ? frames->getSpriteFrameByName(name->asString()) : nullptr;
            if (!frame) {
                log("AnimationCache: animation '%s' refers to frame '%s', which is not in the sprite frame cache",
                    entry.first.c_str(), name ? name->asString().c_str() : "");
                continue;
            }
            const Value* units = find(frameDescription, "delayUnits");
            const Value* notification = find(frameDescription, "notification");
            // Delay units default to 1, and the notification map becomes the frame's user info.
            list.pushBack(AnimationFrame::create(frame, units ? units->asFloat() : 1.f,
                                                 notification ? notification->asValueMap() : ValueMap()));
        }
        if (list.empty()) {
            log("AnimationCache: animation '%s' has no frame; not added", entry.first.c_str());
            continue;
        }
        const Value* delay = find(description, "delayPerUnit");
        const Value* loops = find(description, "loops");
        const Value* restore = find(description, "restoreOriginalFrame");
        // A missing, zero or negative loop count becomes 1, e.g. loops -3 gives 1 and loops 3
        // gives 3.
        int loopCount = loops ? loops->asInt() : 1;
        Animation* animation = Animation::create(list, delay ? delay->asFloat() : 0.f,
                                                 loopCount > 0 ? unsigned(loopCount) : 1u);
        animation->setRestoreOriginalFrame(restore ? restore->asBool() : false);
        addAnimation(animation, entry.first);
    }
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const Value* animations = find(dictionary, "animations");
    // A missing key and a value that is not a map are both rejected.
    if (!animations || animations->getType() != Value::Type::MAP) {
        log("AnimationCache: no 'animations' dictionary in '%s'", plist.c_str());
        return;
    }
    // Format 1 applies when there is no properties dictionary or no format key.
    int version = 1;
    if (const Value* properties = find(dictionary, "properties")) {
        const ValueMap& props = properties->asValueMap();
        if (const Value* format = find(props, "format")) version = format->asInt();
        if (const Value* sheets = find(props, "spritesheets")) {
            for (const Value& sheet : sheets->asValueVector()) {
                // Sheet paths are resolved relative to the plist and loaded before parsing, since
                // both parsers look frames up by name.
                std::string path = FileUtils::getInstance()->fullPathFromRelativeFile(sheet.asString(), plist);
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
            }
        }
    }
    switch (version) {
        case 1: parseVersion1(animations->asValueMap()); break;
        case 2: parseVersion2(animations->asValueMap()); break;
        // Any other format is logged and nothing is added.
        default: log("AnimationCache: unsupported format %d in '%s'", version, plist.c_str()); break;
    }
}

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    if (plist.empty()) return;
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(path);
    // An empty dictionary is treated as a read failure.
    if (dictionary.empty()) {
        log("AnimationCache: could not read animations from '%s'", plist.c_str());
        return;
    }
    // Passes the full path so the sprite sheets resolve relative to the plist's real location.
    addAnimationsWithDictionary(dictionary, path);
}

}  // namespace cc
