// The scene components.
#include "studio/Components.h"

#include "2d/Node.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"

#include "EditorJson.h"

namespace studio {

namespace {
// Allocates, calls init (its result is not checked) and autoreleases.
template <class T>
T* makeComponent() {
    T* c = new T();
    c->init();
    c->autorelease();
    return c;
}
sound::SimpleAudioEngine* audio() { return sound::SimpleAudioEngine::getInstance(); }
}  // namespace

// ---- ComAttribute

ComAttribute* ComAttribute::create() { return makeComponent<ComAttribute>(); }
cc::Ref* ComAttribute::createInstance() { return create(); }

bool ComAttribute::init() {
    setName("CCComAttribute");
    return true;
}

// A missing key gives def. A present key is converted by cc::Value's asInt, so the stored type
// need not be an int. The same holds for the other getters.
int ComAttribute::getInt(const std::string& key, int def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asInt();
}

float ComAttribute::getFloat(const std::string& key, float def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asFloat();
}

bool ComAttribute::getBool(const std::string& key, bool def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asBool();
}

std::string ComAttribute::getString(const std::string& key, const std::string& def) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? def : it->second.asString();
}

// Requires a "values" object whose members are booleans, numbers or strings. Integers stay int, so
// 3 stays int while 3.5 is stored as a float, because IsInt is tested before IsNumber. A null,
// array or object value refuses the whole file.
bool ComAttribute::parse(const std::string& jsonFile) {
    auto doc = editorfile::readFile(jsonFile, {"attributes"});
    if (!doc) return false;
    editorfile::Reader r(jsonFile);
    const editorfile::Value* values = nullptr;
    if (!r.object(*doc, "", "values", values)) return false;
    if (!values) return r.fail("values", "is missing");
    cc::ValueMap read;
    for (auto it = values->MemberBegin(); it != values->MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const editorfile::Value& v = it->value;
        if (v.IsBool())
            read[key] = cc::Value(v.GetBool());
        else if (v.IsInt())
            read[key] = cc::Value(v.GetInt());
        else if (v.IsNumber())
            read[key] = cc::Value(float(v.GetDouble()));
        else if (v.IsString())
            read[key] = cc::Value(std::string(v.GetString(), v.GetStringLength()));
        else
            return r.fail("values." + key, "must be a boolean, a number or a string");
    }
    // Values are merged only after every member passed, so a refused file leaves _dict unchanged.
    // Matching keys are overwritten and other keys are kept.
    for (auto& kv : read) _dict[kv.first] = kv.second;
    return true;
}

// ---- ComAudio

ComAudio* ComAudio::create() { return makeComponent<ComAudio>(); }
cc::Ref* ComAudio::createInstance() { return create(); }

bool ComAudio::init() {
    setName("CCComAudio");
    return true;
}

// Only the effects this component started are stopped, and the background music's data is
// released.
void ComAudio::end() {
    stopAllEffects();
    audio()->stopBackgroundMusic(true);
}

void ComAudio::preloadBackgroundMusic(const char* path) {
    if (path) audio()->preloadBackgroundMusic(path);
    // The path is stored even when it is null.
    setFile(path);
}

void ComAudio::playBackgroundMusic(const char* path, bool loop) {
    if (!path || !*path) return;
    audio()->playBackgroundMusic(path, loop);
}

void ComAudio::playBackgroundMusic(const char* path) { playBackgroundMusic(path, false); }
// Replays the path and loop flag kept by the component.
void ComAudio::playBackgroundMusic() { playBackgroundMusic(_filePath.c_str(), _loop); }
void ComAudio::stopBackgroundMusic(bool releaseData) { audio()->stopBackgroundMusic(releaseData); }
void ComAudio::stopBackgroundMusic() { audio()->stopBackgroundMusic(false); }
void ComAudio::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void ComAudio::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void ComAudio::rewindBackgroundMusic() { audio()->rewindBackgroundMusic(); }
bool ComAudio::willPlayBackgroundMusic() { return audio()->willPlayBackgroundMusic(); }
bool ComAudio::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }
float ComAudio::getBackgroundMusicVolume() { return audio()->getBackgroundMusicVolume(); }
void ComAudio::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }

void ComAudio::setEffectsVolume(float volume) {
    // Clamped to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
    _effectsVolume = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
    sound::SimpleAudioEngine::getInstance()->setEffectsVolume(_effectsVolume);
}

// Effects play through the sound engine, which gives their ids (0: refused);
// the component keeps the ids it started so its calls reach only its own.
unsigned int ComAudio::playEffect(const char* path, bool loop) {
    if (!path || !*path) return 0;
    // Ended effects are pruned before the new id is added.
    forgetEndedEffects();
    unsigned int id = sound::SimpleAudioEngine::getInstance()->playEffect(path, loop);
    // A refused play (id 0) is not tracked. The stored false marks the effect as not paused, and
    // pauseEffect sets it to true.
    if (id) _effects[int(id)] = cc::Value(false);
    return id;
}

