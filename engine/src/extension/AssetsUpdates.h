// The folders in which an AssetsManagerEx update keeps the assets that
// arrived until the whole update is placed in one placing, what the update
// places of them, and that placing. System calls only, so that any thread
// may use them (a folder is made on the main thread).
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "AssetsEntries.h"

namespace cc {
namespace extension {
namespace assets {

// The name a compressed asset that arrives is written under in its folder of
// the update's folder, until it is unpacked there.
inline constexpr const char* ARRIVED_ARCHIVE_NAME = "asset.zip";

// A file or folder of an AssetsManagerEx update that arrived and waits in the
// update's folder (UpdateFolder) for the update's placing.
struct StagedEntry {
    std::string name;    // for messages: the asset, or "<asset>: <entry>" for an entry of a compressed one
    std::string path;    // where it lands below the storage folder, as a package entry's path
    bool directory;      // a folder entry: nothing is staged for it
    std::string folder;  // its folder in the update's folder ("." for a plain asset, a file there)
    std::string file;    // the file's name there ("" for a folder)
};

// The assets of an update, each with what it staged, in the order of the
// manifest.
struct StagedAsset {
    std::string name;
    std::vector<StagedEntry> entries;
};

// The entries the whole update places, in the order of the manifest: of two
// files at one path the later one only, a folder once. False, with a
// reason that names both assets, when a file of one asset lands where
// another (or the same) needs a folder.
bool mergeUpdate(const std::vector<StagedAsset>& assets, std::vector<StagedEntry>& entries, std::string& error);

// The folder in which an AssetsManagerEx update keeps what arrived:
// "<storage>/.updates/<process id>-<count>/", each plain asset a file of
// its own in it, each compressed asset a folder of its own below it. Its owner holds a lock on it (flock) from its making to
// its removal, so no unpacking and no recovery removes it while the owner
// lives, in this process or another; a recovery that finds one whose lock
// is free (its owner freed or its process gone) removes it. Nothing of it
// is where a game looks: no entry or asset lands below ".updates".
class UpdateFolder {
public:
    // On the main thread: dir is the storage folder, confined to the
    // writable path and existing, ending in '/'.
    explicit UpdateFolder(const std::string& dir);
    // Removes the folder with what it holds.
    ~UpdateFolder();
    UpdateFolder(const UpdateFolder&) = delete;
    UpdateFolder& operator=(const UpdateFolder&) = delete;
    // False (error() says why) when the folder could not be made.
    bool ok() const { return _fd >= 0; }
    const std::string& error() const { return _error; }
    // The place of one asset in the folder, for its transfer to write
    // into: the name of a file of its own for a plain asset (made by the
    // transfer), a folder of its own, made here, for a compressed one, its
    // archive the file ARRIVED_ARCHIVE_NAME there (folder is then that
    // folder, open, the caller's to close; -1 for a plain asset). The
    // place's name, "" (with the reason) when it cannot be had.
    std::string makeArrival(bool compressed, int& folder, std::string& error);
    // Removes an asset's place (its file, or its folder with what it holds).
    void dropArrival(const std::string& name);
    // Stages a plain asset (a safe name) that arrived as the file name: its
    // path checked as a package entry's (at a path whose folders are
    // folders in the storage and which is no folder there). An asset at one
    // of leftOut's paths is staged with no entry. False, with the reason,
    // when it is refused.
    bool stageArrived(const std::string& asset, const std::string& name, const LeftOut& leftOut,
                      std::vector<StagedEntry>& staged, std::string& error);
    // Removes the folder with what it holds now and lets its lock go,
    // unless stop turns true first (then the destructor removes what is
    // left); on the thread of an update that landed, as thousands of
    // removals would hold a frame. ok() is false after it.
    void remove(const std::atomic<bool>* stop);
    // Whether every file of the entries is still here.
    bool holds(const std::vector<StagedEntry>& entries) const;
    const std::string& storage() const { return _dir; }
    int storageFd() const { return _dirFd; }
    int fd() const { return _fd; }

private:
    std::string _dir, _name, _error;
    int _dirFd = -1, _updatesFd = -1, _fd = -1;
    std::atomic<unsigned long> _assets{0};
    // Closes the removed folder (its lock with it) and removes ".updates" when empty.
    void letGo();
};

// Places an AssetsManagerEx update into dir (the storage folder: opened,
// locked, its cut placing recovered): its entries checked against what the
// storage holds then (as a package's are), the staged files linked (moved,
// where the file system has no links) into the staging folder and the
// manifest written whole beside them, and the placing made (placeLocked),
// the manifest renamed in last. The staged files stay staged unless they
// had to move. False (error set) with the storage as it was, or with the
// record kept when a file cannot be put back.
bool placeUpdateLocked(int dir, const std::string& dirName, const UpdateFolder& update,
                       const std::vector<StagedEntry>& staged, const std::string& manifest, const std::string& version,
                       const std::atomic<bool>* stop, std::string& error);

}  // namespace assets
}  // namespace extension
}  // namespace cc
