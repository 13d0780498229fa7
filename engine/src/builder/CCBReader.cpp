// The builder reader and its animation manager. A builder file is read into
// local lists first; the reader's owner lists and the owner only hear of the
// graph once all of it is sound, so a refused file changes nothing.
#include "builder/CCBReader.h"

#include <algorithm>

#include "2d/MenuItem.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"
#include "base/Services.h"
#include "platform/FileUtils.h"
#include "studio/EditorJson.h"

namespace builder {

using studio::editorfile::Reader;
using studio::editorfile::Value;
namespace editorfile = studio::editorfile;

namespace {
// The shared loader library, created on first getInstance and released by destroyInstance.
NodeLoaderLibrary* s_library = nullptr;
// One scale for every reader; setResolutionScale only accepts values above 0.
float s_resolutionScale = 1.f;
}  // namespace

// ---- NodeLoaderLibrary

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!s_library) s_library = newDefaultNodeLoaderLibrary();
    return s_library;
}

// The pointer is cleared before release, so anything running during release sees no library and a
// later getInstance builds a new one.
void NodeLoaderLibrary::destroyInstance() {
    if (!s_library) return;
    NodeLoaderLibrary* l = s_library;
    s_library = nullptr;
    l->release();
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() { return new NodeLoaderLibrary(); }

// Empty class names and empty creators are ignored; registering a name again replaces its creator.
void NodeLoaderLibrary::registerNodeLoader(const std::string& className, const NodeCreator& creator) {
    if (!className.empty() && creator) _loaders[className] = creator;
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) { _loaders.erase(className); }

// Returns a pointer into the map, or null for an unknown class; it stays usable until that class
// is unregistered.
const NodeLoaderLibrary::NodeCreator* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = _loaders.find(className);
    return it == _loaders.end() ? nullptr : &it->second;
}

// ---- CCBSequence

CCBSequence::~CCBSequence() {
    // Each channel was retained by its setter.
    if (_callbackChannel) _callbackChannel->release();
    if (_soundChannel) _soundChannel->release();
}

// Retain before release, so setting the channel already held does not free it.
void CCBSequence::setCallbackChannel(CCBSequenceProperty* channel) {
    if (channel) channel->retain();
    if (_callbackChannel) _callbackChannel->release();
    _callbackChannel = channel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* channel) {
    if (channel) channel->retain();
    if (_soundChannel) _soundChannel->release();
    _soundChannel = channel;
}

// ---- CCBAnimationManager

CCBAnimationManager::CCBAnimationManager() { init(); }

// Releases the root node retained by setRootNode.
CCBAnimationManager::~CCBAnimationManager() {
    if (_rootNode) _rootNode->release();
}

void CCBAnimationManager::setRootNode(cc::Node* rootNode) {
    // The same root needs nothing; otherwise the new root is retained before the old one is
    // released.
    if (rootNode == _rootNode) return;
    if (rootNode) rootNode->retain();
    if (_rootNode) _rootNode->release();
    _rootNode = rootNode;
}

// Adds one retain and wraps this manager in a shared_ptr whose deleter releases it, so each holder
// keeps the manager alive until its last copy goes.
std::shared_ptr<CCBAnimationManager> CCBAnimationManager::hold() {
    retain();
    return std::shared_ptr<CCBAnimationManager>(this, [](CCBAnimationManager* m) { m->release(); });
}

bool CCBAnimationManager::init() { return true; }

// A node's container is its parent's content size; the root and any detached node use the size
// given to setRootContainerSize.
const cc::Size& CCBAnimationManager::getContainerSize(cc::Node* node) {
    if (node && node->getParent()) return node->getParent()->getContentSize();
    return _rootContainerSize;
}

// Each call appends a separate track, so the same property added twice for one sequence yields two
// tracks run side by side. Null nodes are ignored.
void CCBAnimationManager::addNodeKeyframes(cc::Node* node, int sequenceId, const std::string& property,
                                           const std::vector<std::pair<float, cc::Value>>& keyframes) {
    if (!node) return;
    if (!_animatedNodes.contains(node)) _animatedNodes.pushBack(node);
    _nodeSequences[node][sequenceId].push_back(Track{property, keyframes});
}

// Tracks and base values of fromNode replace, rather than merge with, those of toNode; each half
// is moved only if fromNode has it.
void CCBAnimationManager::moveAnimationsFromNode(cc::Node* fromNode, cc::Node* toNode) {
    if (!fromNode || !toNode || fromNode == toNode) return;
    auto seq = _nodeSequences.find(fromNode);
    if (seq != _nodeSequences.end()) {
        if (!_animatedNodes.contains(toNode)) _animatedNodes.pushBack(toNode);
        _nodeSequences[toNode] = seq->second;
        _nodeSequences.erase(fromNode);
    }
    auto base = _baseValues.find(fromNode);
    if (base != _baseValues.end()) {
        if (!_animatedNodes.contains(toNode)) _animatedNodes.pushBack(toNode);
        _baseValues[toNode] = base->second;
        _baseValues.erase(fromNode);
    }
}

// Base values are applied to the node at the start of every run, before its tracks.
void CCBAnimationManager::setBaseValue(const cc::Value& value, cc::Node* node, const std::string& propName) {
    if (!node) return;
    if (!_animatedNodes.contains(node)) _animatedNodes.pushBack(node);
    _baseValues[node][propName] = value;
}

void CCBAnimationManager::setObject(cc::Ref* obj, cc::Node* node, const std::string& propName) {
    // Object-valued properties (sprite frames) are not animated by this build.
    (void)obj;
    (void)node;
    (void)propName;
}

