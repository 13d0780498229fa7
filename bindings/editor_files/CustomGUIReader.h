// A widget class defined by a script: the reader registers the class name
// with the object factory and the UI-file reader; loading a file that names
// the class then creates the widget through the script's create function and
// hands the widget's custom options, as compact JSON text, to the script's
// set-properties function.
#pragma once
#include <rapidjson/document.h>

#include <string>

#include "base/Ref.h"

struct lua_State;

namespace studio {

class CustomGUIReader : public cc::Ref {
public:
    // Not autoreleased: the reader starts with the reference of its creation.
    static CustomGUIReader* create(std::string& className, int createHandler, int setPropsHandler);
    CustomGUIReader() = default;
    // Releases both handlers, and takes this reader's entries out of the
    // object factory and the UI-file reader so no later load reaches it.
    ~CustomGUIReader() override;

    void init(std::string& className, int createHandler, int setPropsHandler);
    // The object the script's create function returned; null for anything
    // that is not an engine object.
    cc::Ref* createInstance();
    void setCustomProps(const std::string& classType, cc::Ref* widget, const rapidjson::Value& options);

    // The options as the set-properties function receives them.
    static std::string optionsText(const rapidjson::Value& options);

    std::string className;
    int createHandler = 0;
    int setPropsHandler = 0;
};

}  // namespace studio

int lua_cc_studio_CustomGUIReader_register(lua_State* L);
