// Module "cc": the application and platform services (application, device,
// file utility, user defaults, console) and the engine build's key-value store.
#include "base/Console.h"
#include "base/UserDefault.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"

using namespace binding;

namespace {

// A free function whose first parameter is the FileUtils pointer can serve as a Member form, and
// this one is listed first in FU_FORMS_addSearchPath, ahead of the engine's two-parameter method.
// It gives scripts a shape that takes the path alone and fixes the engine's second argument at
// false. For example, fu:addSearchPath("res") fits this shape and calls f->addSearchPath("res",
// false). A script that passes the second value itself fits the engine form that follows it in the
// list.
void addSearchPath1(cc::FileUtils* f, const std::string& path) { f->addSearchPath(path, false); }
// This follows the same pattern as addSearchPath1, for FU_FORMS_addSearchResolutionsOrder. The
// one-argument shape passes false as the engine's second argument. The engine method listed after
// it covers calls that give both values, so removing this wrapper would leave scripts only the
// two-argument shape.
void addSearchResolutionsOrder1(cc::FileUtils* f, const std::string& order) { f->addSearchResolutionsOrder(order, false); }

// The script's byte count never reaches past the string it came with: a larger
// count is cut to the string's length, a negative one reads nothing.
cc::ValueMap getValueMapFromData(cc::FileUtils* f, const std::string& data, int size) {
    // The length is clamped before the cast because int(data.size()) cannot hold a string longer
    // than INT32_MAX bytes. Such a string is treated as INT32_MAX bytes long, which only lowers
    // the cap placed on size. The later comparisons then stay inside int without narrowing.
    int length = data.size() > size_t(INT32_MAX) ? INT32_MAX : int(data.size());
    // Worked cases for a 5-byte data string: size 3 passes 3, size 10 is cut to 5, and size -2
    // becomes 0. The engine therefore reads 3, 5 or 0 bytes starting at data.data(). This function
    // is the only form in FU_FORMS_getValueMapFromData, so every script call takes this path
    // rather than going straight to the engine method.
    return f->getValueMapFromData(data.data(), size < 0 ? 0 : (size > length ? length : size));
}

}  // namespace

// --- cc.Application ----------------------------------------------------------
#define APP_FORMS_getInstance F<&cc::Application::getInstance>
// Each APP_FORMS macro holds one form, a pointer to a single engine method, and is expanded twice:
// in its LUA_BINDING line and again in lua_cc_Application_register. A form changed in the macro
// therefore reaches both places, while one edited in only one place would not.
#define APP_FORMS_getCurrentLanguage F<&cc::Application::getCurrentLanguage>
#define APP_FORMS_getCurrentLanguageCode F<&cc::Application::getCurrentLanguageCode>
#define APP_FORMS_getTargetPlatform F<&cc::Application::getTargetPlatform>
#define APP_FORMS_openURL F<&cc::Application::openURL>
#define APP_FORMS_setAnimationInterval F<&cc::Application::setAnimationInterval>

// Each LUA_BINDING gives the C function name, the engine class, the method, its kind and its
// forms. getInstance is the only Static binding of Application; the five others are Member
// bindings with a single form each.
LUA_BINDING(lua_cc_Application_getInstance, cc::Application, getInstance, Static, APP_FORMS_getInstance)
LUA_BINDING(lua_cc_Application_getCurrentLanguage, cc::Application, getCurrentLanguage, Member, APP_FORMS_getCurrentLanguage)
LUA_BINDING(lua_cc_Application_getCurrentLanguageCode, cc::Application, getCurrentLanguageCode, Member, APP_FORMS_getCurrentLanguageCode)
LUA_BINDING(lua_cc_Application_getTargetPlatform, cc::Application, getTargetPlatform, Member, APP_FORMS_getTargetPlatform)
LUA_BINDING(lua_cc_Application_openURL, cc::Application, openURL, Member, APP_FORMS_openURL)
LUA_BINDING(lua_cc_Application_setAnimationInterval, cc::Application, setAnimationInterval, Member, APP_FORMS_setAnimationInterval)

// --- cc.Device -----------------------------------------------------------------
#define DEV_FORMS_getDPI F<&cc::Device::getDPI>
#define DEV_FORMS_setAccelerometerEnabled F<&cc::Device::setAccelerometerEnabled>
#define DEV_FORMS_setAccelerometerInterval F<&cc::Device::setAccelerometerInterval>
#define DEV_FORMS_setKeepScreenOn F<&cc::Device::setKeepScreenOn>

