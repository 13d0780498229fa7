// Loads node trees from node files (see docs/editor-files.md) and the timeline
// actions that play them.
#pragma once
#include <string>

namespace cc {

class Node;
namespace ui {
class Widget;
}

}  // namespace cc

namespace studio {
namespace timeline {
class ActionTimeline;
}
}  // namespace studio

namespace cc {

class CSLoader {
public:
    static CSLoader* getInstance();
    static void destroyInstance();
    CSLoader();
    ~CSLoader();

    void init();
    void purge() {}

    // The root node of a node file (autoreleased); null with one log line
    // naming the file and the field when the file cannot be loaded.
    static Node* createNode(const std::string& filename);
    // The file's timeline action (a new copy); null with a log line.
    static studio::timeline::ActionTimeline* createTimeline(const std::string& filename);

    Node* loadNodeWithFile(const std::string& fileName);
    Node* loadNodeWithContent(const std::string& content);
    Node* createNodeFromJson(const std::string& filename);
    // Binary node files are not read by this build: null and one log line.
    Node* createNodeWithFlatBuffersFile(const std::string& filename);
    Node* createNodeWithFlatBuffersForSimulator(const std::string& filename);

    // When recording, each load keeps the directory of its file as the JSON path.
    void setRecordJsonPath(bool record) { _recordJsonPath = record; }
    bool isRecordJsonPath() const { return _recordJsonPath; }
    void setJsonPath(std::string jsonPath) { _jsonPath = jsonPath; }
    std::string getJsonPath() const { return _jsonPath; }

    // Binds a widget's named callback to a handler node; this build has no
    // widget callbacks to bind, so the result is false.
    bool bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                      Node* handler);

protected:
    Node* loadDocument(const std::string& name, const std::string& fullPath, const std::string& text, bool fromText);

    bool _recordJsonPath = false;
    std::string _jsonPath;
};

}  // namespace cc