// Linear search; the first sequence with the id wins, null when none has it.
CCBSequence* CCBAnimationManager::sequenceFromId(int id) {
    for (CCBSequence* s : _sequences)
        if (s->getSequenceId() == id) return s;
    return nullptr;
}

// A null name is treated as empty; -1 when no sequence has the name.
int CCBAnimationManager::getSequenceId(const char* pSequenceName) {
    std::string name = pSequenceName ? pSequenceName : "";
    for (CCBSequence* s : _sequences)
        if (s->getName() == name) return s->getSequenceId();
    return -1;
}

// -1 when the name is unknown.
float CCBAnimationManager::getSequenceDuration(const char* pSequenceName) {
    CCBSequence* s = sequenceFromId(getSequenceId(pSequenceName));
    return s ? s->getDuration() : -1.f;
}

// Null when nothing is running; otherwise the running sequence's own name buffer.
const char* CCBAnimationManager::getRunningSequenceName() {
    return _runningSequence ? _runningSequence->getName().c_str() : nullptr;
}

// Positions and scales need a two-item vector; an unknown property or a value of the wrong shape
// changes nothing. Opacity is clamped, so 300 gives 255 and -5 gives 0.
void CCBAnimationManager::applyValue(cc::Node* node, const std::string& property, const cc::Value& value) {
    if (property == "position" && value.getType() == cc::Value::Type::VECTOR && value.asValueVector().size() == 2) {
        node->setPosition(value.asValueVector()[0].asFloat(), value.asValueVector()[1].asFloat());
    } else if (property == "scale" && value.getType() == cc::Value::Type::VECTOR && value.asValueVector().size() == 2) {
        node->setScaleX(value.asValueVector()[0].asFloat());
        node->setScaleY(value.asValueVector()[1].asFloat());
    } else if (property == "rotation") {
        node->setRotation(value.asFloat());
    } else if (property == "opacity") {
        node->setOpacity(GLubyte(std::max(0, std::min(255, value.asInt()))));
    } else if (property == "visible") {
        node->setVisible(value.asBool());
    }
}