LUA_BINDING(lua_cc_Device_getDPI, cc::Device, getDPI, Static, DEV_FORMS_getDPI)
LUA_BINDING(lua_cc_Device_setAccelerometerEnabled, cc::Device, setAccelerometerEnabled, Static, DEV_FORMS_setAccelerometerEnabled)
LUA_BINDING(lua_cc_Device_setAccelerometerInterval, cc::Device, setAccelerometerInterval, Static, DEV_FORMS_setAccelerometerInterval)
LUA_BINDING(lua_cc_Device_setKeepScreenOn, cc::Device, setKeepScreenOn, Static, DEV_FORMS_setKeepScreenOn)

// --- cc.Console ----------------------------------------------------------------
#define CON_FORMS_listenOnTCP F<&cc::Console::listenOnTCP>
#define CON_FORMS_listenOnFileDescriptor F<&cc::Console::listenOnFileDescriptor>
#define CON_FORMS_log F<&cc::Console::log>
#define CON_FORMS_stop F<&cc::Console::stop>

LUA_BINDING(lua_cc_Console_listenOnTCP, cc::Console, listenOnTCP, Member, CON_FORMS_listenOnTCP)
LUA_BINDING(lua_cc_Console_listenOnFileDescriptor, cc::Console, listenOnFileDescriptor, Member, CON_FORMS_listenOnFileDescriptor)
LUA_BINDING(lua_cc_Console_log, cc::Console, log, Member, CON_FORMS_log)
LUA_BINDING(lua_cc_Console_stop, cc::Console, stop, Member, CON_FORMS_stop)

// --- cc.FileUtils --------------------------------------------------------------
#define FU_FORMS_fullPathForFilename F<&cc::FileUtils::fullPathForFilename>
#define FU_FORMS_getStringFromFile F<&cc::FileUtils::getStringFromFile>
#define FU_FORMS_setFilenameLookupDictionary F<&cc::FileUtils::setFilenameLookupDictionary>
#define FU_FORMS_removeFile F<&cc::FileUtils::removeFile>
#define FU_FORMS_isAbsolutePath F<&cc::FileUtils::isAbsolutePath>
#define FU_FORMS_renameFile F<&cc::FileUtils::renameFile>
#define FU_FORMS_loadFilenameLookupDictionaryFromFile F<&cc::FileUtils::loadFilenameLookupDictionaryFromFile>
#define FU_FORMS_isPopupNotify F<&cc::FileUtils::isPopupNotify>
#define FU_FORMS_getValueVectorFromFile F<&cc::FileUtils::getValueVectorFromFile>
#define FU_FORMS_getSearchPaths F<&cc::FileUtils::getSearchPaths>
#define FU_FORMS_writeToFile F<&cc::FileUtils::writeToFile>
#define FU_FORMS_getValueMapFromFile F<&cc::FileUtils::getValueMapFromFile>
#define FU_FORMS_getValueMapFromData F<&getValueMapFromData>
#define FU_FORMS_removeDirectory F<&cc::FileUtils::removeDirectory>
#define FU_FORMS_setSearchPaths F<&cc::FileUtils::setSearchPaths>
#define FU_FORMS_getFileSize F<&cc::FileUtils::getFileSize>
#define FU_FORMS_setSearchResolutionsOrder F<&cc::FileUtils::setSearchResolutionsOrder>
#define FU_FORMS_addSearchResolutionsOrder F<&addSearchResolutionsOrder1>, F<&cc::FileUtils::addSearchResolutionsOrder>
#define FU_FORMS_addSearchPath F<&addSearchPath1>, F<&cc::FileUtils::addSearchPath>
#define FU_FORMS_isFileExist F<&cc::FileUtils::isFileExist>
#define FU_FORMS_purgeCachedEntries F<&cc::FileUtils::purgeCachedEntries>
#define FU_FORMS_fullPathFromRelativeFile F<&cc::FileUtils::fullPathFromRelativeFile>
#define FU_FORMS_setPopupNotify F<&cc::FileUtils::setPopupNotify>
#define FU_FORMS_isDirectoryExist F<&cc::FileUtils::isDirectoryExist>
#define FU_FORMS_getSearchResolutionsOrder F<&cc::FileUtils::getSearchResolutionsOrder>
#define FU_FORMS_createDirectory F<&cc::FileUtils::createDirectory>
#define FU_FORMS_getWritablePath F<&cc::FileUtils::getWritablePath>
#define FU_FORMS_destroyInstance F<&cc::FileUtils::destroyInstance>
#define FU_FORMS_getInstance F<&cc::FileUtils::getInstance>

