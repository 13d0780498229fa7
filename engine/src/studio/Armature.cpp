// Armatures, bones, displays and skins: building an armature from its data,
// the bone hierarchy, and placing every bone from its setup pose, its current
// tween and its parent bone.
#include "studio/Armature.h"

#include <algorithm>
#include <cmath>

#include "2d/Particle.h"
#include "base/Log.h"
#include "math/MathBase.h"
#include "studio/ArmatureDataManager.h"

namespace studio {

// ---- DecorativeDisplay, ColliderDetector

DecorativeDisplay* DecorativeDisplay::create() {
    // Returned autoreleased, so something must retain the display for it to outlive the current
    // pool; DisplayManager keeps it in its list.
    auto* d = new DecorativeDisplay();
    d->autorelease();
    return d;
}

// Drops the references taken by setDisplay and setDisplayData.
DecorativeDisplay::~DecorativeDisplay() {
    if (_display) _display->release();
    if (_displayData) _displayData->release();
}

void DecorativeDisplay::setDisplay(cc::Node* display) {
    // The new node is retained before the old one is released: if display equals _display and this
    // holder owns its only reference, releasing first would free the node before it is stored
    // again.
    if (display) display->retain();
    if (_display) _display->release();
    _display = display;
}

void DecorativeDisplay::setDisplayData(DisplayData* data) {
    if (data) data->retain();
    if (_displayData) _displayData->release();
    _displayData = data;
}

ColliderDetector* ColliderDetector::create() {
    auto* c = new ColliderDetector();
    c->autorelease();
    return c;
}

// ---- Skin

Skin* Skin::create() {
    auto* s = new Skin();
    s->autorelease();
    return s;
}

// A Skin whose init fails was never handed out, so it is deleted directly instead of autoreleased,
// and the caller gets null.
Skin* Skin::create(const std::string& file) {
    auto* s = new Skin();
    if (!s->initWithFile(file)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Skin* Skin::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Skin();
    if (!s->initWithSpriteFrameName(name)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Skin::initWithSpriteFrameName(const std::string& name) {
    // Succeeds only if the name is already in the shared sprite frame cache; on failure the caller
    // can fall back to loading the name as an image file.
    cc::SpriteFrame* frame = cc::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return false;
    setSpriteFrame(frame);
    _displayName = name;
    return true;
}

bool Skin::initWithFile(const std::string& filename) {
    // Success is judged by whether a texture ended up set, not by any return value from
    // setTexture.
    setTexture(filename);
    if (!getTexture()) return false;
    _displayName = filename;
    return true;
}

void Skin::setSkinData(const BaseData& data) {
    // The data is copied, so later changes to the caller's BaseData do not move the skin unless
    // this is called again.
    _skinData.copy(&data);
    updateArmatureTransform();
}

void Skin::updateArmatureTransform() {
    setPosition(_skinData.x, _skinData.y);
    setScaleX(_skinData.scaleX);
    setScaleY(_skinData.scaleY);
    setRotationSkewX(_skinData.skewX);
    setRotationSkewY(_skinData.skewY);
}

// Appending the anchor translation on the right makes the matrix take points given relative to the
// anchor point: local (0,0) maps to the anchor's world position.
cc::Mat4 Skin::getNodeToWorldTransformAR() const {
    cc::Mat4 anchor;
    cc::Mat4::createTranslation(getAnchorPointInPoints().x, getAnchorPointInPoints().y, 0.f, &anchor);
    return getNodeToWorldTransform() * anchor;
}

// ---- DisplayManager

DisplayManager* DisplayManager::create(Bone* bone) {
    // init only stores the bone pointer; displays are added later through addDisplay.
    auto* m = new DisplayManager();
    m->init(bone);
    m->autorelease();
    return m;
}

DisplayManager::~DisplayManager() {
    // Skins this manager holds may outlive it in the node tree, so their bone link is cleared
    // first.
    for (DecorativeDisplay* d : _decoDisplayList)
        if (auto* skin = dynamic_cast<Skin*>(d->getDisplay())) skin->setBone(nullptr);
    // A dying bone (already cleared from _bone) lets its children go itself;
    // detaching from it here would retain and release it again.
    if (_displayRenderNode && _bone && _displayRenderNode->getParent() == _bone) _displayRenderNode->removeFromParent();
}

bool DisplayManager::init(Bone* bone) {
    _bone = bone;
    return true;
}

cc::Node* DisplayManager::makeDisplayNode(DisplayData* data) {
    // Sprite displays always get a Skin, even an empty one when the name is blank or cannot be
    // loaded. Armature and particle displays may come back null, leaving the decorative entry
    // without a node.
    switch (data->displayType) {
        case CS_DISPLAY_SPRITE: {
            Skin* skin = nullptr;
            if (!data->displayName.empty()) {
                // A sprite frame name is tried before an image file of the same name.
                skin = Skin::createWithSpriteFrameName(data->displayName);
                if (!skin) skin = Skin::create(data->displayName);
                if (!skin)
                    cc::log("armature: display '%s' is neither a sprite frame nor an image", data->displayName.c_str());
            }
            if (!skin) skin = Skin::create();
            skin->setBone(_bone);
            // Only SpriteDisplayData carries skinData; other sprite data leaves the skin at its
            // default transform.
            if (auto* sprite = dynamic_cast<SpriteDisplayData*>(data)) skin->setSkinData(sprite->skinData);
            return skin;
        }
        case CS_DISPLAY_ARMATURE: {
            Armature* child = Armature::create(data->displayName, _bone);
            if (!child) cc::log("armature: no armature data named '%s' for a display", data->displayName.c_str());
            return child;
        }
        case CS_DISPLAY_PARTICLE: {
            auto* particles = cc::ParticleSystemQuad::create(data->displayName);
            if (!particles) cc::log("armature: particle display '%s' cannot be loaded", data->displayName.c_str());
            return particles;
        }
        default: return nullptr;
    }
}

void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    // A negative index is ignored. An index at or past the end appends instead, so with 2 entries,
    // index 5 lands at slot 2.
    if (!displayData || index < 0) return;
    DecorativeDisplay* deco = DecorativeDisplay::create();
    deco->setDisplayData(displayData);
    deco->setDisplay(makeDisplayNode(displayData));
    if (index >= _decoDisplayList.size()) {
        _decoDisplayList.pushBack(deco);
    } else {
        // The check runs before replace. When the replaced slot is the shown one, a forced change
        // detaches the old node and attaches the new node in its place.
        bool current = index == _displayIndex;
        _decoDisplayList.replace(index, deco);
        if (current) changeDisplayWithIndex(index, true);
    }
}

void DisplayManager::addDisplay(cc::Node* display, int index) {
    if (!display || index < 0) return;
    DecorativeDisplay* deco = DecorativeDisplay::create();
    DisplayData* data = nullptr;
    // Data is synthesized from the node's runtime type so getDisplayData and changeDisplayWithName
    // keep working. A particle node gets unnamed data, and any other node gets a plain
    // DisplayData.
    if (auto* skin = dynamic_cast<Skin*>(display)) {
        skin->setBone(_bone);
        auto* sprite = SpriteDisplayData::create();
        sprite->displayName = skin->getDisplayName();
        data = sprite;
    } else if (auto* armature = dynamic_cast<Armature*>(display)) {
        auto* a = ArmatureDisplayData::create();
        a->displayName = armature->getName();
        armature->setParentBone(_bone);
        data = a;
    } else if (dynamic_cast<cc::ParticleSystem*>(display)) {
        data = ParticleDisplayData::create();
    } else {
        data = DisplayData::create();
    }
    deco->setDisplayData(data);
    deco->setDisplay(display);
    if (index >= _decoDisplayList.size()) {
        _decoDisplayList.pushBack(deco);
    } else {
        bool current = index == _displayIndex;
        _decoDisplayList.replace(index, deco);
        if (current) changeDisplayWithIndex(index, true);
    }
}

void DisplayManager::removeDisplay(int index) {
    // Removing the shown display first detaches it by switching to -1. Later slots shift down with
    // it: showing 3 and removing 1 leaves the index at 2.
    if (index < 0 || index >= _decoDisplayList.size()) return;
    if (index == _displayIndex) changeDisplayWithIndex(-1, true);
    _decoDisplayList.erase(index);
    if (_displayIndex > index) --_displayIndex;
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    // -1 is accepted and means "show nothing".
    if (index < -1 || index >= _decoDisplayList.size()) {
        cc::log("armature: display index %d is out of range (bone has %zd displays)", index, _decoDisplayList.size());
        return;
    }
    // The force flag is stored even when the call turns out to be a no-op.
    _forceChangeDisplay = force;
    if (index == _displayIndex && !force) return;
    // The old node is detached before switching, so this manager puts at most one node under the
    // bone at a time.
    if (_displayRenderNode) _displayRenderNode->removeFromParent();
    _displayRenderNode = nullptr;
    _currentDecoDisplay = nullptr;
    _displayType = CS_DISPLAY_MAX;
    _displayIndex = index;
    if (index < 0) {
        // With no display, the bone drops any child armature it held.
        if (_bone) _bone->setChildArmature(nullptr);
        return;
    }
    _currentDecoDisplay = _decoDisplayList.at(index);
    cc::Node* node = _currentDecoDisplay->getDisplay();
    if (_currentDecoDisplay->getDisplayData()) _displayType = _currentDecoDisplay->getDisplayData()->displayType;
    // Non-armature nodes give null here, which releases the previous child armature.
    if (_bone) _bone->setChildArmature(dynamic_cast<Armature*>(node));
    if (node && _bone) {
        // A node still attached elsewhere is detached first, because addChild expects a node
        // without a parent.
        if (node->getParent()) node->removeFromParent();
        _bone->addChild(node);
        // The stored visibility and the bone's tint are applied to every newly attached node.
        node->setVisible(_visible);
        _displayRenderNode = node;
        _bone->updateColor();
    }
}

void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    // The first display whose data name matches wins. An unknown name only logs, and the current
    // display stays.
    for (ssize_t i = 0; i < _decoDisplayList.size(); ++i) {
        DisplayData* data = _decoDisplayList.at(i)->getDisplayData();
        if (data && data->displayName == name) {
            changeDisplayWithIndex(int(i), force);
            return;
        }
    }
    cc::log("armature: no display named '%s'", name.c_str());
}

void DisplayManager::setVisible(bool visible) {
    // The flag is kept so that nodes attached later by changeDisplayWithIndex inherit it.
    _visible = visible;
    if (_displayRenderNode) _displayRenderNode->setVisible(visible);
}

cc::Size DisplayManager::getContentSize() const {
    // With no display attached, this and the accessors below return zero values.
    return _displayRenderNode ? _displayRenderNode->getContentSize() : cc::Size::ZERO;
}

cc::Rect DisplayManager::getBoundingBox() const {
    return _displayRenderNode ? _displayRenderNode->getBoundingBox() : cc::Rect::ZERO;
}

cc::Vec2 DisplayManager::getAnchorPoint() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPoint() : cc::Vec2::ZERO;
}

cc::Vec2 DisplayManager::getAnchorPointInPoints() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPointInPoints() : cc::Vec2::ZERO;
}