namespace {
// Returns the action that carries one property to its next key frame over duration, or null for an
// unknown property or a misshapen pair.
cc::FiniteTimeAction* stepAction(cc::Node* node, const std::string& property, float duration, const cc::Value& to) {
    if (property == "position" && to.getType() == cc::Value::Type::VECTOR && to.asValueVector().size() == 2)
        return cc::MoveTo::create(duration, cc::Vec2(to.asValueVector()[0].asFloat(), to.asValueVector()[1].asFloat()));
    if (property == "scale" && to.getType() == cc::Value::Type::VECTOR && to.asValueVector().size() == 2)
        return cc::ScaleTo::create(duration, to.asValueVector()[0].asFloat(), to.asValueVector()[1].asFloat());
    if (property == "rotation") return cc::RotateTo::create(duration, to.asFloat());
    if (property == "opacity") return cc::FadeTo::create(duration, GLubyte(std::max(0, std::min(255, to.asInt()))));
    // Visibility cannot be tweened: the step waits the whole duration, then switches.
    if (property == "visible") {
        bool visible = to.asBool();
        cc::Vector<cc::FiniteTimeAction*> steps;
        steps.pushBack(cc::DelayTime::create(duration));
        steps.pushBack(cc::CallFunc::create([node, visible]() { node->setVisible(visible); }));
        return cc::Sequence::create(steps);
    }
    return nullptr;
}

// The steps from..to in order, as a balanced tree of two-step sequences: a
// channel of n steps nests log2(n) deep, never near the nesting bound.
cc::FiniteTimeAction* inTurn(const cc::Vector<cc::FiniteTimeAction*>& steps, ssize_t from, ssize_t to) {
    // One step is its own action; a range always holds at least one step, since a range of two or
    // more splits strictly inside.
    if (to - from == 1) return steps.at(from);
    // Example: 5 steps split as [0,2) and [2,5), the latter as [2,3) and [3,5), nesting three
    // deep.
    ssize_t middle = from + (to - from) / 2;
    cc::FiniteTimeAction* first = inTurn(steps, from, middle);
    // The second half is built only when the first succeeded; a null from either side makes the
    // whole result null.
    cc::FiniteTimeAction* second = first ? inTurn(steps, middle, to) : nullptr;
    return second ? cc::Sequence::createWithTwoActions(first, second) : nullptr;
}

// The steps in order, as one sequence (null when one of them is refused).
cc::Sequence* sequenceOf(const cc::Vector<cc::FiniteTimeAction*>& steps) {
    // Zero or one step goes straight to Sequence::create.
    if (steps.size() <= 1) return cc::Sequence::create(steps);
    // With two or more steps the top of the tree is always a two-action sequence or null, which
    // this cast relies on.
    return static_cast<cc::Sequence*>(inTurn(steps, 0, steps.size()));
}
}  // namespace

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration) {
    CCBSequence* seq = sequenceFromId(nSeqId);
    // An unknown id or a manager with no root only logs; nothing is stopped.
    if (!seq || !_rootNode) {
        cc::log("builder animation: no sequence with id %d", nSeqId);
        return;
    }
    // Stopping the old clock can drop the reference its completion callback holds through hold(),
    // so this retain keeps the manager alive for the rest of the call; the release at the end
    // balances it.
    retain();
    // Every action this manager starts carries this tag, so a new run stops only the previous
    // run's actions.
    _rootNode->stopActionByTag(0xCCB);
    for (cc::Node* node : _animatedNodes) {
        // Each animated node is stopped and put back to its base values before the new tracks
        // start.
        node->stopActionByTag(0xCCB);
        auto bases = _baseValues.find(node);
        if (bases != _baseValues.end())
            for (auto& kv : bases->second) applyValue(node, kv.first, kv.second);
        auto seqs = _nodeSequences.find(node);
        if (seqs == _nodeSequences.end()) continue;
        auto tracks = seqs->second.find(nSeqId);
        if (tracks == seqs->second.end()) continue;
        for (Track& track : tracks->second) {
            if (track.keyframes.empty()) continue;
            cc::Vector<cc::FiniteTimeAction*> steps;
            float first = track.keyframes.front().first;
            // A first key frame after 0, or a tween, needs lead-in steps: with tween 0.3 and first
            // time 0.5 the node tweens 0.3 to the first value, then waits 0.5, 0.8 in all, which
            // matches the clock's sequence length plus tween.
            if (first > 0.f || fTweenDuration > 0.f) {
                if (fTweenDuration > 0.f)
                    steps.pushBack(stepAction(node, track.property, fTweenDuration, track.keyframes.front().second));
                else
                    applyValue(node, track.property, track.keyframes.front().second);
                if (first > 0.f) steps.pushBack(cc::DelayTime::create(first));
            } else {
                // First key frame at 0 with no tween: applied immediately, with no step.
                applyValue(node, track.property, track.keyframes.front().second);
            }
            for (size_t i = 1; i < track.keyframes.size(); ++i) {
                // Each later step lasts the gap between key frames: times 0, 1 and 2.5 give steps
                // of 1 and 1.5.
                float duration = track.keyframes[i].first - track.keyframes[i - 1].first;
                if (cc::FiniteTimeAction* a = stepAction(node, track.property, duration, track.keyframes[i].second))
                    steps.pushBack(a);
            }
            // Null entries are dropped, since one null step would make sequenceOf return null for
            // the whole track.
            steps.eraseObject(nullptr, true);
            if (steps.empty()) continue;
            // Each track runs as its own action, so a node's properties animate in parallel.
            cc::Action* action = sequenceOf(steps);
            if (!action) continue;
            action->setTag(0xCCB);
            node->runAction(action);
        }
    }
    // The timeline's own clock: callbacks and sounds at their times beside the
    // sequence's length, then completion.
    cc::Vector<cc::FiniteTimeAction*> timed;
    if (seq->getCallbackChannel())
        if (cc::Sequence* callbacks = actionForCallbackChannel(seq->getCallbackChannel())) timed.pushBack(callbacks);
    if (seq->getSoundChannel())
        if (cc::Sequence* sounds = actionForSoundChannel(seq->getSoundChannel())) timed.pushBack(sounds);
    // Spawn lasts as long as its longest member, so the clock runs for at least the sequence
    // length plus the tween even when the channels end sooner.
    timed.pushBack(cc::DelayTime::create(seq->getDuration() + fTweenDuration));
    cc::Vector<cc::FiniteTimeAction*> clock;
    clock.pushBack(timed.size() == 1 ? timed.at(0) : cc::Spawn::create(timed));
    // The completion callback holds the manager, so it lives until the sequence ends even if its
    // reader is released.
    auto self = hold();
    clock.pushBack(cc::CallFunc::create([self]() { self->sequenceCompleted(); }));
    cc::Action* run = cc::Sequence::create(clock);
    run->setTag(0xCCB);
    // Recorded before the clock starts so sequenceCompleted can tell which sequence ended.
    _runningSequence = seq;
    _rootNode->runAction(run);
    release();
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration) {
    int id = getSequenceId(pName);
    if (id < 0) {
        cc::log("builder animation: no sequence named '%s'", pName ? pName : "");
        return;
    }
    runAnimationsForSequenceIdTweenDuration(id, fTweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* pName) {
    runAnimationsForSequenceNamedTweenDuration(pName, 0.f);
}

// Called when the clock ends: records the name, clears the running sequence, then starts the
// chained one, if any, with no tween. A sequence chained to itself repeats; an unknown chained id
// only logs.
void CCBAnimationManager::sequenceCompleted() {
    if (!_runningSequence) return;
    _lastCompletedSequenceName = _runningSequence->getName();
    int next = _runningSequence->getChainedSequenceId();
    _runningSequence = nullptr;
    if (next >= 0) runAnimationsForSequenceIdTweenDuration(next, 0.f);
}

// Ignores a null action or an empty name; the name must match the key a callback key frame
// carries, such as "2:onFire", for that frame to find it.
void CCBAnimationManager::setCallFunc(cc::CallFunc* callFunc, const std::string& callbackNamed) {
    if (!callFunc || callbackNamed.empty()) return;
    _keyframeCallFuncs.insert(callbackNamed, callFunc);
}

namespace {
// A channel's key frames in time: a wait up to each, then the step made of it
// (a key frame that makes none only waits).
template <class StepOf>
cc::Sequence* timedSteps(CCBSequenceProperty* channel, StepOf stepOf) {
    if (!channel) return nullptr;
    cc::Vector<cc::FiniteTimeAction*> steps;
    float last = 0.f;
    // Example: key frames at 0.5, 0.5 and 2 give a wait of 0.5, a step, a step, a wait of 1.5 and
    // a step; equal times add no wait.
    for (CCBKeyframe* k : channel->getKeyframes()) {
        float wait = k->getTime() - last;
        last = k->getTime();
        if (wait > 0.f) steps.pushBack(cc::DelayTime::create(wait));
        if (cc::FiniteTimeAction* step = stepOf(k)) steps.pushBack(step);
    }
    // An empty channel still yields a sequence, a zero wait, rather than one built from no steps.
    if (steps.empty()) steps.pushBack(cc::DelayTime::create(0.f));
    return sequenceOf(steps);
}
}  // namespace

cc::Sequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    auto self = hold();
    // The action is looked up by key when the frame fires, not now, so actions set with
    // setCallFunc after this still run.
    return timedSteps(channel, [&self](CCBKeyframe* k) -> cc::FiniteTimeAction* {
        std::string key = k->getValue().asString();
        return cc::CallFunc::create([self, key]() {
            cc::CallFunc* action = self->_keyframeCallFuncs.at(key);
            // A clone runs each time, leaving the stored action reusable for later firings; when
            // the lookup gives null or there is no root, nothing runs.
            if (action && self->_rootNode) self->_rootNode->runAction(action->clone());
        });
    });
}