LUA_BINDING(lua_cc_FileUtils_fullPathForFilename, cc::FileUtils, fullPathForFilename, Member, FU_FORMS_fullPathForFilename)
LUA_BINDING(lua_cc_FileUtils_getStringFromFile, cc::FileUtils, getStringFromFile, Member, FU_FORMS_getStringFromFile)
LUA_BINDING(lua_cc_FileUtils_setFilenameLookupDictionary, cc::FileUtils, setFilenameLookupDictionary, Member, FU_FORMS_setFilenameLookupDictionary)
LUA_BINDING(lua_cc_FileUtils_removeFile, cc::FileUtils, removeFile, Member, FU_FORMS_removeFile)
LUA_BINDING(lua_cc_FileUtils_isAbsolutePath, cc::FileUtils, isAbsolutePath, Member, FU_FORMS_isAbsolutePath)
LUA_BINDING(lua_cc_FileUtils_renameFile, cc::FileUtils, renameFile, Member, FU_FORMS_renameFile)
LUA_BINDING(lua_cc_FileUtils_loadFilenameLookupDictionaryFromFile, cc::FileUtils, loadFilenameLookupDictionaryFromFile, Member, FU_FORMS_loadFilenameLookupDictionaryFromFile)
LUA_BINDING(lua_cc_FileUtils_isPopupNotify, cc::FileUtils, isPopupNotify, Member, FU_FORMS_isPopupNotify)
LUA_BINDING(lua_cc_FileUtils_getValueVectorFromFile, cc::FileUtils, getValueVectorFromFile, Member, FU_FORMS_getValueVectorFromFile)
LUA_BINDING(lua_cc_FileUtils_getSearchPaths, cc::FileUtils, getSearchPaths, Member, FU_FORMS_getSearchPaths)
LUA_BINDING(lua_cc_FileUtils_writeToFile, cc::FileUtils, writeToFile, Member, FU_FORMS_writeToFile)
LUA_BINDING(lua_cc_FileUtils_getValueMapFromFile, cc::FileUtils, getValueMapFromFile, Member, FU_FORMS_getValueMapFromFile)
LUA_BINDING(lua_cc_FileUtils_getValueMapFromData, cc::FileUtils, getValueMapFromData, Member, FU_FORMS_getValueMapFromData)
LUA_BINDING(lua_cc_FileUtils_removeDirectory, cc::FileUtils, removeDirectory, Member, FU_FORMS_removeDirectory)
LUA_BINDING(lua_cc_FileUtils_setSearchPaths, cc::FileUtils, setSearchPaths, Member, FU_FORMS_setSearchPaths)
LUA_BINDING(lua_cc_FileUtils_getFileSize, cc::FileUtils, getFileSize, Member, FU_FORMS_getFileSize)
LUA_BINDING(lua_cc_FileUtils_setSearchResolutionsOrder, cc::FileUtils, setSearchResolutionsOrder, Member, FU_FORMS_setSearchResolutionsOrder)
LUA_BINDING(lua_cc_FileUtils_addSearchResolutionsOrder, cc::FileUtils, addSearchResolutionsOrder, Member, FU_FORMS_addSearchResolutionsOrder)
LUA_BINDING(lua_cc_FileUtils_addSearchPath, cc::FileUtils, addSearchPath, Member, FU_FORMS_addSearchPath)
LUA_BINDING(lua_cc_FileUtils_isFileExist, cc::FileUtils, isFileExist, Member, FU_FORMS_isFileExist)
LUA_BINDING(lua_cc_FileUtils_purgeCachedEntries, cc::FileUtils, purgeCachedEntries, Member, FU_FORMS_purgeCachedEntries)
LUA_BINDING(lua_cc_FileUtils_fullPathFromRelativeFile, cc::FileUtils, fullPathFromRelativeFile, Member, FU_FORMS_fullPathFromRelativeFile)
LUA_BINDING(lua_cc_FileUtils_setPopupNotify, cc::FileUtils, setPopupNotify, Member, FU_FORMS_setPopupNotify)
LUA_BINDING(lua_cc_FileUtils_isDirectoryExist, cc::FileUtils, isDirectoryExist, Member, FU_FORMS_isDirectoryExist)
LUA_BINDING(lua_cc_FileUtils_getSearchResolutionsOrder, cc::FileUtils, getSearchResolutionsOrder, Member, FU_FORMS_getSearchResolutionsOrder)
LUA_BINDING(lua_cc_FileUtils_createDirectory, cc::FileUtils, createDirectory, Member, FU_FORMS_createDirectory)
LUA_BINDING(lua_cc_FileUtils_getWritablePath, cc::FileUtils, getWritablePath, Member, FU_FORMS_getWritablePath)
LUA_BINDING(lua_cc_FileUtils_destroyInstance, cc::FileUtils, destroyInstance, Static, FU_FORMS_destroyInstance)
LUA_BINDING(lua_cc_FileUtils_getInstance, cc::FileUtils, getInstance, Static, FU_FORMS_getInstance)

