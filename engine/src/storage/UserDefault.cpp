#include "storage/UserDefault.h"

#include <tinyxml2.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "storage/UserDefaultSaving.h"

namespace cc {

namespace {
UserDefault* g_userDefault = nullptr;
std::string g_filePath;
const char* const kRoot = "userDefaultRoot";
// The instance's values and its saves, for every thread of the process.
std::mutex g_userDefaultValues;
std::atomic<userdefault::SaveStepHook> g_defaultsStepHook{nullptr};
// The saves this process made, which name its temporary files.
unsigned long g_defaultsSaves = 0;
bool g_defaultsLeftoversChecked = false;

void saveStepReached(const char* name, const std::string& temporary) {
    if (userdefault::SaveStepHook hook = g_defaultsStepHook.load(std::memory_order_acquire)) hook(name, temporary);
}

// Keys that are XML names become element names; any other key is kept as the
// "key" attribute of an "entry" element, so no key can break the file.
bool is_xml_name(const std::string& key) {
    if (key.empty() || key == "entry") return false;
    if (key.size() >= 3 && strncasecmp(key.c_str(), "xml", 3) == 0) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digitOrMark = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && digitOrMark))) return false;
    }
    return true;
}

enum class DefaultsRead { READ, MISSING, UNREADABLE, NO_ROOT };

DefaultsRead readDefaults(const std::string& path, std::map<std::string, std::string>& values) {
    values.clear();
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLError error = doc.LoadFile(path.c_str());
    if (error == tinyxml2::XML_ERROR_FILE_NOT_FOUND) return DefaultsRead::MISSING;
    if (error != tinyxml2::XML_SUCCESS) return DefaultsRead::UNREADABLE;
    const tinyxml2::XMLElement* root = doc.FirstChildElement(kRoot);
    if (!root) return DefaultsRead::NO_ROOT;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = strcmp(e->Name(), "entry") == 0 ? e->Attribute("key") : e->Name();
        if (key && *key) values[key] = e->GetText() ? e->GetText() : "";
    }
    return DefaultsRead::READ;
}

// Writes the values as a new file at `temporary`, which must not exist yet
// (*created says whether this call made it).
bool writeDefaults(const std::map<std::string, std::string>& values, const std::string& temporary, bool* created) {
    *created = false;
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRoot);
    doc.InsertEndChild(root);
    for (const auto& kv : values) {
        tinyxml2::XMLElement* e;
        if (is_xml_name(kv.first)) {
            e = root->InsertNewChildElement(kv.first.c_str());
        } else {
            e = root->InsertNewChildElement("entry");
            e->SetAttribute("key", kv.first.c_str());
        }
        e->SetText(kv.second.c_str());
    }
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    *created = true;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        return false;
    }
    bool ok = doc.SaveFile(f) == tinyxml2::XML_SUCCESS;
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    return ok;
}

// "UserDefault.xml." + process id + "-" + save count + ".tmp": a name of this
// save's own, so no two saves (of one process or two) write one file.
std::string defaultsTemporaryName(const std::string& path) {
    return path + "." + std::to_string(long(getpid())) + "-" + std::to_string(++g_defaultsSaves) + ".tmp";
}

bool isDefaultsTemporary(const std::string& name, const std::string& fileName) {
    const std::string suffix = ".tmp";
    if (name.size() <= fileName.size() + 1 + suffix.size() || name.compare(0, fileName.size(), fileName) != 0 ||
        name[fileName.size()] != '.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string middle = name.substr(fileName.size() + 1, name.size() - fileName.size() - 1 - suffix.size());
    size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()) return false;
    for (size_t i = 0; i < middle.size(); ++i)
        if (i != dash && !(middle[i] >= '0' && middle[i] <= '9')) return false;
    return true;
}