bool DisplayManager::containPoint(cc::Vec2& point) {
    // A hidden manager, a missing node or index -1 never hit.
    if (!_visible || !_displayRenderNode || _displayIndex < 0) return false;
    // The point is taken as world coordinates and mapped into the display node's space. It is then
    // tested against the inclusive box [0,width]x[0,height]; with a 100x50 content size, local
    // (100,50) counts as inside.
    cc::Vec2 local = _displayRenderNode->convertToNodeSpace(point);
    cc::Size size = _displayRenderNode->getContentSize();
    return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
}

bool DisplayManager::containPoint(float x, float y) {
    cc::Vec2 p(x, y);
    return containPoint(p);
}

// ---- Bone

Bone* Bone::create() {
    auto* b = new Bone();
    b->init();
    b->autorelease();
    return b;
}

Bone* Bone::create(const std::string& name) {
    auto* b = new Bone();
    b->init(name);
    b->autorelease();
    return b;
}

// Each owned helper starts at reference count 1 from new and is released in the destructor. The
// display manager and tween are bound to this bone at once.
Bone::Bone() {
    _tweenData = new FrameData();
    _worldInfo = new BaseData();
    _displayManager = new DisplayManager();
    _displayManager->init(this);
    _tween = new Tween();
    _tween->init(this);
}

