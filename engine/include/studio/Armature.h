// Skeletal armatures made with the animation editor: the armature node, its
// bones, what each bone displays, the tweens that move bones between key
// frames, and the animation player with its movement and frame events.
//
// Bones are children of their armature (one flat list ordered by z); a bone's
// place is its parent bone's place composed with its own setup pose plus the
// current tween. A bone shows one display at a time as its child node.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/Map.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "studio/ArmatureData.h"

namespace studio {

class Armature;
class ArmatureAnimation;
class Bone;

enum MovementEventType : int { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

// Shared playing state of tweens and the animation player. Frames advance at
// 60 per second times the speed scale.
class ProcessBase : public cc::Ref {
public:
    ProcessBase() = default;
    virtual void pause() { _isPause = true; }
    virtual void resume() { _isPause = false; }
    virtual void stop();
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    virtual void update(float dt) {}
    virtual void setProcessScale(float scale) { _processScale = scale; }
    virtual float getProcessScale() const { return _processScale; }
    virtual bool isPause() const { return _isPause; }
    virtual bool isComplete() const { return _isComplete; }
    virtual bool isPlaying() const { return _isPlaying; }
    virtual float getCurrentFrame() const { return _currentFrame; }
    virtual int getCurrentFrameIndex() const { return int(_currentFrame); }
    virtual int getRawDuration() const { return _rawDuration; }
    void setAnimationInternal(float interval) {
        if (interval > 0.f) _animationInternal = interval;
    }
    float getAnimationInternal() const { return _animationInternal; }

protected:
    float _processScale = 1.f;
    bool _isPause = true;
    bool _isComplete = true;
    bool _isPlaying = false;
    float _currentFrame = 0.f;
    int _rawDuration = 0;
    float _animationInternal = 1.f / 60.f;
};

// Moves one bone through the key frames of its movement bone data.
class Tween : public ProcessBase {
    friend class Bone;

public:
    static Tween* create(Bone* bone);
    Tween() = default;
    ~Tween() override;
    virtual bool init(Bone* bone);
    // Starts the bone's frames; a null data stops the tween. durationTo,
    // durationTween, loop and tweenEasing are kept as given.
    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing);
    void gotoAndPlay(int frameIndex) override;
    void gotoAndPause(int frameIndex) override;
    virtual void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    virtual ArmatureAnimation* getAnimation() const { return _animation; }
    virtual void setMovementBoneData(MovementBoneData* data);
    virtual const MovementBoneData* getMovementBoneData() const { return _movementBoneData; }

    // Poses the bone at a (fractional) frame of its movement.
    void pose(float frame);
    // Keeps the bone's current pose as the start of a transition.
    void beginBlend();
    // Poses the bone between the kept pose (0) and its first frame (1).
    void poseBlend(float percent);
    // Reports the frame events of the key frames from < index <= to; current
    // is the frame the animation is at.
    void fireBetween(int from, int to, int current);

protected:
    Bone* _bone = nullptr;  // not held: the bone holds the tween
    ArmatureAnimation* _animation = nullptr;
    MovementBoneData* _movementBoneData = nullptr;  // held
    FrameData* _currentKeyFrame = nullptr;          // not held; one of the data's frames
    FrameData _blendFrom;
    int _durationTo = 0, _durationTween = 0, _loop = 0, _tweenEasing = 0;
};

// One display a bone can show: the node that shows it and its data.
class DecorativeDisplay : public cc::Ref {
public:
    static DecorativeDisplay* create();
    DecorativeDisplay() = default;
    ~DecorativeDisplay() override;
    virtual void setDisplay(cc::Node* display);
    virtual cc::Node* getDisplay() const { return _display; }
    virtual void setDisplayData(DisplayData* data);
    virtual DisplayData* getDisplayData() const { return _displayData; }

protected:
    cc::Node* _display = nullptr;         // held
    DisplayData* _displayData = nullptr;  // held
};

// Collision outlines of a bone: this build keeps none.
class ColliderDetector : public cc::Ref {
public:
    static ColliderDetector* create();
    ColliderDetector() = default;
};

// The displays of one bone and which of them is shown.
class DisplayManager : public cc::Ref {
    friend class Bone;

public:
    static DisplayManager* create(Bone* bone);
    DisplayManager() = default;
    ~DisplayManager() override;
    virtual bool init(Bone* bone);