unsigned int ComAudio::playEffect(const char* path) { return playEffect(path, false); }
unsigned int ComAudio::playEffect() { return playEffect(_filePath.c_str(), _loop); }

// Any id whose AudioEngine state reads ERROR is dropped. erase returns the next iterator, so the
// loop continues without skipping entries.
void ComAudio::forgetEndedEffects() {
    for (auto it = _effects.begin(); it != _effects.end();) {
        if (cc::experimental::AudioEngine::getState(it->first) == cc::experimental::AudioEngine::AudioState::ERROR)
            it = _effects.erase(it);
        else
            ++it;
    }
}

// Ids this component did not start are ignored, so another component's effects are left alone.
void ComAudio::pauseEffect(unsigned int id) {
    auto it = _effects.find(int(id));
    if (it == _effects.end()) return;
    it->second = cc::Value(true);
    sound::SimpleAudioEngine::getInstance()->pauseEffect(id);
}
// Every tracked id is marked paused and paused, including ended ones not yet pruned.
void ComAudio::pauseAllEffects() {
    for (auto& kv : _effects) {
        kv.second = cc::Value(true);
        sound::SimpleAudioEngine::getInstance()->pauseEffect(unsigned(kv.first));
    }
}
void ComAudio::resumeEffect(unsigned int id) {
    auto it = _effects.find(int(id));
    if (it == _effects.end()) return;
    it->second = cc::Value(false);
    sound::SimpleAudioEngine::getInstance()->resumeEffect(id);
}
void ComAudio::resumeAllEffects() {
    for (auto& kv : _effects) {
        kv.second = cc::Value(false);
        sound::SimpleAudioEngine::getInstance()->resumeEffect(unsigned(kv.first));
    }
}
void ComAudio::stopEffect(unsigned int id) {
    // erase returns 0 for an untracked id, which stops the call before the engine is reached.
    if (!_effects.erase(int(id))) return;
    sound::SimpleAudioEngine::getInstance()->stopEffect(id);
}
void ComAudio::stopAllEffects() {
    cc::ValueMapIntKey effects;
    // The map is emptied by the swap before any engine call, and each swapped-out id is then
    // stopped.
    effects.swap(_effects);
    for (auto& kv : effects) sound::SimpleAudioEngine::getInstance()->stopEffect(unsigned(kv.first));
}
void ComAudio::preloadEffect(const char* path) {
    // The path is stored before the empty check, so a null or empty path is still recorded.
    setFile(path);
    if (path && *path) sound::SimpleAudioEngine::getInstance()->preloadEffect(path);
}
void ComAudio::unloadEffect(const char* path) {
    if (path && *path) sound::SimpleAudioEngine::getInstance()->unloadEffect(path);
}
// Counts tracked ids that are not in the ERROR state. It does not prune them, since the method is
// const.
size_t ComAudio::getPlayingEffectCount() const {
    size_t n = 0;
    for (auto& kv : _effects)
        n += cc::experimental::AudioEngine::getState(kv.first) != cc::experimental::AudioEngine::AudioState::ERROR;
    return n;
}

// ---- ComController

ComController* ComController::create() { return makeComponent<ComController>(); }
cc::Ref* ComController::createInstance() { return create(); }
ComController::ComController() = default;

bool ComController::init() {
    setName("CCComController");
    return true;
}

// ---- ComRender

ComRender* ComRender::create() {
    auto* c = new ComRender();
    c->setName("CCComRender");
    c->autorelease();
    return c;
}

// A null node gives no component. comName, when given, replaces the default name.
ComRender* ComRender::create(cc::Node* node, const char* comName) {
    if (!node) return nullptr;
    auto* c = create();
    c->setNode(node);
    if (comName) c->setName(comName);
    return c;
}

cc::Ref* ComRender::createInstance() { return create(); }

// Balances the retain taken in setNode.
ComRender::~ComRender() {
    if (_render) _render->release();
}

void ComRender::onAdd() {
    // Attaches the render node only if it has no parent yet.
    if (_owner && _render && !_render->getParent()) _owner->addChild(_render);
}

void ComRender::onRemove() {
    // Detaches the node only when the owner is its parent, so a node moved elsewhere stays where
    // it is.
    if (_render && _owner && _render->getParent() == _owner) _render->removeFromParent();
}

// Setting the same node again does nothing. The new node is retained before the old one is
// detached and released. The new node is then attached only when the component has an owner and
// the node has no parent.
void ComRender::setNode(cc::Node* node) {
    if (node == _render) return;
    if (node) node->retain();
    if (_render) {
        if (_owner && _render->getParent() == _owner) _render->removeFromParent();
        _render->release();
    }
    _render = node;
    if (_owner && _render && !_render->getParent()) _owner->addChild(_render);
}

}  // namespace studio