namespace {
// A sound key frame's value: file, pitch, pan and gain. False (with a log
// line) for any other value.
bool soundOf(const cc::Value& value, std::string* file, float* pitch, float* pan, float* gain) {
    // Accepts integer, float or double for pitch, pan and gain; the outputs are written only when
    // the whole value is valid, so callers keep their defaults otherwise.
    bool ok = value.getType() == cc::Value::Type::VECTOR && value.asValueVector().size() == 4;
    if (ok) {
        const cc::ValueVector& v = value.asValueVector();
        ok = v[0].getType() == cc::Value::Type::STRING && !v[0].asString().empty();
        for (size_t i = 1; ok && i < 4; ++i)
            ok = v[i].getType() == cc::Value::Type::FLOAT || v[i].getType() == cc::Value::Type::DOUBLE ||
                 v[i].getType() == cc::Value::Type::INTEGER;
        if (ok) {
            *file = v[0].asString();
            *pitch = v[1].asFloat();
            *pan = v[2].asFloat();
            *gain = v[3].asFloat();
        }
    }
    if (!ok) cc::log("builder animation: a sound key frame that is not [file, pitch, pan, gain] plays nothing");
    return ok;
}
}  // namespace

cc::Sequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    return timedSteps(channel, [](CCBKeyframe* k) -> cc::FiniteTimeAction* {
        std::string file;
        float pitch = 1.f, pan = 0.f, gain = 1.f;
        // A bad sound frame makes no step, so timedSteps only waits for it.
        if (!soundOf(k->getValue(), &file, &pitch, &pan, &gain)) return nullptr;
        return cc::CallFunc::create([file, pitch, pan, gain]() {
            // The lambda copies the file and levels, so the sound plays what the key frame held
            // when the channel was built.
            sound::SimpleAudioEngine::getInstance()->playEffect(file.c_str(), false, pitch, pan, gain);
        });
    });
}

void CCBAnimationManager::debug() {
    cc::log("builder animation: %zd sequences, %zd animated nodes, running '%s'", _sequences.size(),
            _animatedNodes.size(), _runningSequence ? _runningSequence->getName().c_str() : "");
}

// ---- CCBReader

CCBReader::CCBReader() : CCBReader(NodeLoaderLibrary::getInstance()) {}

// A null library falls back to the shared one; the library is retained and a fresh animation
// manager is owned, both released in the destructor.
CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
                     NodeLoaderListener* listener)
    : _memberVariableAssigner(assigner), _selectorResolver(resolver), _nodeLoaderListener(listener) {
    _nodeLoaderLibrary = library ? library : NodeLoaderLibrary::getInstance();
    _nodeLoaderLibrary->retain();
    _animationManager = new CCBAnimationManager();
}

// Copies the other reader's library, assigner, resolver, listener and root path, but gets its own
// animation manager; a null other gives a reader on the shared library.
CCBReader::CCBReader(CCBReader* other) : CCBReader(other ? other->_nodeLoaderLibrary : nullptr) {
    if (!other) return;
    _memberVariableAssigner = other->_memberVariableAssigner;
    _selectorResolver = other->_selectorResolver;
    _nodeLoaderListener = other->_nodeLoaderListener;
    _ccbRootPath = other->_ccbRootPath;
}

CCBReader::~CCBReader() {
    _nodeLoaderLibrary->release();
    if (_animationManager) _animationManager->release();
}

// Null or the current manager is ignored; the new one is retained before the old is released.
void CCBReader::setAnimationManager(CCBAnimationManager* manager) {
    if (!manager || manager == _animationManager) return;
    manager->retain();
    if (_animationManager) _animationManager->release();
    _animationManager = manager;
}

void CCBReader::addDocumentCallbackControlEvents(int eventType) {
    if (_animationManager) _animationManager->addDocumentCallbackControlEvents(eventType);
}

// Reports whether seq has a callback channel with at least one key frame; nothing is read from a
// file.
bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* seq) {
    return seq && seq->getCallbackChannel() && !seq->getCallbackChannel()->getKeyframes().empty();
}

// The same test for the sound channel.
bool CCBReader::readSoundKeyframesForSeq(CCBSequence* seq) {
    return seq && seq->getSoundChannel() && !seq->getSoundChannel()->getKeyframes().empty();
}

// Zero, negative and NaN scales are ignored, since none passes the comparison.
void CCBReader::setResolutionScale(float scale) {
    if (scale > 0.f) s_resolutionScale = scale;
}

float CCBReader::getResolutionScale() { return s_resolutionScale; }

