// The node-file loader: builds the node tree of a "node" file, marks nodes
// with their action tags for timelines, loads nested node files (refusing
// cycles) and registers the file's UI actions. A refused file builds nothing
// that outlives the call (partial trees are autoreleased and dropped).
#include "studio/CSLoader.h"

#include "2d/Node.h"
#include "EditorJson.h"
#include "base/Log.h"
#include "base/PlainObjects.h"
#include "platform/FileUtils.h"
#include "studio/ActionTimeline.h"

namespace cc {

using studio::editorfile::Reader;
// The editor file's JSON values (cc::Value is the engine's own value type).
using JsonValue = studio::editorfile::Value;
namespace editorfile = studio::editorfile;

Node* buildNode(Reader& r, const JsonValue& obj, const std::string& path, const std::string& fullPath);

namespace {

CSLoader* s_loader = nullptr;

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string resolveNested(const std::string& name, const std::string& containing) {
    auto* files = FileUtils::getInstance();
    std::string direct = files->fullPathForFilename(name);
    if (files->isFileExist(direct)) return direct;
    return files->fullPathFromRelativeFile(name, containing);
}

Node* loadNested(Reader& r, const JsonValue& obj, const std::string& path, const std::string& containing) {
    std::string file;
    if (!r.needStr(obj, path, "file", file)) return nullptr;
    std::string full = resolveNested(file, containing);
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
    if (!FileUtils::getInstance()->isFileExist(full)) {
        r.fail(Reader::field(path, "file"), "nested file '" + file + "' cannot be found");
        return nullptr;
    }
    // A nested file that is refused logs its own line, naming itself.
    auto doc = editorfile::readFile(full, {"node"});
    if (!doc) return r.failQuietly(), nullptr;
    Reader inner(file);
    const JsonValue* root = nullptr;
    if (!inner.object(*doc, "", "root", root)) return r.failQuietly(), nullptr;
    if (!root) return inner.fail("root", "is missing"), r.failQuietly(), nullptr;
    Node* node = buildNode(inner, *root, "root", full);
    const JsonValue* section = nullptr;
    studio::timeline::ActionTimeline* action = nullptr;
    if (node && inner.object(*doc, "", "timeline", section) && section)
        action = editorfile::readTimeline(inner, *section, "timeline");
    if (!inner.ok() || !node) return r.failQuietly(), nullptr;
    if (action) {
        // The nested file's own timeline runs on its root under the node's tag,
        // where inner-action frames find it.
        node->runAction(action);
        action->gotoFrameAndPause(0);
    }
    return node;
}

}  // namespace

Node* buildNode(Reader& r, const JsonValue& obj, const std::string& path, const std::string& fullPath) {
    if (!obj.IsObject()) {
        r.fail(path, "must be an object");
        return nullptr;
    }
    std::string kind;
    if (!r.needStr(obj, path, "class", kind)) return nullptr;
    Node* node = nullptr;
    bool known = false, custom = false;
    if (kind == "ProjectNode") {
        known = true;
        node = loadNested(r, obj, path, fullPath);
    } else {
        node = editorfile::createCommonNode(r, kind, obj, path, known);
        if (!known && r.ok()) node = editorfile::createWidget(r, kind, obj, path, known);
        if (!known && r.ok()) {
            node = editorfile::createCustomNode(r, kind, obj, path, known);
            custom = known;
        }
    }
    if (!known) {
        r.fail(Reader::field(path, "class"), "unknown node kind '" + kind + "'");
        return nullptr;
    }
    if (!node || !r.ok()) return nullptr;
    if (!editorfile::applyNodeProperties(r, node, obj, path)) return nullptr;
    if (custom) editorfile::parseCustomOptions(kind, node, obj);
    if (kind == "ProjectNode")
        if (Action* inner = node->getActionByTag(Action::INVALID_TAG)) inner->setTag(node->getTag());
    int actionTag = 0;
    if (!r.integer(obj, path, "actionTag", actionTag)) return nullptr;
    if (obj.HasMember("actionTag")) node->setUserObject(studio::timeline::ActionTimelineData::create(actionTag));
    const JsonValue* children = nullptr;
    if (!r.array(obj, path, "children", children)) return nullptr;
    if (children) {
        std::string listPath = Reader::field(path, "children");
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            Node* child = buildNode(r, (*children)[i], Reader::item(listPath, i), fullPath);
            if (!child) return nullptr;
            node->addChild(child);
        }
    }
    return node;
}

namespace studio_actions {
// Registers the "actions" of a loaded file with the UI action manager.
bool readActions(Reader& r, const std::string& file, const JsonValue& doc, Node* root);
}  // namespace studio_actions

}  // namespace cc

namespace studio::editorfile {
cc::Node* buildTree(Reader& reader, const Value& obj, const std::string& path, const std::string& fullPath) {
    return cc::buildNode(reader, obj, path, fullPath);
}
bool readFileActions(Reader& reader, const std::string& file, const Value& doc, cc::Node* root) {
    return cc::studio_actions::readActions(reader, file, doc, root);
}
}  // namespace studio::editorfile

namespace cc {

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
    std::unique_ptr<editorfile::Document> doc =
        fromText ? editorfile::parseText(name, text, {"node"}) : editorfile::readFile(name, {"node"});
    if (!doc) return nullptr;
    editorfile::NestGuard guard(fullPath);
    Reader r(name);
    const JsonValue* root = nullptr;
    if (!r.object(*doc, "", "root", root)) return nullptr;
    if (!root) {
        r.fail("root", "is missing");
        return nullptr;
    }
    Node* node = buildNode(r, *root, "root", fullPath);
    if (!node) return nullptr;
    if (!studio_actions::readActions(r, name, *doc, node)) return nullptr;
    if (_recordJsonPath && !fromText) _jsonPath = directoryOf(name);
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
