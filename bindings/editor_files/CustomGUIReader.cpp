// The script-defined widget reader and its Lua class "ccs.CustomGUIReader".
#include "bindings/editor_files/CustomGUIReader.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "base/ScriptSupport.h"
#include "studio/GUIReader.h"
#include "studio/ObjectFactory.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/ScriptReferences.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/Messages.h"

#include "bindings/editor_files/lua_cc_studio_module.h"

using binding::messages::kManualOverloadedCount;

namespace studio {

namespace {

// Compact JSON whose non-integer numbers read as printf's "%g" gives them.
class OptionsWriter : public rapidjson::Writer<rapidjson::StringBuffer> {
public:
    explicit OptionsWriter(rapidjson::StringBuffer& out) : Writer(out, nullptr, 32) {}
    bool Double(double d) {
        char text[40];
        int n = std::snprintf(text, sizeof text, "%g", d);
        return RawValue(text, static_cast<size_t>(n), rapidjson::kNumberType);
    }
};

}  // namespace

CustomGUIReader* CustomGUIReader::create(std::string& className, int createHandler, int setPropsHandler) {
    auto* reader = new CustomGUIReader();
    reader->init(className, createHandler, setPropsHandler);
    return reader;
}

CustomGUIReader::~CustomGUIReader() {
    // The script engine in use, if any is left (a reader may outlive it at exit).
    cc::ScriptEngineProtocol* engine = cc::ScriptEngineManager::getInstance()->getScriptEngine();
    if (createHandler) {
        if (engine) engine->removeScriptHandler(createHandler);
        createHandler = 0;
    }
    if (setPropsHandler) {
        if (engine) engine->removeScriptHandler(setPropsHandler);
        setPropsHandler = 0;
    }
    // Only the entries that still point here: a later reader of the same
    // class name owns them otherwise.
    GUIReader* gui = GUIReader::getInstance();
    auto object = gui->getParseObjectMap().find(className);
    if (object != gui->getParseObjectMap().end() && object->second == this) {
        gui->getParseObjectMap().erase(object);
        gui->getParseCallBackMap().erase(className);
        cc::ObjectFactory::getInstance()->removeType(className);
    }
}

void CustomGUIReader::init(std::string& name, int create, int setProps) {
    className = name;
    createHandler = create;
    setPropsHandler = setProps;
    cc::ObjectFactory::TInfo info(className, cc::ObjectFactory::InstanceFunc([this]() { return createInstance(); }));
    cc::ObjectFactory::getInstance()->registerType(info);
    GUIReader* gui = GUIReader::getInstance();
    gui->getParseObjectMap()[className] = this;
    gui->getParseCallBackMap()[className] = parseselector(CustomGUIReader::setCustomProps);
}

cc::Ref* CustomGUIReader::createInstance() {
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    if (!stack || !stack->getLuaState()) return nullptr;
    cc::Ref* result = nullptr;
    stack->callHandlerForResults(createHandler, 1, [&result](lua_State* L, int) {
        result = luaconv_object_of_class(L, -1, "cc.Ref");
        lua_pop(L, 1);
    });
    return result;
}

std::string CustomGUIReader::optionsText(const rapidjson::Value& options) {
    rapidjson::StringBuffer buffer(nullptr, 256);
    OptionsWriter writer(buffer);
    options.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void CustomGUIReader::setCustomProps(const std::string& classType, cc::Ref* widget, const rapidjson::Value& options) {
    if (!setPropsHandler) return;
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    if (!stack || !stack->getLuaState()) return;
    std::string text = optionsText(options);
    stack->callHandler(setPropsHandler, classType, cc::LuaObject{widget, "cc.Ref"}, text);
}

}  // namespace studio

BIND_MANUAL(CustomGUIReader, create) {
    int argc = lua_gettop(L) - 1;
    std::string className;
    if (argc != 3 || !luaconv_read_string(L, 2, &className))
        binding::raise_count(L, {kManualOverloadedCount, "ccs.CustomGUIReader:create"}, argc, 3);
    int createHandler = luaref_ref_function(L, 3, 0);
    int setPropsHandler = luaref_ref_function(L, 4, 0);
    studio::CustomGUIReader* reader = studio::CustomGUIReader::create(className, createHandler, setPropsHandler);
    // The reader is not autoreleased: its creation reference is the script's,
    // which gives it back with release.
    if (reader) luaref_script_retained(reader);
    luaconv_push_object<studio::CustomGUIReader>(L, "ccs.CustomGUIReader", reader);
    return 1;
}

// lua_cc_studio_CustomGUIReader_register: the class in module "ccs", which
// it makes and enters in the globals itself.
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/editor_files/lua_cc_studio_reader_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
