// The scene-file reader: nodes as in node files, each with a list of components.
#include "studio/SceneReader.h"

#include <functional>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/PlainObjects.h"
#include "studio/CSLoader.h"
#include "studio/Components.h"

#include "EditorJson.h"

namespace studio {

using editorfile::Reader;
using editorfile::Value;

namespace {

SceneReader* s_sceneReader = nullptr;

// Builds one component from its "type" entry; "type" is required and "name" is optional, and any
// bad field records an error and yields nullptr.
cc::Component* readComponent(Reader& r, const Value& c, const std::string& at) {
    std::string type, name;
    if (!r.needStr(c, at, "type", type) || !r.str(c, at, "name", name)) return nullptr;
    cc::Component* component = nullptr;
    if (type == "ComAttribute") {
        auto* a = ComAttribute::create();
        const Value* values = nullptr;
        if (!r.object(c, at, "values", values)) return nullptr;
        // When "values" is absent, values is null and the loop ends at once; the end iterator of c
        // only gives the loop variable its type.
        for (auto it = values ? values->MemberBegin() : c.MemberEnd(); values && it != values->MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            const Value& v = it->value;
            // The checks run bool, int, then any number, so 3 is stored with setInt, while 3.5 or
            // a number too large for int, such as 3000000000, is stored with setFloat.
            if (v.IsBool())
                a->setBool(key, v.GetBool());
            else if (v.IsInt())
                a->setInt(key, v.GetInt());
            else if (v.IsNumber())
                a->setFloat(key, float(v.GetDouble()));
            else if (v.IsString())
                a->setString(key, std::string(v.GetString(), v.GetStringLength()));
            else {
                r.fail(Reader::field(at, "values") + "." + key, "must be a boolean, a number or a string");
                return nullptr;
            }
        }
        component = a;
    } else if (type == "ComAudio") {
        auto* a = ComAudio::create();
        std::string file;
        bool loop = false;
        // Both fields are optional; the file name starts empty and loop starts false.
        if (!r.str(c, at, "file", file) || !r.boolean(c, at, "loop", loop)) return nullptr;
        a->setFile(file.c_str());
        a->setLoop(loop);
        component = a;
    } else if (type == "ComController") {
        component = ComController::create();
    } else if (type == "ComRender") {
        std::string file, image;
        if (!r.str(c, at, "file", file) || !r.str(c, at, "image", image)) return nullptr;
        cc::Node* shown = nullptr;
        // A node file takes precedence over an image when both are given; a loader failure is
        // passed on without a message of its own.
        if (!file.empty()) {
            shown = cc::CSLoader::createNode(file);
            if (!shown) return r.failQuietly(), nullptr;
        } else if (!image.empty()) {
            shown = cc::Sprite::create(image);
            if (!shown) {
                r.fail(Reader::field(at, "image"), "image '" + image + "' cannot be loaded");
                return nullptr;
            }
        } else {
            r.fail(Reader::field(at, "file"), "a render component needs a node file or an image");
            return nullptr;
        }
        component = ComRender::create(shown, "CCComRender");
    } else {
        r.fail(Reader::field(at, "type"), "unknown component kind '" + type + "'");
        return nullptr;
    }
    // An empty or missing name is not applied to the component.
    if (!name.empty()) component->setName(name);
    return component;
}

// Builds one scene node depth-first: the node by its class (default "Node"), its shared
// properties, its components in order, then its children, stopping at the first error.
cc::Node* buildNode(Reader& r, const Value& obj, const std::string& path) {
    if (!obj.IsObject()) {
        r.fail(path, "must be an object");
        return nullptr;
    }
    std::string kind = "Node";
    if (!r.str(obj, path, "class", kind)) return nullptr;
    bool known = false;
    cc::Node* node = editorfile::createCommonNode(r, kind, obj, path, known);
    // createCommonNode reports through known whether the class name exists; a known class that
    // still fails to build returns null without a message here.
    if (!known) {
        r.fail(Reader::field(path, "class"), "unknown node kind '" + kind + "'");
        return nullptr;
    }
    if (!node || !editorfile::applyNodeProperties(r, node, obj, path)) return nullptr;
    const Value* components = nullptr;
    if (!r.array(obj, path, "components", components)) return nullptr;
    for (rapidjson::SizeType i = 0; components && i < components->Size(); ++i) {
        std::string at = Reader::item(Reader::field(path, "components"), i);
        if (!(*components)[i].IsObject()) {
            r.fail(at, "must be an object");
            return nullptr;
        }
        cc::Component* component = readComponent(r, (*components)[i], at);
        if (!component) return nullptr;
        // A refusal from addComponent is read as a repeated name, for example two components both
        // named "audio" on one node.
        if (!node->addComponent(component)) {
            r.fail(Reader::field(at, "name"), "repeats the component name '" + component->getName() + "'");
            return nullptr;
        }
    }
    const Value* children = nullptr;
    if (!r.array(obj, path, "children", children)) return nullptr;
    for (rapidjson::SizeType i = 0; children && i < children->Size(); ++i) {
        cc::Node* child = buildNode(r, (*children)[i], Reader::item(Reader::field(path, "children"), i));
        if (!child) return nullptr;
        node->addChild(child);
    }
    return node;
}

}  // namespace

SceneReader* SceneReader::getInstance() {
    if (!s_sceneReader) s_sceneReader = new SceneReader();
    return s_sceneReader;
}

void SceneReader::destroyInstance() {
    delete s_sceneReader;
    s_sceneReader = nullptr;
}

SceneReader::~SceneReader() {
    if (_node) _node->release();
    cc::notifyPlainObjectGone(this);
}

// GUIReader::getVersionInteger turns this string into 1000.
const char* SceneReader::sceneReaderVersion() { return "1.0.0.0"; }

// Reads a "scene" file into a node tree; on success that tree replaces the one kept for
// getNodeByTag, and only then is the attach type stored.
cc::Node* SceneReader::createNodeWithSceneFile(const std::string& fileName, AttachComponentType attachComponent) {
    auto doc = editorfile::readFile(fileName, {"scene"});
    if (!doc) return nullptr;
    Reader r(fileName);
    const Value* root = nullptr;
    if (!r.object(*doc, "", "root", root)) return nullptr;
    if (!root) {
        r.fail("root", "is missing");
        return nullptr;
    }
    cc::Node* node = buildNode(r, *root, "root");
    // The reader's state is checked as well as the node, so an error recorded on a path that still
    // returned a node also fails the load.
    if (!node || !r.ok()) return nullptr;
    _attachComponentType = attachComponent;
    // The new tree is retained before the old one is released; the reader holds one reference
    // until the next load or its destruction.
    node->retain();
    if (_node) _node->release();
    _node = node;
    return node;
}

// Searches only the tree of the last successful load, in pre-order: the root first, then each
// child's whole subtree in order, returning the first node with that tag.
cc::Node* SceneReader::getNodeByTag(int nTag) {
    if (!_node) return nullptr;
    std::function<cc::Node*(cc::Node*)> find = [&](cc::Node* n) -> cc::Node* {
        if (n->getTag() == nTag) return n;
        for (cc::Node* child : n->getChildren())
            if (cc::Node* found = find(child)) return found;
        return nullptr;
    };
    return find(_node);
}

}  // namespace studio