Bone::~Bone() {
    // Displays that outlive the bone must not point back at it.
    for (DecorativeDisplay* d : _displayManager->getDecorativeDisplayList()) {
        if (auto* armature = dynamic_cast<Armature*>(d->getDisplay()))
            if (armature->getParentBone() == this) armature->setParentBone(nullptr);
        if (auto* skin = dynamic_cast<Skin*>(d->getDisplay()))
            if (skin->getBone() == this) skin->setBone(nullptr);
    }
    // Child bones may outlive this bone, so their parent link is cleared.
    for (Bone* child : _children_bone)
        if (child->_parentBone == this) child->_parentBone = nullptr;
    // Back-pointers are cleared before release, so a tween or manager retained elsewhere cannot
    // reach the dead bone.
    _tween->_bone = nullptr;
    _tween->release();
    _displayManager->_bone = nullptr;
    _displayManager->release();
    _tweenData->release();
    _worldInfo->release();
    if (_boneData) _boneData->release();
    // This releases the reference taken in setChildArmature.
    if (_childArmature) {
        if (_childArmature->getParentBone() == this) _childArmature->setParentBone(nullptr);
        _childArmature->release();
    }
}

bool Bone::init() { return init(""); }

bool Bone::init(const std::string& name) {
    setName(name);
    // A placeholder BoneData is created only when none exists; setBoneData replaces it later.
    if (!_boneData) {
        _boneData = BoneData::create();
        _boneData->retain();
        _boneData->name = name;
    }
    return Node::init();
}