namespace {

// What one read collects before it is handed over.
struct Graph {
    // The read's owner, which receives owner outlets and callbacks at handover.
    cc::Ref* owner = nullptr;
    CCBAnimationManager* manager = nullptr;
    NodeLoaderLibrary* library = nullptr;
    std::string rootPath;
    // Owner targets in parallel lists: entry i of a name list belongs with node i, and for
    // callbacks also with event mask i.
    cc::ValueVector outletNames, callbackNames, callbackEvents;
    cc::Vector<cc::Node*> outletNodes, callbackNodes;
    // The same lists for targets on the root, handed to the animation manager as document outlets
    // and callbacks.
    cc::ValueVector docOutletNames, docCallbackNames, docCallbackEvents;
    cc::Vector<cc::Node*> docOutletNodes, docCallbackNodes;
    // Sequence names to ids, filled by readSequences and consulted by readKeyframes.
    std::map<std::string, int> sequenceIds;
};

// Reads the node's optional animated object: each member names a sequence, each of its members a
// property with a key frame array, and each property becomes one track on the read's manager.
bool readKeyframes(Reader& r, Graph& g, cc::Node* node, const Value& obj, const std::string& path) {
    const Value* animated = nullptr;
    if (!r.object(obj, path, "animated", animated)) return false;
    // No animated object is not an error.
    if (!animated) return true;
    std::string apath = Reader::field(path, "animated");
    for (auto it = animated->MemberBegin(); it != animated->MemberEnd(); ++it) {
        std::string seqName(it->name.GetString(), it->name.GetStringLength());
        std::string spath = apath + "." + seqName;
        auto id = g.sequenceIds.find(seqName);
        // A name unknown here fails, which is why sequences are read before the node tree.
        if (id == g.sequenceIds.end()) return r.fail(spath, "names no sequence of the file");
        if (!it->value.IsObject()) return r.fail(spath, "must be an object");
        for (auto p = it->value.MemberBegin(); p != it->value.MemberEnd(); ++p) {
            std::string property(p->name.GetString(), p->name.GetStringLength());
            std::string ppath = spath + "." + property;
            bool pair = property == "position" || property == "scale";
            if (!pair && property != "rotation" && property != "opacity" && property != "visible")
                return r.fail(ppath, "unknown animated property");
            if (!p->value.IsArray()) return r.fail(ppath, "must be an array of key frames");
            std::vector<std::pair<float, cc::Value>> keys;
            float last = -1.f;
            for (rapidjson::SizeType i = 0; i < p->value.Size(); ++i) {
                const Value& k = p->value[i];
                std::string kpath = Reader::item(ppath, i);
                if (!k.IsObject()) return r.fail(kpath, "must be an object");
                float time = 0.f;
                if (!r.num(k, kpath, "time", time)) return false;
                // Times must be 0 or more and strictly rising: 0, 0.5, 0.5 fails at the third;
                // last starts at -1 so a first time of 0 passes.
                if (time < 0.f || time <= last) return r.fail(Reader::field(kpath, "time"), "must grow from 0");
                last = time;
                if (!k.HasMember("value")) return r.fail(Reader::field(kpath, "value"), "is missing");
                const Value& v = k["value"];
                cc::Value value;
                if (pair) {
                    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber())
                        return r.fail(Reader::field(kpath, "value"), "must be an array of 2 numbers");
                    // Position and scale key frames are stored as a vector of two floats, the
                    // shape applyValue and stepAction require.
                    value = cc::Value(
                        cc::ValueVector{cc::Value(float(v[0].GetDouble())), cc::Value(float(v[1].GetDouble()))});
                } else if (property == "visible") {
                    if (!v.IsBool()) return r.fail(Reader::field(kpath, "value"), "must be a boolean");
                    value = cc::Value(v.GetBool());
                } else {
                    if (!v.IsNumber()) return r.fail(Reader::field(kpath, "value"), "must be a number");
                    value = cc::Value(float(v.GetDouble()));
                }
                keys.emplace_back(time, value);
            }
            g.manager->addNodeKeyframes(node, id->second, property, keys);
        }
    }
    return true;
}

// Reads an optional target object under key; when absent, name stays empty, which callers take as
// no target. events, when given, starts at 1 before controlEvents is read.
bool readTarget(Reader& r, const Value& obj, const std::string& path, const char* key, std::string& target,
                std::string& name, int* events) {
    const Value* spec = nullptr;
    if (!r.object(obj, path, key, spec)) return false;
    if (!spec) return true;
    std::string at = Reader::field(path, key);
    if (!r.needStr(*spec, at, "target", target) || !r.needStr(*spec, at, "name", name)) return false;
    // Only "owner" and "root" are accepted; they pick the owner lists or the document lists.
    if (target != "owner" && target != "root")
        return r.fail(Reader::field(at, "target"), "must be \"owner\" or \"root\", not '" + target + "'");
    if (name.empty()) return r.fail(Reader::field(at, "name"), "must not be empty");
    if (events) {
        *events = 1;
        if (!r.integer(*spec, at, "controlEvents", *events)) return false;
    }
    return true;
}

cc::Node* buildNode(Reader& r, Graph& g, const Value& obj, const std::string& path, const std::string& fullPath);

