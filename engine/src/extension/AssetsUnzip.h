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
// storage folder dir already hold at that path and at its folders.
// Entries that leftOut covers are left out of the list.
bool checkPackage(zip_t* zip, const std::string& dir, unsigned long maxBytes, std::vector<PackageEntry>& entries,
                  std::string& error, LeftOut* leftOut = nullptr);
// Second pass: unpacks each file into staging under its place in the list,
// counting the bytes that really come out.
bool unpackPackage(zip_t* zip, const std::vector<PackageEntry>& entries, const std::string& staging,
                   unsigned long maxBytes, const std::atomic<bool>* stop, std::string& error);
// Last pass: moves the unpacked files into dir, making each folder once. A
// file replaced is set aside in staging; when any move fails (or stop turns
// true) every file placed is taken back, every file set aside put back and
// the folders made removed, so dir holds what it held before.
bool placePackage(const std::vector<PackageEntry>& entries, const std::string& staging, const std::string& dir,
                  const std::atomic<bool>* stop, std::string& error);

// unzipInto for a dir already confined to the writable path (a real path
// ending in '/'): only system calls and libzip, so it runs on any thread.
bool unzipConfined(const std::string& zipPath, const std::string& dir, unsigned long maxBytes,
                   const std::atomic<bool>* stop, std::string& error, LeftOut* leftOut = nullptr);

// A downloaded package written into "<dir>.download/<name>", unpacked into dir
// and removed, on a thread of its own that touches nothing but this record.
// The main thread polls done() and then reads the outcome.
class Unpacking {
public:
    enum class Outcome {
        LANDED,
        NOT_STORED,   // no place to keep the download (outside the writable path)
        NOT_WRITTEN,  // its bytes could not be written
        NOT_UNPACKED  // refused or broken: error() says why
    };
    // On the main thread: dir is confined to the writable path here. Entries
    // at leftOut's paths or below them do not land.
    Unpacking(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes,
              std::vector<std::string> leftOut = {});
    // Stops the unpacking (what was placed is put back) and waits for the thread.
    ~Unpacking();
    Unpacking(const Unpacking&) = delete;
    Unpacking& operator=(const Unpacking&) = delete;
    bool done() const { return _done.load(std::memory_order_acquire); }
    // Once done:
    Outcome outcome() const { return _outcome; }
    const std::string& error() const { return _error; }
    // The names of the entries left out.
    const std::vector<std::string>& leftOut() const { return _leftOut.names; }

private:
    void run(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes);
    std::atomic<bool> _done{false};
    std::atomic<bool> _stop{false};
    Outcome _outcome = Outcome::NOT_STORED;
    std::string _error;
    LeftOut _leftOut;
    std::thread _thread;
};

}  // namespace assets
}  // namespace extension
}  // namespace cc
