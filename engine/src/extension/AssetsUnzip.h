// The checked unpacking of the asset managers' packages, in three passes
// (check, unpack, place), and the task that writes and unpacks a downloaded
// package on a thread of its own while the frames go on.
#pragma once
#include <zip.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace cc {
namespace extension {
namespace assets {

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
// under ("" when the caller saves no version).
struct PlacingRecord {
    struct Item {
        char kind;  // 'd' a folder the placing makes, 'n' a new file, 'r' a file that replaces one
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
    // Stops the unpacking (what was placed is put back; so is a placing whose
    // version was not saved yet) and waits for the thread.
    ~Unpacking();
    Unpacking(const Unpacking&) = delete;
    Unpacking& operator=(const Unpacking&) = delete;
    bool done() const { return _done.load(std::memory_order_acquire); }
    // Once done:
    Outcome outcome() const { return _outcome; }
    const std::string& error() const { return _error; }
    // The names of the entries left out.
    const std::vector<std::string>& leftOut() const { return _leftOut.names; }
    // Once done, on the main thread: logs what a recovery did, saves the
    // version of a package that landed and removes the placing's record, and
    // lets the storage folder go.
    void finish();
    // Stops every unpacking of the process and undoes the placings not
    // finished; the process's end runs it.
    static void endAll();

private:
    void run(std::vector<char> body, const std::string& name, unsigned long maxBytes);
    // Stops the thread, waits for it and undoes a placing not finished.
    void end();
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
    std::thread _thread;
};

// Finishes or undoes a placing that a process left in a storage folder
// (confined and existing), with a log line before its work and one after,
// unless a placing is under way there (in this process or another);
// leftovers of downloads and stagings go. A record that does not read has
// its staging folder set aside and the version of the key it names
// forgotten, else the version under key (the recovering manager's; "" for
// none). The managers run it on the main thread when they take a storage
// path.
void recoverStorage(const std::string& dir, const std::string& key = "");

}  // namespace assets
}  // namespace extension
}  // namespace cc
