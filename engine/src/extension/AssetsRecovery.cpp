// The storage folder's lock and the recovery of a cut placing.
#include "extension/AssetsRecovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "extension/AssetsFolders.h"
#include "extension/AssetsPlacing.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// What the main thread gives a recovery: the user defaults and the log.
struct MainThread {
    std::function<void(const std::string& key, const std::string& version)> save;
    std::function<void(const std::string& line)> say;  // a line logged at once
    std::string dirName;                               // the storage, as the lines name it
    std::string ownKey;                                // the version key of the manager that recovers ("" for none)
};

// Moves the staging folder to the first free number below UNREADABLE_NAME;
// its path below the storage, "" when it cannot move.
std::string setAsideStaging(int dir) {
    int aside = openOwnFolder(dir, UNREADABLE_NAME, true);
    if (aside < 0) return "";
    std::string name;
    for (unsigned n = 1; name.empty() && n < 100000; ++n) {
        std::string candidate = std::to_string(n);
        struct stat st;
        if (fstatat(aside, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) name = candidate;
    }
    bool moved = !name.empty() && renameat(dir, STAGING_NAME, aside, name.c_str()) == 0;
    moved = moved && flushed(aside) && flushed(dir);
    close(aside);
    if (!moved) return "";
    step("staging set aside");
    return std::string(UNREADABLE_NAME) + "/" + name + "/";
}

size_t fileCount(const PlacingRecord& record) {
    return size_t(std::count_if(record.items.begin(), record.items.end(),
                                [](const PlacingRecord::Item& item) { return item.kind != 'd'; }));
}

std::string versionPart(const PlacingRecord& record) {
    return record.version.empty() ? "" : " (version " + record.version + ")";
}

// Saves the manifest of a placing whose files are all in place: its staged
// text renamed over the saved one (done already when it is no longer staged).
bool placeManifest(int dir, int staging, const PlacingRecord& record) {
    for (const PlacingRecord::Item& item : record.items) {
        if (item.kind != 'm' || !presentAt(staging, stagedFile(item.index))) continue;
        if (renameat(staging, stagedFile(item.index).c_str(), dir, item.path.c_str()) != 0) return false;
        step("manifest saved");
    }
    return true;
}

// Removes the update folders whose owners are gone: a folder whose lock can
// be taken is no live update's.
void removeAbandonedUpdates(int dir) {
    int updates = openat(dir, UPDATES_NAME, FOLDER_FLAGS);
    if (updates < 0) {
        if (errno == ELOOP || errno == ENOTDIR) unlinkat(dir, UPDATES_NAME, 0);
        return;
    }
    std::vector<std::string> names = namesIn(updates);
    for (const std::string& n : names) {
        int fd = openat(updates, n.c_str(), FOLDER_FLAGS);
        if (fd < 0) {
            if (errno == ELOOP || errno == ENOTDIR) unlinkat(updates, n.c_str(), 0);
            continue;
        }
        // Removed while this holds its lock, so its owner-to-be sees it gone and makes another.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) removeTreeAt(updates, n.c_str());
        close(fd);
    }
    close(updates);
    unlinkat(dir, UPDATES_NAME, AT_REMOVEDIR);  // only when empty
}

// A record that does not read: what an undo would need stays, as the
// staging folder is set aside, and the version is forgotten first, so the
// next update lands the whole package over the mix the cut left.
Recovery setAsideUnreadable(int dir, const MainThread& main, Found& found) {
    found.forgotten = !found.record.key.empty() ? found.record.key : main.ownKey;
    if (!found.forgotten.empty()) {
        main.save(found.forgotten, "");
        step("version forgotten");
    }
    found.setAside = setAsideStaging(dir);
    return found.setAside.empty() ? Recovery::STUCK : Recovery::UNREADABLE;
}

// With dir locked: finishes or undoes the placing a dead process (or this
// one, stopped) left, and removes the leftovers of downloads and stagings.
// main is null on a thread other than the main one (recoverOffMainThread).
Recovery recoverLocked(int dir, const MainThread* main, Found& found) {
    // Every download is written and removed with the folder locked: one there now is left over.
    removeTreeAt(dir, DOWNLOAD_NAME);
    removeAbandonedUpdates(dir);
    int staging = openat(dir, STAGING_NAME, FOLDER_FLAGS);
    if (staging < 0) {
        if (errno == ELOOP || errno == ENOTDIR) unlinkat(dir, STAGING_NAME, 0);
        return Recovery::NOTHING;
    }
    PlacingRecord& record = found.record;
    bool absent = false;
    bool read = readRecord(staging, record, absent);
    if (!read && absent) {
        // An unpacking cut before its record: nothing was moved.
        close(staging);
        removeTreeAt(dir, STAGING_NAME);
        return Recovery::NOTHING;
    }
    if (!read) {
        close(staging);
        return main ? setAsideUnreadable(dir, *main, found) : Recovery::NEEDS_MAIN;
    }
    Recovery result = Recovery::UNDONE;
    std::string files = std::to_string(fileCount(record)) + (fileCount(record) == 1 ? " file" : " files");
    bool whole = placedWhole(dir, staging, record);
    if (whole && !record.key.empty() && !main) {
        close(staging);
        return Recovery::NEEDS_VERSION;
    }
    if (whole && main)
        main->say("finishing the placing of " + files + " interrupted in " + main->dirName + versionPart(record));
    // A manifest that cannot be renamed in leaves the placing to be undone.
    if (whole && placeManifest(dir, staging, record)) {
        if (!record.key.empty()) {
            main->save(record.key, record.version);
            step("version saved");
        }
        result = Recovery::FINISHED;
    } else {
        if (main && !whole)
            main->say("undoing the placing of " + files + " interrupted in " + main->dirName + versionPart(record));
        found.lost = rollBack(dir, staging, record);
        if (!found.lost.empty()) {
            close(staging);
            return Recovery::STUCK;
        }
    }
    dropRecord(dir, staging);
    return result;
}

}  // namespace