// Looks for the file first under the root path, then relative to the file that contains it; the
// guard stays alive while the nested tree is built, so a file reached again inside it is caught as
// a cycle.
cc::Node* loadNested(Reader& r, Graph& g, const Value& obj, const std::string& path, const std::string& containing) {
    std::string file;
    if (!r.needStr(obj, path, "file", file)) return nullptr;
    auto* files = cc::FileUtils::getInstance();
    std::string full = files->fullPathForFilename(g.rootPath + file);
    if (!files->isFileExist(full)) full = files->fullPathFromRelativeFile(file, containing);
    if (!files->isFileExist(full)) {
        r.fail(Reader::field(path, "file"), "nested file '" + file + "' cannot be found");
        return nullptr;
    }
    editorfile::NestGuard guard(full);
    if (guard.cycle()) {
        r.fail(Reader::field(path, "file"), "nested file '" + file + "' includes itself (a cycle)");
        return nullptr;
    }
    if (guard.tooDeep()) {
        r.fail(Reader::field(path, "file"), "nested file '" + file + "' is more than " +
                                                std::to_string(editorfile::kMaxNestedFiles) + " files deep");
        return nullptr;
    }
    auto doc = editorfile::readFile(full, {"builder"});
    if (!doc) return r.failQuietly(), nullptr;
    // Errors inside the nested file are reported under its own name; the outer reader is then
    // marked failed through failQuietly.
    Reader inner(file);
    const Value* root = nullptr;
    if (!inner.object(*doc, "", "root", root)) return r.failQuietly(), nullptr;
    if (!root) return inner.fail("root", "is missing"), r.failQuietly(), nullptr;
    // A nested file's owner targets go to the same owner; its timelines are not played.
    Graph nested;
    nested.owner = g.owner;
    nested.library = g.library;
    nested.rootPath = g.rootPath;
    // The nested file's key frames go to this throwaway manager, never to the read's own.
    CCBAnimationManager* manager = new CCBAnimationManager();
    manager->autorelease();
    nested.manager = manager;
    cc::Node* node = buildNode(inner, nested, *root, "root", full);
    if (!node || !inner.ok()) return r.failQuietly(), nullptr;
    // Only owner outlets and callbacks are carried up; the nested file's root targets are dropped.
    for (const auto& v : nested.outletNames) g.outletNames.push_back(v);
    for (cc::Node* n : nested.outletNodes) g.outletNodes.pushBack(n);
    for (const auto& v : nested.callbackNames) g.callbackNames.push_back(v);
    for (cc::Node* n : nested.callbackNodes) g.callbackNodes.pushBack(n);
    for (const auto& v : nested.callbackEvents) g.callbackEvents.push_back(v);
    return node;
}

// Builds one node and, recursively, its children; any failure returns null and leaves r failed.
// Order: create, properties, member variable, selector, key frames, children.
cc::Node* buildNode(Reader& r, Graph& g, const Value& obj, const std::string& path, const std::string& fullPath) {
    if (!obj.IsObject()) {
        r.fail(path, "must be an object");
        return nullptr;
    }
    std::string kind;
    if (!r.needStr(obj, path, "class", kind)) return nullptr;
    cc::Node* node = nullptr;
    bool known = true;
    // "File" and registered loaders are checked before the common kinds, so a loader registered
    // under a common kind's name takes its place.
    if (kind == "File") {
        node = loadNested(r, g, obj, path, fullPath);
    } else if (const NodeLoaderLibrary::NodeCreator* creator = g.library->getNodeLoader(kind)) {
        node = (*creator)();
        if (!node) r.fail(Reader::field(path, "class"), "the loader of '" + kind + "' made no node");
    } else {
        node = editorfile::createCommonNode(r, kind, obj, path, known);
    }
    // createCommonNode clears known for kinds it does not recognise.
    if (!known) {
        r.fail(Reader::field(path, "class"), "unknown node kind '" + kind + "'");
        return nullptr;
    }
    // Stops on a missing node or on an error already recorded in r.
    if (!node || !r.ok()) return nullptr;
    if (!editorfile::applyNodeProperties(r, node, obj, path)) return nullptr;
    std::string target, name;
    if (!readTarget(r, obj, path, "memberVar", target, name, nullptr)) return nullptr;
    if (!name.empty()) {
        if (target == "owner") {
            g.outletNames.push_back(cc::Value(name));
            g.outletNodes.pushBack(node);
        } else {
            g.docOutletNames.push_back(cc::Value(name));
            g.docOutletNodes.pushBack(node);
        }
    }
    target.clear();
    name.clear();
    int events = 1;
    if (!readTarget(r, obj, path, "selector", target, name, &events)) return nullptr;
    if (!name.empty()) {
        // Selectors are refused on anything but a menu item, because handover casts each callback
        // node to MenuItem to set its callback.
        if (!dynamic_cast<cc::MenuItem*>(node)) {
            r.fail(Reader::field(path, "selector"), "belongs on a menu item");
            return nullptr;
        }
        if (target == "owner") {
            g.callbackNames.push_back(cc::Value(name));
            g.callbackNodes.pushBack(node);
            g.callbackEvents.push_back(cc::Value(events));
        } else {
            g.docCallbackNames.push_back(cc::Value(name));
            g.docCallbackNodes.pushBack(node);
            g.docCallbackEvents.push_back(cc::Value(events));
        }
    }
    // Key frames are attached once the node exists, so tracks refer to this node.
    if (!readKeyframes(r, g, node, obj, path)) return nullptr;
    const Value* children = nullptr;
    if (!r.array(obj, path, "children", children)) return nullptr;
    if (children) {
        std::string listPath = Reader::field(path, "children");
        // Children are built and added in file order; the first child that fails stops the whole
        // tree.
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            cc::Node* child = buildNode(r, g, (*children)[i], Reader::item(listPath, i), fullPath);
            if (!child) return nullptr;
            node->addChild(child);
        }
    }
    return node;
}