void Bone::setBoneData(BoneData* boneData) {
    // Null or identical data is ignored; the new data is retained before the old is released.
    if (!boneData || boneData == _boneData) return;
    boneData->retain();
    if (_boneData) _boneData->release();
    _boneData = boneData;
    setName(boneData->name);
    setLocalZOrder(boneData->zOrder);
    // The list is cleared first, then the shown node is detached through index -1. Each data entry
    // then appends, because the list is empty, so display order follows displayDataList. No
    // display is shown until a caller picks one.
    _displayManager->_decoDisplayList.clear();
    _displayManager->changeDisplayWithIndex(-1, true);
    for (ssize_t i = 0; i < boneData->displayDataList.size(); ++i)
        _displayManager->addDisplay(boneData->displayDataList.at(i), int(i));
    _boneTransformDirty = true;
}

void Bone::addDisplay(DisplayData* displayData, int index) { _displayManager->addDisplay(displayData, index); }
void Bone::addDisplay(cc::Node* display, int index) { _displayManager->addDisplay(display, index); }
void Bone::removeDisplay(int index) { _displayManager->removeDisplay(index); }
void Bone::changeDisplayWithIndex(int index, bool force) { _displayManager->changeDisplayWithIndex(index, force); }
void Bone::changeDisplayWithName(const std::string& name, bool force) {
    _displayManager->changeDisplayWithName(name, force);
}

