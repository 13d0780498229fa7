// Frame animations: frames (a sprite frame shown for a number of delay units,
// with user information), animations (frames, the seconds per delay unit, a
// loop count and whether the original frame comes back at the end), and the
// process-wide cache of named animations.
#pragma once
#include <map>
#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"

namespace cc {

class SpriteFrame;
class Texture2D;

class AnimationFrame : public Ref, public Clonable {
public:
    static AnimationFrame* create();
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    void setUserInfo(const ValueMap& info) { _userInfo = info; }
    // A copy that shares the sprite frame.
    AnimationFrame* clone() const override;

protected:
    AnimationFrame() = default;
    ~AnimationFrame() override;
    SpriteFrame* _spriteFrame = nullptr;  // retained
    float _delayUnits = 0.f;
    ValueMap _userInfo;
};

class Animation : public Ref, public Clonable {
public:
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.f,
                                             unsigned int loops = 1);
    bool init();
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops);

    // Each adds a frame of one delay unit; a null frame or an unreadable file
    // adds nothing.
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    // One loop: the total delay units times the seconds per unit.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    // Null entries are left out.
    void setFrames(const Vector<AnimationFrame*>& frames);
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    // A copy whose frames are copies too.
    Animation* clone() const override;

protected:
    Animation() = default;
    ~Animation() override = default;
    float _totalDelayUnits = 0.f;
    float _delayPerUnit = 0.f;
    Vector<AnimationFrame*> _frames;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 1;
};

class AnimationCache : public Ref {
public:
    AnimationCache();
    ~AnimationCache() override;
    static AnimationCache* getInstance();
    static void destroyInstance();
    bool init();

    // A null animation or an empty name is refused; a name already there is replaced.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    // Null when the name is unknown.
    Animation* getAnimation(const std::string& name) const;
    size_t getAnimationCount() const { return _animations.size(); }

    // Animations of a property list dictionary: "animations" maps names to
    // animations; "properties" gives "format" (1 or 2) and "spritesheets"
    // (sprite frame files loaded first, relative to plist). Format 1: "frames"
    // lists sprite frame names, "delay" the seconds per frame. Format 2:
    // "frames" lists dictionaries of "spriteframe", "delayUnits" and
    // "notification" (the user information), beside "delayPerUnit", "loops"
    // and "restoreOriginalFrame". Frames whose name no cached sprite frame has
    // are left out; an animation without frames is not added.
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);
    // The same from a property list file.
    void addAnimationsWithFile(const std::string& plist);

protected:
    void parseVersion1(const ValueMap& animations);
    void parseVersion2(const ValueMap& animations);
    std::map<std::string, Animation*> _animations;  // each retained
};

}  // namespace cc
