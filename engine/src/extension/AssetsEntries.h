// The entries of a package (a zip file, read with libzip) and their checks:
// where each lands below a storage folder, whether it may land there, and
// their unpacking into a staging folder. System calls and libzip only, so
// that any thread may use them.
#pragma once
#include <zip.h>

#include <atomic>
#include <string>
#include <unordered_map>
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

// The path an entry lands at: its name without "." and empty parts and without
// a trailing '/' ("./a//b/" is "a/b"). Names are safe here: no "..".
std::string landingPath(const std::string& name);
// The folder a landing path is in, "" for the storage folder itself.
std::string landingParent(const std::string& path);

// What the check knows of the paths a package (or an update) lands at below
// the storage folder dir (an open descriptor): each path's kind, whether an
// entry names it, and whether the storage has something of its kind there.
class Landings {
public:
    explicit Landings(int dir) : _dir(dir) {}
    // Takes the path of an entry; the reason it is refused otherwise: a
    // path another entry names, or of the other kind than what the package
    // or the storage has at it or at its folders (a link is no folder).
    std::string take(const std::string& path, bool folder);

private:
    struct Landing {
        bool folder;
        bool named;    // an entry names it (a folder may only be implied by the files below it)
        bool present;  // something of its kind is at its place in the storage folder
    };
    // The folders of a path, made known from the deepest up to the first known.
    std::string imply(const std::string& folder);
    std::string add(const std::string& path, bool folder, bool named);
    int _dir;
    std::unordered_map<std::string, Landing> _paths;
};

// Opens a package read only from an open file (left open). An archive with
// a stub in front of it (its offsets counted from the archive's start) is
// read from the stub's end. Null, with the reason, when it does not open.
zip_t* openPackage(int fd, std::string& error);

// First pass: every entry must be acceptable before anything is written. Its
// name must be safe, no longer than 1023 bytes, of no symbolic link, in a
// method that is read, within maxBytes in all, name a path no other entry
// names, and be of the kind (file or folder) of what the package and the
// storage folder dir (an open descriptor) already hold at that path and at
// its folders. Entries that leftOut covers are left out of the list, their
// names noted in it.
bool checkPackage(zip_t* zip, int dir, unsigned long maxBytes, std::vector<PackageEntry>& entries, std::string& error,
                  LeftOut* leftOut = nullptr);
// Second pass: unpacks each file into the folder staging (an open
// descriptor) under its place in the list (stagedFile), counting the bytes
// that really come out.
bool unpackPackage(zip_t* zip, const std::vector<PackageEntry>& entries, int staging, unsigned long maxBytes,
                   const std::atomic<bool>* stop, std::string& error);

// The file an entry is staged as, by its place in the placing's list, and
// the file it replaces, set aside beside it.
std::string stagedFile(size_t i);
std::string setAsideFile(size_t i);

// Whether the process's end stopped the job (stop true): then the files a
// staging folder holds are left to the next recovery, once it holds no record.
bool stopped(const std::atomic<bool>* stop);

}  // namespace assets
}  // namespace extension
}  // namespace cc