// --- cc.UserDefault ------------------------------------------------------------
// The getters are bindings of two engine overloads: the forms are tried in
// order and every failure reports the count message with 1.
#define UD_FORMS_getBoolForKey F<sig<bool(const char*, bool)>(&cc::UserDefault::getBoolForKey)>, F<sig<bool(const char*)>(&cc::UserDefault::getBoolForKey)>
#define UD_FORMS_getIntegerForKey F<sig<int(const char*, int)>(&cc::UserDefault::getIntegerForKey)>, F<sig<int(const char*)>(&cc::UserDefault::getIntegerForKey)>
#define UD_FORMS_getFloatForKey F<sig<float(const char*, float)>(&cc::UserDefault::getFloatForKey)>, F<sig<float(const char*)>(&cc::UserDefault::getFloatForKey)>
#define UD_FORMS_getDoubleForKey F<sig<double(const char*, double)>(&cc::UserDefault::getDoubleForKey)>, F<sig<double(const char*)>(&cc::UserDefault::getDoubleForKey)>
#define UD_FORMS_getStringForKey F<sig<std::string(const char*, const std::string&)>(&cc::UserDefault::getStringForKey)>, F<sig<std::string(const char*)>(&cc::UserDefault::getStringForKey)>
#define UD_FORMS_setBoolForKey F<&cc::UserDefault::setBoolForKey>
#define UD_FORMS_setIntegerForKey F<&cc::UserDefault::setIntegerForKey>
#define UD_FORMS_setFloatForKey F<&cc::UserDefault::setFloatForKey>
#define UD_FORMS_setDoubleForKey F<&cc::UserDefault::setDoubleForKey>
#define UD_FORMS_setStringForKey F<&cc::UserDefault::setStringForKey>
#define UD_FORMS_flush F<&cc::UserDefault::flush>
#define UD_FORMS_destroyInstance F<&cc::UserDefault::destroyInstance>
#define UD_FORMS_getXMLFilePath F<&cc::UserDefault::getXMLFilePath>
#define UD_FORMS_isXMLFileExist F<&cc::UserDefault::isXMLFileExist>

