// The placing of a package or an update, and the unpacking of a package
// that leads to it.
#include "extension/AssetsPlacing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "extension/AssetsFolders.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// Runs the record's steps in order; false (error set) at the first that
// fails. Each move is made in the folder that holds its path, reached with
// no link followed (ParentOf): a link put on the way after the check fails
// the placing, and nothing lands where it points.
bool applyPlacing(int dir, int staging, const PlacingRecord& record, const std::vector<PackageEntry>& entries,
                  const std::atomic<bool>* stop, std::string& error) {
    for (const PlacingRecord::Item& item : record.items) {
        // The manifest's rename, once every file is in place, finishes the placing even when stopped.
        if (item.kind != 'm' && stopped(stop)) {
            error = "stopped";
            return false;
        }
        ParentOf at(dir, item.path);
        const char* leaf = at.leaf();
        bool ok = at.fd() >= 0;
        if (item.kind == 'd') {
            if (ok && mkdirat(at.fd(), leaf, 0755) == 0)
                step("folder made " + item.path);
            else
                ok = ok && errno == EEXIST && folderAt(at.fd(), leaf);
        } else {
            ok = ok && (item.kind == 'n' || item.kind == 'm' ||
                        (!folderAt(at.fd(), leaf) &&
                         renameat(at.fd(), leaf, staging, setAsideFile(item.index).c_str()) == 0));
            if (ok && item.kind == 'r') step("set aside " + item.path);
            ok = ok && renameat(staging, stagedFile(item.index).c_str(), at.fd(), leaf) == 0;
            if (ok) step(item.kind == 'm' ? std::string("manifest saved") : "placed " + item.path);
        }
        if (!ok) {
            error = "cannot place " + entries[item.index].name;
            return false;
        }
    }
    return true;
}

// The record of a placing: its entries' steps, then the manifest's.
PlacingRecord recordOf(int dir, const Placing& placing, std::vector<PackageEntry>& named) {
    PlacingRecord record = planPlacing(placing.entries, dir, placing.key, placing.version);
    named = placing.entries;
    if (placing.manifest) {
        size_t index = placing.entries.size();
        record.items.push_back(PlacingRecord::Item{'m', index, MANIFEST_NAME});
        named.push_back(PackageEntry{index, MANIFEST_NAME, MANIFEST_NAME, false});
    }
    return record;
}

}  // namespace

std::mutex& placingTurn() {
    static std::mutex turn;
    return turn;
}

bool placeLocked(int dir, const Placing& placing, const Gather& gather, const std::atomic<bool>* stop,
                 std::string& error) {
    // What an earlier unpacking left here holds no record (the recovery ran first).
    removeTreeAt(dir, STAGING_NAME);
    int staging = openOwnFolder(dir, STAGING_NAME, true, "staging made");
    if (staging < 0) {
        error = std::string("cannot create ") + STAGING_NAME;
        return false;
    }
    if (!gather(staging, error)) {
        close(staging);
        if (!stopped(stop)) removeTreeAt(dir, STAGING_NAME);
        return false;
    }
    std::vector<PackageEntry> named;
    PlacingRecord record = recordOf(dir, placing, named);
    if (!writeRecord(dir, staging, record)) {
        // Nothing was moved: the staging folder goes with whatever of the record was written.
        error = "cannot write the placing's record";
        close(staging);
        removeTreeAt(dir, STAGING_NAME);
        return false;
    }
    bool ok = applyPlacing(dir, staging, record, named, stop, error);
    if (!ok) {
        std::string lost = rollBack(dir, staging, record);
        if (!lost.empty()) {
            // The record stays: a later recovery tries again.
            error += "; not put back: " + lost;
            close(staging);
            return false;
        }
    } else if (!placing.key.empty()) {
        // A version to save keeps the record until it is saved.
        close(staging);
        return true;
    } else {
        // Every move is on the disk before the record goes, so that a power
        // cut never finds the new files without their record or their manifest.
        syncfs(dir);
    }
    dropRecord(dir, staging, stopped(stop));
    return ok;
}

bool unzipLocked(int zipFile, int dir, const std::string& key, const std::string& version, unsigned long maxBytes,
                 const std::atomic<bool>* stop, std::string& error, LeftOut* leftOut) {
    std::lock_guard<std::mutex> turn(placingTurn());
    zip_t* zip = openPackage(zipFile, error);
    if (!zip) return false;
    Placing placing{{}, key, version, false};
    bool ok = checkPackage(zip, dir, maxBytes, placing.entries, error, leftOut) &&
              placeLocked(
                  dir, placing,
                  [&](int staging, std::string& why) {
                      return unpackPackage(zip, placing.entries, staging, maxBytes, stop, why);
                  },
                  stop, error);
    zip_discard(zip);
    return ok;
}

bool placedWhole(int dir, int staging, const PlacingRecord& record) {
    for (const PlacingRecord::Item& item : record.items) {
        if (item.kind == 'm') continue;  // saved when the placing is finished
        bool done = item.kind == 'd' ? folderAt(dir, item.path) : !presentAt(staging, stagedFile(item.index));
        if (!done) return false;
    }
    return true;
}

std::string rollBack(int dir, int staging, const PlacingRecord& record) {
    std::string lost;
    for (auto it = record.items.rbegin(); it != record.items.rend(); ++it) {
        ParentOf at(dir, it->path);
        const char* leaf = at.leaf();
        bool back = true;
        if (it->kind == 'r' && presentAt(staging, setAsideFile(it->index))) {
            back = at.fd() >= 0 && renameat(staging, setAsideFile(it->index).c_str(), at.fd(), leaf) == 0;
            if (back) step("put back " + it->path);
        } else if (it->kind == 'n' && !presentAt(staging, stagedFile(it->index))) {
            if (at.fd() >= 0 && unlinkat(at.fd(), leaf, 0) == 0)
                step("removed " + it->path);
            else
                back = at.fd() >= 0 ? errno == ENOENT : at.gone();
        } else if (it->kind == 'd' && at.fd() >= 0 && unlinkat(at.fd(), leaf, AT_REMOVEDIR) == 0) {
            step("folder removed " + it->path);
        }
        if (!back) lost += (lost.empty() ? "" : ", ") + it->path;
    }
    return lost;
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