    // Puts a display at index (an index at or past the end appends; a negative
    // one is refused). A display of data builds its node: a sprite frame or
    // image for sprite data, an armature, or a particle system.
    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(cc::Node* display, int index);
    // Out-of-range indexes are refused.
    void removeDisplay(int index);
    const cc::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }
    // -1 shows nothing; other indexes out of range are refused with a log line.
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    cc::Node* getDisplayRenderNode() const { return _displayRenderNode; }
    DisplayType getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return _currentDecoDisplay; }
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const { return _decoDisplayList.at(index); }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    cc::Size getContentSize() const;
    // In the bone's space.
    cc::Rect getBoundingBox() const;
    cc::Vec2 getAnchorPoint() const;
    cc::Vec2 getAnchorPointInPoints() const;
    // A point in world space inside the shown display.
    virtual bool containPoint(cc::Vec2& point);
    virtual bool containPoint(float x, float y);
    void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }

protected:
    cc::Node* makeDisplayNode(DisplayData* data);

    cc::Vector<DecorativeDisplay*> _decoDisplayList;
    DecorativeDisplay* _currentDecoDisplay = nullptr;  // one of the list
    cc::Node* _displayRenderNode = nullptr;            // the current display's node
    DisplayType _displayType = CS_DISPLAY_MAX;
    int _displayIndex = -1;
    bool _forceChangeDisplay = false;
    bool _visible = true;
    Bone* _bone = nullptr;  // not held: the bone holds the manager
};

// A sprite shown by a bone.
class Skin : public cc::Sprite {
public:
    static Skin* create();
    // Null when the image cannot be loaded.
    static Skin* create(const std::string& pszFileName);
    // Null when the frame is not in the sprite frame cache.
    static Skin* createWithSpriteFrameName(const std::string& pszSpriteFrameName);
    Skin() = default;
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual void setBone(Bone* bone) { _bone = bone; }
    virtual Bone* getBone() const { return _bone; }
    const std::string& getDisplayName() const { return _displayName; }
    // Places the skin at its skin data inside the bone.
    void updateArmatureTransform();
    void setSkinData(const BaseData& data);
    const BaseData& getSkinData() const { return _skinData; }
    // The world transform of the skin measured from its anchor point.
    cc::Mat4 getNodeToWorldTransformAR() const;

protected:
    Bone* _bone = nullptr;  // not held
    std::string _displayName;
    BaseData _skinData;
};

class Bone : public cc::Node {
    friend class Armature;

public:
    static Bone* create();
    static Bone* create(const std::string& name);
    Bone();
    ~Bone() override;
    virtual bool init() override;
    virtual bool init(const std::string& name);

    // Adds a display at index (see DisplayManager::addDisplay).
    virtual void addDisplay(DisplayData* displayData, int index);
    virtual void addDisplay(cc::Node* display, int index);
    virtual void removeDisplay(int index);
    virtual void changeDisplayWithIndex(int index, bool force);
    virtual void changeDisplayWithName(const std::string& name, bool force);

    // Child bones are held by their parent bone as well as by the armature.
    void addChildBone(Bone* child);
    void removeChildBone(Bone* bone, bool recursion);
    const cc::Vector<Bone*>& getChildrenBone() const { return _children_bone; }
    void setParentBone(Bone* parent) { _parentBone = parent; }
    Bone* getParentBone() const { return _parentBone; }
    // Removes the bone from its armature (and from its parent bone).
    void removeFromParent() override;

