// The checked unpacking of the asset managers' packages, in three passes
// (check, unpack, place), the task that writes and unpacks a downloaded
// package on a thread of its own while the frames go on, and the folder in
// which an AssetsManagerEx update keeps the assets that arrived until the
// whole update is placed in one placing.
#pragma once
#include <zip.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cc {
namespace extension {
namespace assets {

// The manifest AssetsManagerEx saves in its storage folder.
extern const char* const MANIFEST_NAME;

// An entry of a package that passed the check.
struct PackageEntry {
    zip_uint64_t index;
    std::string name;  // as the package names it
    std::string path;  // where it lands: without "." and empty parts or a trailing '/'
    bool directory;
};

// Paths a package may name that are not its to land: an entry at one of them
// or below one is left out, its name noted, and the rest of the package lands.
struct LeftOut {
    std::vector<std::string> paths;  // as entries land: no "." or empty parts, no trailing '/'
    std::vector<std::string> names;  // the entries left out, as the package names them
    bool covers(const std::string& path) const;
};

// First pass: every entry must be acceptable before anything is written. Its
// name must be safe, no longer than 1023 bytes, of no symbolic link, in a
// method that is read, within maxBytes in all, name a path no other entry
// names, and be of the kind (file or folder) of what the package and the
// storage folder dir (an open descriptor) already hold at that path and at
// its folders. Entries that leftOut covers are left out of the list, their
// names noted in it.
bool checkPackage(zip_t* zip, int dir, unsigned long maxBytes, std::vector<PackageEntry>& entries, std::string& error,
                  LeftOut* leftOut = nullptr);
// Second pass: unpacks each file into the staging folder (an open
// descriptor) under its place in the list, counting the bytes that really
// come out.
bool unpackPackage(zip_t* zip, const std::vector<PackageEntry>& entries, int staging, unsigned long maxBytes,
                   const std::atomic<bool>* stop, std::string& error);

// What a placing lands, kept in the storage folder's staging folder from
// before its first rename until the version it brings is saved, so that a
// process that ends during the placing leaves what the next recovery needs
// to finish it or undo it. key is the user default the version is saved
// under ("" when the caller saves no version). An AssetsManagerEx update's
// placing ends with one 'm' item, its manifest (staged under its index and
// renamed over MANIFEST_NAME, the item's path): a placing whose other items
// are all made is finished by that rename, as a package's by its version's
// save.
struct PlacingRecord {
    struct Item {
        // 'd' a folder the placing makes, 'n' a new file, 'r' a file that
        // replaces one, 'm' the manifest saved last
        char kind;
        size_t index;
        std::string path;
    };
    std::string key, version;
    std::vector<Item> items;
};

// The test-only count of the placing's steps: called after each change to
// the disk (the staging folder made, each file staged, the record written,
// each file set aside, each rename, each folder made, the version's save,
// the record's removal, the staging folder's removal, and each step of an
// undo), on the thread that made it. Null (the default) calls nothing.
using PlacingStepHook = void (*)(const char* step);
void setPlacingStepHook(PlacingStepHook hook);

// A file or folder of an AssetsManagerEx update that arrived and waits in the
// update's folder (UpdateFolder) for the update's placing.
struct StagedEntry {
    std::string name;    // for messages: the asset, or "<asset>: <entry>" for an entry of a compressed one
    std::string path;    // where it lands below the storage folder, as a package entry's path
    bool directory;      // a folder entry: nothing is staged for it
    std::string folder;  // the asset's folder in the update's folder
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
// "<storage>/.updates/<process id>-<count>/", one folder of its own per
// asset below it. Its owner holds a lock on it (flock) from its making to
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
    // Stages a plain asset: its name checked as a package entry's (safe, at
    // a path whose folders are folders in the storage and which is no
    // folder there) and its bytes written whole in a folder of their own.
    // An asset at one of leftOut's paths is staged with no entry. False,
    // with the reason, when it is refused or cannot be written.
    bool stageFile(const std::string& asset, const std::vector<char>& body, const LeftOut& leftOut,
                   std::vector<StagedEntry>& staged, std::string& error);
    // Whether every file of the entries is still here.
    bool holds(const std::vector<StagedEntry>& entries) const;
    // Makes the folder of one asset and opens it (fd); its name, "" when it
    // cannot be made. On any thread.
    std::string makeAssetFolder(int& fd);
    // Removes an asset's folder.
    void dropAssetFolder(const std::string& name);
    const std::string& storage() const { return _dir; }
    int storageFd() const { return _dirFd; }
    int fd() const { return _fd; }

private:
    std::string _dir, _name, _error;
    int _dirFd = -1, _updatesFd = -1, _fd = -1;
    std::atomic<unsigned long> _assets{0};
};

// unzipInto for a storage folder already confined to the writable path,
// opened (the descriptor dir) and locked, its interrupted placing recovered:
// only system calls and libzip, so it runs on any thread. The package is
// read from the descriptor zipFile. A placing that lands with a version key
// keeps its record (and the files set aside) for the caller, which saves
// the version and then removes it (Unpacking::finish); without a key the
// record goes at once. Entries that leftOut covers do not land (checkPackage).
bool unzipLocked(int zipFile, int dir, const std::string& key, const std::string& version, unsigned long maxBytes,
                 const std::atomic<bool>* stop, std::string& error, LeftOut* leftOut = nullptr);

// A downloaded package written into "<dir>.download/" under a name of its own,
// unpacked into dir and removed, on a thread of its own that touches nothing
// but this record. The storage folder is locked (flock, which the kernel drops
// with the process) from the start of the unpacking until the version is
// saved, and an interrupted placing found there first is finished or undone.
// The main thread polls done(), reads the outcome and calls finish().
class Unpacking {
public:
    enum class Outcome {
        LANDED,
        NOT_STORED,   // no place to keep the download (outside the writable path)
        NOT_WRITTEN,  // its bytes could not be written
        NOT_UNPACKED  // refused or broken: error() says why
    };
    // On the main thread: dir is confined to the writable path here. A
    // package that lands saves version under the user default key at
    // finish() (key "": nothing is saved). Entries at leftOut's paths or
    // below them do not land.
    Unpacking(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes,
              const std::string& key = "", const std::string& version = "", std::vector<std::string> leftOut = {});
    // AssetsManagerEx: a compressed asset that arrived, written in its own
    // folder of the update's folder, checked as a package is (against what
    // the storage holds) and unpacked there (staged()); nothing is placed.
    // The folder outlives the task. Entries at leftOut's paths are left out.
    static std::unique_ptr<Unpacking> stage(std::vector<char> body, const std::string& asset, UpdateFolder& folder,
                                            unsigned long maxBytes, std::vector<std::string> leftOut);
    // AssetsManagerEx: the whole update placed in one placing from the
    // update's folder (which outlives the task), with the record, the lock
    // and the recovery of a package's; the manifest text is saved as
    // MANIFEST_NAME, the placing's last step. The staged files are linked
    // into the placing, so that they stay staged when it fails.
    static std::unique_ptr<Unpacking> place(UpdateFolder& folder, std::vector<StagedEntry> entries,
                                            std::string manifest, const std::string& version);
    // Stops the task and waits for the thread. A placing stopped before its
    // last file moved is undone; one whose files are all in place is
    // finished (its version saved here, or its manifest by the thread).
    ~Unpacking();
    Unpacking(const Unpacking&) = delete;
    Unpacking& operator=(const Unpacking&) = delete;
    bool done() const { return _done.load(std::memory_order_acquire); }
    // Once done:
    Outcome outcome() const { return _outcome; }
    const std::string& error() const { return _error; }
    // The names of the entries left out.
    const std::vector<std::string>& leftOut() const { return _leftOut.names; }
    // What stage() staged, once done.
    const std::vector<StagedEntry>& staged() const { return _staged; }
    // Once done, on the main thread: logs what a recovery did, saves the
    // version of a package that landed and removes the placing's record, and
    // lets the storage folder go.
    void finish();
    // Stops every unpacking of the process, then waits for each: a placing
    // is stopped before its next rename and undone, or finished when all
    // its files are in place. The end of the main loop runs it
    // (Services::runLoopEndWork), and the process's exit (atexit) again.
    static void endAll();
    // True once endAll has told every unpacking to stop (the step hook's
    // tests wait for it).
    static bool ending();

private:
    // Enlisted, its thread not started yet (stage() and place()).
    Unpacking();
    // Registers the task with the live ones, and endAll with the loop's end and the exit.
    void enlist();
    // Opens the storage folder confined at dir; false (done, error set) when it cannot.
    bool openStorage(const std::string& dir);
    // Takes the storage's lock when it is free and finishes or undoes, on this thread, a placing cut there.
    void recoverNow();
    void run(std::vector<char> body, const std::string& name, unsigned long maxBytes);
    void runStage(std::vector<char> body, unsigned long maxBytes);
    void runPlace();
    // Takes the storage's lock (waiting) and recovers it on the thread; false (outcome set) when it cannot.
    bool lockAndRecover();
    // Stops the thread, waits for it and finishes a placing whose files are all in place.
    void end();
    // Saves the version of a placing that landed and removes its record (at
    // the end, the files set aside stay for the next recovery to remove).
    void finishPending(bool ending);
    std::atomic<bool> _done{false};
    std::atomic<bool> _stop{false};
    Outcome _outcome = Outcome::NOT_STORED;
    std::string _error;
    std::string _key, _version;
    LeftOut _leftOut;
    std::string _dir;
    std::string _notice;  // what a recovery on the thread did, logged at finish
    int _dirFd = -1;      // the storage folder, locked while _locked
    bool _locked = false;
    bool _pending = false;  // landed, its record kept until finish()
    bool _ended = false;
    // stage() and place(): the update's folder, the asset staged, and what
    // it staged or what the placing lands.
    UpdateFolder* _update = nullptr;
    std::string _asset, _manifest;
    std::vector<StagedEntry> _staged;
    std::thread _thread;
};

// Finishes or undoes a placing that a process left in a storage folder
// (confined and existing), with a log line before its work and one after,
// unless a placing is under way there (in this process or another);
// leftovers of downloads and stagings go, and so do the update folders whose
// owners are gone. A record that does not read has its staging folder set
// aside and the version of the key it names forgotten, else the version
// under key (the recovering manager's; "" for none). The managers run it on
// the main thread when they take a storage path.
void recoverStorage(const std::string& dir, const std::string& key = "");

}  // namespace assets
}  // namespace extension
}  // namespace cc
