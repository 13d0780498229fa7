#include "storage/UserDefault.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/Log.h"
#include "base/Services.h"
#include "platform/FileUtils.h"
#include "storage/UserDefaultFile.h"
#include "storage/UserDefaultSaving.h"

namespace cc {

namespace {
UserDefault* g_userDefault = nullptr;
std::string g_filePath;
// The instance's values and its saves, for every thread of the process.
std::mutex g_userDefaultValues;
std::atomic<userdefault::SaveStepHook> g_defaultsStepHook{nullptr};

// How long a save waits for the lock another process holds: within a frame
// (or a flush) briefly, so the frame goes on and a later frame tries again;
// at the process's end longer, since no later frame comes.
constexpr int kDefaultsFrameWait = 25;  // milliseconds
constexpr int kDefaultsEndWait = 1000;

// How the instance's saves stand, reset with the instance.
struct DefaultsSaving {
    // The file as this process last read or wrote it; a save reads the file
    // again only when it differs (or is not known: the file did not read).
    userdefault::FileStamp stamp;
    bool stampKnown = false;
    bool setSinceTry = false;  // a value was set since a save was last tried
    bool lockBusy = false;     // the last save found the lock held; every frame tries again
    bool endTried = false;     // the process's end tried to save these values
    // The temporary file of the save under way, named (and its "locking"
    // step reported) once, however many frames it waits for the lock.
    std::string temporary;
};
DefaultsSaving g_defaultsSaving;
userdefault::FileLock g_defaultsLock;
// The saves this process made, which name its temporary files.
unsigned long g_defaultsSaves = 0;
bool g_defaultsLeftoversChecked = false;
bool g_defaultsLockPathReported = false;
// The process's end has begun: a save then waits as the end does.
bool g_defaultsEnding = false;

void saveStepReached(const char* name, const std::string& temporary) {
    if (userdefault::SaveStepHook hook = g_defaultsStepHook.load(std::memory_order_acquire)) hook(name, temporary);
}

std::string defaultsLockPath() { return UserDefault::getXMLFilePath() + ".lock"; }

// "the value of 'a'", "the values of 3 keys ('a', 'b', 'c')": at most eight
// keys named, each on the one line (a control character shows as '?').
std::string defaultsKeysNotSaved(const std::set<std::string>& keys) {
    if (keys.empty()) return "the file";  // a flush that makes it
    std::string names;
    size_t named = 0;
    for (const std::string& key : keys) {
        if (named == 8) {
            names += ", and " + std::to_string(keys.size() - named) + " more";
            break;
        }
        names += named++ ? ", '" : "'";
        for (char c : key) names += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        names += "'";
    }
    if (keys.size() == 1) return "the value of " + names;
    return "the values of " + std::to_string(keys.size()) + " keys (" + names + ")";
}

enum class DefaultsLocked { HELD, WITHOUT_LOCK, BUSY, FAILED };

// Opens and takes the lock for the save whose temporary file is given. A
// lock path that is not a regular file is left as it is: the save goes on
// without the lock, which is said once.
DefaultsLocked lockDefaultsForSave(const std::string& path, const std::string& temporary, int waitMilliseconds) {
    const bool first = g_defaultsSaving.temporary.empty();
    g_defaultsSaving.temporary = temporary;
    userdefault::FileLock::Opened opened = g_defaultsLock.open(path + ".lock");
    if (opened == userdefault::FileLock::Opened::FAILED) return DefaultsLocked::FAILED;
    if (first) saveStepReached("locking", temporary);
    if (opened == userdefault::FileLock::Opened::NOT_REGULAR) {
        if (!g_defaultsLockPathReported)
            log("UserDefault: '%s' is not a regular file; it is left as it is, and the values are saved without the "
                "lock",
                defaultsLockPath().c_str());
        g_defaultsLockPathReported = true;
        return DefaultsLocked::WITHOUT_LOCK;
    }
    g_defaultsLockPathReported = false;
    if (!g_defaultsLock.take(std::chrono::milliseconds(waitMilliseconds))) {
        g_defaultsLock.close();
        return DefaultsLocked::BUSY;
    }
    return DefaultsLocked::HELD;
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
// fresh state follows the writable path again. What was set is saved first.
void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    if (g_userDefault && !g_userDefault->_changed.empty()) {
        std::string failure;
        if (!g_userDefault->save(kDefaultsFrameWait, &failure))
            log("UserDefault: %s could not be saved: %s", defaultsKeysNotSaved(g_userDefault->_changed).c_str(),
                failure.c_str());
    }
    g_filePath.clear();
    if (!g_userDefault) return;
    UserDefault fresh;
    *g_userDefault = std::move(fresh);
}

UserDefault::UserDefault() {
    g_filePath.clear();
    g_defaultsSaving = DefaultsSaving();
    userdefault::FileRead read = userdefault::readFile(getXMLFilePath(), _values, g_defaultsSaving.stamp);
    g_defaultsSaving.stampKnown = read == userdefault::FileRead::READ || read == userdefault::FileRead::MISSING;
    if (read == userdefault::FileRead::NO_ROOT)
        log("UserDefault: '%s' has no userDefaultRoot; starting empty", getXMLFilePath().c_str());
    // Registered with the first instance (not with the statics), so the exit
    // saves before the statics made before it go; the log is made first, so
    // it is still there for the exit's line.
    static std::once_flag registered;
    std::call_once(registered, [] {
        (void)LogSink::getInstance();
        Services::addFrameEndWork(&UserDefault::saveAtFrameEnd);
        Services::addLoopEndWork(&UserDefault::saveAtEnd);
        std::atexit(&UserDefault::saveAtEnd);
    });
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

// A set changes the values held; the file is written with the other sets of
// the frame at its end.
void UserDefault::set(const char* key, const std::string& text) {
    if (!key || !*key) {
        log("UserDefault: a value without a key is refused");
        return;
    }
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    _values[key] = text;
    _changed.insert(key);
    g_defaultsSaving.setSinceTry = true;
}

// Under g_userDefaultValues, the changed keys written: under the lock
// (waiting at most `waitMilliseconds` for it), the file as it is now when another
// writer changed it since this process last read or wrote it, with this
// process's changed keys over it, written whole under a temporary name and
// renamed over the file, so a crash while writing never leaves half a file.
// A save that does not land keeps the changed keys for the next one and
// says why in *failure.
bool UserDefault::save(int waitMilliseconds, std::string* failure) {
    DefaultsSaving& s = g_defaultsSaving;
    // Nothing set: a flush still makes the file when there is none.
    if (_changed.empty() && isXMLFileExist()) return true;
    s.setSinceTry = false;
    const std::string path = FileUtils::getInstance()->confineToWritablePath(getXMLFilePath(), "UserDefault", true);
    if (path.empty()) {
        *failure = "'" + getXMLFilePath() + "' is outside the writable path";
        return false;
    }
    const std::string temporary = s.temporary.empty() ? userdefault::temporaryName(path, ++g_defaultsSaves)
                                                      : s.temporary;
    DefaultsLocked locked = lockDefaultsForSave(path, temporary, waitMilliseconds);
    s.lockBusy = locked == DefaultsLocked::BUSY;
    if (locked == DefaultsLocked::BUSY || locked == DefaultsLocked::FAILED) {
        *failure = s.lockBusy ? "'" + defaultsLockPath() + "' is held by another process"
                              : "cannot lock '" + defaultsLockPath() + "'";
        if (!s.lockBusy) s.temporary.clear();
        return false;
    }
    if (locked == DefaultsLocked::HELD && !g_defaultsLeftoversChecked) {
        g_defaultsLeftoversChecked = true;
        userdefault::removeLeftovers(path);
    }
    bool ok = writeMerged(path, temporary, failure);
    g_defaultsLock.close();  // and the lock with it
    s.temporary.clear();
    return ok;
}

// The rest of a save, with the lock held (or going without it).
bool UserDefault::writeMerged(const std::string& path, const std::string& temporary, std::string* failure) {
    DefaultsSaving& s = g_defaultsSaving;
    if (!s.stampKnown || userdefault::stampOf(path) != s.stamp) {
        userdefault::Values merged;
        userdefault::FileStamp stamp;
        userdefault::FileRead read = userdefault::readFile(path, merged, stamp);
        if (read == userdefault::FileRead::UNREADABLE || read == userdefault::FileRead::NO_ROOT) {
            log("UserDefault: '%s' does not read as user defaults; it is written again from this process's values",
                getXMLFilePath().c_str());
            merged = _values;
        }
        for (const std::string& key : _changed) merged[key] = _values[key];
        _values.swap(merged);
        saveStepReached("read", temporary);
    }
    bool created = false;
    bool ok = userdefault::writeFile(_values, temporary, &created);
    if (ok) saveStepReached("written", temporary);
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (created) (void)unlink(temporary.c_str());
        *failure = "cannot write '" + getXMLFilePath() + "'";
        return false;
    }
    s.stamp = userdefault::stampOf(path);
    s.stampKnown = s.stamp.exists;
    _changed.clear();
    saveStepReached("renamed", temporary);
    return true;
}

// Under g_userDefaultValues: saves, and says in one line what did not land.
// A lock held by another process is said once while it stays held; at the
// process's end the line names what could not be saved.
void UserDefault::saveAndReport(int waitMilliseconds) {
    const bool wasBusy = g_defaultsSaving.lockBusy;
    std::string failure;
    if (save(g_defaultsEnding ? kDefaultsEndWait : waitMilliseconds, &failure)) return;
    if (g_defaultsEnding)
        log("UserDefault: %s could not be saved: %s", defaultsKeysNotSaved(_changed).c_str(), failure.c_str());
    else if (!g_defaultsSaving.lockBusy)
        log("UserDefault: %s; the values set are kept for the next write", failure.c_str());
    else if (!wasBusy)
        log("UserDefault: %s; the values set are kept and saved once it lets go", failure.c_str());
}

// At the end of each frame: the frame's sets, and values that wait for the
// lock (without waiting again: the waiter says when it is let go). A write
// that failed is tried again at a frame with a new set, at a flush and at
// the process's end.
void UserDefault::saveAtFrameEnd() {
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    const DefaultsSaving& s = g_defaultsSaving;
    if (!g_userDefault || g_userDefault->_changed.empty() || !(s.setSinceTry || s.lockBusy)) return;
    g_userDefault->saveAndReport(s.lockBusy ? 0 : kDefaultsFrameWait);
}

// At the loop's end and at the process's exit (os.exit included): what was
// set and not yet saved, tried once more (again only after a new set).
void UserDefault::saveAtEnd() {
    std::lock_guard<std::mutex> hold(g_userDefaultValues);
    g_defaultsEnding = true;
    DefaultsSaving& s = g_defaultsSaving;
    if (!g_userDefault || g_userDefault->_changed.empty() || (s.endTried && !s.setSinceTry)) return;
    s.endTried = true;
    g_userDefault->saveAndReport(kDefaultsEndWait);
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
    saveAndReport(kDefaultsFrameWait);
}

}  // namespace cc