    void setBoneData(BoneData* boneData);
    BoneData* getBoneData() const { return _boneData; }
    void setArmature(Armature* armature) { _armature = armature; }
    Armature* getArmature() const { return _armature; }
    // An armature shown by this bone (held).
    virtual void setChildArmature(Armature* armature);
    virtual Armature* getChildArmature() const { return _childArmature; }
    Tween* getTween() const { return _tween; }
    // The values of the current frame, added to the setup pose.
    FrameData* getTweenData() const { return _tweenData; }
    // The pose in the armature's space (transform and colour).
    BaseData* getWorldInfo() const { return _worldInfo; }
    DisplayManager* getDisplayManager() const { return _displayManager; }
    cc::Node* getDisplayRenderNode() const { return _displayManager->getDisplayRenderNode(); }
    DisplayType getDisplayRenderNodeType() const { return _displayManager->getDisplayRenderNodeType(); }
    ColliderDetector* getColliderDetector() const { return nullptr; }

    // A bone that ignores movement bone data keeps its setup pose while the armature plays.
    virtual void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    virtual bool getIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    virtual bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }

    void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    bool isTransformDirty() const { return _boneTransformDirty; }
    void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    bool isBlendDirty() const { return _blendDirty; }
    // The bone's z order: its setup z plus the current frame's.
    void updateZOrder();
    // Gives the displays the bone's colour and alpha.
    void updateColor();
    // The bone's local pose (setup plus tween) as a matrix.
    cc::Mat4 getLocalPoseTransform() const;
    // The bone's transform in its armature's space.
    cc::Mat4 getNodeToArmatureTransform() const;

protected:
    BoneData* _boneData = nullptr;       // held
    Armature* _armature = nullptr;       // not held
    Armature* _childArmature = nullptr;  // held
    DisplayManager* _displayManager = nullptr;
    Tween* _tween = nullptr;
    FrameData* _tweenData = nullptr;
    BaseData* _worldInfo = nullptr;
    Bone* _parentBone = nullptr;       // not held
    cc::Vector<Bone*> _children_bone;  // each held
    bool _ignoreMovementBoneData = false;
    bool _boneTransformDirty = true;
    bool _blendDirty = false;
};

// Plays the movements of an armature and reports their events.
class ArmatureAnimation : public ProcessBase {
    friend class Armature;

public:
    typedef std::function<void(Armature*, MovementEventType, const std::string&)> MovementCallback;
    typedef std::function<void(Bone*, const std::string&, int, int)> FrameCallback;

    static ArmatureAnimation* create(Armature* armature);
    ArmatureAnimation() = default;
    ~ArmatureAnimation() override;
    virtual bool init(Armature* armature);

    // durationTo -1 takes the movement's; loop -1 takes the movement's, 0 plays
    // once, above 0 loops. An unknown name is refused with a log line.
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    // Movement indexes follow the order of the animation data; out of range is refused.
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    // Plays movements one after another (invalid entries are skipped), and
    // starts over when loop is true.
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    // Frame indexes out of the movement are refused.
    void gotoAndPlay(int frameIndex) override;
    void gotoAndPause(int frameIndex) override;
    void pause() override;
    void resume() override;
    void stop() override;
    ssize_t getMovementCount() const;
    void update(float dt) override;
    std::string getCurrentMovementID() const;
    virtual void setSpeedScale(float speedScale) { _speedScale = speedScale; }
    virtual float getSpeedScale() const { return _speedScale; }
    void setAnimationData(AnimationData* data);
    AnimationData* getAnimationData() const { return _animationData; }
    MovementData* getCurrentMovement() const { return _movementData; }
    Armature* getArmature() const { return _armature; }

    // An empty callback clears it.
    void setMovementEventCallFunc(const MovementCallback& listener) { _movementEventListener = listener; }
    void setFrameEventCallFunc(const FrameCallback& listener) { _frameEventListener = listener; }

