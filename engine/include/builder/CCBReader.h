// The builder reader: builds node graphs from builder files (see
// docs/editor-files.md), hands member variables and selectors to the owner
// (through the assigner and resolver interfaces, and as name and node lists
// that scripts read), and plays the file's timelines through the animation
// manager of the graph.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Size.h"

namespace cc {
class CallFunc;
class Sequence;
}  // namespace cc

namespace builder {

class CCBReader;

// Gives an owner the nodes that the file names as its member variables.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    // True when the variable was taken.
    virtual bool onAssignCCBMemberVariable(cc::Ref* target, const char* memberVariableName, cc::Node* node) = 0;
};

// Turns the selector names of a file into the owner's callbacks.
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    // An empty callback when the owner has none of that name.
    virtual cc::MenuItem::Callback onResolveCCBCCMenuItemSelector(cc::Ref* target, const char* selectorName,
                                                                  cc::Node* node) = 0;
};

// Told when a node graph has been read.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(cc::Node* node, CCBReader* reader) = 0;
};

// The node kinds the reader builds beyond the common ones, by class name.
class NodeLoaderLibrary : public cc::Ref {
public:
    typedef std::function<cc::Node*()> NodeCreator;
    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    // A later registration of the same name replaces the earlier one.
    void registerNodeLoader(const std::string& className, const NodeCreator& creator);
    void unregisterNodeLoader(const std::string& className);
    // Null for a name with no loader.
    const NodeCreator* getNodeLoader(const std::string& className) const;
    void purge() { _loaders.clear(); }

protected:
    NodeLoaderLibrary() = default;
    std::map<std::string, NodeCreator> _loaders;
};

// One key frame of a sequence channel: a time and a value, the "type:name" key
// of a callback or, on the sound channel, [file, pitch, pan, gain].
class CCBKeyframe : public cc::Ref {
public:
    CCBKeyframe() = default;
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    const cc::Value& getValue() const { return _value; }
    void setValue(const cc::Value& value) { _value = value; }

protected:
    float _time = 0.f;
    cc::Value _value;
};

class CCBSequenceProperty : public cc::Ref {
public:
    CCBSequenceProperty() = default;
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    cc::Vector<CCBKeyframe*>& getKeyframes() { return _keyframes; }

protected:
    std::string _name;
    cc::Vector<CCBKeyframe*> _keyframes;
};

class CCBSequence : public cc::Ref {
public:
    CCBSequence() = default;
    ~CCBSequence() override;
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }
    CCBSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel);
    CCBSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel);

protected:
    float _duration = 0.f;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = -1;
    CCBSequenceProperty* _callbackChannel = nullptr;  // held
    CCBSequenceProperty* _soundChannel = nullptr;     // held
};

// The timelines of one read graph: sequences of per-node key frames played as
// engine actions, keyframe callbacks, and the document's outlets and callbacks.
class CCBAnimationManager : public cc::Ref {
public:
    CCBAnimationManager();
    ~CCBAnimationManager() override;
    virtual bool init();

    cc::Vector<CCBSequence*>& getSequences() { return _sequences; }
    void setSequences(const cc::Vector<CCBSequence*>& seq) { _sequences = seq; }
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    // The root node is held (the graph does not hold its manager, so there is no cycle).
    cc::Node* getRootNode() { return _rootNode; }
    void setRootNode(cc::Node* rootNode);
    const cc::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const cc::Size& size) { _rootContainerSize = size; }
    // The content size of a node's parent, or the root container size.
    const cc::Size& getContainerSize(cc::Node* node);

    void addDocumentCallbackNode(cc::Node* node) {
        if (node) _documentCallbackNodes.pushBack(node);
    }
    void addDocumentCallbackName(std::string name) { _documentCallbackNames.push_back(cc::Value(name)); }
    void addDocumentCallbackControlEvents(int eventType) {
        _documentCallbackControlEvents.push_back(cc::Value(eventType));
    }
    void addDocumentOutletNode(cc::Node* node) {
        if (node) _documentOutletNodes.pushBack(node);
    }
    void addDocumentOutletName(std::string name) { _documentOutletNames.push_back(cc::Value(name)); }
    cc::ValueVector& getDocumentCallbackNames() { return _documentCallbackNames; }
    cc::Vector<cc::Node*>& getDocumentCallbackNodes() { return _documentCallbackNodes; }
    cc::ValueVector& getDocumentCallbackControlEvents() { return _documentCallbackControlEvents; }
    cc::ValueVector& getDocumentOutletNames() { return _documentOutletNames; }
    cc::Vector<cc::Node*>& getDocumentOutletNodes() { return _documentOutletNodes; }
    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }
    std::string getDocumentControllerName() const { return _documentControllerName; }
    // "1:name" for document callbacks, "2:name" for owner callbacks, in time order.
    cc::ValueVector& getKeyframeCallbacks() { return _keyframeCallbacks; }

    // Key frames of a node property in a sequence: (time, value) pairs in time order.
    void addNodeKeyframes(cc::Node* node, int sequenceId, const std::string& property,
                          const std::vector<std::pair<float, cc::Value>>& keyframes);
    void moveAnimationsFromNode(cc::Node* fromNode, cc::Node* toNode);
    // The value a property has when no sequence moves it.
    void setBaseValue(const cc::Value& value, cc::Node* node, const std::string& propName);
    void setObject(cc::Ref* obj, cc::Node* node, const std::string& propName);

    // Unknown sequences are refused with a log line.
    void runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration);
    void runAnimationsForSequenceNamed(const char* pName);
    int getSequenceId(const char* pSequenceName);
    // -1 for an unknown sequence.
    float getSequenceDuration(const char* pSequenceName);
    // Null while no sequence runs.
    const char* getRunningSequenceName();
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }

    // The action run for the keyframe callback of that "type:name" key.
    void setCallFunc(cc::CallFunc* callFunc, const std::string& callbackNamed);
    cc::Sequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    // Plays each sound key frame's effect at its time through the sound
    // engine; a key frame of another value plays nothing (logged).
    cc::Sequence* actionForSoundChannel(CCBSequenceProperty* channel);
    void debug();

