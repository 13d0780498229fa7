// The armature data store and the reader of armature files. A file is read
// into new records first and only added to the store when all of it is sound,
// so a refused file adds nothing.
#include "studio/ArmatureDataManager.h"

#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"

#include "EditorJson.h"

namespace studio {

using editorfile::Reader;
using editorfile::Value;

namespace {

// Created lazily by getInstance and cleared by destroyInstance.
ArmatureDataManager* s_manager = nullptr;

// Reads the pose into an existing record. Rotation, when present, overrides both skews:
// {"skewX":1,"rotation":30} ends with skewX and skewY both 30.
bool readPose(Reader& r, const Value& obj, const std::string& path, BaseData& d) {
    float rotation = 0.f;
    bool hasRotation = obj.IsObject() && obj.HasMember("rotation");
    if (!r.num(obj, path, "x", d.x) || !r.num(obj, path, "y", d.y) || !r.num(obj, path, "rotation", rotation) ||
        !r.num(obj, path, "skewX", d.skewX) || !r.num(obj, path, "skewY", d.skewY) ||
        !r.num(obj, path, "scaleX", d.scaleX) || !r.num(obj, path, "scaleY", d.scaleY) ||
        !r.integer(obj, path, "zOrder", d.zOrder))
        return false;
    if (hasRotation) d.skewX = d.skewY = rotation;
    // rgb and alpha are seeded with the record's current channels, so any part the reader does not
    // set keeps its present value.
    cc::Color4B color(GLubyte(d.r), GLubyte(d.g), GLubyte(d.b), GLubyte(d.a));
    int alpha = d.a;
    cc::Color3B rgb(color.r, color.g, color.b);
    if (!r.color3(obj, path, "color", rgb) || !r.integer(obj, path, "alpha", alpha)) return false;
    // An alpha of 300 or -1 refuses the pose. The check runs before any channel is written back,
    // so a refused pose leaves the colour untouched.
    if (alpha < 0 || alpha > 255) return r.fail(Reader::field(path, "alpha"), "must be from 0 to 255");
    d.r = rgb.r;
    d.g = rgb.g;
    d.b = rgb.b;
    d.a = alpha;
    // Colour counts as used when either key is present, even if its value equals the default.
    d.isUseColorInfo = obj.HasMember("color") || obj.HasMember("alpha");
    return true;
}

// Walks the optional array under key and calls f with each element and its item path. A missing
// array counts as success. The first element that is not an object, or that f refuses, stops the
// walk and fails it.
template <class F>
bool eachObject(Reader& r, const Value& obj, const std::string& path, const char* key, F f) {
    const Value* list = nullptr;
    if (!r.array(obj, path, key, list)) return false;
    if (!list) return true;
    std::string field = Reader::field(path, key);
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        std::string at = Reader::item(field, i);
        if (!(*list)[i].IsObject()) return r.fail(at, "must be an object");
        if (!f((*list)[i], at)) return false;
    }
    return true;
}

// "type" defaults to "sprite" and "name" is required. Only sprite displays read a pose, into
// skinData. Armature and particle displays keep just the name, and any other type fails with a
// message naming it.
DisplayData* readDisplay(Reader& r, const Value& obj, const std::string& path) {
    std::string type = "sprite", name;
    if (!r.str(obj, path, "type", type) || !r.needStr(obj, path, "name", name)) return nullptr;
    DisplayData* d = nullptr;
    if (type == "sprite") {
        auto* s = SpriteDisplayData::create();
        if (!readPose(r, obj, path, s->skinData)) return nullptr;
        d = s;
    } else if (type == "armature") {
        d = ArmatureDisplayData::create();
    } else if (type == "particle") {
        d = ParticleDisplayData::create();
    } else {
        r.fail(Reader::field(path, "type"), "unknown display kind '" + type + "'");
        return nullptr;
    }
    d->displayName = name;
    return d;
}

// Bones are checked in file order: a non-empty, unrepeated name, and a parent that is empty or
// names an earlier bone. Parents must therefore come before their children, so [hand (parent arm),
// arm] is refused at hand. A bone joins the armature only after all its displays are read. On any
// failure the function returns null and the autoreleased records are dropped.
ArmatureData* readArmature(Reader& r, const Value& obj, const std::string& path) {
    auto* armature = ArmatureData::create();
    if (!r.needStr(obj, path, "name", armature->name)) return nullptr;
    bool ok = eachObject(r, obj, path, "bones", [&](const Value& b, const std::string& at) {
        auto* bone = BoneData::create();
        if (!r.needStr(b, at, "name", bone->name) || !r.str(b, at, "parent", bone->parentName) ||
            !readPose(r, b, at, *bone))
            return false;
        if (bone->name.empty()) return r.fail(Reader::field(at, "name"), "must not be empty");
        if (armature->getBoneData(bone->name))
            return r.fail(Reader::field(at, "name"), "repeats bone '" + bone->name + "'");
        if (!bone->parentName.empty() && !armature->getBoneData(bone->parentName))
            return r.fail(Reader::field(at, "parent"), "names no earlier bone ('" + bone->parentName + "')");
        bool displaysOk = eachObject(r, b, at, "displays", [&](const Value& d, const std::string& dat) {
            DisplayData* display = readDisplay(r, d, dat);
            if (display) bone->addDisplayData(display);
            return display != nullptr;
        });
        if (!displaysOk) return false;
        armature->addBoneData(bone);
        return true;
    });
    return ok ? armature : nullptr;
}

// Frame IDs must lie in 0..duration inclusive and rise strictly within one bone. With duration 10,
// frames 0, 5, 10 pass; 0, 5, 5 fails at the third frame, and 11 fails the range check. The range
// check runs before the order check.
FrameData* readFrame(Reader& r, const Value& obj, const std::string& path, int duration, int previous) {
    auto* frame = FrameData::create();
    if (!r.integer(obj, path, "frame", frame->frameID) || !readPose(r, obj, path, *frame) ||
        !r.integer(obj, path, "display", frame->displayIndex) || !r.boolean(obj, path, "tween", frame->isTween) ||
        !r.str(obj, path, "event", frame->strEvent) || !r.str(obj, path, "movement", frame->strMovement) ||
        !r.str(obj, path, "sound", frame->strSound))
        return nullptr;
    if (frame->frameID < 0 || frame->frameID > duration) {
        r.fail(Reader::field(path, "frame"), "must be from 0 to the movement's duration " + std::to_string(duration));
        return nullptr;
    }
    if (frame->frameID <= previous) {
        r.fail(Reader::field(path, "frame"), "must come after the frame before it");
        return nullptr;
    }
    // -1 is accepted as the "no display" value.
    if (frame->displayIndex < -1) {
        r.fail(Reader::field(path, "display"), "must be -1 (none) or a display index");
        return nullptr;
    }
    return frame;
}

// Each movement needs a duration of 0 or more, a scale above 0 and a name not used by an earlier
// movement. Each movement bone takes the movement's duration. Each bone starts with previous at
// -1, so its frame order is checked on its own and frame 0 may come first.
AnimationData* readAnimation(Reader& r, const Value& obj, const std::string& path) {
    auto* animation = AnimationData::create();
    if (!r.needStr(obj, path, "name", animation->name)) return nullptr;
    bool ok = eachObject(r, obj, path, "movements", [&](const Value& m, const std::string& at) {
        auto* movement = MovementData::create();
        if (!r.needStr(m, at, "name", movement->name) || !r.integer(m, at, "duration", movement->duration) ||
            !r.boolean(m, at, "loop", movement->loop) || !r.integer(m, at, "durationTo", movement->durationTo) ||
            !r.integer(m, at, "durationTween", movement->durationTween) || !r.num(m, at, "scale", movement->scale))
            return false;
        if (movement->duration < 0) return r.fail(Reader::field(at, "duration"), "must not be negative");
        if (movement->scale <= 0.f) return r.fail(Reader::field(at, "scale"), "must be above 0");
        if (animation->getMovement(movement->name))
            return r.fail(Reader::field(at, "name"), "repeats movement '" + movement->name + "'");
        bool bonesOk = eachObject(r, m, at, "bones", [&](const Value& b, const std::string& bat) {
            auto* bone = MovementBoneData::create();
            if (!r.needStr(b, bat, "name", bone->name)) return false;
            bone->duration = movement->duration;
            int previous = -1;
            bool framesOk = eachObject(r, b, bat, "frames", [&](const Value& f, const std::string& fat) {
                FrameData* frame = readFrame(r, f, fat, movement->duration, previous);
                if (!frame) return false;
                previous = frame->frameID;
                bone->addFrameData(frame);
                return true;
            });
            if (!framesOk) return false;
            movement->addMovementBoneData(bone);
            return true;
        });
        if (!bonesOk) return false;
        animation->addMovement(movement);
        return true;
    });
    return ok ? animation : nullptr;
}

// Contours are optional, and each one is an array of numeric [x, y] pairs. For example,
// [[0,0],[10,0],[10,10]] makes one contour with three vertices, and an empty inner array makes a
// contour with none. A contour joins the texture only after all of its points pass.
TextureData* readTexture(Reader& r, const Value& obj, const std::string& path) {
    auto* texture = TextureData::create();
    if (!r.needStr(obj, path, "name", texture->name) || !r.num(obj, path, "width", texture->width) ||
        !r.num(obj, path, "height", texture->height) || !r.num(obj, path, "pivotX", texture->pivotX) ||
        !r.num(obj, path, "pivotY", texture->pivotY))
        return nullptr;
    const Value* contours = nullptr;
    if (!r.array(obj, path, "contours", contours)) return nullptr;
    if (contours) {
        std::string field = Reader::field(path, "contours");
        for (rapidjson::SizeType i = 0; i < contours->Size(); ++i) {
            const Value& c = (*contours)[i];
            std::string at = Reader::item(field, i);
            if (!c.IsArray()) {
                r.fail(at, "must be an array of [x, y] points");
                return nullptr;
            }
            auto* contour = ContourData::create();
            for (rapidjson::SizeType k = 0; k < c.Size(); ++k) {
                const Value& p = c[k];
                if (!p.IsArray() || p.Size() != 2 || !p[0].IsNumber() || !p[1].IsNumber()) {
                    r.fail(Reader::item(at, k), "must be an [x, y] point");
                    return nullptr;
                }
                // IsNumber accepts both integer and floating JSON values. GetDouble reads either,
                // and the result is narrowed to float.
                cc::Vec2 v(float(p[0].GetDouble()), float(p[1].GetDouble()));
                contour->addVertex(v);
            }
            texture->addContourData(contour);
        }
    }
    return texture;
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_manager) {
        s_manager = new ArmatureDataManager();
        s_manager->init();
    }
    return s_manager;
}

