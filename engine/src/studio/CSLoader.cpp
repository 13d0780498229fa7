// The node-file loader: reads a "node" file, has its node tree built (marked
// with the action tags for timelines, nested node files loaded and cycles
// refused: editorfile::buildTree) and registers the file's UI actions. A refused file builds nothing
// that outlives the call (partial trees are autoreleased and dropped).
#include "studio/CSLoader.h"

#include "2d/Node.h"
#include "base/Log.h"
#include "base/PlainObjects.h"
#include "platform/FileUtils.h"
#include "studio/ActionTimeline.h"

#include "EditorJson.h"

namespace cc {

using studio::editorfile::Reader;
// The editor file's JSON values (cc::Value is the engine's own value type).
using JsonValue = studio::editorfile::Value;
namespace editorfile = studio::editorfile;

namespace {

CSLoader* s_loader = nullptr;

std::string nodeFileDirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

CSLoader* CSLoader::getInstance() {
    if (!s_loader) s_loader = new CSLoader();
    return s_loader;
}

CSLoader::~CSLoader() { notifyPlainObjectGone(this); }

void CSLoader::destroyInstance() {
    delete s_loader;
    s_loader = nullptr;
}

CSLoader::CSLoader() { init(); }

void CSLoader::init() {}

Node* CSLoader::loadDocument(const std::string& name, const std::string& fullPath, const std::string& text,
                             bool fromText) {
    std::unique_ptr<editorfile::Document> doc = fromText ? editorfile::parseText(name, text, {"node"})
                                                         : editorfile::readFile(name, {"node"});
    if (!doc) return nullptr;
    editorfile::NestGuard guard(fullPath);
    Reader r(name);
    const JsonValue* root = nullptr;
    if (!r.object(*doc, "", "root", root)) return nullptr;
    if (!root) {
        r.fail("root", "is missing");
        return nullptr;
    }
    Node* node = editorfile::buildTree(r, *root, "root", fullPath);
    if (!node) return nullptr;
    if (!editorfile::readFileActions(r, name, *doc, node)) return nullptr;
    if (_recordJsonPath && !fromText) _jsonPath = nodeFileDirectoryOf(name);
    return node;
}

Node* CSLoader::createNode(const std::string& filename) { return getInstance()->loadNodeWithFile(filename); }

studio::timeline::ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    return studio::timeline::ActionTimelineCache::createAction(filename);
}

Node* CSLoader::loadNodeWithFile(const std::string& fileName) {
    return loadDocument(fileName, FileUtils::getInstance()->fullPathForFilename(fileName), "", false);
}

Node* CSLoader::loadNodeWithContent(const std::string& content) {
    return loadDocument("(node content)", "(node content)", content, true);
}

Node* CSLoader::createNodeFromJson(const std::string& filename) { return loadNodeWithFile(filename); }

Node* CSLoader::createNodeWithFlatBuffersFile(const std::string& filename) {
    editorfile::refuseBinary(filename);
    return nullptr;
}

Node* CSLoader::createNodeWithFlatBuffersForSimulator(const std::string& filename) {
    editorfile::refuseBinary(filename);
    return nullptr;
}

bool CSLoader::bindCallback(const std::string&, const std::string&, ui::Widget* sender, Node* handler) {
    if (!sender || !handler) return false;
    return false;
}

}  // namespace cc