    // Called by tweens for each key frame event passed.
    void frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex);

protected:
    // One event waiting to be reported: a movement event when bone is null.
    struct Event {
        Bone* bone;  // held while queued
        MovementEventType type;
        std::string name;
        int originFrameIndex;
        int currentFrameIndex;
    };
    void startMovement(MovementData* movement, int durationTo, int loop);
    void poseAll();
    void nextInList();
    void queueMovementEvent(MovementEventType type);
    void dispatchEvents();

    AnimationData* _animationData = nullptr;  // held
    MovementData* _movementData = nullptr;    // held
    Armature* _armature = nullptr;            // not held: the armature holds its animation
    float _speedScale = 1.f;
    bool _loop = false;
    bool _startPending = false;
    int _durationTo = 0;
    int _lastFrameIndex = -1;
    // Frames of the transition into the movement (durationTo), and how far it is.
    int _transitionFrames = 0;
    float _transitionElapsed = 0.f;
    std::vector<std::string> _movementList;
    bool _movementListLoop = false;
    int _movementListDurationTo = -1;
    size_t _movementIndex = 0;
    bool _onMovementList = false;
    std::vector<Event> _events;
    MovementCallback _movementEventListener;
    FrameCallback _frameEventListener;
};

// Batches the drawing of armatures (here a plain container node).
class BatchNode : public cc::Node {
public:
    static BatchNode* create();
    bool init() override;

protected:
    BatchNode() = default;
};

class Armature : public cc::Node {
public:
    // An armature of that name from the data manager; null when there is none.
    static Armature* create(const std::string& name);
    static Armature* create();
    static Armature* create(const std::string& name, Bone* parentBone);
    Armature();
    ~Armature() override;
    bool init() override;
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    // Adds a bone under the bone named parentName ("" for a top bone). A null
    // bone, a bone of a name already used, or an unknown parent is refused.
    virtual void addBone(Bone* bone, const std::string& parentName);
    // Null for an unknown name.
    virtual Bone* getBone(const std::string& name) const;
    // A bone of another armature, or an unknown parent, is refused.
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    // Removes the bone (and, with recursion, its child bones).
    virtual void removeBone(Bone* bone, bool recursion);
    const cc::Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    // The top-most bone whose display contains the world point, or null.
    virtual Bone* getBoneAtPoint(float x, float y) const;

    virtual void setAnimation(ArmatureAnimation* animation);
    virtual ArmatureAnimation* getAnimation() const { return _animation; }
    virtual void setArmatureData(ArmatureData* data);
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    virtual void setParentBone(Bone* parentBone) { _parentBone = parentBone; }
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setBatchNode(BatchNode* batchNode) { _batchNode = batchNode; }
    virtual BatchNode* getBatchNode() const { return _batchNode; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    virtual bool getArmatureTransformDirty() const { return _armatureTransformDirty; }
    // The lower left corner of the bones' displays, kept as the offset point.
    virtual void updateOffsetPoint();
    virtual const cc::Vec2& getOffsetPoints() const { return _offsetPoint; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(cc::Renderer* renderer, const cc::Mat4& parentTransform, uint32_t parentFlags) override;
    // Places every bone from its pose and its parent's.
    void updateBoneTransforms();
    cc::Rect getBoundingBox() const override;

protected:
    void buildFromData(ArmatureData* data);

    ArmatureData* _armatureData = nullptr;    // held
    ArmatureAnimation* _animation = nullptr;  // held
    cc::Map<std::string, Bone*> _boneDic;
    cc::Vector<Bone*> _topBoneList;
    Bone* _parentBone = nullptr;      // not held
    BatchNode* _batchNode = nullptr;  // not held
    float _version = 0.f;
    bool _armatureTransformDirty = true;
    cc::Vec2 _offsetPoint;
};

}  // namespace studio
