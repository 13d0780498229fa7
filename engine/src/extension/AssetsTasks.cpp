// The asset managers' jobs on threads of their own, and the unpacking of a
// package into a folder while the caller waits (unzipInto).
#include "extension/AssetsTasks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/Log.h"
#include "base/Services.h"
#include "extension/AssetsFolders.h"
#include "extension/AssetsManager.h"
#include "extension/AssetsPlacing.h"
#include "extension/AssetsRecovery.h"
#include "platform/FileUtils.h"
#include "platform/ZipEntries.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// The live jobs, which the process's end stops; never freed, so that a job
// freed during the exit still finds it.
std::mutex& liveTasksMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<Task*>& liveTasks() {
    static auto* list = new std::vector<Task*>;
    return *list;
}

// Whether the process's end has begun to stop the jobs.
std::atomic<bool> tasksEnding{false};

// Downloads of this process get names no other has.
std::atomic<unsigned long> downloadCount{0};

}  // namespace

// ======================================================================= Task

Task::Task() {
    {
        std::lock_guard<std::mutex> hold(liveTasksMutex());
        liveTasks().push_back(this);
    }
    // Registered once the process runs (not with the statics), so the exit
    // stops the jobs before the statics that were made before go; the loop's
    // end stops them earlier, before the teardown.
    static std::once_flag registered;
    std::call_once(registered, [] {
        Services::addLoopEndWork(&Task::endAll);
        std::atexit([] { Task::endAll(); });
    });
}

Task::~Task() {
    end();  // a job's own destructor has ended it already
    std::lock_guard<std::mutex> hold(liveTasksMutex());
    auto& list = liveTasks();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Task::endAll() {
    std::vector<Task*> list;
    {
        std::lock_guard<std::mutex> hold(liveTasksMutex());
        list = liveTasks();
    }
    // Every job is told first, so that none goes on placing while another is waited for.
    for (Task* task : list) task->_stop.store(true);
    tasksEnding.store(true);  // after the stops: whoever sees it sees them too
    for (Task* task : list) task->end();
}

bool Task::ending() { return tasksEnding.load(); }

void Task::end() {
    if (_ended) return;
    _ended = true;
    _stop.store(true);
    if (_thread.joinable()) _thread.join();
    wrapUp();
}

// ================================================================ StorageTask

bool StorageTask::openStorage(const std::string& dir) {
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "AssetsManager");
    if (real.empty()) {
        _error = "the storage is outside the writable path";
        markDone();
        return false;
    }
    _dir = real + "/";
    _dirFd = makePackageFolders(_dir) ? open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (_dirFd < 0) {
        _error = "cannot open " + _dir;
        markDone();
        return false;
    }
    return true;
}

void StorageTask::recoverNow(const std::string& ownKey) {
    // Free now: an interrupted placing is finished or undone here, where its version can be saved.
    if (tryLockStorage(_dirFd)) {
        _locked = true;
        recoverOnMainThread(_dirFd, _dir, ownKey);
    }
}

bool StorageTask::lockAndRecover() {
    if (!_locked) _locked = lockStorage(_dirFd, &_stop);
    Found found;
    Recovery recovery = _locked ? recoverOffMainThread(_dirFd, found) : Recovery::NOTHING;
    std::string line = recoveryLine(recovery, _dir, found);
    if (!_locked) {
        _outcome = Outcome::NOT_UNPACKED;
        _error = _stop.load() ? "stopped" : "cannot lock " + _dir;
        return false;
    }
    if (recovery == Recovery::STUCK || recovery == Recovery::NEEDS_VERSION || recovery == Recovery::NEEDS_MAIN) {
        _outcome = Outcome::NOT_UNPACKED;
        _error = line;
        return false;
    }
    _notice = line;
    return true;
}

void StorageTask::releaseStorage() {
    if (_locked) unlockStorage(_dirFd);
    _locked = false;
}

void StorageTask::finish() {
    if (!done() || _dirFd < 0) return;
    if (!_notice.empty()) log("AssetsManager: %s", _notice.c_str());
    _notice.clear();
    landed();
    releaseStorage();
}

void StorageTask::wrapUp() {
    releaseStorage();
    if (_dirFd >= 0) close(_dirFd);
    _dirFd = -1;
}

// =========================================================== PackageUnpacking

PackageUnpacking::PackageUnpacking(std::vector<char> body, const std::string& dir, const std::string& name,
                                   unsigned long maxBytes, const std::string& key, const std::string& version,
                                   std::vector<std::string> leftOut)
    : _key(key), _version(version) {
    _leftOut.paths = std::move(leftOut);
    if (!openStorage(dir)) return;
    recoverNow(_key);
    _thread = std::thread(&PackageUnpacking::run, this, std::move(body), name, maxBytes);
}

PackageUnpacking::~PackageUnpacking() { end(); }

