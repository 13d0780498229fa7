// The user defaults' file and its lock, below the instance (UserDefault.cpp):
// the XML text the values are written as and read back from, the stamp that
// tells whether another writer changed the file, the temporary files of the
// saves, and the lock beside the file with a bounded wait.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace cc {
namespace userdefault {

using Values = std::map<std::string, std::string>;

// The file as a process last read or wrote it. Another writer replaces the
// file (a new inode) or changes its size or times; a stamp that differs from
// the file's says the file must be read again before it is written.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified = 0, changed = 0;  // bytes; nanoseconds
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified == o.modified && changed == o.changed;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// The stamp of the file at `path` now (exists false when there is none).
FileStamp stampOf(const std::string& path);

enum class FileRead { READ, MISSING, UNREADABLE, NO_ROOT };
// Reads the values of the file and the stamp of what was read (both taken
// from one open of the file, so the stamp is that of these values).
FileRead readFile(const std::string& path, Values& values, FileStamp& stamp);

// The whole document: every string written so that it reads back exactly.
std::string documentText(const Values& values);
// Writes the document as a new file at `temporary`, which must not exist yet
// (*created says whether this call made it).
bool writeFile(const Values& values, const std::string& temporary, bool* created);

// "UserDefault.xml." + process id + "-" + n + ".tmp", a name of this save's
// own, and whether a name in the folder is one of those.
std::string temporaryName(const std::string& path, unsigned long n);
bool isTemporaryName(const std::string& name, const std::string& fileName);
// Removes the temporary files that killed saves left beside the file (with
// the lock held, no save is between its write and its rename).
void removeLeftovers(const std::string& path);

// The lock on "UserDefault.xml.lock", opened for each save (made when
// missing, never followed when a link, never removed) and taken with a
// bounded wait. A wait that runs out leaves a waiter queued for the lock on
// a thread of its own; it lets the lock go the moment it gets it and says
// so, and the next save tries again then. No thread holds the lock outside a
// save, so a game that runs no frames never keeps another process waiting.
class FileLock {
public:
    enum class Opened { OPEN, NOT_REGULAR, FAILED };
    FileLock() = default;
    ~FileLock() { close(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the lock file at `path`: NOT_REGULAR when the path is a folder, a
    // link (dangling or not) or anything but a regular file, which is left as
    // it is.
    Opened open(const std::string& path);
    // Takes the lock of the open file, waiting at most `wait` for another
    // process to let it go; false when it did not (or the lock failed).
    bool take(std::chrono::milliseconds wait);
    // Closes the file, and lets the lock go with it.
    void close();
    // Whether a waiter is queued for the lock another process holds.
    bool queued() const;

private:
    struct Waiter;
    bool startWaiter();
    std::string _path;
    int _fd = -1;
    std::shared_ptr<Waiter> _waiter;
};

}  // namespace userdefault
}  // namespace cc