LUA_BINDING(lua_cc_UserDefault_setIntegerForKey, cc::UserDefault, setIntegerForKey, Member, UD_FORMS_setIntegerForKey)
LUA_BINDING(lua_cc_UserDefault_getFloatForKey, cc::UserDefault, getFloatForKey, MemberOverloaded, UD_FORMS_getFloatForKey)
LUA_BINDING(lua_cc_UserDefault_getBoolForKey, cc::UserDefault, getBoolForKey, MemberOverloaded, UD_FORMS_getBoolForKey)
LUA_BINDING(lua_cc_UserDefault_setDoubleForKey, cc::UserDefault, setDoubleForKey, Member, UD_FORMS_setDoubleForKey)
LUA_BINDING(lua_cc_UserDefault_setFloatForKey, cc::UserDefault, setFloatForKey, Member, UD_FORMS_setFloatForKey)
LUA_BINDING(lua_cc_UserDefault_getStringForKey, cc::UserDefault, getStringForKey, MemberOverloaded, UD_FORMS_getStringForKey)
LUA_BINDING(lua_cc_UserDefault_setStringForKey, cc::UserDefault, setStringForKey, Member, UD_FORMS_setStringForKey)
LUA_BINDING(lua_cc_UserDefault_flush, cc::UserDefault, flush, Member, UD_FORMS_flush)
LUA_BINDING(lua_cc_UserDefault_getIntegerForKey, cc::UserDefault, getIntegerForKey, MemberOverloaded, UD_FORMS_getIntegerForKey)
LUA_BINDING(lua_cc_UserDefault_getDoubleForKey, cc::UserDefault, getDoubleForKey, MemberOverloaded, UD_FORMS_getDoubleForKey)
LUA_BINDING(lua_cc_UserDefault_setBoolForKey, cc::UserDefault, setBoolForKey, Member, UD_FORMS_setBoolForKey)
LUA_BINDING(lua_cc_UserDefault_destroyInstance, cc::UserDefault, destroyInstance, Static, UD_FORMS_destroyInstance)
LUA_BINDING(lua_cc_UserDefault_getXMLFilePath, cc::UserDefault, getXMLFilePath, Static, UD_FORMS_getXMLFilePath)
LUA_BINDING(lua_cc_UserDefault_isXMLFileExist, cc::UserDefault, isXMLFileExist, Static, UD_FORMS_isXMLFileExist)

// --- cc.LocalStorage -----------------------------------------------------------
// Called with a colon on the class table; argument 1 is never read. A count or
// an argument they do not take makes them do nothing and return nothing.
namespace {
// The four LocalStorage functions that take strings all read them through this helper, so they
// share one rule for what counts as a readable string, including the same final "" argument to
// luaconv_read_string. A false result makes the caller return 0 results without calling the
// engine.
bool read_plain_string(lua_State* L, int index, std::string* out) { return luaconv_read_string(L, index, out, ""); }
}  // namespace

// Every path returns 0 Lua results, so a script gets nothing back whether or not the engine call
// was made.
int lua_cc_LocalStorage_localStorageInit(lua_State* L) {
    // The count leaves out the class table. cc.LocalStorage:localStorageInit() gives argc 0, and
    // cc.LocalStorage:localStorageInit("a.db") gives argc 1. Any other count leads to reading
    // index 2 only, so with two script arguments the second is ignored. A dot call with no
    // arguments gives argc -1, which is not 0, so it also goes on to read index 2.
    int argc = lua_gettop(L) - 1;
    if (argc == 0) {
        // With no script argument, the engine receives an empty string as its path.
        cc::LocalStorage::localStorageInit("");
        return 0;
    }
    std::string path;
    // If index 2 is not a readable string, the engine is not called, no Lua error is raised here,
    // and the function still returns 0.
    if (read_plain_string(L, 2, &path)) cc::LocalStorage::localStorageInit(path);
    return 0;
}

// There is no count check: any arguments, the class table included, are ignored, and the engine
// store is freed on every call.
int lua_cc_LocalStorage_localStorageFree(lua_State*) {
    cc::LocalStorage::localStorageFree();
    return 0;
}

int lua_cc_LocalStorage_localStorageSetItem(lua_State* L) {
    // Exactly two script arguments, key then value, are accepted.
    // cc.LocalStorage:localStorageSetItem("name", "v") has gettop 3 and argc 2. Dropping the value
    // (argc 1) or adding a third argument (argc 3) returns here without writing anything.
    if (lua_gettop(L) - 1 != 2) return 0;
    std::string key, value;
    // The key is read before the value, and || stops at the first failure, so a bad key leaves the
    // value unread. Either failure returns before the engine call, so an item is never written
    // from half a pair.
    if (!read_plain_string(L, 2, &key) || !read_plain_string(L, 3, &value)) return 0;
    cc::LocalStorage::localStorageSetItem(key, value);
    return 0;
}

int lua_cc_LocalStorage_localStorageGetItem(lua_State* L) {
    // The only argument is the key. With argc other than 1 the function returns 0 results, which a
    // Lua caller receives as nil, the same result as when index 2 is not a readable string.
    if (lua_gettop(L) - 1 != 1) return 0;
    std::string key;
    if (!read_plain_string(L, 2, &key)) return 0;
    std::string value = cc::LocalStorage::localStorageGetItem(key);
    // lua_pushlstring with an explicit size copies the value into Lua with any embedded zero
    // bytes, which a plain C-string push would cut at the first zero. Lua keeps its own copy, so
    // the local std::string can end with the function.
    lua_pushlstring(L, value.data(), value.size());
    // This is the only path in the function that returns a result.
    return 1;
}