// s_manager is cleared before release, so a getInstance call made during teardown creates a new
// manager rather than returning the one being released.
void ArmatureDataManager::destroyInstance() {
    if (!s_manager) return;
    ArmatureDataManager* m = s_manager;
    s_manager = nullptr;
    m->release();
}

// Unscheduling stops a queued runPending from reaching this manager after it is destroyed. Targets
// still waiting in _pending were retained by addArmatureFileInfoAsync and are released here.
ArmatureDataManager::~ArmatureDataManager() {
    if (auto* scheduler = cc::Services::getScheduler()) scheduler->unscheduleAllForTarget(this);
    for (Pending& p : _pending)
        if (p.target) p.target->release();
}

bool ArmatureDataManager::init() { return true; }

// A second record under the same id replaces the first. A non-empty config also records the id
// under that file, so removeArmatureFileInfo can drop it later.
void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* data, const std::string& config) {
    if (!data) return;
    _armarureDatas.insert(id, data);
    if (!config.empty()) _files[config].armatures.push_back(id);
}
ArmatureData* ArmatureDataManager::getArmatureData(const std::string& id) { return _armarureDatas.at(id); }
void ArmatureDataManager::removeArmatureData(const std::string& id) { _armarureDatas.erase(id); }

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* data, const std::string& config) {
    if (!data) return;
    _animationDatas.insert(id, data);
    if (!config.empty()) _files[config].animations.push_back(id);
}
AnimationData* ArmatureDataManager::getAnimationData(const std::string& id) { return _animationDatas.at(id); }
void ArmatureDataManager::removeAnimationData(const std::string& id) { _animationDatas.erase(id); }

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* data, const std::string& config) {
    if (!data) return;
    _textureDatas.insert(id, data);
    if (!config.empty()) _files[config].textures.push_back(id);
}
TextureData* ArmatureDataManager::getTextureData(const std::string& id) { return _textureDatas.at(id); }
void ArmatureDataManager::removeTextureData(const std::string& id) { _textureDatas.erase(id); }