void PackageUnpacking::run(std::vector<char> body, const std::string& name, unsigned long maxBytes) {
    int downloads = -1;
    if (!lockAndRecover()) {
        // the outcome is set
    } else if ((downloads = openOwnFolder(_dirFd, DOWNLOAD_NAME, true)) < 0) {
        _outcome = Outcome::NOT_STORED;
        _error = "cannot create " + _dir + DOWNLOAD_NAME + "/";
    } else {
        // A name of its own, made here, so no other download is written or removed in its place.
        std::string file = std::to_string(getpid()) + "-" + std::to_string(++downloadCount) + "-" + name;
        int out = openat(downloads, file.c_str(), O_RDWR | NEW_FILE_FLAGS, 0644);
        bool written = out >= 0 && writeAll(out, body.data(), body.size());
        std::vector<char>().swap(body);
        if (!written) {
            _outcome = Outcome::NOT_WRITTEN;
            _error = "cannot write " + _dir + DOWNLOAD_NAME + "/" + file;
        } else {
            bool ok = unzipLocked(out, _dirFd, _key, _version, maxBytes, &_stop, _error, &_leftOut);
            _outcome = ok ? Outcome::LANDED : Outcome::NOT_UNPACKED;
            _pending = ok && !_key.empty();
        }
        if (out >= 0) close(out);
        unlinkat(downloads, file.c_str(), 0);
        close(downloads);
        // Only when empty; no other download is under way here while this one holds the lock.
        unlinkat(_dirFd, DOWNLOAD_NAME, AT_REMOVEDIR);
    }
    if (!_pending) releaseStorage();
    markDone();
}

void PackageUnpacking::finishPending(bool ending) {
    _pending = false;
    saveVersion(_key, _version);
    step("version saved");
    dropRecord(_dirFd, openat(_dirFd, STAGING_NAME, FOLDER_FLAGS), ending);
}

void PackageUnpacking::landed() {
    if (_pending) finishPending(false);
}

void PackageUnpacking::wrapUp() {
    // Landed, its version not saved: every file is in place, so it is finished, not thrown away.
    if (_pending) finishPending(true);
    StorageTask::wrapUp();
}

// =============================================================== AssetStaging

AssetStaging::AssetStaging(const std::string& asset, const std::string& folder, UpdateFolder& update,
                           unsigned long maxBytes, std::vector<std::string> leftOut)
    : _update(update), _asset(asset), _folder(folder) {
    _leftOut.paths = std::move(leftOut);
    if (!update.ok()) {
        _error = update.error();
        markDone();
        return;
    }
    _thread = std::thread(&AssetStaging::run, this, maxBytes);
}

AssetStaging::~AssetStaging() { end(); }

void AssetStaging::run(unsigned long maxBytes) {
    int sub = openat(_update.fd(), _folder.c_str(), FOLDER_FLAGS);
    int in = sub >= 0 ? openat(sub, ARRIVED_ARCHIVE_NAME, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    bool ok = false;
    if (in < 0) {
        _outcome = Outcome::NOT_STORED;
        _error = "cannot read " + _asset + " in " + _update.storage() + UPDATES_NAME + "/";
    } else {
        // Checked against what the storage holds now; the placing checks again.
        _outcome = Outcome::NOT_UNPACKED;
        std::vector<PackageEntry> entries;
        zip_t* zip = openPackage(in, _error);
        ok = zip && checkPackage(zip, _update.storageFd(), maxBytes, entries, _error, &_leftOut) &&
             unpackPackage(zip, entries, sub, maxBytes, &_stop, _error);
        if (zip) zip_discard(zip);
        for (size_t i = 0; ok && i < entries.size(); ++i) {
            const PackageEntry& e = entries[i];
            _staged.push_back(
                StagedEntry{_asset + ": " + e.name, e.path, e.directory, _folder, e.directory ? "" : stagedFile(i)});
        }
        if (ok) _outcome = Outcome::LANDED;
        close(in);
        unlinkat(sub, ARRIVED_ARCHIVE_NAME, 0);
    }
    if (sub >= 0) close(sub);
    if (!ok) _update.dropArrival(_folder);
    markDone();
}

// ============================================================== UpdatePlacing

UpdatePlacing::UpdatePlacing(UpdateFolder& folder, std::vector<StagedEntry> entries, std::string manifest,
                             const std::string& version)
    : _update(folder), _entries(std::move(entries)), _manifest(std::move(manifest)), _version(version) {
    if (!openStorage(folder.storage())) return;
    recoverNow("");
    _thread = std::thread(&UpdatePlacing::run, this);
}

UpdatePlacing::~UpdatePlacing() { end(); }

void UpdatePlacing::run() {
    bool ok = false;
    if (lockAndRecover()) {
        ok = placeUpdateLocked(_dirFd, _dir, _update, _entries, _manifest, _version, &_stop, _error);
        _outcome = ok ? Outcome::LANDED : Outcome::NOT_UNPACKED;
    }
    releaseStorage();
    // What arrived is in place now: the update's folder goes here, off the main thread.
    if (ok) _update.remove(&_stop);
    markDone();
}

// ================================================================== unzipInto

bool unzipInto(const std::string& zipPath, const std::string& dir, unsigned long maxBytes, std::string& error) {
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "assets::unzipInto");
    if (real.empty()) {
        error = "the folder is outside the writable path";
        return false;
    }
    int folder = makePackageFolders(real + "/") ? open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (folder < 0 || !lockStorage(folder, nullptr)) {
        error = "cannot create " + real + "/";
        if (folder >= 0) close(folder);
        return false;
    }
    bool ok = recoverOnMainThread(folder, real + "/", "") != Recovery::STUCK;
    if (!ok) error = "an interrupted placing in the folder cannot be undone";
    int zipFile = ok ? open(zipPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (ok && zipFile < 0) {
        error = "the package is " + zipentries::openError(errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN);
        ok = false;
    }
    ok = ok && unzipLocked(zipFile, folder, "", "", maxBytes, nullptr, error);
    if (zipFile >= 0) close(zipFile);
    unlockStorage(folder);
    close(folder);
    return ok;
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