// A sequence's key frame list of that key ("callbacks", "sounds"), made its
// channel: each item an object with a time in order within the sequence and
// a value that valueOf(item, path, &value, inOrder) reads. valueOf reads its
// fields, then calls inOrder() (which refuses a time out of order), then
// checks what it read; false when refused. True with no channel when the
// list is absent.
template <class ValueOf>
bool readChannel(Reader& r, const Value& s, const std::string& at, const char* key, float duration,
                 CCBSequenceProperty** out, ValueOf valueOf) {
    *out = nullptr;
    const Value* list = nullptr;
    if (!r.array(s, at, key, list)) return false;
    if (!list) return true;
    auto* channel = new CCBSequenceProperty();
    channel->autorelease();
    // The channel is named after its key, "callbacks" or "sounds".
    channel->setName(key);
    float last = -1.f;
    for (rapidjson::SizeType k = 0; k < list->Size(); ++k) {
        const Value& c = (*list)[k];
        std::string kat = Reader::item(Reader::field(at, key), k);
        if (!c.IsObject()) return r.fail(kat, "must be an object");
        float time = 0.f;
        cc::Value value;
        // Equal times pass here, unlike animated key frames: with duration 2, times 0, 1, 1, 2
        // pass and 2.5 fails.
        auto inOrder = [&] {
            if (time < last || time < 0.f || time > duration)
                return r.fail(Reader::field(kat, "time"), "must be in order within the sequence");
            return true;
        };
        if (!r.num(c, kat, "time", time) || !valueOf(c, kat, &value, inOrder)) return false;
        // last moves only after the key frame is accepted.
        last = time;
        auto* keyframe = new CCBKeyframe();
        keyframe->autorelease();
        keyframe->setTime(time);
        keyframe->setValue(value);
        channel->getKeyframes().pushBack(keyframe);
    }
    *out = channel;
    return true;
}

// Reads the optional sequences list into out; autoPlay takes the id of the last sequence marked
// autoPlay.
bool readSequences(Reader& r, Graph& g, const Value& doc, cc::Vector<CCBSequence*>& out, int& autoPlay) {
    const Value* list = nullptr;
    if (!r.array(doc, "", "sequences", list)) return false;
    for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i) {
        const Value& s = (*list)[i];
        std::string at = Reader::item("sequences", i);
        if (!s.IsObject()) return r.fail(at, "must be an object");
        auto* seq = new CCBSequence();
        seq->autorelease();
        std::string name;
        float duration = 0.f;
        // id defaults to the list index and chainedId to -1, meaning no chained sequence.
        int id = int(i), chained = -1;
        bool autoPlayThis = false;
        if (!r.needStr(s, at, "name", name) || !r.num(s, at, "duration", duration) || !r.integer(s, at, "id", id) ||
            !r.integer(s, at, "chainedId", chained) || !r.boolean(s, at, "autoPlay", autoPlayThis))
            return false;
        if (duration < 0.f) return r.fail(Reader::field(at, "duration"), "must not be negative");
        // Names must be unique, since key frames refer to sequences by name.
        if (g.sequenceIds.count(name)) return r.fail(Reader::field(at, "name"), "repeats sequence '" + name + "'");
        seq->setName(name);
        seq->setDuration(duration);
        seq->setSequenceId(id);
        seq->setChainedSequenceId(chained);
        if (autoPlayThis) autoPlay = id;
        g.sequenceIds[name] = id;
        // Callbacks: a name and its target, kept as the "type:name" key.
        auto callbackKey = [&](const Value& c, const std::string& cat, cc::Value* v, auto inOrder) {
            std::string target, cname;
            if (!r.needStr(c, cat, "name", cname) || !r.needStr(c, cat, "target", target) || !inOrder()) return false;
            if (target != "root" && target != "owner")
                return r.fail(Reader::field(cat, "target"), "must be \"owner\" or \"root\"");
            // Root callbacks get the "1:" prefix and owner callbacks "2:", so the owner callback
            // onFire is stored as "2:onFire".
            std::string key = (target == "root" ? "1:" : "2:") + cname;
            *v = cc::Value(key);
            // Every callback key is also listed on the read's manager, one entry per key frame.
            g.manager->getKeyframeCallbacks().push_back(cc::Value(key));
            return true;
        };
        // Sounds: a file and its pitch, pan and gain, kept as [file, pitch, pan, gain].
        auto soundValue = [&](const Value& c, const std::string& kat, cc::Value* v, auto inOrder) {
            float pitch = 1.f, pan = 0.f, gain = 1.f;
            std::string file;
            if (!r.needStr(c, kat, "file", file) || !r.num(c, kat, "pitch", pitch) || !r.num(c, kat, "pan", pan) ||
                !r.num(c, kat, "gain", gain) || !inOrder())
                return false;
            if (file.empty()) return r.fail(Reader::field(kat, "file"), "must not be empty");
            // Written as negated tests so NaN also fails each check.
            if (!(pitch > 0.f)) return r.fail(Reader::field(kat, "pitch"), "must be above 0");
            if (!(pan >= -1.f && pan <= 1.f)) return r.fail(Reader::field(kat, "pan"), "must be from -1 to 1");
            if (!(gain >= 0.f)) return r.fail(Reader::field(kat, "gain"), "must not be negative");
            *v = cc::Value(cc::ValueVector{cc::Value(file), cc::Value(pitch), cc::Value(pan), cc::Value(gain)});
            return true;
        };
        CCBSequenceProperty* callbacks = nullptr;
        CCBSequenceProperty* sounds = nullptr;
        if (!readChannel(r, s, at, "callbacks", duration, &callbacks, callbackKey) ||
            !readChannel(r, s, at, "sounds", duration, &sounds, soundValue))
            return false;
        // A sequence keeps a channel only when its list was present.
        if (callbacks) seq->setCallbackChannel(callbacks);
        if (sounds) seq->setSoundChannel(sounds);
        out.pushBack(seq);
    }
    return true;
}

}  // namespace