void Bone::addChildBone(Bone* child) {
    // Rejects null, self, a bone that already has a parent, and duplicates. The ancestor walk
    // rejects cycles: if this bone's grandparent is child, linking them would loop.
    if (!child || child == this || child->_parentBone || _children_bone.contains(child)) return;
    for (Bone* up = this; up; up = up->_parentBone)
        if (up == child) return;  // would make a cycle
    _children_bone.pushBack(child);
    child->_parentBone = this;
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || !_children_bone.contains(bone)) return;
    // The retain keeps the bone alive while it is erased from the vector, which may drop its last
    // reference.
    bone->retain();
    if (recursion) {
        // The copy is iterated because each recursive call erases from the bone's own list.
        // Recursion only unlinks the hierarchy; the grandchildren stay bones.
        cc::Vector<Bone*> grandChildren = bone->_children_bone;
        for (Bone* g : grandChildren) bone->removeChildBone(g, true);
    }
    bone->_parentBone = nullptr;
    _children_bone.eraseObject(bone);
    bone->release();
}

void Bone::removeFromParent() {
    // A bone inside an armature goes through removeBone, which also drops it from the dictionary
    // and the node tree, taking its descendants with it.
    if (_armature) {
        _armature->removeBone(this, true);
        return;
    }
    if (_parentBone) _parentBone->removeChildBone(this, true);
    Node::removeFromParent();
}

void Bone::setChildArmature(Armature* armature) {
    // The new armature is retained and given this bone as its parent before the old one is
    // released.
    if (armature == _childArmature) return;
    if (armature) {
        armature->retain();
        armature->setParentBone(this);
    }
    if (_childArmature) _childArmature->release();
    _childArmature = armature;
}

void Bone::updateZOrder() {
    // The final z adds the setup and tween orders, e.g. 2 + 1 = 3. It is written only when it
    // differs.
    int z = (_boneData ? _boneData->zOrder : 0) + _tweenData->zOrder;
    if (z != getLocalZOrder()) setLocalZOrder(z);
}

void Bone::updateColor() {
    cc::Node* node = getDisplayRenderNode();
    if (!node) return;
    BaseData* setup = _boneData;
    // Multiplies two 0–255 channels back into 0–255 and clamps; integer division truncates, e.g.
    // 200 * 128 / 255 = 100.
    auto mix = [](int a, int b) { return GLubyte(std::max(0, std::min(255, a * b / 255))); };
    // Without setup data each channel starts at 255, so the tween values apply unchanged.
    int a = setup ? setup->a : 255, r = setup ? setup->r : 255, g = setup ? setup->g : 255, b = setup ? setup->b : 255;
    node->setOpacity(mix(a, _tweenData->a));
    node->setColor(cc::Color3B(mix(r, _tweenData->r), mix(g, _tweenData->g), mix(b, _tweenData->b)));
    // Applying the color clears the blend flag, so updateBoneTransforms skips this until the flag
    // is set again.
    _worldInfo->a = node->getOpacity();
    _blendDirty = false;
}