int lua_cc_LocalStorage_localStorageRemoveItem(lua_State* L) {
    // The single-key rule is the same as in localStorageGetItem, but no path returns a result, so
    // a script cannot tell a removal from a rejected call.
    if (lua_gettop(L) - 1 != 1) return 0;
    std::string key;
    if (!read_plain_string(L, 2, &key)) return 0;
    cc::LocalStorage::localStorageRemoveItem(key);
    return 0;
}

// --- registrations ---------------------------------------------------------------

int lua_cc_Console_register(lua_State* L) {
    // Console is the one class in this file registered with parent cc.Ref. Each entry repeats the
    // function, kind and CON_FORMS macro of its LUA_BINDING line, and the macro feeds both, so a
    // form is changed in the macro.
    return register_class<cc::Console>(
        L, "Console", "cc.Ref",
        {
            LUA_METHOD("stop", lua_cc_Console_stop, cc::Console, Member, CON_FORMS_stop),
            LUA_METHOD("listenOnTCP", lua_cc_Console_listenOnTCP, cc::Console, Member, CON_FORMS_listenOnTCP),
            LUA_METHOD("listenOnFileDescriptor", lua_cc_Console_listenOnFileDescriptor, cc::Console, Member,
                       CON_FORMS_listenOnFileDescriptor),
            LUA_METHOD("log", lua_cc_Console_log, cc::Console, Member, CON_FORMS_log),
        });
}

int lua_cc_Application_register(lua_State* L) {
    // The parent name here is empty, as it is for Device, UserDefault, FileUtils and LocalStorage.
    // getInstance is the only Static entry; openURL, getTargetPlatform, getCurrentLanguage,
    // getCurrentLanguageCode and setAnimationInterval are Member entries, as in their LUA_BINDING
    // lines.
    return register_class<cc::Application>(
        L, "Application", "",
        {
            LUA_METHOD("openURL", lua_cc_Application_openURL, cc::Application, Member, APP_FORMS_openURL),
            LUA_METHOD("getTargetPlatform", lua_cc_Application_getTargetPlatform, cc::Application, Member,
                       APP_FORMS_getTargetPlatform),
            LUA_METHOD("getCurrentLanguage", lua_cc_Application_getCurrentLanguage, cc::Application, Member,
                       APP_FORMS_getCurrentLanguage),
            LUA_METHOD("getCurrentLanguageCode", lua_cc_Application_getCurrentLanguageCode, cc::Application, Member,
                       APP_FORMS_getCurrentLanguageCode),
            LUA_METHOD("setAnimationInterval", lua_cc_Application_setAnimationInterval, cc::Application, Member,
                       APP_FORMS_setAnimationInterval),
            LUA_METHOD("getInstance", lua_cc_Application_getInstance, cc::Application, Static, APP_FORMS_getInstance),
        });
}

int lua_cc_Device_register(lua_State* L) {
    // Every Device entry is Static, matching its LUA_BINDING line, and each binds a static engine
    // function through its DEV_FORMS macro. None of the four carries more than one form.
    return register_class<cc::Device>(
        L, "Device", "",
        {
            LUA_METHOD("setAccelerometerEnabled", lua_cc_Device_setAccelerometerEnabled, cc::Device, Static,
                       DEV_FORMS_setAccelerometerEnabled),
            LUA_METHOD("setKeepScreenOn", lua_cc_Device_setKeepScreenOn, cc::Device, Static, DEV_FORMS_setKeepScreenOn),
            LUA_METHOD("setAccelerometerInterval", lua_cc_Device_setAccelerometerInterval, cc::Device, Static,
                       DEV_FORMS_setAccelerometerInterval),
            LUA_METHOD("getDPI", lua_cc_Device_getDPI, cc::Device, Static, DEV_FORMS_getDPI),
        });
}