// The sections are read in the order armatures, animations, textures, spriteSheets, and && stops
// at the first failure. The file's earlier records are removed only once everything has passed,
// and the new records are then added under their own names. Reloading a file therefore replaces
// its records, and a refused reload keeps the old ones.
bool ArmatureDataManager::loadFile(const std::string& config, bool autoLoadSprites) {
    auto doc = editorfile::readFile(config, {"armature"});
    if (!doc) return false;
    Reader r(config);
    cc::Vector<ArmatureData*> armatures;
    cc::Vector<AnimationData*> animations;
    cc::Vector<TextureData*> textures;
    std::vector<std::pair<std::string, std::string>> sheets;
    bool ok = eachObject(r, *doc, "", "armatures",
                         [&](const Value& v, const std::string& at) {
                             ArmatureData* a = readArmature(r, v, at);
                             if (a) armatures.pushBack(a);
                             return a != nullptr;
                         }) &&
              eachObject(r, *doc, "", "animations",
                         [&](const Value& v, const std::string& at) {
                             AnimationData* a = readAnimation(r, v, at);
                             if (a) animations.pushBack(a);
                             return a != nullptr;
                         }) &&
              eachObject(r, *doc, "", "textures",
                         [&](const Value& v, const std::string& at) {
                             TextureData* t = readTexture(r, v, at);
                             if (t) textures.pushBack(t);
                             return t != nullptr;
                         }) &&
              eachObject(r, *doc, "", "spriteSheets", [&](const Value& v, const std::string& at) {
                  std::string plist, image;
                  if (!r.needStr(v, at, "plist", plist) || !r.str(v, at, "image", image)) return false;
                  sheets.emplace_back(plist, image);
                  return true;
              });
    if (!ok) return false;
    removeArmatureFileInfo(config);
    _files[config];  // the file is known even when it holds nothing
    for (ArmatureData* a : armatures) addArmatureData(a->name, a, config);
    for (AnimationData* a : animations) addAnimationData(a->name, a, config);
    for (TextureData* t : textures) addTextureData(t->name, t, config);
    // Sheets named by the file are registered only when autoLoadSprites is set; otherwise they are
    // read and checked but ignored.
    if (autoLoadSprites) {
        _autoLoadSpriteFile = true;
        for (auto& sheet : sheets) addSpriteFrameFromFile(sheet.first, sheet.second, config);
    }
    return true;
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) { loadFile(configFilePath, true); }