cc::Mat4 Bone::getLocalPoseTransform() const {
    const BaseData* s = _boneData;
    // Setup and tween combine: positions and skews add, scales multiply, e.g. setup scaleX 2 with
    // tween 0.5 gives 1.
    float x = (s ? s->x : 0.f) + _tweenData->x;
    float y = (s ? s->y : 0.f) + _tweenData->y;
    float skewX = (s ? s->skewX : 0.f) + _tweenData->skewX;
    float skewY = (s ? s->skewY : 0.f) + _tweenData->skewY;
    float scaleX = (s ? s->scaleX : 1.f) * _tweenData->scaleX;
    float scaleY = (s ? s->scaleY : 1.f) * _tweenData->scaleY;
    // Degrees clockwise, as node rotations.
    float rx = -CC_DEGREES_TO_RADIANS(skewX), ry = -CC_DEGREES_TO_RADIANS(skewY);
    // Column-major: m[0..1] is the x axis turned by skewY and scaled by scaleX, m[4..5] the y axis
    // turned by skewX, and m[12..13] the translation. With skewY = 90, ry = -pi/2 and the x axis
    // becomes (0, -1).
    cc::Mat4 m = cc::Mat4::IDENTITY;
    m.m[0] = std::cos(ry) * scaleX;
    m.m[1] = std::sin(ry) * scaleX;
    m.m[4] = -std::sin(rx) * scaleY;
    m.m[5] = std::cos(rx) * scaleY;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

cc::Mat4 Bone::getNodeToArmatureTransform() const {
    // Each ancestor's pose multiplies on the left, so a point goes through its own pose first,
    // then its parent's, up to the root. The result is in armature space, which is what every bone
    // node needs, since all bones are direct children of the armature. The guard caps the walk at
    // 1000 ancestors.
    cc::Mat4 local = getLocalPoseTransform();
    int guard = 0;
    for (const Bone* up = _parentBone; up && guard < 1000; up = up->_parentBone, ++guard)
        local = up->getLocalPoseTransform() * local;
    return local;
}

// ---- BatchNode

BatchNode* BatchNode::create() {
    auto* b = new BatchNode();
    b->init();
    b->autorelease();
    return b;
}

bool BatchNode::init() { return Node::init(); }

// ---- Armature

Armature* Armature::create() {
    auto* a = new Armature();
    a->init();
    a->autorelease();
    return a;
}

Armature* Armature::create(const std::string& name) { return create(name, nullptr); }

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    auto* a = new Armature();
    // A failed init deletes directly and returns null, e.g. when no armature data has that name.
    if (!a->init(name, parentBone)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Armature::Armature() {
    // The armature owns its animation from new, at reference count 1.
    _animation = new ArmatureAnimation();
    _animation->init(this);
}

Armature::~Armature() {
    // Tweens are detached from the animation before it is released. Bones are then cut loose so
    // any that are retained elsewhere cannot reach this armature.
    for (auto& kv : _boneDic)
        if (kv.second->getTween()->getAnimation() == _animation) kv.second->getTween()->setAnimation(nullptr);
    if (_animation) {
        _animation->_armature = nullptr;
        _animation->release();
    }
    for (auto& kv : _boneDic) {
        kv.second->_armature = nullptr;
        kv.second->_parentBone = nullptr;
    }
    if (_armatureData) _armatureData->release();
}

bool Armature::init() { return init("", nullptr); }

bool Armature::init(const std::string& name) { return init(name, nullptr); }

bool Armature::init(const std::string& name, Bone* parentBone) {
    if (!Node::init()) return false;
    _parentBone = parentBone;
    // An empty name gives blank data and no bones, yet still succeeds.
    if (name.empty()) {
        setArmatureData(ArmatureData::create());
        return true;
    }
    auto* manager = ArmatureDataManager::getInstance();
    ArmatureData* data = manager->getArmatureData(name);
    if (!data) {
        cc::log("armature: no armature data named '%s'", name.c_str());
        return false;
    }
    // Order matters: data is stored, bones are built, the animation of the same name is attached
    // if registered, then every bone is placed once before the first update.
    setName(name);
    setArmatureData(data);
    buildFromData(data);
    AnimationData* animation = manager->getAnimationData(name);
    if (animation) _animation->setAnimationData(animation);
    updateBoneTransforms();
    return true;
}

void Armature::buildFromData(ArmatureData* data) {
    // Creation follows boneOrder. A bone whose parent is not yet built or is absent becomes a
    // top-level bone. Names without data and repeated names are skipped. Bones that have displays
    // show display 0.
    for (const std::string& boneName : data->boneOrder) {
        BoneData* boneData = data->getBoneData(boneName);
        if (!boneData || _boneDic.contains(boneName)) continue;
        Bone* bone = Bone::create(boneName);
        bone->setBoneData(boneData);
        if (!boneData->displayDataList.empty()) bone->changeDisplayWithIndex(0, true);
        addBone(bone, _boneDic.contains(boneData->parentName) ? boneData->parentName : "");
    }
}

void Armature::setArmatureData(ArmatureData* data) {
    // Identical data is ignored; the new data is retained before the old is released.
    if (data == _armatureData) return;
    if (data) data->retain();
    if (_armatureData) _armatureData->release();
    _armatureData = data;
}

void Armature::setAnimation(ArmatureAnimation* animation) {
    // Null or the current animation is ignored. Every tween is repointed, and the old animation
    // loses its armature link before release; init then binds the new one here.
    if (!animation || animation == _animation) return;
    animation->retain();
    for (auto& kv : _boneDic) kv.second->getTween()->setAnimation(animation);
    if (_animation) {
        _animation->_armature = nullptr;
        _animation->release();
    }
    _animation = animation;
    _animation->init(this);
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
    // Bones are keyed by name, so nameless and duplicate names are rejected. An unknown parent
    // name, or a bone already in an armature or under another node, also rejects the bone, leaving
    // it untouched.
    if (!bone || bone->getName().empty()) return;
    if (_boneDic.contains(bone->getName())) {
        cc::log("armature: a bone named '%s' is already there", bone->getName().c_str());
        return;
    }
    Bone* parent = nullptr;
    if (!parentName.empty()) {
        parent = _boneDic.at(parentName);
        if (!parent) {
            cc::log("armature: no parent bone named '%s'", parentName.c_str());
            return;
        }
    }
    if (bone->_armature || bone->getParent()) {
        cc::log("armature: bone '%s' already belongs elsewhere", bone->getName().c_str());
        return;
    }
    if (parent)
        parent->addChildBone(bone);
    else
        _topBoneList.pushBack(bone);
    bone->_armature = this;
    _boneDic.insert(bone->getName(), bone);
    // The bone joins the node tree at its setup z order; its transform is set later by
    // updateBoneTransforms.
    addChild(bone, bone->getBoneData() ? bone->getBoneData()->zOrder : 0);
    _armatureTransformDirty = true;
}

Bone* Armature::getBone(const std::string& name) const { return _boneDic.at(name); }

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone || bone->_armature != this) return;
    Bone* parent = nullptr;
    if (!parentName.empty()) {
        parent = _boneDic.at(parentName);
        if (!parent) {
            cc::log("armature: no parent bone named '%s'", parentName.c_str());
            return;
        }
        // Walking up from the new parent finds the bone itself when the new parent lies in its
        // subtree, as with moving A under its own child B.
        for (Bone* up = parent; up; up = up->_parentBone)
            if (up == bone) return;  // would make a cycle
    }
    // The retain spans the detach and reattach, since removal from either list may drop the last
    // reference. The bone's own children move with it.
    bone->retain();
    if (bone->_parentBone)
        bone->_parentBone->removeChildBone(bone, false);
    else
        _topBoneList.eraseObject(bone);
    if (parent)
        parent->addChildBone(bone);
    else
        _topBoneList.pushBack(bone);
    bone->release();
    _armatureTransformDirty = true;
}

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || bone->_armature != this) return;
    bone->retain();
    // The copy is iterated because removals change the list. Without recursion, children become
    // top-level bones and stay in this armature.
    cc::Vector<Bone*> children = bone->_children_bone;
    for (Bone* child : children) {
        if (recursion) {
            removeBone(child, true);
        } else {
            bone->removeChildBone(child, false);
            _topBoneList.pushBack(child);
        }
    }
    if (bone->_parentBone)
        bone->_parentBone->removeChildBone(bone, false);
    else
        _topBoneList.eraseObject(bone);
    bone->_armature = nullptr;
    // The bone is cut from this armature's animation and dictionary, then removed from the node
    // tree with cleanup; the retain keeps it alive until that is done.
    bone->getTween()->setAnimation(nullptr);
    _boneDic.erase(bone->getName());
    Node::removeChild(bone, true);
    bone->release();
}