cc::Node* CCBReader::readNodeGraphFromFile(const char* fileName) {
    // Without a given size, the window size serves as the root container size.
    return readNodeGraphFromFile(fileName, nullptr, cc::Services::getWinSize());
}

cc::Node* CCBReader::readNodeGraphFromFile(const char* fileName, cc::Ref* owner) {
    return readNodeGraphFromFile(fileName, owner, cc::Services::getWinSize());
}

cc::Node* CCBReader::readNodeGraphFromFile(const char* fileName, cc::Ref* owner, const cc::Size& parentSize) {
    std::string file = fileName ? fileName : "";
    // The resolved path guards against cycles and anchors nested lookups, while readFile gets the
    // path as written under the root path.
    std::string full = cc::FileUtils::getInstance()->fullPathForFilename(_ccbRootPath + file);
    auto doc = editorfile::readFile(_ccbRootPath + file, {"builder"});
    if (!doc) return nullptr;
    // Marks this file as open, so a nested reference back to it is refused as a cycle.
    editorfile::NestGuard guard(full);
    Reader r(file);
    auto* manager = new CCBAnimationManager();
    manager->autorelease();
    Graph g;
    g.owner = owner;
    g.manager = manager;
    g.library = _nodeLoaderLibrary;
    g.rootPath = _ccbRootPath;
    cc::Vector<CCBSequence*> sequences;
    int autoPlay = -1;
    std::string controller;
    // Sequences are read before the tree so key frames can resolve sequence names.
    if (!readSequences(r, g, *doc, sequences, autoPlay) || !r.str(*doc, "", "documentController", controller))
        return nullptr;
    const Value* root = nullptr;
    if (!r.object(*doc, "", "root", root)) return nullptr;
    if (!root) {
        r.fail("root", "is missing");
        return nullptr;
    }
    cc::Node* node = buildNode(r, g, *root, "root", full);
    // Any failure up to here returns null with the reader and owner untouched.
    if (!node || !r.ok()) return nullptr;

    // Everything is sound: hand it over.
    manager->setSequences(sequences);
    manager->setAutoPlaySequenceId(autoPlay);
    manager->setRootNode(node);
    manager->setRootContainerSize(parentSize);
    manager->setDocumentControllerName(controller);
    // Root targets go to the manager in the order read, each name with its node.
    for (size_t i = 0; i < g.docOutletNames.size(); ++i) {
        manager->addDocumentOutletName(g.docOutletNames[i].asString());
        manager->addDocumentOutletNode(g.docOutletNodes.at(ssize_t(i)));
    }
    for (size_t i = 0; i < g.docCallbackNames.size(); ++i) {
        manager->addDocumentCallbackName(g.docCallbackNames[i].asString());
        manager->addDocumentCallbackNode(g.docCallbackNodes.at(ssize_t(i)));
        manager->addDocumentCallbackControlEvents(g.docCallbackEvents[i].asInt());
    }
    // The reader now uses this read's manager; the two lists pair it with its root node.
    setAnimationManager(manager);
    _animationManagersForNodes.pushBack(manager);
    _nodesWithAnimationManagers.pushBack(node);
    // The reader and owner are retained while owner code, the listener and autoplay run, and
    // released at the end.
    retain();
    if (owner) owner->retain();
    for (size_t i = 0; i < g.outletNames.size(); ++i) {
        cc::Node* outlet = g.outletNodes.at(ssize_t(i));
        _ownerOutletNames.push_back(g.outletNames[i]);
        _ownerOutletNodes.pushBack(outlet);
        std::string name = g.outletNames[i].asString();
        // An owner that is itself an assigner is preferred over the reader's; with no owner
        // nothing is assigned, though the outlet is still recorded.
        auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(owner);
        if (!assigner) assigner = _memberVariableAssigner;
        if (assigner && owner) assigner->onAssignCCBMemberVariable(owner, name.c_str(), outlet);
    }
    for (size_t i = 0; i < g.callbackNames.size(); ++i) {
        cc::Node* item = g.callbackNodes.at(ssize_t(i));
        _ownerCallbackNames.push_back(g.callbackNames[i]);
        _ownerCallbackNodes.pushBack(item);
        _ownerCallbackControlEvents.push_back(g.callbackEvents[i]);
        std::string name = g.callbackNames[i].asString();
        auto* resolver = dynamic_cast<CCBSelectorResolver*>(owner);
        if (!resolver) resolver = _selectorResolver;
        if (resolver && owner)
            if (auto callback = resolver->onResolveCCBCCMenuItemSelector(owner, name.c_str(), item))
                static_cast<cc::MenuItem*>(item)->setCallback(callback);
    }
    // The listener sees the node after all outlets and callbacks are set.
    if (_nodeLoaderListener) _nodeLoaderListener->onNodeLoaded(node, this);
    // Autoplay starts last, once the root and all targets are in place.
    if (autoPlay >= 0) manager->runAnimationsForSequenceIdTweenDuration(autoPlay, 0.f);
    if (owner) owner->release();
    release();
    return node;
}

}  // namespace builder
