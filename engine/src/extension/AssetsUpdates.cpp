// The update folders of AssetsManagerEx, what an update places of them, and
// its placing.
#include "extension/AssetsUpdates.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "extension/AssetsFolders.h"
#include "extension/AssetsManager.h"
#include "extension/AssetsPlacing.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// Whether a link cannot be made where a move can: a file system without links.
bool noLinksHere(int code) { return code == EPERM || code == EOPNOTSUPP || code == EMLINK || code == EXDEV; }

// Gathers the staged files of an update into the staging folder, each
// linked (moved where the file system has no links) as the file of its
// place in the list, then writes the manifest beside them.
bool gatherUpdate(int staging, const UpdateFolder& update, const std::vector<StagedEntry>& staged,
                  const std::string& manifest, const std::string& dirName, const std::atomic<bool>* stop,
                  std::string& error) {
    for (size_t i = 0; i < staged.size(); ++i) {
        const StagedEntry& e = staged[i];
        if (e.directory) continue;
        if (stopped(stop)) {
            error = "stopped";
            return false;
        }
        int from = openat(update.fd(), e.folder.c_str(), FOLDER_FLAGS);
        std::string to = stagedFile(i);
        bool ok = from >= 0 && (linkat(from, e.file.c_str(), staging, to.c_str(), 0) == 0 ||
                                (noLinksHere(errno) && renameat(from, e.file.c_str(), staging, to.c_str()) == 0));
        int code = errno;
        if (from >= 0) close(from);
        if (!ok) {
            error = "cannot stage " + e.name + ": " + std::strerror(code);
            return false;
        }
        step("gathered " + e.path);
    }
    std::string reason;
    if (!writeNewFile(staging, stagedFile(staged.size()).c_str(), manifest.data(), manifest.size(), reason)) {
        error = "cannot save " + dirName + MANIFEST_NAME + ": " + reason;
        return false;
    }
    step(std::string("gathered ") + MANIFEST_NAME);
    return true;
}

}  // namespace

bool mergeUpdate(const std::vector<StagedAsset>& assets, std::vector<StagedEntry>& entries, std::string& error) {
    // What the update puts at each path so far: a file (its place in the list) or a folder, and whose.
    struct Known {
        bool folder;
        size_t asset;
        size_t at;
    };
    std::unordered_map<std::string, Known> known;
    std::vector<StagedEntry> list;
    std::vector<bool> replaced;
    auto conflict = [&](const std::string& path, size_t fileAsset, size_t folderAsset) {
        error = assets[fileAsset].name + " lands a file at " + path + ", where " + assets[folderAsset].name +
                " needs a folder";
        return false;
    };
    for (size_t a = 0; a < assets.size(); ++a) {
        for (const StagedEntry& e : assets[a].entries) {
            // The folders on its way, from the deepest up to the first known.
            for (std::string folder = landingParent(e.path); !folder.empty(); folder = landingParent(folder)) {
                auto it = known.find(folder);
                if (it != known.end()) {
                    if (!it->second.folder) return conflict(folder, it->second.asset, a);
                    break;
                }
                known[folder] = Known{true, a, 0};
            }
            auto it = known.find(e.path);
            if (e.directory) {
                if (it != known.end() && !it->second.folder) return conflict(e.path, it->second.asset, a);
                if (it != known.end()) continue;  // a folder once
                known[e.path] = Known{true, a, 0};
            } else if (it != known.end()) {
                if (it->second.folder) return conflict(e.path, a, it->second.asset);
                // Two files at one path: the later one in the manifest's order lands.
                replaced[it->second.at] = true;
                it->second = Known{false, a, list.size()};
            } else {
                known[e.path] = Known{false, a, list.size()};
            }
            list.push_back(e);
            replaced.push_back(false);
        }
    }
    entries.clear();
    for (size_t i = 0; i < list.size(); ++i)
        if (!replaced[i]) entries.push_back(std::move(list[i]));
    return true;
}

