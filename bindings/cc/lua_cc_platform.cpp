// Module "cc": the application and platform services (application, device,
// file utility, user defaults, console) and the engine build's key-value store.
#include "base/Console.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"
#include "storage/UserDefault.h"

#include "bindings/cc/lua_cc_module.h"

using namespace binding;

namespace {

// Gives addSearchPath a one-argument form for scripts: the path goes to the engine with false as
// its second argument. The binding lists this wrapper ahead of the engine's own two-argument
// method, so addSearchPath("res") becomes f->addSearchPath("res", false).
void addSearchPath1(cc::FileUtils* f, const std::string& path) { f->addSearchPath(path, false); }
// The one-argument form of addSearchResolutionsOrder, built the same way: the order string is
// passed on with false as the second argument, and the binding lists it before the engine's
// two-argument method.
void addSearchResolutionsOrder1(cc::FileUtils* f, const std::string& order) {
    f->addSearchResolutionsOrder(order, false);
}

// The script's byte count never reaches past the string it came with: a larger
// count is cut to the string's length, a negative one reads nothing.
cc::ValueMap getValueMapFromData(cc::FileUtils* f, const std::string& data, int size) {
    // The string's size is capped at INT32_MAX before the conversion to int, so a size too large
    // for an int cannot wrap to a negative length. A string of ordinary size keeps its own size;
    // for example, 10 bytes gives a length of 10.
    int length = data.size() > size_t(INT32_MAX) ? INT32_MAX : int(data.size());
    // Worked through for a 6-byte string: size 4 passes 4 and the engine reads the first four
    // bytes, size 100 is cut to 6, and size -3 becomes 0. The pointer is always data.data(), so
    // the bytes read start at the string's beginning.
    return f->getValueMapFromData(data.data(), size < 0 ? 0 : (size > length ? length : size));
}

}  // namespace

// --- cc.Application ----------------------------------------------------------

BIND(Application, openURL, Member, F<&cc::Application::openURL>)
BIND(Application, getTargetPlatform, Member, F<&cc::Application::getTargetPlatform>)
BIND(Application, getCurrentLanguage, Member, F<&cc::Application::getCurrentLanguage>)
BIND(Application, getCurrentLanguageCode, Member, F<&cc::Application::getCurrentLanguageCode>)
BIND(Application, setAnimationInterval, Member, F<&cc::Application::setAnimationInterval>)
BIND(Application, getInstance, Static, F<&cc::Application::getInstance>)

// --- cc.Device -----------------------------------------------------------------

BIND(Device, setAccelerometerEnabled, Static, F<&cc::Device::setAccelerometerEnabled>)
BIND(Device, setKeepScreenOn, Static, F<&cc::Device::setKeepScreenOn>)
BIND(Device, setAccelerometerInterval, Static, F<&cc::Device::setAccelerometerInterval>)
BIND(Device, getDPI, Static, F<&cc::Device::getDPI>)

// --- cc.Console ----------------------------------------------------------------

BIND(Console, stop, Member, F<&cc::Console::stop>)
BIND(Console, listenOnTCP, Member, F<&cc::Console::listenOnTCP>)
BIND(Console, listenOnFileDescriptor, Member, F<&cc::Console::listenOnFileDescriptor>)
BIND(Console, log, Member, F<&cc::Console::log>)

// --- cc.FileUtils --------------------------------------------------------------

BIND(FileUtils, fullPathForFilename, Member, F<&cc::FileUtils::fullPathForFilename>)
BIND(FileUtils, getStringFromFile, Member, F<&cc::FileUtils::getStringFromFile>)
BIND(FileUtils, setFilenameLookupDictionary, Member, F<&cc::FileUtils::setFilenameLookupDictionary>)
BIND(FileUtils, removeFile, Member, F<&cc::FileUtils::removeFile>)
BIND(FileUtils, isAbsolutePath, Member, F<&cc::FileUtils::isAbsolutePath>)
BIND(FileUtils, renameFile, Member, F<&cc::FileUtils::renameFile>)
BIND_AS(FileUtils, loadFilenameLookupDictionaryFromFile, "loadFilenameLookup", Member,
        F<&cc::FileUtils::loadFilenameLookupDictionaryFromFile>)