int lua_cc_UserDefault_register(lua_State* L) {
    using UD = cc::UserDefault;
    // The five getters are MemberOverloaded with two forms each, in the order of their UD_FORMS
    // macros: key with default first, then key alone. For example, getIntegerForKey("score", 5)
    // fits the first form, while getIntegerForKey("score") fails it and fits the second. The five
    // setters and flush are plain Member entries, and destroyInstance, getXMLFilePath and
    // isXMLFileExist are Static.
    return register_class<UD>(
        L, "UserDefault", "",
        {
            LUA_METHOD("setIntegerForKey", lua_cc_UserDefault_setIntegerForKey, UD, Member, UD_FORMS_setIntegerForKey),
            LUA_METHOD("getFloatForKey", lua_cc_UserDefault_getFloatForKey, UD, MemberOverloaded, UD_FORMS_getFloatForKey),
            LUA_METHOD("getBoolForKey", lua_cc_UserDefault_getBoolForKey, UD, MemberOverloaded, UD_FORMS_getBoolForKey),
            LUA_METHOD("setDoubleForKey", lua_cc_UserDefault_setDoubleForKey, UD, Member, UD_FORMS_setDoubleForKey),
            LUA_METHOD("setFloatForKey", lua_cc_UserDefault_setFloatForKey, UD, Member, UD_FORMS_setFloatForKey),
            LUA_METHOD("getStringForKey", lua_cc_UserDefault_getStringForKey, UD, MemberOverloaded,
                       UD_FORMS_getStringForKey),
            LUA_METHOD("setStringForKey", lua_cc_UserDefault_setStringForKey, UD, Member, UD_FORMS_setStringForKey),
            LUA_METHOD("flush", lua_cc_UserDefault_flush, UD, Member, UD_FORMS_flush),
            LUA_METHOD("getIntegerForKey", lua_cc_UserDefault_getIntegerForKey, UD, MemberOverloaded,
                       UD_FORMS_getIntegerForKey),
            LUA_METHOD("getDoubleForKey", lua_cc_UserDefault_getDoubleForKey, UD, MemberOverloaded,
                       UD_FORMS_getDoubleForKey),
            LUA_METHOD("setBoolForKey", lua_cc_UserDefault_setBoolForKey, UD, Member, UD_FORMS_setBoolForKey),
            LUA_METHOD("destroyInstance", lua_cc_UserDefault_destroyInstance, UD, Static, UD_FORMS_destroyInstance),
            LUA_METHOD("getXMLFilePath", lua_cc_UserDefault_getXMLFilePath, UD, Static, UD_FORMS_getXMLFilePath),
            LUA_METHOD("isXMLFileExist", lua_cc_UserDefault_isXMLFileExist, UD, Static, UD_FORMS_isXMLFileExist),
        });
}

