// The reader of UI files: builds widget trees and keeps, per widget class
// name, the object and the callback that parse the custom options of widgets
// that scripts or games define themselves.
#pragma once
#include <rapidjson/document.h>

#include <map>
#include <string>

#include "base/Ref.h"
#include "studio/ObjectFactory.h"

namespace cc {
namespace ui {
class Widget;
}
}  // namespace cc

namespace studio {

typedef void (cc::Ref::*SEL_ParseEvent)(const std::string&, cc::Ref*, const rapidjson::Value&);
#define parseselector(_SELECTOR) (studio::SEL_ParseEvent)(&_SELECTOR)

class GUIReader : public cc::Ref {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    // The root widget of a UI file, null with one log line naming the file
    // (and the field) when it cannot be read.
    cc::ui::Widget* widgetFromJsonFile(const char* fileName);
    // Binary UI files are not read by this build: null and one log line.
    cc::ui::Widget* widgetFromBinaryFile(const char* fileName);
    // "a.b.c.d" as a*1000 + b*100 + c*10 + d; missing parts count 0.
    int getVersionInteger(const char* str);
    void setFilePath(const std::string& path) { _filePath = path; }
    const std::string& getFilePath() const { return _filePath; }

    // Registers a class with the object factory and its parse object and callback.
    void registerTypeAndCallBack(const std::string& classType, cc::ObjectFactory::Instance ins, cc::Ref* object,
                                 SEL_ParseEvent callBack);
    void registerTypeAndCallBack(const std::string& classType, const cc::ObjectFactory::InstanceFunc& ins,
                                 cc::Ref* object, SEL_ParseEvent callBack);

    // The parse maps, keyed by class name (plain pointers, not held).
    std::map<std::string, cc::Ref*>& getParseObjectMap() { return _mapObject; }
    std::map<std::string, SEL_ParseEvent>& getParseCallBackMap() { return _mapParseSelector; }
    // Hands the options to the class's parse callback; false when there is none.
    bool parseCustomOptions(const std::string& classType, cc::Ref* widget, const rapidjson::Value& options);

protected:
    GUIReader() = default;
    ~GUIReader() override = default;
    std::string _filePath;
    std::map<std::string, cc::Ref*> _mapObject;
    std::map<std::string, SEL_ParseEvent> _mapParseSelector;
};

}  // namespace studio