protected:
    struct Track {
        std::string property;
        std::vector<std::pair<float, cc::Value>> keyframes;
    };
    CCBSequence* sequenceFromId(int id);
    void applyValue(cc::Node* node, const std::string& property, const cc::Value& value);
    void sequenceCompleted();
    // This manager, held until the returned pointer goes (actions capture it).
    std::shared_ptr<CCBAnimationManager> hold();

    cc::Vector<CCBSequence*> _sequences;
    std::unordered_map<cc::Node*, std::map<int, std::vector<Track>>> _nodeSequences;
    std::unordered_map<cc::Node*, std::map<std::string, cc::Value>> _baseValues;
    cc::Vector<cc::Node*> _animatedNodes;  // held so the maps never point at freed nodes
    int _autoPlaySequenceId = -1;
    cc::Node* _rootNode = nullptr;
    cc::Size _rootContainerSize;
    cc::ValueVector _documentOutletNames, _documentCallbackNames, _documentCallbackControlEvents, _keyframeCallbacks;
    cc::Vector<cc::Node*> _documentOutletNodes, _documentCallbackNodes;
    std::string _documentControllerName;
    cc::Map<std::string, cc::CallFunc*> _keyframeCallFuncs;
    CCBSequence* _runningSequence = nullptr;  // one of _sequences
    std::string _lastCompletedSequenceName;
};

class CCBReader : public cc::Ref {
public:
    CCBReader();
    CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner = nullptr,
              CCBSelectorResolver* resolver = nullptr, NodeLoaderListener* listener = nullptr);
    explicit CCBReader(CCBReader* other);
    ~CCBReader() override;

    // The root of the file's graph (autoreleased); null with one log line
    // naming the file and the field. The owner receives member variables and
    // selectors whose target is "owner".
    cc::Node* readNodeGraphFromFile(const char* fileName);
    cc::Node* readNodeGraphFromFile(const char* fileName, cc::Ref* owner);
    cc::Node* readNodeGraphFromFile(const char* fileName, cc::Ref* owner, const cc::Size& parentSize);

    void setCCBRootPath(const char* path) { _ccbRootPath = path ? path : ""; }
    const std::string& getCCBRootPath() const { return _ccbRootPath; }
    CCBAnimationManager* getAnimationManager() { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* manager);
    cc::Vector<CCBAnimationManager*>& getAnimationManagersForNodes() { return _animationManagersForNodes; }
    cc::Vector<cc::Node*>& getNodesWithAnimationManagers() { return _nodesWithAnimationManagers; }

    void addOwnerOutletName(std::string name) { _ownerOutletNames.push_back(cc::Value(name)); }
    void addOwnerOutletNode(cc::Node* node) {
        if (node) _ownerOutletNodes.pushBack(node);
    }
    void addOwnerCallbackControlEvents(int type) { _ownerCallbackControlEvents.push_back(cc::Value(type)); }
    void addDocumentCallbackControlEvents(int eventType);
    cc::ValueVector getOwnerCallbackNames() { return _ownerCallbackNames; }
    cc::Vector<cc::Node*>& getOwnerCallbackNodes() { return _ownerCallbackNodes; }
    cc::ValueVector& getOwnerCallbackControlEvents() { return _ownerCallbackControlEvents; }
    cc::ValueVector getOwnerOutletNames() { return _ownerOutletNames; }
    cc::Vector<cc::Node*>& getOwnerOutletNodes() { return _ownerOutletNodes; }

    // Whether a sequence has callback (sound) key frames.
    bool readCallbackKeyframesForSeq(CCBSequence* seq);
    bool readSoundKeyframesForSeq(CCBSequence* seq);
    // Builder files are text here: there is no byte stream to read from.
    std::string readUTF8() { return ""; }

    static void setResolutionScale(float scale);
    static float getResolutionScale();

    CCBMemberVariableAssigner* getMemberVariableAssigner() const { return _memberVariableAssigner; }
    CCBSelectorResolver* getSelectorResolver() const { return _selectorResolver; }

protected:
    NodeLoaderLibrary* _nodeLoaderLibrary = nullptr;  // held
    CCBMemberVariableAssigner* _memberVariableAssigner = nullptr;
    CCBSelectorResolver* _selectorResolver = nullptr;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    CCBAnimationManager* _animationManager = nullptr;  // held
    cc::Vector<CCBAnimationManager*> _animationManagersForNodes;
    cc::Vector<cc::Node*> _nodesWithAnimationManagers;
    std::string _ccbRootPath;
    cc::ValueVector _ownerOutletNames, _ownerCallbackNames, _ownerCallbackControlEvents;
    cc::Vector<cc::Node*> _ownerOutletNodes, _ownerCallbackNodes;
};

}  // namespace builder