Bone* Armature::getBoneAtPoint(float x, float y) const {
    // Poses are refreshed first so the hit test sees the current frame. The ascending stable sort
    // keeps child order among equal z, so the reverse walk tests the top-most bone first.
    const_cast<Armature*>(this)->updateBoneTransforms();
    // Highest z first; among equals, the later child is drawn on top.
    std::vector<Bone*> bones;
    for (Node* child : _children)
        if (auto* bone = dynamic_cast<Bone*>(child)) bones.push_back(bone);
    std::stable_sort(bones.begin(), bones.end(),
                     [](Bone* a, Bone* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (auto it = bones.rbegin(); it != bones.rend(); ++it)
        if ((*it)->getDisplayManager()->containPoint(x, y)) return *it;
    return nullptr;
}

void Armature::updateOffsetPoint() {
    cc::Rect box = getBoundingBox();
    // The offset is the negated box origin: origin (-30, 10) gives offset (30, -10).
    _offsetPoint = cc::Vec2(-box.origin.x, -box.origin.y);
}

cc::Rect Armature::getBoundingBox() const {
    const_cast<Armature*>(this)->updateBoneTransforms();
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (Node* child : _children) {
        auto* bone = dynamic_cast<Bone*>(child);
        // Bones without a display node add nothing. With none at all, the union stays the zero
        // rect and the result collapses to the armature's mapped origin.
        if (!bone || !bone->getDisplayRenderNode()) continue;
        cc::Rect r = bone->getDisplayRenderNode()->getBoundingBox();
        cc::Mat4 m = bone->getNodeToParentTransform();
        // All four corners are mapped by the bone's armature-space transform, so rotated bones
        // widen the union to cover their turned box.
        cc::Vec2 corners[4] = {m.transformPoint2(cc::Vec2(r.getMinX(), r.getMinY())),
                               m.transformPoint2(cc::Vec2(r.getMaxX(), r.getMinY())),
                               m.transformPoint2(cc::Vec2(r.getMinX(), r.getMaxY())),
                               m.transformPoint2(cc::Vec2(r.getMaxX(), r.getMaxY()))};
        for (const cc::Vec2& c : corners) {
            // The first corner seeds the bounds, so the union need not include the origin.
            if (first) {
                minX = maxX = c.x;
                minY = maxY = c.y;
                first = false;
            }
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    }
    cc::Rect local(minX, minY, maxX - minX, maxY - minY);
    // The union is then taken into parent space by mapping two opposite corners; the result spans
    // those two points.
    cc::Mat4 m = getNodeToParentTransform();
    cc::Vec2 a = m.transformPoint2(cc::Vec2(local.getMinX(), local.getMinY()));
    cc::Vec2 b = m.transformPoint2(cc::Vec2(local.getMaxX(), local.getMaxY()));
    return cc::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void Armature::updateBoneTransforms() {
    for (auto& kv : _boneDic) {
        Bone* bone = kv.second;
        // Each pose is computed from scratch through the ancestors, so dictionary order does not
        // matter. The explicit transform replaces the one the node would build from its own
        // position and rotation.
        bone->setNodeToParentTransform(bone->getNodeToArmatureTransform());
        bone->updateZOrder();
        if (bone->isBlendDirty()) bone->updateColor();
        bone->setTransformDirty(false);
    }
    _armatureTransformDirty = false;
}

void Armature::update(float dt) {
    // The retain keeps the armature alive for the whole step, even if the animation update drops
    // its last reference.
    retain();
    if (_animation) _animation->update(dt);
    updateBoneTransforms();
    release();
}

void Armature::onEnter() {
    Node::onEnter();
    // Per-frame updates run only while the armature is in a running scene; onExit unschedules
    // them.
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::visit(cc::Renderer* renderer, const cc::Mat4& parentTransform, uint32_t parentFlags) {
    // Poses are refreshed before drawing, so the children render with the current pose even
    // without a scheduled update.
    updateBoneTransforms();
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace studio