namespace {

// The storage folders whose lock this process holds, by device and inode.
using FolderId = std::pair<dev_t, ino_t>;
std::mutex& lockedFoldersMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::map<FolderId, int>& lockedFolders() {
    static auto* folders = new std::map<FolderId, int>;
    return *folders;
}

// Counts a hold of the folder's lock in (by) or out (-1).
void noteLock(int dir, int by) {
    struct stat st;
    if (fstat(dir, &st) != 0) return;
    std::lock_guard<std::mutex> hold(lockedFoldersMutex());
    int& n = lockedFolders()[FolderId(st.st_dev, st.st_ino)];
    n += by;
    if (n <= 0) lockedFolders().erase(FolderId(st.st_dev, st.st_ino));
}

// Takes the lock of the storage folder for the recovery of a manager being
// made: at once when it is free; never while this process holds it (its
// placing recovers the storage itself); after the placing of another
// process that holds it, waiting at most placingWaitSeconds(), past which
// one line names the storage. False when the recovery is left out.
bool lockForManager(int dir, const std::string& dirName) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline;
    for (bool waiting = false;; waiting = true) {
        if (tryLockStorage(dir)) return true;
        if (errno != EWOULDBLOCK || lockedHere(dir)) return false;
        if (!waiting) {
            deadline = Clock::now() + std::chrono::seconds(placingWaitSeconds());
            step("waiting");
        } else if (Clock::now() >= deadline) {
            log("AssetsManager: another process has been placing an update in %s for more than %d s: the manager is "
                "made without waiting longer, and until that placing ends the storage may hold files of two versions",
                dirName.c_str(), placingWaitSeconds());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

bool tryLockStorage(int dir) {
    if (flock(dir, LOCK_EX | LOCK_NB) != 0) return false;
    noteLock(dir, 1);
    return true;
}

bool lockStorage(int dir, const std::atomic<bool>* stop) {
    while (!tryLockStorage(dir)) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (stopped(stop)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void unlockStorage(int dir) {
    noteLock(dir, -1);
    flock(dir, LOCK_UN);
}

bool lockedHere(int dir) {
    struct stat st;
    if (fstat(dir, &st) != 0) return false;
    std::lock_guard<std::mutex> hold(lockedFoldersMutex());
    return lockedFolders().count(FolderId(st.st_dev, st.st_ino)) != 0;
}

int& placingWaitSeconds() {
    static int seconds = 120;
    return seconds;
}

std::string recoveryLine(Recovery result, const std::string& dirName, const Found& found) {
    std::string version = versionPart(found.record);
    std::string forgotten = found.forgotten.empty() ? "no version is forgotten"
                                                    : "the version saved under " + found.forgotten +
                                                          " is forgotten, so the next update lands the whole package";
    switch (result) {
        case Recovery::NOTHING: return "";
        case Recovery::FINISHED: return "finished the placing interrupted in " + dirName + version;
        case Recovery::UNDONE: return "undid the placing interrupted in " + dirName + version;
        case Recovery::UNREADABLE:
            return "the placing record in " + dirName + STAGING_NAME +
                   "/ does not read: the storage holds an unknown mix of its files; what the placing set aside is "
                   "kept in " +
                   dirName + found.setAside + ", and " + forgotten;
        case Recovery::STUCK:
            if (!found.lost.empty())
                return "cannot undo the placing interrupted in " + dirName + version + ": not put back: " + found.lost;
            return "the placing record in " + dirName + STAGING_NAME +
                   "/ does not read, and its folder cannot be set aside: the storage holds an unknown mix of its "
                   "files, and " +
                   forgotten;
        case Recovery::NEEDS_VERSION:
            return "the placing interrupted in " + dirName + version + " waits for its version to be saved";
        case Recovery::NEEDS_MAIN:
            return "the placing record in " + dirName + STAGING_NAME +
                   "/ does not read; the next manager made over the storage sets it aside";
    }
    return "";
}

void saveVersion(const std::string& key, const std::string& version) {
    UserDefault::getInstance()->setStringForKey(key.c_str(), version);
    UserDefault::getInstance()->flush();
}

Recovery recoverOffMainThread(int dir, Found& found) { return recoverLocked(dir, nullptr, found); }

Recovery recoverOnMainThread(int dir, const std::string& dirName, const std::string& ownKey) {
    MainThread main{saveVersion, [](const std::string& line) { log("AssetsManager: %s", line.c_str()); }, dirName,
                    ownKey};
    Found found;
    Recovery result = recoverLocked(dir, &main, found);
    std::string line = recoveryLine(result, dirName, found);
    if (!line.empty()) log("AssetsManager: %s", line.c_str());
    return result;
}

void recoverStorage(const std::string& dir, const std::string& key) {
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "AssetsManager");
    if (real.empty()) return;
    int folder = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    if (lockForManager(folder, real + "/")) {
        recoverOnMainThread(folder, real + "/", key);
        unlockStorage(folder);
    }
    close(folder);
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
