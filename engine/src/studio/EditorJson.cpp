// Shared reading of the JSON editor files: files and kinds, typed members with
// the field named in every refusal, nested-file cycles, the node kinds and
// properties that node, scene and builder files have in common, and the
// builder of a node file's tree (nested node files included) from them.
#include "EditorJson.h"

#include <algorithm>
#include <cmath>

#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuItems.h"
#include "2d/Node.h"
#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "base/JsonParse.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "studio/ActionTimeline.h"
#include "studio/GUIReader.h"
#include "studio/ObjectFactory.h"
#include "text/Label.h"

namespace studio {
namespace editorfile {

namespace {

// One list of full paths for the files being loaded, innermost last. NestGuard pushes and pops it,
// and resolveNamed reads its last entry. Because it is a function-local static, it is built on
// first use and shared by every load.
std::vector<std::string>& loadingFiles() {
    static std::vector<std::string> files;
    return files;
}

// The true and false types are both covered by IsBool, so a value that reaches the end can only be
// an object. The phrases are worded to follow "not " in a refusal.
const char* typeName(const Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    return "an object";
}

// Produces messages such as "must be a string, not a number". It always returns false, so callers
// can return it directly.
bool wrongType(Reader& reader, const std::string& field, const char* expected, const Value& v) {
    return reader.fail(field, std::string("must be ") + expected + ", not " + typeName(v));
}

// A non-object is treated like a missing key, which makes every optional reader report absence
// rather than fail on it.
const Value* member(const Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// present tells the caller whether to overwrite its default. For example, with count 3, [255, 128,
// 0] fills out. [255, 128] fails, naming the whole field. [255, 300, 0] fails naming "color[1]",
// so the caller keeps its default.
bool colorArray(Reader& reader, const Value& obj, const std::string& path, const char* key, int count, int* out,
                bool& present) {
    present = false;
    const Value* v = member(obj, key);
    if (!v) return true;
    std::string field = Reader::field(path, key);
    if (!v->IsArray() || int(v->Size()) != count)
        return reader.fail(field, "must be an array of " + std::to_string(count) + " numbers from 0 to 255");
    for (int i = 0; i < count; ++i) {
        const Value& c = (*v)[rapidjson::SizeType(i)];
        // IsInt also refuses 1.5 and numbers outside the int range, so only whole numbers from 0
        // to 255 get through.
        if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > 255)
            return reader.fail(Reader::item(field, size_t(i)), "must be a whole number from 0 to 255");
        out[i] = c.GetInt();
    }
    // present is set only after every entry has passed. A refused array may leave out partly
    // written, but callers copy from it only when present is true.
    present = true;
    return true;
}

}  // namespace

// Only the first refusal of a load is logged. Every call still marks the load failed and returns
// false, so callers can write "return reader.fail(...)".
bool Reader::fail(const std::string& field, const std::string& problem) {
    if (!_failed) cc::log("editor file %s: field '%s': %s", _file.c_str(), field.c_str(), problem.c_str());
    _failed = true;
    return false;
}

// An empty path means the top level: field("", "kind") gives "kind", and field("root", "x") gives
// "root.x".
std::string Reader::field(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

// For example, item("root.children", 2) gives "root.children[2]".
std::string Reader::item(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

bool Reader::str(const Value& obj, const std::string& path, const char* key, std::string& out) {
    const Value* v = member(obj, key);
    // An absent member leaves out as the caller set it, so the caller's default stands.
    if (!v) return true;
    if (!v->IsString()) return wrongType(*this, field(path, key), "a string", *v);
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool Reader::needStr(const Value& obj, const std::string& path, const char* key, std::string& out) {
    // A missing member is refused here. A member that is present but not a string is refused by
    // str with its type named.
    if (!member(obj, key)) return fail(field(path, key), "is missing");
    return str(obj, path, key, out);
}

bool Reader::num(const Value& obj, const std::string& path, const char* key, float& out) {
    const Value* v = member(obj, key);
    if (!v) return true;
    // Non-finite values are refused with the same "must be a number" message as other types.
    if (!v->IsNumber() || !std::isfinite(v->GetDouble())) return wrongType(*this, field(path, key), "a number", *v);
    out = float(v->GetDouble());
    return true;
}

bool Reader::integer(const Value& obj, const std::string& path, const char* key, int& out) {
    const Value* v = member(obj, key);
    if (!v) return true;
    // A number written with a fraction, such as 1.5, fails IsInt and is refused.
    if (!v->IsInt()) return wrongType(*this, field(path, key), "a whole number", *v);
    out = v->GetInt();
    return true;
}

bool Reader::boolean(const Value& obj, const std::string& path, const char* key, bool& out) {
    const Value* v = member(obj, key);
    if (!v) return true;
    if (!v->IsBool()) return wrongType(*this, field(path, key), "a boolean", *v);
    out = v->GetBool();
    return true;
}

bool Reader::array(const Value& obj, const std::string& path, const char* key, const Value*& out) {
    // out is cleared first, so callers can test it for absence whatever the result.
    out = nullptr;
    const Value* v = member(obj, key);
    if (!v) return true;
    if (!v->IsArray()) return wrongType(*this, field(path, key), "an array", *v);
    out = v;
    return true;
}

bool Reader::object(const Value& obj, const std::string& path, const char* key, const Value*& out) {
    out = nullptr;
    const Value* v = member(obj, key);
    if (!v) return true;
    if (!v->IsObject()) return wrongType(*this, field(path, key), "an object", *v);
    out = v;
    return true;
}

// The colour is only overwritten when the member is present and valid, so an absent "color" keeps
// the caller's value.
bool Reader::color3(const Value& obj, const std::string& path, const char* key, cc::Color3B& out) {
    int c[3];
    bool present = false;
    if (!colorArray(*this, obj, path, key, 3, c, present)) return false;
    if (present) out = cc::Color3B(GLubyte(c[0]), GLubyte(c[1]), GLubyte(c[2]));
    return true;
}

bool Reader::color4(const Value& obj, const std::string& path, const char* key, cc::Color4B& out) {
    int c[4];
    bool present = false;
    if (!colorArray(*this, obj, path, key, 4, c, present)) return false;
    if (present) out = cc::Color4B(GLubyte(c[0]), GLubyte(c[1]), GLubyte(c[2]), GLubyte(c[3]));
    return true;
}

// The text is checked in three steps: JSON syntax, then a top-level object, then a "kind" from the
// list. Each step stops the load with one log line.
std::unique_ptr<Document> parseText(const std::string& name, const std::string& text,
                                    const std::vector<std::string>& kinds) {
    auto doc = std::make_unique<Document>();
    cc::json::ParseError error;
    if (!cc::json::parse(*doc, text.c_str(), text.size(), error)) {
        // Syntax errors are logged directly rather than through a Reader, because no fields can be
        // named yet.
        cc::log("editor file %s: malformed JSON at offset %zu: %s", name.c_str(), error.offset, error.message.c_str());
        return nullptr;
    }
    Reader reader(name);
    if (!doc->IsObject()) {
        reader.fail("(top level)", "must be an object");
        return nullptr;
    }
    std::string kind;
    if (!reader.needStr(*doc, "", "kind", kind)) return nullptr;
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        std::string expected;
        // With kinds {"node", "scene"}, the first pass gives "'node'" and the second adds " or
        // 'scene'". The message then reads "expected 'node' or 'scene'".
        for (const auto& k : kinds) expected += (expected.empty() ? "'" : " or '") + k + "'";
        reader.fail("kind", "is '" + kind + "', expected " + expected);
        return nullptr;
    }
    // The caller owns the returned document.
    return doc;
}

std::unique_ptr<Document> readFile(const std::string& file, const std::vector<std::string>& kinds,
                                   std::string* fullPath) {
    auto* files = cc::FileUtils::getInstance();
    // An empty name is refused before any lookup, and its log line shows the name as ''.
    if (file.empty()) {
        cc::log("editor file '': no file name given");
        return nullptr;
    }
    std::string path = files->fullPathForFilename(file);
    // fullPath is filled even when the file then turns out not to exist.
    if (fullPath) *fullPath = path;
    if (!files->isFileExist(path)) {
        cc::log("editor file %s: cannot be found", file.c_str());
        return nullptr;
    }
    // Every editor file is a JSON object: anything else is refused at its first bytes.
    static const cc::FileUtils::HeaderCheck object = cc::FileUtils::textBeginningWith('{', "a JSON object");
    std::string why;
    std::string text = files->getStringFromFileOfFormat(path, object, &why);
    // A non-empty why means the file was refused at its first bytes or could not be read, and the
    // text is then ignored.
    if (!why.empty()) {
        cc::log("editor file %s: %s; not read", file.c_str(), why.c_str());
        return nullptr;
    }
    // Messages name the file as it was given, not by its full path.
    return parseText(file, text, kinds);
}

void refuseBinary(const std::string& file) {
    cc::log("editor file %s: binary editor files are not read by this build", file.c_str());
}

// The cycle test runs before the push, so the path cannot match its own entry. The push happens
// even when a cycle or too-deep load is found, which keeps the destructor's pop_back in step. For
// example, with 16 paths already listed, the seventeenth brings the size to 17, which is over
// kMaxNestedFiles.
NestGuard::NestGuard(const std::string& fullPath) {
    auto& files = loadingFiles();
    _cycle = std::find(files.begin(), files.end(), fullPath) != files.end();
    files.push_back(fullPath);
    _tooDeep = files.size() > kMaxNestedFiles;
}

// Pops the last entry, so guards must end in the reverse order they were made, as scoped locals
// do.
NestGuard::~NestGuard() { loadingFiles().pop_back(); }

// The match is exact and case-sensitive. A kind listed here but not handled by makeWidget is
// refused as "could not be made".
bool isWidgetKind(const std::string& kind) {
    static const char* const widgets[] = {"Widget",     "Button",    "CheckBox",   "ImageView", "Text",   "TextAtlas",
                                          "TextBMFont", "TextField", "LoadingBar", "Slider",    "Layout", "Panel",
                                          "ScrollView", "ListView",  "PageView",   "RichText"};
    for (const char* w : widgets)
        if (kind == w) return true;
    return false;
}

namespace {

// A file that an editor file names (a nested file, a particle file, an
// image): as the file utilities find it through the search paths, else
// relative to the file that names it.
std::string resolveNested(const std::string& name, const std::string& containing) {
    // When the file is not on the search paths and no containing file is given, the path is
    // returned without being checked. Callers test it for existence.
    auto* files = cc::FileUtils::getInstance();
    std::string direct = files->fullPathForFilename(name);
    if (files->isFileExist(direct) || containing.empty()) return direct;
    return files->fullPathFromRelativeFile(name, containing);
}

// The same for a file named by the file being loaded; through the search
// paths alone when none is.
std::string resolveNamed(const std::string& name) {
    // The last entry is the innermost file being loaded. This only holds while that file's
    // NestGuard is alive.
    const auto& loading = loadingFiles();
    return resolveNested(name, loading.empty() ? std::string() : loading.back());
}

cc::Node* spriteFrom(Reader& reader, const Value& obj, const std::string& path, const char* fileKey,
                     const char* frameKey, bool required) {
    std::string file, frame;
    // Both members are type-checked before anything is created.
    if (!reader.str(obj, path, fileKey, file) || !reader.str(obj, path, frameKey, frame)) return nullptr;
    // A frame name takes precedence over a file, and is looked up in the sprite frame cache.
    if (!frame.empty()) {
        cc::Sprite* s = cc::Sprite::createWithSpriteFrameName(frame);
        if (!s) reader.fail(Reader::field(path, frameKey), "sprite frame '" + frame + "' is not in the frame cache");
        return s;
    }
    if (!file.empty()) {
        std::string full = resolveNamed(file);
        if (!cc::FileUtils::getInstance()->isFileExist(full)) {
            reader.fail(Reader::field(path, fileKey), "image '" + file + "' cannot be found");
            return nullptr;
        }
        cc::Sprite* s = cc::Sprite::create(full);
        if (!s) reader.fail(Reader::field(path, fileKey), "image '" + file + "' cannot be loaded");
        return s;
    }
    if (required) reader.fail(Reader::field(path, fileKey), "is missing");
    // If neither member is given, a required image is refused, and an optional one becomes an
    // empty sprite.
    return required ? nullptr : cc::Sprite::create();
}

}  // namespace

std::string widgetFile(const std::string& name) {
    if (name.empty()) return name;
    std::string full = resolveNamed(name);
    // When the file is not found, the name is returned unchanged so that the widget's own loader
    // reports it.
    return cc::FileUtils::getInstance()->isFileExist(full) ? full : name;
}

cc::Node* createCommonNode(Reader& reader, const std::string& kind, const Value& obj, const std::string& path,
                           bool& known) {
    // known starts as true and is cleared only when no branch matches. A known kind that returns
    // null therefore means a logged refusal.
    known = true;
    if (kind == "Node") return cc::Node::create();
    if (kind == "Sprite") return spriteFrom(reader, obj, path, "file", "frame", false);
    if (kind == "Layer") return cc::Layer::create();
    if (kind == "LayerColor") {
        // Defaults: LayerColor is opaque black, LayerGradient runs from black to white, and Label
        // uses "sans" at 12.
        cc::Color4B color(0, 0, 0, 255);
        if (!reader.color4(obj, path, "color4", color)) return nullptr;
        return cc::LayerColor::create(color);
    }
    if (kind == "LayerGradient") {
        cc::Color4B start(0, 0, 0, 255), end(255, 255, 255, 255);
        if (!reader.color4(obj, path, "startColor", start) || !reader.color4(obj, path, "endColor", end))
            return nullptr;
        return cc::LayerGradient::create(start, end);
    }
    if (kind == "Label") {
        std::string text, font = "sans";
        float size = 12.f;
        if (!reader.str(obj, path, "text", text) || !reader.str(obj, path, "font", font) ||
            !reader.num(obj, path, "fontSize", size))
            return nullptr;
        // Zero and negative sizes are refused, including an explicit 0.
        if (size <= 0.f) {
            reader.fail(Reader::field(path, "fontSize"), "must be above 0");
            return nullptr;
        }
        return cc::Label::createWithSystemFont(text, font, size);
    }
    if (kind == "ParticleSystemQuad") {
        std::string file;
        // A particle system cannot be made without a file, so "file" is required here, unlike for
        // Sprite.
        if (!reader.needStr(obj, path, "file", file)) return nullptr;
        std::string full = resolveNamed(file);
        if (!cc::FileUtils::getInstance()->isFileExist(full)) {
            reader.fail(Reader::field(path, "file"), "particle file '" + file + "' cannot be found");
            return nullptr;
        }
        cc::ParticleSystemQuad* p = cc::ParticleSystemQuad::create(full);
        if (!p) reader.fail(Reader::field(path, "file"), "particle file '" + file + "' cannot be loaded");
        return p;
    }
    if (kind == "Menu") return cc::Menu::create();
    if (kind == "MenuItemImage") {
        // The normal image is required, while the selected one falls back to an empty sprite. The
        // item is made only once both images exist.
        cc::Node* normal = spriteFrom(reader, obj, path, "normal", "normalFrame", true);
        if (!normal) return nullptr;
        cc::Node* selected = spriteFrom(reader, obj, path, "selected", "selectedFrame", false);
        if (!selected) return nullptr;
        auto* item = cc::MenuItemImage::create();
        item->setNormalImage(normal);
        item->setSelectedImage(selected);
        return item;
    }
    if (kind == "MenuItemFont") {
        std::string text;
        if (!reader.str(obj, path, "text", text)) return nullptr;
        return cc::MenuItemFont::create(text);
    }
    known = false;
    return nullptr;
}

cc::Node* createCustomNode(Reader& reader, const std::string& kind, const Value& obj, const std::string& path,
                           bool& known) {
    auto* factory = cc::ObjectFactory::getInstance();
    // known follows the factory's registry, so an unregistered class leaves buildTree to report an
    // unknown kind.
    known = factory->hasType(kind);
    if (!known) return nullptr;
    const Value* options = nullptr;
    // "customOptions" is type-checked before the object is made, so a wrong type refuses without
    // creating anything. Its contents are read later by parseCustomOptions.
    if (!reader.object(obj, path, "customOptions", options)) return nullptr;
    cc::Ref* object = factory->createObject(kind);
    auto* node = dynamic_cast<cc::Node*>(object);
    // The factory can make any Ref. Anything that is not a node is refused, naming "class", the
    // member the kind came from.
    if (!node) {
        reader.fail(Reader::field(path, "class"), "class '" + kind + "' did not create a node");
        return nullptr;
    }
    return node;
}

void parseCustomOptions(const std::string& kind, cc::Node* node, const Value& obj) {
    static const Value emptyOptions(rapidjson::kObjectType);
    auto member = obj.FindMember("customOptions");
    // A missing or non-object "customOptions" becomes a shared empty object, so the parser always
    // gets an object.
    const Value& options = member != obj.MemberEnd() && member->value.IsObject() ? member->value : emptyOptions;
    // Factory objects come autoreleased, as create functions give them; hold
    // the node while its parser (outside code) runs.
    node->retain();
    GUIReader::getInstance()->parseCustomOptions(kind, node, options);
    node->release();
}

bool applyNodeProperties(Reader& reader, cc::Node* node, const Value& obj, const std::string& path) {
    // Every value starts from the node's current state, so an absent member keeps what the
    // constructor or the kind's own reader set.
    std::string name = node->getName();
    int tag = node->getTag(), z = node->getLocalZOrder(), opacity = node->getOpacity();
    float x = node->getPositionX(), y = node->getPositionY();
    float sx = node->getScaleX(), sy = node->getScaleY(), rotation = node->getRotation();
    float skewX = node->getSkewX(), skewY = node->getSkewY();
    float ax = node->getAnchorPoint().x, ay = node->getAnchorPoint().y;
    float w = node->getContentSize().width, h = node->getContentSize().height;
    bool visible = node->isVisible();
    cc::Color3B color = node->getColor();
    // All members are read before any setter runs, so a refusal leaves the node untouched.
    if (!reader.str(obj, path, "name", name) || !reader.integer(obj, path, "tag", tag) ||
        !reader.num(obj, path, "x", x) || !reader.num(obj, path, "y", y) || !reader.num(obj, path, "scaleX", sx) ||
        !reader.num(obj, path, "scaleY", sy) || !reader.num(obj, path, "rotation", rotation) ||
        !reader.num(obj, path, "skewX", skewX) || !reader.num(obj, path, "skewY", skewY) ||
        !reader.num(obj, path, "anchorX", ax) || !reader.num(obj, path, "anchorY", ay) ||
        !reader.num(obj, path, "width", w) || !reader.num(obj, path, "height", h) ||
        !reader.boolean(obj, path, "visible", visible) || !reader.integer(obj, path, "opacity", opacity) ||
        !reader.color3(obj, path, "color", color) || !reader.integer(obj, path, "zOrder", z))
        return false;
    // For example, an opacity of 300 is refused.
    if (opacity < 0 || opacity > 255) return reader.fail(Reader::field(path, "opacity"), "must be from 0 to 255");
    // When both width and height are negative, the refusal names width.
    if (w < 0.f || h < 0.f)
        return reader.fail(Reader::field(path, w < 0.f ? "width" : "height"), "must not be negative");
    node->setName(name);
    node->setTag(tag);
    node->setPosition(x, y);
    node->setScaleX(sx);
    node->setScaleY(sy);
    if (rotation != 0.f) node->setRotation(rotation);
    if (skewX != 0.f) node->setSkewX(skewX);
    if (skewY != 0.f) node->setSkewY(skewY);
    node->setAnchorPoint(cc::Vec2(ax, ay));
    // Content size is set only when width or height is given. This way kinds that size themselves
    // keep their size, and a width given alone pairs with the node's current height.
    if (obj.HasMember("width") || obj.HasMember("height")) node->setContentSize(cc::Size(w, h));
    node->setVisible(visible);
    // The range check above keeps this cast from changing the value.
    node->setOpacity(GLubyte(opacity));
    node->setColor(color);
    node->setLocalZOrder(z);
    return true;
}

// ---- the node tree of a node file

namespace {

// The root of a nested node file ("ProjectNode"), with the file's own
// timeline running on it; null (the outer reader failed) when it is refused.
cc::Node* loadNested(Reader& r, const Value& obj, const std::string& path, const std::string& containing) {
    std::string file;
    // A nested file without a "file" member is refused by the outer reader.
    if (!r.needStr(obj, path, "file", file)) return nullptr;
    std::string full = resolveNested(file, containing);
    // The guard compares resolved full paths. It lives until return, so while the nested tree and
    // timeline are built, this file is the innermost loading file.
    NestGuard guard(full);
    if (guard.cycle()) {
        r.fail(Reader::field(path, "file"), "nested file '" + file + "' includes itself (a cycle)");
        return nullptr;
    }
    if (guard.tooDeep()) {
        r.fail(Reader::field(path, "file"),
               "nested file '" + file + "' is more than " + std::to_string(kMaxNestedFiles) + " files deep");
        return nullptr;
    }
    if (!cc::FileUtils::getInstance()->isFileExist(full)) {
        r.fail(Reader::field(path, "file"), "nested file '" + file + "' cannot be found");
        return nullptr;
    }
    // A nested file that is refused logs its own line, naming itself.
    auto doc = readFile(full, {"node"});
    if (!doc) return r.failQuietly(), nullptr;
    // A separate reader names the nested file in its own refusals. The outer reader is then only
    // marked failed, so a failed load still logs exactly one line.
    Reader inner(file);
    const Value* root = nullptr;
    if (!inner.object(*doc, "", "root", root)) return r.failQuietly(), nullptr;
    // The comma expression logs through the inner reader, marks the outer reader failed, and
    // yields null.
    if (!root) return inner.fail("root", "is missing"), r.failQuietly(), nullptr;
    // Nested files inside this one resolve relative to full.
    cc::Node* node = buildTree(inner, *root, "root", full);
    const Value* section = nullptr;
    timeline::ActionTimeline* action = nullptr;
    // The timeline is read only when the tree was built. An absent "timeline" leaves action null.
    if (node && inner.object(*doc, "", "timeline", section) && section)
        action = readTimeline(inner, *section, "timeline");
    if (!inner.ok() || !node) return r.failQuietly(), nullptr;
    if (action) {
        // The nested file's own timeline runs on its root under the node's tag,
        // where inner-action frames find it.
        node->runAction(action);
        // Pauses the timeline on its first frame.
        action->gotoFrameAndPause(0);
    }
    return node;
}

}  // namespace

cc::Node* buildTree(Reader& r, const Value& obj, const std::string& path, const std::string& fullPath) {
    if (!obj.IsObject()) {
        r.fail(path, "must be an object");
        return nullptr;
    }
    std::string kind;
    // The kind comes from "class", which every node object must have.
    if (!r.needStr(obj, path, "class", kind)) return nullptr;
    cc::Node* node = nullptr;
    bool known = false, custom = false;
    if (kind == "ProjectNode") {
        known = true;
        node = loadNested(r, obj, path, fullPath);
    } else {
        node = createCommonNode(r, kind, obj, path, known);
        // Each later creator is tried only when no earlier one claimed the kind or refused it. The
        // order is common nodes, then widgets, then factory classes.
        if (!known && r.ok()) node = createWidget(r, kind, obj, path, known);
        if (!known && r.ok()) {
            node = createCustomNode(r, kind, obj, path, known);
            custom = known;
        }
    }
    // A kind claimed by none of the creators is refused by name.
    if (!known) {
        r.fail(Reader::field(path, "class"), "unknown node kind '" + kind + "'");
        return nullptr;
    }
    if (!node || !r.ok()) return nullptr;
    if (!applyNodeProperties(r, node, obj, path)) return nullptr;
    // Runs after the common properties, so the parser sees them and what it sets stays.
    if (custom) parseCustomOptions(kind, node, obj);
    if (kind == "ProjectNode")
        if (cc::Action* inner = node->getActionByTag(cc::Action::INVALID_TAG)) inner->setTag(node->getTag());
    int actionTag = 0;
    if (!r.integer(obj, path, "actionTag", actionTag)) return nullptr;
    // Timeline data is attached only when "actionTag" is present, so the default 0 is never
    // attached.
    if (obj.HasMember("actionTag")) node->setUserObject(timeline::ActionTimelineData::create(actionTag));
    const Value* children = nullptr;
    if (!r.array(obj, path, "children", children)) return nullptr;
    if (children) {
        std::string listPath = Reader::field(path, "children");
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Child paths nest, for example "root.children[0].children[1]". Each child uses the
            // same reader and containing file.
            cc::Node* child = buildTree(r, (*children)[i], Reader::item(listPath, i), fullPath);
            // The first refused child stops the whole tree.
            if (!child) return nullptr;
            // Children are added in array order, each fully built first.
            node->addChild(child);
        }
    }
    return node;
}

}  // namespace editorfile
}  // namespace studio
