// The placing: the one road by which the files of a package (AssetsManager)
// or of a whole update (AssetsManagerEx) land in a storage folder. Its files
// wait apart in the staging folder until all are there, the record of the
// placing is written, each folder is made and each file moved into place
// (the one it replaces set aside), and on a failure every step is undone.
// The storage folder is locked meanwhile (AssetsRecovery.h). System calls
// and libzip only, so that it runs on any thread.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "AssetsEntries.h"
#include "AssetsRecord.h"

namespace cc {
namespace extension {
namespace assets {

// Placings (and the unpackings that lead to them) run one at a time in the process.
std::mutex& placingTurn();

// Fills the staging folder (an open descriptor) with the files of a
// placing: the file of entries[i] as stagedFile(i) and, for an update, the
// manifest as stagedFile(entries.size()). False, with the reason, when it
// cannot.
using Gather = std::function<bool(int staging, std::string& error)>;

// What a placing lands. key and version are the version the placing brings
// and the user default it is saved under (key "": none, or a manifest);
// with manifest, the manifest is renamed over MANIFEST_NAME as the last step.
struct Placing {
    std::vector<PackageEntry> entries;  // in the order they land; named by their names in messages
    std::string key, version;
    bool manifest = false;
};

// Places into dir (the storage folder: confined, opened, locked, its cut
// placing recovered, the placing's turn taken) with entries already checked
// against what dir holds. The staging folder is made anew and filled by
// gather, the record written, and its steps made; a failure undoes them,
// and a file that cannot be put back keeps the record for a later recovery
// ("; not put back: <paths>" in the error). A placing with a version key
// keeps its record, and the files set aside, for the caller, which saves
// the version and then removes them (dropRecord); any other removes them
// here once every move is flushed to the disk. A stop (the process's end)
// is seen before each file is gathered and before each step but the
// manifest's.
bool placeLocked(int dir, const Placing& placing, const Gather& gather, const std::atomic<bool>* stop,
                 std::string& error);

// Unpacks the package read from the descriptor zipFile into dir (as for
// placeLocked, its turn not taken yet): its entries checked, unpacked into
// the staging folder and placed. Entries that leftOut covers do not land
// (checkPackage).
bool unzipLocked(int zipFile, int dir, const std::string& key, const std::string& version, unsigned long maxBytes,
                 const std::atomic<bool>* stop, std::string& error, LeftOut* leftOut = nullptr);

// Whether every step of the record was made: each file moved from the
// staging folder and each folder there (a real folder, reached through
// real folders).
bool placedWhole(int dir, int staging, const PlacingRecord& record);

// Undoes the record's steps from the last, reading from the disk which were
// made: a file set aside goes back over its place, a new file that left the
// staging folder is removed, a folder made goes when empty. Each step can be
// taken again, so an undo cut short is finished by the next. Every path is
// reached with no link followed (ParentOf): below a link or a file on the
// way no file of the placing can be, so nothing is removed there, and a
// file set aside that cannot go back that way stays set aside. The paths
// that could not be put back.
std::string rollBack(int dir, int staging, const PlacingRecord& record);

}  // namespace assets
}  // namespace extension
}  // namespace cc