BIND(FileUtils, isPopupNotify, Member, F<&cc::FileUtils::isPopupNotify>)
BIND(FileUtils, getValueVectorFromFile, Member, F<&cc::FileUtils::getValueVectorFromFile>)
BIND(FileUtils, getSearchPaths, Member, F<&cc::FileUtils::getSearchPaths>)
BIND(FileUtils, writeToFile, Member, F<&cc::FileUtils::writeToFile>)
BIND(FileUtils, getValueMapFromFile, Member, F<&cc::FileUtils::getValueMapFromFile>)
BIND(FileUtils, getValueMapFromData, Member, F<&getValueMapFromData>)
BIND(FileUtils, removeDirectory, Member, F<&cc::FileUtils::removeDirectory>)
BIND(FileUtils, setSearchPaths, Member, F<&cc::FileUtils::setSearchPaths>)
BIND(FileUtils, getFileSize, Member, F<&cc::FileUtils::getFileSize>)
BIND(FileUtils, setSearchResolutionsOrder, Member, F<&cc::FileUtils::setSearchResolutionsOrder>)
BIND(FileUtils, addSearchResolutionsOrder, Member, F<&addSearchResolutionsOrder1>,
     F<&cc::FileUtils::addSearchResolutionsOrder>)
BIND(FileUtils, addSearchPath, Member, F<&addSearchPath1>, F<&cc::FileUtils::addSearchPath>)
BIND(FileUtils, isFileExist, Member, F<&cc::FileUtils::isFileExist>)
BIND(FileUtils, purgeCachedEntries, Member, F<&cc::FileUtils::purgeCachedEntries>)
BIND(FileUtils, fullPathFromRelativeFile, Member, F<&cc::FileUtils::fullPathFromRelativeFile>)
BIND(FileUtils, setPopupNotify, Member, F<&cc::FileUtils::setPopupNotify>)
BIND(FileUtils, isDirectoryExist, Member, F<&cc::FileUtils::isDirectoryExist>)
BIND(FileUtils, getSearchResolutionsOrder, Member, F<&cc::FileUtils::getSearchResolutionsOrder>)
BIND(FileUtils, createDirectory, Member, F<&cc::FileUtils::createDirectory>)
BIND(FileUtils, getWritablePath, Member, F<&cc::FileUtils::getWritablePath>)
BIND(FileUtils, destroyInstance, Static, F<&cc::FileUtils::destroyInstance>)
BIND(FileUtils, getInstance, Static, F<&cc::FileUtils::getInstance>)

// --- cc.UserDefault ------------------------------------------------------------
// The getters are bindings of two engine overloads: the forms are tried in
// order and every failure reports the count message with 1.

BIND(UserDefault, setIntegerForKey, Member, F<&cc::UserDefault::setIntegerForKey>)
BIND(UserDefault, getFloatForKey, MemberOverloaded, F<sig<float(const char*, float)>(&cc::UserDefault::getFloatForKey)>,
     F<sig<float(const char*)>(&cc::UserDefault::getFloatForKey)>)
BIND(UserDefault, getBoolForKey, MemberOverloaded, F<sig<bool(const char*, bool)>(&cc::UserDefault::getBoolForKey)>,
     F<sig<bool(const char*)>(&cc::UserDefault::getBoolForKey)>)
BIND(UserDefault, setDoubleForKey, Member, F<&cc::UserDefault::setDoubleForKey>)
BIND(UserDefault, setFloatForKey, Member, F<&cc::UserDefault::setFloatForKey>)
BIND(UserDefault, getStringForKey, MemberOverloaded,
     F<sig<std::string(const char*, const std::string&)>(&cc::UserDefault::getStringForKey)>,
     F<sig<std::string(const char*)>(&cc::UserDefault::getStringForKey)>)