UpdateFolder::UpdateFolder(const std::string& dir) : _dir(dir) {
    static std::atomic<unsigned long> made{0};
    _dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int attempt = 0; _dirFd >= 0 && _fd < 0 && attempt < 8; ++attempt) {
        // Opened again each time: a recovery removes ".updates" when it finds it empty.
        if (_updatesFd >= 0) close(_updatesFd);
        _updatesFd = openOwnFolder(_dirFd, UPDATES_NAME, true);
        if (_updatesFd < 0) break;
        std::string name = std::to_string(getpid()) + "-" + std::to_string(++made);
        if (mkdirat(_updatesFd, name.c_str(), 0755) != 0) continue;
        int fd = openat(_updatesFd, name.c_str(), FOLDER_FLAGS);
        if (fd < 0) continue;
        // A recovery that took the new folder's lock first removes it: then another is made.
        struct stat held, named;
        bool own = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && held.st_nlink > 0 &&
                   fstatat(_updatesFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
                   named.st_dev == held.st_dev;
        if (!own) {
            close(fd);
            continue;
        }
        _fd = fd;
        _name = name;
        step("update made");
    }
    if (_fd < 0) _error = "cannot create a folder in " + dir + UPDATES_NAME + "/";
}

UpdateFolder::~UpdateFolder() {
    if (_fd >= 0) {
        // Removed while its lock is held, then let go.
        removeTreeAt(_updatesFd, _name.c_str());
        step("update removed");
        letGo();
    }
    if (_updatesFd >= 0) close(_updatesFd);
    if (_dirFd >= 0) close(_dirFd);
}

void UpdateFolder::letGo() {
    // The last descriptor of a removed folder frees it on the disk as it
    // closes, which takes a while on some disks: hence on remove()'s thread.
    close(_fd);
    _fd = -1;
    unlinkat(_dirFd, UPDATES_NAME, AT_REMOVEDIR);  // only when empty
    close(_updatesFd);
    _updatesFd = -1;
}

std::string UpdateFolder::makeArrival(bool compressed, int& folder, std::string& error) {
    folder = -1;
    std::string name = std::to_string(++_assets);
    if (_fd < 0) {
        error = _error;
        return "";
    }
    if (!compressed) return name;
    if (mkdirat(_fd, name.c_str(), 0755) == 0 && (folder = openat(_fd, name.c_str(), FOLDER_FLAGS)) >= 0) return name;
    error = "cannot create a folder in " + _dir + UPDATES_NAME + "/";
    dropArrival(name);
    return "";
}

void UpdateFolder::dropArrival(const std::string& name) {
    if (_fd >= 0 && !name.empty()) removeTreeAt(_fd, name.c_str());
}

void UpdateFolder::remove(const std::atomic<bool>* stop) {
    if (_fd < 0) return;
    for (const std::string& name : namesIn(_fd)) {
        if (stopped(stop)) return;
        removeTreeAt(_fd, name.c_str());
    }
    // Removed while its lock is held, then let go.
    unlinkat(_updatesFd, _name.c_str(), AT_REMOVEDIR);
    step("update removed");
    letGo();
}

bool UpdateFolder::stageArrived(const std::string& asset, const std::string& name, const LeftOut& leftOut,
                                std::vector<StagedEntry>& staged, std::string& error) {
    staged.clear();
    std::string path = landingPath(asset);
    if (path.empty()) {
        error = "it names the storage folder";
        return false;
    }
    if (leftOut.covers(path)) return true;
    // As a package entry lands: each folder on the way a real folder of the
    // storage or not there yet (a link is no folder), and the file no folder.
    Landings landings(_dirFd);
    error = landings.take(path, false);
    if (!error.empty()) return false;
    staged.push_back(StagedEntry{asset, path, false, ".", name});
    step("staged " + path);
    return true;
}

bool UpdateFolder::holds(const std::vector<StagedEntry>& entries) const {
    for (const StagedEntry& e : entries) {
        if (e.directory) continue;
        int from = _fd >= 0 ? openat(_fd, e.folder.c_str(), FOLDER_FLAGS) : -1;
        bool there = from >= 0 && presentAt(from, e.file);
        if (from >= 0) close(from);
        if (!there) return false;
    }
    return true;
}

bool placeUpdateLocked(int dir, const std::string& dirName, const UpdateFolder& update,
                       const std::vector<StagedEntry>& staged, const std::string& manifest, const std::string& version,
                       const std::atomic<bool>* stop, std::string& error) {
    std::lock_guard<std::mutex> turn(placingTurn());
    Landings landings(dir);
    Placing placing{{}, "", version, true};
    for (const StagedEntry& e : staged) {
        std::string reason = landings.take(e.path, e.directory);
        if (!reason.empty()) {
            error = "cannot land " + e.name + ": " + reason;
            return false;
        }
        placing.entries.push_back(PackageEntry{placing.entries.size(), e.name, e.path, e.directory});
    }
    return placeLocked(
        dir, placing,
        [&](int staging, std::string& why) {
            return gatherUpdate(staging, update, staged, manifest, dirName, stop, why);
        },
        stop, error);
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