// With the lock held, no save is between its write and its rename, so a
// temporary file there is what a process killed in a save left.
void removeDefaultsLeftovers(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (isDefaultsTemporary(name, fileName)) (void)unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

// The lock on "UserDefault.xml.lock" beside the file: a file that is never
// replaced or removed, so every process locks the same one (the file the
// rename replaces would be a new one after each save). -1 when it cannot be had.
int lockDefaults(const std::string& path, const std::string& temporary) {
    int fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    saveStepReached("locking", temporary);
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

namespace userdefault {
void setSaveStepHook(SaveStepHook hook) { g_defaultsStepHook.store(hook, std::memory_order_release); }
}  // namespace userdefault

const std::string& UserDefault::getXMLFilePath() {
    if (g_filePath.empty()) g_filePath = FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
    return g_filePath;
}

bool UserDefault::isXMLFileExist() {
    FILE* f = fopen(getXMLFilePath().c_str(), "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) g_userDefault = new UserDefault();
    return g_userDefault;
}

// Scripts may hold the instance, so it is reset in place, never freed; the
// fresh state follows the writable path again.
void UserDefault::destroyInstance() {
    g_filePath.clear();
    if (!g_userDefault) return;
    UserDefault fresh;
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    *g_userDefault = fresh;
}

UserDefault::UserDefault() {
    g_filePath.clear();
    if (readDefaults(getXMLFilePath(), _values) == DefaultsRead::NO_ROOT)
        log("UserDefault: '%s' has no %s; starting empty", getXMLFilePath().c_str(), kRoot);
    saveStepReached("loaded", "");
}

bool UserDefault::find(const char* key, std::string& value) const {
    if (!key) return false;
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    value = it->second;
    return true;
}

void UserDefault::set(const char* key, const std::string& text) {
    if (!key || !*key) {
        log("UserDefault: a value without a key is refused");
        return;
    }
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    _values[key] = text;
    _changed.insert(key);
    save();
}

// Under the lock: the file as it is now (another process may have saved, or
// removed keys, since this one read it), with this process's changed keys
// over it, written whole under a temporary name and renamed over the file,
// so a crash while writing never leaves half a file. A write that fails
// keeps the changed keys for the next save.
bool UserDefault::save() {
    std::string path = FileUtils::getInstance()->confineToWritablePath(getXMLFilePath(), "UserDefault", true);
    if (path.empty()) return false;
    const std::string temporary = defaultsTemporaryName(path);
    int lock = lockDefaults(path, temporary);
    if (lock < 0) {
        log("UserDefault: cannot lock '%s.lock'; the values set are kept for the next write", getXMLFilePath().c_str());
        return false;
    }
    if (!g_defaultsLeftoversChecked) {
        g_defaultsLeftoversChecked = true;
        removeDefaultsLeftovers(path);
    }
    std::map<std::string, std::string> merged;
    DefaultsRead read = readDefaults(path, merged);
    if (read == DefaultsRead::UNREADABLE || read == DefaultsRead::NO_ROOT) {
        log("UserDefault: '%s' does not read as user defaults; it is written again from this process's values",
            getXMLFilePath().c_str());
        merged = _values;
    }
    for (const std::string& key : _changed) merged[key] = _values[key];
    _values.swap(merged);
    saveStepReached("read", temporary);
    bool created = false;
    bool ok = writeDefaults(_values, temporary, &created);
    if (ok) saveStepReached("written", temporary);
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok) {
        _changed.clear();
        saveStepReached("renamed", temporary);
    } else {
        if (created) (void)unlink(temporary.c_str());
        log("UserDefault: cannot write '%s'; the values set are kept for the next write", getXMLFilePath().c_str());
    }
    close(lock);  // and the lock with it
    return ok;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string v;
    return find(key, v) ? v == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string v;
    return find(key, v) ? int(strtol(v.c_str(), nullptr, 10)) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.f); }
float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string v;
    return find(key, v) ? strtof(v.c_str(), nullptr) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }
double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string v;
    return find(key, v) ? strtod(v.c_str(), nullptr) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }
std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string v;
    return find(key, v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { set(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) {
    char text[64];
    snprintf(text, sizeof text, "%.9g", double(value));
    set(key, text);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char text[64];
    snprintf(text, sizeof text, "%.17g", value);
    set(key, text);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { set(key, value); }

void UserDefault::flush() {
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    save();
}

}  // namespace cc