BIND(UserDefault, setStringForKey, Member, F<&cc::UserDefault::setStringForKey>)
BIND(UserDefault, flush, Member, F<&cc::UserDefault::flush>)
BIND(UserDefault, getIntegerForKey, MemberOverloaded, F<sig<int(const char*, int)>(&cc::UserDefault::getIntegerForKey)>,
     F<sig<int(const char*)>(&cc::UserDefault::getIntegerForKey)>)
BIND(UserDefault, getDoubleForKey, MemberOverloaded,
     F<sig<double(const char*, double)>(&cc::UserDefault::getDoubleForKey)>,
     F<sig<double(const char*)>(&cc::UserDefault::getDoubleForKey)>)
BIND(UserDefault, setBoolForKey, Member, F<&cc::UserDefault::setBoolForKey>)
BIND(UserDefault, destroyInstance, Static, F<&cc::UserDefault::destroyInstance>)
BIND(UserDefault, getXMLFilePath, Static, F<&cc::UserDefault::getXMLFilePath>)
BIND(UserDefault, isXMLFileExist, Static, F<&cc::UserDefault::isXMLFileExist>)

// --- cc.LocalStorage -----------------------------------------------------------
// Called with a colon on the class table; argument 1 is never read. A count or
// an argument they do not take makes them do nothing and return nothing.
namespace {
// Each localStorage binding below reads its string arguments through this helper. A false result
// counts as a failed reading, after which the call returns no value.
bool read_plain_string(lua_State* L, int index, std::string* out) { return luaconv_read_string(L, index, out, ""); }
}  // namespace

// Unlike the other entries, this one checks no upper count. With no argument after the class table
// it initialises with an empty path; with one or more it reads argument 2 alone and ignores the
// rest.
BIND_MANUAL(LocalStorage, localStorageInit) {
    // Index 1 is the class table supplied by the colon call, so
    // LocalStorage:localStorageInit("save.db") has a stack top of 2 and an argc of 1.
    int argc = lua_gettop(L) - 1;
    if (argc == 0) {
        cc::LocalStorage::localStorageInit("");
        return 0;
    }
    std::string path;
    // If argument 2 is not read as a string, initialisation is skipped entirely and the call still
    // returns no values.
    if (read_plain_string(L, 2, &path)) cc::LocalStorage::localStorageInit(path);
    return 0;
}

// Reads no arguments and checks no count, so every call reaches the engine's free.
BIND_MANUAL(LocalStorage, localStorageFree) {
    cc::LocalStorage::localStorageFree();
    return 0;
}

// Exactly two arguments after the class table are required.
// LocalStorage:localStorageSetItem("score", "10") has a top of 3 and passes, while a call with
// only a key has a top of 2 and returns nothing.
BIND_MANUAL(LocalStorage, localStorageSetItem) {
    if (lua_gettop(L) - 1 != 2) return 0;
    std::string key, value;
    // The || stops at the first failure, so a key that cannot be read leaves the value unread. The
    // store is written only when both strings were read.
    if (!read_plain_string(L, 2, &key) || !read_plain_string(L, 3, &value)) return 0;
    cc::LocalStorage::localStorageSetItem(key, value);
    return 0;
}

// The only entry here that returns a value: one string on success, and nothing at all, not nil, on
// a wrong count or an unreadable key.
BIND_MANUAL(LocalStorage, localStorageGetItem) {
    if (lua_gettop(L) - 1 != 1) return 0;
    std::string key;
    if (!read_plain_string(L, 2, &key)) return 0;
    std::string value = cc::LocalStorage::localStorageGetItem(key);
    // lua_pushlstring with the explicit size keeps the value's bytes intact even when they include
    // zero bytes, which lua_pushstring would cut at the first one.
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

BIND_MANUAL(LocalStorage, localStorageRemoveItem) {
    // Same single-key rule as localStorageGetItem, but the removal produces no return value either
    // way.
    if (lua_gettop(L) - 1 != 1) return 0;
    std::string key;
    if (!read_plain_string(L, 2, &key)) return 0;
    cc::LocalStorage::localStorageRemoveItem(key);
    return 0;
}
