// Reads editor scene files: a node tree whose nodes carry components.
#pragma once
#include <functional>
#include <string>

namespace cc {
class Node;
class Ref;
}  // namespace cc

namespace studio {

class SceneReader {
public:
    enum class AttachComponentType { EMPTY_NODE = 0, RENDER_NODE = 1, DEFAULT = EMPTY_NODE };

    static SceneReader* getInstance();
    static void destroyInstance();
    static const char* sceneReaderVersion();

    // The scene's root node (autoreleased; the reader keeps it for
    // getNodeByTag); null with one log line naming the file and the field.
    cc::Node* createNodeWithSceneFile(const std::string& fileName,
                                      AttachComponentType attachComponent = AttachComponentType::EMPTY_NODE);
    // A node of the last scene read, searched depth first; null when none has the tag.
    cc::Node* getNodeByTag(int nTag);
    void setTarget(const std::function<void(cc::Ref*, void*)>& selector) { _fnSelector = selector; }
    AttachComponentType getAttachComponentType() const { return _attachComponentType; }

protected:
    SceneReader() = default;
    ~SceneReader();
    cc::Node* _node = nullptr;  // held
    AttachComponentType _attachComponentType = AttachComponentType::EMPTY_NODE;
    std::function<void(cc::Ref*, void*)> _fnSelector;
};

}  // namespace studio