// The file's own spriteSheets list is not used. Only the given plist and image are added, and only
// after the file loads.
void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    _autoLoadSpriteFile = false;
    if (loadFile(configFilePath, false)) addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
}

// An empty plist does nothing. With an empty image, the one-argument cache call is used. The plist
// is recorded under the file when a config path is given.
void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    if (plistPath.empty()) return;
    auto* cache = cc::SpriteFrameCache::getInstance();
    if (imagePath.empty())
        cache->addSpriteFramesWithFile(plistPath);
    else
        cache->addSpriteFramesWithFile(plistPath, imagePath);
    if (!configFilePath.empty()) _files[configFilePath].plists.push_back(plistPath);
}

// The record is copied before erase because the iterator dies with it. The copied IDs are then
// removed from the three stores, and an unknown config does nothing.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = _files.find(configFilePath);
    if (it == _files.end()) return;
    FileRecord record = it->second;
    _files.erase(it);
    for (const auto& id : record.armatures) removeArmatureData(id);
    for (const auto& id : record.animations) removeAnimationData(id);
    for (const auto& id : record.textures) removeTextureData(id);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, cc::Ref* target,
                                                   SEL_SCHEDULE selector) {
    // The empty image and plist make runPending take the single-path load, which reads the file's
    // own sprite sheets.
    addArmatureFileInfoAsync("", "", configFilePath, target, selector);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, cc::Ref* target,
                                                   SEL_SCHEDULE selector) {
    // The target stays retained until runPending has called it. Requests made before the batch
    // runs join the same pending list, and the key keeps a single callback scheduled for them.
    if (target) target->retain();
    _pending.push_back(Pending{imagePath, plistPath, configFilePath, target, selector});
    cc::Scheduler* scheduler = cc::Services::getScheduler();
    if (scheduler && !scheduler->isScheduled("armature-async", this))
        scheduler->schedule([this](float dt) { runPending(dt); }, this, 0.f, false, "armature-async");
}

// The callback unschedules itself first, so each batch runs once. Swapping out _pending puts
// requests made during the callbacks into a new batch with its own schedule. The retain and
// release pair keeps the manager alive if a callback calls destroyInstance.
void ArmatureDataManager::runPending(float) {
    if (auto* scheduler = cc::Services::getScheduler()) scheduler->unschedule("armature-async", this);
    std::vector<Pending> pending;
    pending.swap(_pending);
    retain();
    for (size_t i = 0; i < pending.size(); ++i) {
        Pending& p = pending[i];
        if (p.plist.empty())
            addArmatureFileInfo(p.config);
        else
            addArmatureFileInfo(p.image, p.plist, p.config);
        // Progress is (i+1)/n: three requests report 1/3, 2/3 and 1. Each target is called even
        // when its file was refused.
        if (p.target && p.selector) (p.target->*p.selector)(float(i + 1) / float(pending.size()));
    }
    for (Pending& p : pending)
        if (p.target) p.target->release();
    release();
}

}  // namespace studio
