// The UI-file reader and its parse maps.
#include "studio/GUIReader.h"

#include <cstdlib>
#include <string>

#include "EditorJson.h"
#include "base/Log.h"

namespace studio {

namespace {
GUIReader* s_reader = nullptr;
}

GUIReader* GUIReader::getInstance() {
    if (!s_reader) s_reader = new GUIReader();
    return s_reader;
}

void GUIReader::destroyInstance() {
    if (!s_reader) return;
    GUIReader* reader = s_reader;
    s_reader = nullptr;
    reader->release();
}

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
    // This build has no widget classes: every widget kind is refused.
    reader.fail("root.class", "widget kind '" + kind + "' is not available in this build");
    return nullptr;
}

cc::ui::Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    editorfile::refuseBinary(fileName ? fileName : "");
    return nullptr;
}

int GUIReader::getVersionInteger(const char* str) {
    if (!str) return 0;
    std::string text = str;
    int weights[] = {1000, 100, 10, 1};
    int total = 0;
    size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        size_t dot = text.find('.', start);
        std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        total += std::atoi(piece.c_str()) * weights[part];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return total;
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, cc::ObjectFactory::Instance ins,
                                        cc::Ref* object, SEL_ParseEvent callBack) {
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