int lua_cc_FileUtils_register(lua_State* L) {
    using FU = cc::FileUtils;
    // The Lua name loadFilenameLookup differs from both the C function
    // lua_cc_FileUtils_loadFilenameLookupDictionaryFromFile and the engine method, so scripts must
    // call the shorter name. getValueMapFromData, addSearchPath and addSearchResolutionsOrder
    // reach the engine through the free functions at the top of the file. destroyInstance and
    // getInstance are the only Static entries.
    return register_class<FU>(
        L, "FileUtils", "",
        {
            LUA_METHOD("fullPathForFilename", lua_cc_FileUtils_fullPathForFilename, FU, Member, FU_FORMS_fullPathForFilename),
            LUA_METHOD("getStringFromFile", lua_cc_FileUtils_getStringFromFile, FU, Member, FU_FORMS_getStringFromFile),
            LUA_METHOD("setFilenameLookupDictionary", lua_cc_FileUtils_setFilenameLookupDictionary, FU, Member,
                       FU_FORMS_setFilenameLookupDictionary),
            LUA_METHOD("removeFile", lua_cc_FileUtils_removeFile, FU, Member, FU_FORMS_removeFile),
            LUA_METHOD("isAbsolutePath", lua_cc_FileUtils_isAbsolutePath, FU, Member, FU_FORMS_isAbsolutePath),
            LUA_METHOD("renameFile", lua_cc_FileUtils_renameFile, FU, Member, FU_FORMS_renameFile),
            LUA_METHOD("loadFilenameLookup", lua_cc_FileUtils_loadFilenameLookupDictionaryFromFile, FU, Member,
                       FU_FORMS_loadFilenameLookupDictionaryFromFile),
            LUA_METHOD("isPopupNotify", lua_cc_FileUtils_isPopupNotify, FU, Member, FU_FORMS_isPopupNotify),
            LUA_METHOD("getValueVectorFromFile", lua_cc_FileUtils_getValueVectorFromFile, FU, Member,
                       FU_FORMS_getValueVectorFromFile),
            LUA_METHOD("getSearchPaths", lua_cc_FileUtils_getSearchPaths, FU, Member, FU_FORMS_getSearchPaths),
            LUA_METHOD("writeToFile", lua_cc_FileUtils_writeToFile, FU, Member, FU_FORMS_writeToFile),
            LUA_METHOD("getValueMapFromFile", lua_cc_FileUtils_getValueMapFromFile, FU, Member, FU_FORMS_getValueMapFromFile),
            LUA_METHOD("getValueMapFromData", lua_cc_FileUtils_getValueMapFromData, FU, Member, FU_FORMS_getValueMapFromData),
            LUA_METHOD("removeDirectory", lua_cc_FileUtils_removeDirectory, FU, Member, FU_FORMS_removeDirectory),
            LUA_METHOD("setSearchPaths", lua_cc_FileUtils_setSearchPaths, FU, Member, FU_FORMS_setSearchPaths),
            LUA_METHOD("getFileSize", lua_cc_FileUtils_getFileSize, FU, Member, FU_FORMS_getFileSize),
            LUA_METHOD("setSearchResolutionsOrder", lua_cc_FileUtils_setSearchResolutionsOrder, FU, Member,
                       FU_FORMS_setSearchResolutionsOrder),
            LUA_METHOD("addSearchResolutionsOrder", lua_cc_FileUtils_addSearchResolutionsOrder, FU, Member,
                       FU_FORMS_addSearchResolutionsOrder),
            LUA_METHOD("addSearchPath", lua_cc_FileUtils_addSearchPath, FU, Member, FU_FORMS_addSearchPath),
            LUA_METHOD("isFileExist", lua_cc_FileUtils_isFileExist, FU, Member, FU_FORMS_isFileExist),
            LUA_METHOD("purgeCachedEntries", lua_cc_FileUtils_purgeCachedEntries, FU, Member, FU_FORMS_purgeCachedEntries),
            LUA_METHOD("fullPathFromRelativeFile", lua_cc_FileUtils_fullPathFromRelativeFile, FU, Member,
                       FU_FORMS_fullPathFromRelativeFile),
            LUA_METHOD("setPopupNotify", lua_cc_FileUtils_setPopupNotify, FU, Member, FU_FORMS_setPopupNotify),
            LUA_METHOD("isDirectoryExist", lua_cc_FileUtils_isDirectoryExist, FU, Member, FU_FORMS_isDirectoryExist),
            LUA_METHOD("getSearchResolutionsOrder", lua_cc_FileUtils_getSearchResolutionsOrder, FU, Member,
                       FU_FORMS_getSearchResolutionsOrder),
            LUA_METHOD("createDirectory", lua_cc_FileUtils_createDirectory, FU, Member, FU_FORMS_createDirectory),
            LUA_METHOD("getWritablePath", lua_cc_FileUtils_getWritablePath, FU, Member, FU_FORMS_getWritablePath),
            LUA_METHOD("destroyInstance", lua_cc_FileUtils_destroyInstance, FU, Static, FU_FORMS_destroyInstance),
            LUA_METHOD("getInstance", lua_cc_FileUtils_getInstance, FU, Static, FU_FORMS_getInstance),
        });
}

// An engine-build class: it enters the class-name map only; its five functions
// have their own shape (above).
int lua_cc_LocalStorage_register(lua_State* L) {
    // Each LUA_MANUAL entry registers a hand-written function under a Lua name equal to the engine
    // method's name, with no FORMS macro. The count and string checks happen inside those
    // functions rather than in the binding layer.
    return register_class<cc::LocalStorage>(
        L, "LocalStorage", "",
        {
            LUA_MANUAL("localStorageInit", lua_cc_LocalStorage_localStorageInit),
            LUA_MANUAL("localStorageFree", lua_cc_LocalStorage_localStorageFree),
            LUA_MANUAL("localStorageSetItem", lua_cc_LocalStorage_localStorageSetItem),
            LUA_MANUAL("localStorageGetItem", lua_cc_LocalStorage_localStorageGetItem),
            LUA_MANUAL("localStorageRemoveItem", lua_cc_LocalStorage_localStorageRemoveItem),
        },
        TypeMaps::ClassTypesOnly);
}
