// The UI-file reader and its parse maps.
#include "studio/GUIReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "ui/Widget.h"

#include "EditorJson.h"

namespace studio {

namespace {
GUIReader* s_reader = nullptr;
}

// Created on first use; later calls return the same reader until destroyInstance.
GUIReader* GUIReader::getInstance() {
    if (!s_reader) s_reader = new GUIReader();
    return s_reader;
}

// The global is cleared before release, so getInstance never hands out the reader being released;
// a later call makes a new one.
void GUIReader::destroyInstance() {
    if (!s_reader) return;
    GUIReader* reader = s_reader;
    s_reader = nullptr;
    reader->release();
}

// Builds a widget tree from a "ui" file: reads the document, checks the root's class, builds the
// nodes, then reads the file's actions; any failure yields nullptr.
cc::ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    std::string file = fileName ? fileName : "";
    auto doc = editorfile::readFile(file, {"ui"});
    if (!doc) return nullptr;
    editorfile::Reader reader(file);
    const editorfile::Value* root = nullptr;
    if (!reader.object(*doc, "", "root", root)) return nullptr;
    if (!root) {
        reader.fail("root", "is missing");
        return nullptr;
    }
    std::string kind;
    if (!reader.needStr(*root, "root", "class", kind)) return nullptr;
    // The root class must be a built-in widget kind or a name registered with the object factory,
    // for example through registerTypeAndCallBack.
    if (!editorfile::isWidgetKind(kind) && !cc::ObjectFactory::getInstance()->hasType(kind)) {
        reader.fail("root.class", "'" + kind + "' is no widget kind");
        return nullptr;
    }
    std::string full = cc::FileUtils::getInstance()->fullPathForFilename(file);
    // The guard is keyed by the resolved path and lives until return, so it covers both the tree
    // build and the actions read.
    editorfile::NestGuard guard(full);
    cc::Node* node = editorfile::buildTree(reader, *root, "root", full);
    if (!node) return nullptr;
    // A registered class may build a node that is not a widget, hence the dynamic_cast.
    auto* widget = dynamic_cast<cc::ui::Widget*>(node);
    if (!widget) {
        reader.fail("root.class", "class '" + kind + "' did not create a widget");
        return nullptr;
    }
    // Actions are read after the tree because each one finds its target node by action tag inside
    // that tree.
    if (!editorfile::readFileActions(reader, file, *doc, node)) return nullptr;
    return widget;
}

cc::ui::Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    editorfile::refuseBinary(fileName ? fileName : "");
    return nullptr;
}

int GUIReader::getVersionInteger(const char* str) {
    if (!str) return 0;
    std::string text = str;
    const long long weights[] = {1000, 100, 10, 1};
    // Each part is read as far as its digits go (nothing readable counts 0)
    // and held to the int range; the sum is 64-bit, then held to int.
    long long total = 0;
    size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        size_t dot = text.find('.', start);
        std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        long long value = std::strtoll(piece.c_str(), nullptr, 10);
        value = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
        total += value * weights[part];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, total)));
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, cc::ObjectFactory::Instance ins, cc::Ref* object,
                                        SEL_ParseEvent callBack) {
    // Registers the create function, then the parser object and its callback, all under one class
    // name; registering the name again replaces them.
    cc::ObjectFactory::getInstance()->registerType(cc::ObjectFactory::TInfo(classType, ins));
    _mapObject[classType] = object;
    _mapParseSelector[classType] = callBack;
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, const cc::ObjectFactory::InstanceFunc& ins,
                                        cc::Ref* object, SEL_ParseEvent callBack) {
    cc::ObjectFactory::getInstance()->registerType(cc::ObjectFactory::TInfo(classType, ins));
    _mapObject[classType] = object;
    _mapParseSelector[classType] = callBack;
}

// Returns false without calling anything when either map lacks the name or holds null, and true
// once the callback has run.
bool GUIReader::parseCustomOptions(const std::string& classType, cc::Ref* widget, const rapidjson::Value& options) {
    auto object = _mapObject.find(classType);
    auto callback = _mapParseSelector.find(classType);
    if (object == _mapObject.end() || callback == _mapParseSelector.end() || !object->second || !callback->second)
        return false;
    cc::Ref* parser = object->second;
    SEL_ParseEvent selector = callback->second;
    // The parser may be released by the callback itself.
    parser->retain();
    (parser->*selector)(classType, widget, options);
    parser->release();
    return true;
}

}  // namespace studio
