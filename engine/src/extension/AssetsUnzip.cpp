// The checked unpacking of the asset managers' packages with libzip, and the
// placing's record that lets the next start finish or undo a placing the
// process did not live to end. Below the storage folder it works with system
// calls only (no FileUtils, no log, no user defaults), so that a worker
// thread can run it: the folder is confined to the writable path once, on
// the caller's thread, before, and opened; what lies below it is reached
// through that descriptor (the *at calls) one folder at a time, and no link
// on the way is followed, nor are the managers' own folders ".staging",
// ".download" and ".unreadable" entered through one.
//
// A placing runs with the storage folder locked (flock on the folder, which
// the kernel drops when its process dies), so a lock that can be taken tells
// a dead placing from a live one, in this process as in another. Its steps:
// the staging folder made and the files unpacked into it, flushed to the
// disk, the record written (and flushed) under a temporary name and renamed,
// then each folder made and each file moved into place, the one it replaces
// set aside in the staging folder; the version saved; the record removed and
// the staging folder with it. A recovery that finds the record finishes a
// placing whose every file is in place (saving the version the record names)
// and undoes any other one from what the disk shows. A record is believed
// only as far as it stays in its storage: an item whose path an entry could
// not land at, or a key that is no version key, makes it a record that
// does not read, whose staging folder is set aside, never emptied.
// and undoes any other one from what the disk shows.
//
// An AssetsManagerEx update keeps what arrives in a folder of its own below
// ".updates" (UpdateFolder), locked by its owner, and places the whole update
// in one placing of the same kind once every asset arrived: the staged files
// are linked into the staging folder, the new manifest written there, and the
// manifest's rename over the saved one is the placing's last item, which
// finishes it as the version's save finishes a package's.
#include "extension/AssetsUnzip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "base/Log.h"
#include "base/Services.h"
#include "extension/AssetsManager.h"
#include "platform/FileUtils.h"
#include "platform/ZipEntries.h"
#include "storage/UserDefault.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// The directory below the target that a package unpacks into before its files move into place.
const char* const STAGING_NAME = ".staging";
// The directory below the target that downloads are kept in until they are unpacked.
const char* const DOWNLOAD_NAME = ".download";
// The folder below the storage where the staging folders of records that do
// not read are set aside, each under a number of its own; no entry lands
// there (safeEntryName) and no recovery or unpacking empties it.
const char* const UNREADABLE_NAME = ".unreadable";
// The directory below the target that holds the folders of AssetsManagerEx updates under way.
const char* const UPDATES_NAME = ".updates";
// The placing's record in the staging folder, and the name it is written under first.
const char* const RECORD_NAME = "placing";
const char* const RECORD_TEMP_NAME = "placing.part";
// The longest entry name a package may hold, in bytes.
const size_t MAX_ENTRY_NAME = 1023;

const int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
const int NEW_FILE_FLAGS = O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

std::atomic<PlacingStepHook> stepHook{nullptr};

void step(const std::string& what) {
    if (PlacingStepHook hook = stepHook.load(std::memory_order_acquire)) hook(what.c_str());
}

bool isDirectoryEntry(const std::string& name) { return !name.empty() && name.back() == '/'; }

// The path an entry lands at: its name without "." and empty parts and without
// a trailing '/' ("./a//b/" is "a/b"). Names are safe here: no "..".
std::string landingPath(const std::string& name) {
    std::string path;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        bool dot = end - start == 1 && name[start] == '.';
        if (end > start && !dot) {
            if (!path.empty()) path += '/';
            path.append(name, start, end - start);
        }
        start = end + 1;
    }
    return path;
}

std::string landingParent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// A path below the storage folder as the check sees it: what the package puts
// there and whether the storage folder already has something there.
struct Landing {
    bool folder;
    bool named;    // an entry names it (a folder may only be implied by the files below it)
    bool present;  // something of its kind is at its place in the storage folder
};

// What the check knows of the paths the package lands at.
class Landings {
public:
    explicit Landings(int dir) : _dir(dir) {}

    // Takes the path of an entry; the reason it is refused otherwise.
    std::string take(const std::string& path, bool folder) {
        std::string parent = landingParent(path);
        std::string reason = parent.empty() ? "" : imply(parent);
        if (!reason.empty()) return reason;
        auto it = _paths.find(path);
        if (it != _paths.end()) {
            if (it->second.named) return "it names the same path as an earlier entry";
            if (!folder) return "it is a file where the package has a folder";
            it->second.named = true;
            return "";
        }
        return add(path, folder, true);
    }

private:
    // The folders of a path, made known from the deepest up to the first known.
    std::string imply(const std::string& folder) {
        auto it = _paths.find(folder);
        if (it != _paths.end()) return it->second.folder ? "" : folder + " is a file of the package";
        std::string parent = landingParent(folder);
        std::string reason = parent.empty() ? "" : imply(parent);
        return reason.empty() ? add(folder, true, false) : reason;
    }

    std::string add(const std::string& path, bool folder, bool named) {
        // Below a folder the storage does not have, nothing is there yet.
        std::string parent = landingParent(path);
        bool look = parent.empty() || _paths[parent].present;
        struct stat st;
        bool present = look && fstatat(_dir, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (present && folder && !S_ISDIR(st.st_mode)) return path + " is no folder in the storage";
        if (present && !folder && S_ISDIR(st.st_mode)) return path + " is a folder in the storage";
        _paths[path] = Landing{folder, named, present};
        return "";
    }

    int _dir;
    std::unordered_map<std::string, Landing> _paths;
};

// Makes an absolute directory and its missing parents.
bool makePackageFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        struct stat st;
        if (mkdir(part.c_str(), 0755) != 0 && (errno != EEXIST || stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return false;
        if (slash == std::string::npos || slash + 1 == path.size()) return true;
    }
}

// The folder that holds a path below dir (a landing path: no ".", ".." or
// empty part), reached one folder at a time with O_NOFOLLOW | O_DIRECTORY,
// so that no link on the way is followed: the moves and removals of a
// placing act on leaf() relative to fd(). fd() is -1 when a folder on the
// way is missing (gone() true), a link or a file (gone() true too: nothing
// of the storage is below it), or cannot be opened.
class ParentOf {
public:
    ParentOf(int dir, const std::string& path) {
        size_t slash = path.rfind('/');
        _leaf = slash == std::string::npos ? path : path.substr(slash + 1);
        int at = dir;
        for (size_t start = 0; slash != std::string::npos && start < slash;) {
            size_t end = path.find('/', start);
            int next = openat(at, path.substr(start, end - start).c_str(), FOLDER_FLAGS);
            int reason = errno;
            if (at != dir) close(at);
            if (next < 0) {
                _gone = reason == ENOENT || reason == ELOOP || reason == ENOTDIR;
                return;
            }
            at = next;
            start = end + 1;
        }
        _fd = at;
        _own = at != dir;
    }
    ~ParentOf() {
        if (_own) close(_fd);
    }
    ParentOf(const ParentOf&) = delete;
    ParentOf& operator=(const ParentOf&) = delete;
    int fd() const { return _fd; }
    const char* leaf() const { return _leaf.c_str(); }
    bool gone() const { return _gone; }

private:
    int _fd = -1;
    bool _own = false;
    bool _gone = false;
    std::string _leaf;
};

// What stands at a path below dir, no link on the way or at its end followed.
bool statBelow(int dir, const std::string& path, struct stat& st) {
    ParentOf at(dir, path);
    return at.fd() >= 0 && fstatat(at.fd(), at.leaf(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool presentAt(int dir, const std::string& path) {
    struct stat st;
    return statBelow(dir, path, st);
}

bool folderAt(int dir, const std::string& path) {
    struct stat st;
    return statBelow(dir, path, st) && S_ISDIR(st.st_mode);
}

// Opens one of the managers' own folders below dir, never through a link:
// with make, a link or a file in its place is removed (itself, not what it
// points to) and a real folder made. -1 when it cannot be had.
int openOwnFolder(int dir, const char* name, bool make, const char* madeStep = nullptr) {
    if (make && mkdirat(dir, name, 0755) == 0 && madeStep) step(madeStep);
    int fd = openat(dir, name, FOLDER_FLAGS);
    if (fd >= 0 || !make || (errno != ELOOP && errno != ENOTDIR)) return fd;
    if (unlinkat(dir, name, 0) != 0 || mkdirat(dir, name, 0755) != 0) return -1;
    if (madeStep) step(madeStep);
    return openat(dir, name, FOLDER_FLAGS);
}

// The names a folder (an open descriptor, left open) holds, without "." and
// "..", read through a duplicate of the descriptor (closed here), so dir
// stays open.
std::vector<std::string> namesIn(int dir) {
    std::vector<std::string> names;
    int listed = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (DIR* folder = listed >= 0 ? fdopendir(listed) : nullptr) {
        while (const dirent* e = readdir(folder))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(folder);
    } else if (listed >= 0) {
        close(listed);
    }
    return names;
}

// Removes name below dir and, when it is a folder, what it holds; a link is
// removed itself and never followed.
void removeTreeAt(int dir, const char* name) {
    int fd = openat(dir, name, FOLDER_FLAGS);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR) unlinkat(dir, name, 0);
        return;
    }
    std::vector<std::string> names = namesIn(fd);
    for (const std::string& n : names)
        if (unlinkat(fd, n.c_str(), 0) != 0 && (errno == EISDIR || errno == EPERM)) removeTreeAt(fd, n.c_str());
    close(fd);
    unlinkat(dir, name, AT_REMOVEDIR);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The longest placing record read: one of a package of a million files
// is about 100 MiB.
const off_t MAX_RECORD_BYTES = off_t(256) << 20;

// Reads a file below dir whole; false when it cannot be read. Opened without
// waiting (a FIFO there would hold the open until a writer came) and read
// only when it is a regular file, as far as the size its stat gives: one
// that holds more, or more than MAX_RECORD_BYTES, does not read. absent
// (when given) tells whether nothing was there at all.
bool readAt(int dir, const char* name, std::string& text, bool* absent = nullptr) {
    int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (absent) *absent = fd < 0 && errno == ENOENT;
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MAX_RECORD_BYTES;
    text.assign(ok ? size_t(st.st_size) : 0, '\0');
    size_t got = 0;
    while (ok && got < text.size()) {
        ssize_t n = read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) got += size_t(n);
    }
    char more;
    ssize_t n = 0;
    while (ok && (n = read(fd, &more, 1)) < 0 && errno == EINTR) {
    }
    close(fd);
    return ok && n == 0;
}

// A flush a file system without it for folders does not refuse.
bool flushed(int fd) { return fsync(fd) == 0 || errno == EINVAL; }

// The file an entry unpacks to, and the file it replaces set aside.
std::string stagedFile(size_t i) { return std::to_string(i); }
std::string setAsideFile(size_t i) { return std::to_string(i) + ".old"; }

// ------------------------------------------------------------- the record

// Each field as "<length>:<bytes>\n", so that no byte of a name or a version
// needs escaping.
void putField(std::string& out, const std::string& field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
    out += '\n';
}

bool takeField(const std::string& in, size_t& at, std::string& field) {
    size_t colon = in.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 12) return false;
    size_t length = 0;
    for (size_t i = at; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') return false;
        length = length * 10 + size_t(in[i] - '0');
    }
    if (length > in.size() - colon - 1 || in.size() - colon - 1 - length < 1 || in[colon + 1 + length] != '\n')
        return false;
    field = in.substr(colon + 1, length);
    at = colon + 2 + length;
    return true;
}

const char* const RECORD_HEADER = "placing 1\n";

std::string encodeRecord(const PlacingRecord& record) {
    std::string out = RECORD_HEADER;
    putField(out, record.key);
    putField(out, record.version);
    for (const PlacingRecord::Item& item : record.items) {
        putField(out, item.kind + std::to_string(item.index));
        putField(out, item.path);
    }
    return out;
}

// Whether a key is one a record may name: none, or the version key of a
// package ("current-version-code:" and a URL the managers fetch), never
// another user default.
bool recordKeyAccepted(const std::string& key) {
    const std::string prefix = "current-version-code:";
    if (key.empty()) return true;
    if (key.compare(0, prefix.size(), prefix) != 0) return false;
    std::string scheme = key.substr(prefix.size(), 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* s : {"http://", "https://", "file://"})
        if (scheme.compare(0, std::strlen(s), s) == 0) return true;
    return false;
}

// Whether an item of a record stays inside its storage: its path one that a
// package entry may land at (safeEntryName: relative, no "..", not below the
// managers' own folders) and already in its landing form (no "." or empty
// part, no trailing '/'), so that the recovery moves and removes nothing
// outside the storage.
bool recordItemAccepted(const PlacingRecord::Item& item) {
    switch (item.kind) {
        case 'd':  // a folder the placing makes
        case 'n':  // a new file
        case 'r':  // a file that replaces one
            return safeEntryName(item.path) && landingPath(item.path) == item.path;
        case 'm':  // an AssetsManagerEx update's manifest, renamed in last
            return item.path == MANIFEST_NAME;
        default: return false;
    }
}

// Reads a record written by encodeRecord. The key (and the version) are set
// as soon as they read, and the key is acceptable, so that a record cut
// after them still tells which package it placed; false when any part does
// not read or an item or the key is refused.
bool decodeRecord(const std::string& in, PlacingRecord& record) {
    record = PlacingRecord{};
    size_t at = std::strlen(RECORD_HEADER);
    if (in.compare(0, at, RECORD_HEADER) != 0) return false;
    std::string key, version;
    if (!takeField(in, at, key) || !takeField(in, at, version) || !recordKeyAccepted(key)) return false;
    record.key = key;
    record.version = version;
    while (at < in.size()) {
        std::string head, path;
        if (!takeField(in, at, head) || !takeField(in, at, path) || head.size() < 2 || head.size() > 12) return false;
        if (head.find_first_not_of("0123456789", 1) != std::string::npos) return false;
        PlacingRecord::Item item{head[0], size_t(std::stoull(head.substr(1))), path};
        if (!recordItemAccepted(item)) return false;
        record.items.push_back(item);
    }
    return true;
}

// What the placing of the entries will do to dir, in its order: each folder
// not there yet (before what lands in it), each file new or replacing one.
// A folder's index is the entry that needs it first.
PlacingRecord planPlacing(const std::vector<PackageEntry>& entries, int dir, const std::string& key,
                          const std::string& version) {
    PlacingRecord record{key, version, {}};
    std::unordered_set<std::string> known;
    std::function<void(const std::string&, size_t)> folder = [&](const std::string& path, size_t i) {
        if (path.empty() || known.count(path)) return;
        folder(landingParent(path), i);
        if (!folderAt(dir, path)) record.items.push_back(PlacingRecord::Item{'d', i, path});
        known.insert(path);
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry& e = entries[i];
        if (e.directory) {
            folder(e.path, i);
            continue;
        }
        folder(landingParent(e.path), i);
        record.items.push_back(PlacingRecord::Item{presentAt(dir, e.path) ? 'r' : 'n', i, e.path});
    }
    return record;
}

// Flushes the staged files and the folders that hold them, then writes the
// record whole under its temporary name, flushed, and renames it: after
// this a power cut finds either no record (nothing was moved) or all of it.
bool writeRecord(int dir, int staging, const PlacingRecord& record) {
    if (syncfs(staging) != 0) return false;
    std::string text = encodeRecord(record);
    unlinkat(staging, RECORD_TEMP_NAME, 0);
    int fd = openat(staging, RECORD_TEMP_NAME, O_WRONLY | NEW_FILE_FLAGS, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && renameat(staging, RECORD_TEMP_NAME, staging, RECORD_NAME) == 0;
    if (!ok) {
        unlinkat(staging, RECORD_TEMP_NAME, 0);
        return false;
    }
    step("record written");
    return flushed(staging) && flushed(dir);
}

// Removes the record and then the staging folder with the files set aside;
// with keepFiles the files stay, in a staging folder without a record, which
// the next recovery removes (the process's end does not wait for that).
void dropRecord(int dir, int staging, bool keepFiles = false) {
    if (staging >= 0 && unlinkat(staging, RECORD_NAME, 0) == 0) step("record removed");
    if (staging >= 0) close(staging);
    if (!keepFiles && presentAt(dir, STAGING_NAME)) {
        removeTreeAt(dir, STAGING_NAME);
        step("staging removed");
    }
}

// Runs the record's steps in order; false (error set) at the first that
// fails. Each move is made in the folder that holds its path, reached with
// no link followed (ParentOf): a link put on the way after the check fails
// the placing, and nothing lands where it points.
bool applyPlacing(int dir, int staging, const PlacingRecord& record, const std::vector<PackageEntry>& entries,
                  const std::atomic<bool>* stop, std::string& error) {
    for (const PlacingRecord::Item& item : record.items) {
        // The manifest's rename, once every file is in place, finishes the placing even when stopped.
        if (stop && item.kind != 'm' && stop->load(std::memory_order_relaxed)) {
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

// Whether every step of the record was made: each file moved from the
// staging folder and each folder there (a real folder, reached through
// real folders).
bool placedWhole(int dir, int staging, const PlacingRecord& record) {
    for (const PlacingRecord::Item& item : record.items) {
        if (item.kind == 'm') continue;  // saved when the placing is finished
        bool done = item.kind == 'd' ? folderAt(dir, item.path) : !presentAt(staging, stagedFile(item.index));
        if (!done) return false;
    }
    return true;
}

// Undoes the record's steps from the last, reading from the disk which were
// made: a file set aside goes back over its place, a new file that left the
// staging folder is removed, a folder made goes when empty. Each step can be
// taken again, so an undo cut short is finished by the next. Every path is
// reached with no link followed (ParentOf): below a link or a file on the
// way no file of the placing can be, so nothing is removed there, and a
// file set aside that cannot go back that way stays set aside. The paths
// that could not be put back.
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

// What a recovery found and did.
enum class Recovery {
    NOTHING,        // no placing was interrupted
    FINISHED,       // every file was in place: the version was saved
    UNDONE,         // the storage holds what it held before
    UNREADABLE,     // a record that does not read: its staging folder set aside, the version forgotten
    STUCK,          // some files could not be put back (or an unreadable record's folder set aside): it stays
    NEEDS_VERSION,  // every file is in place, and the version is to be saved on the main thread
    NEEDS_MAIN,     // a record that does not read, left for a recovery on the main thread
};

// What the main thread gives a recovery: the user defaults and the log.
struct MainThread {
    std::function<void(const std::string& key, const std::string& version)> save;
    std::function<void(const std::string& line)> say;  // a line logged at once
    std::string dirName;                               // the storage, as the lines name it
    std::string ownKey;                                // the version key of the manager that recovers ("" for none)
};

// What a recovery found, for its line.
struct Found {
    PlacingRecord record;
    std::string lost;       // the paths an undo could not put back
    std::string setAside;   // where an unreadable record's staging folder went, below the storage
    std::string forgotten;  // the key whose version an unreadable record made forgotten
};

// Moves the staging folder to the first free number below UNREADABLE_NAME;
// its path below the storage, "" when it cannot move.
std::string setAsideStaging(int dir) {
    int aside = openOwnFolder(dir, UNREADABLE_NAME, true);
    if (aside < 0) return "";
    std::string name;
    for (unsigned n = 1; name.empty() && n < 100000; ++n) {
        std::string candidate = std::to_string(n);
        struct stat st;
        if (fstatat(aside, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) name = candidate;
    }
    bool moved = !name.empty() && renameat(dir, STAGING_NAME, aside, name.c_str()) == 0;
    moved = moved && flushed(aside) && flushed(dir);
    close(aside);
    if (!moved) return "";
    step("staging set aside");
    return std::string(UNREADABLE_NAME) + "/" + name + "/";
}

size_t fileCount(const PlacingRecord& record) {
    return size_t(std::count_if(record.items.begin(), record.items.end(),
                                [](const PlacingRecord::Item& item) { return item.kind != 'd'; }));
}

std::string versionPart(const PlacingRecord& record) {
    return record.version.empty() ? "" : " (version " + record.version + ")";
}

// Saves the manifest of a placing whose files are all in place: its staged
// text renamed over the saved one (done already when it is no longer staged).
bool placeManifest(int dir, int staging, const PlacingRecord& record) {
    for (const PlacingRecord::Item& item : record.items) {
        if (item.kind != 'm' || !presentAt(staging, stagedFile(item.index))) continue;
        if (renameat(staging, stagedFile(item.index).c_str(), dir, item.path.c_str()) != 0) return false;
        step("manifest saved");
    }
    return true;
}

// Removes the update folders whose owners are gone: a folder whose lock can
// be taken is no live update's.
void removeAbandonedUpdates(int dir) {
    int updates = openat(dir, UPDATES_NAME, FOLDER_FLAGS);
    if (updates < 0) {
        if (errno == ELOOP || errno == ENOTDIR) unlinkat(dir, UPDATES_NAME, 0);
        return;
    }
    std::vector<std::string> names = namesIn(updates);
    for (const std::string& n : names) {
        int fd = openat(updates, n.c_str(), FOLDER_FLAGS);
        if (fd < 0) {
            if (errno == ELOOP || errno == ENOTDIR) unlinkat(updates, n.c_str(), 0);
            continue;
        }
        // Removed while this holds its lock, so its owner-to-be sees it gone and makes another.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) removeTreeAt(updates, n.c_str());
        close(fd);
    }
    close(updates);
    unlinkat(dir, UPDATES_NAME, AT_REMOVEDIR);  // only when empty
}

// With dir locked: finishes or undoes the placing a dead process (or this
// one, stopped) left, and removes the leftovers of downloads and stagings.
// main is null on a thread other than the main one: a version is then not
// saved (NEEDS_VERSION), a record that does not read is left for the main
// thread (NEEDS_MAIN), and nothing is said before the work.
Recovery recoverLocked(int dir, const MainThread* main, Found& found) {
    // Every download is written and removed with the folder locked: one there now is left over.
    removeTreeAt(dir, DOWNLOAD_NAME);
    removeAbandonedUpdates(dir);
    int staging = openat(dir, STAGING_NAME, FOLDER_FLAGS);
    if (staging < 0) {
        if (errno == ELOOP || errno == ENOTDIR) unlinkat(dir, STAGING_NAME, 0);
        return Recovery::NOTHING;
    }
    PlacingRecord& record = found.record;
    std::string text;
    bool absent = false;
    bool read = readAt(staging, RECORD_NAME, text, &absent);
    if (!read && absent) {
        // An unpacking cut before its record: nothing was moved.
        close(staging);
        removeTreeAt(dir, STAGING_NAME);
        return Recovery::NOTHING;
    }
    if (!read || !decodeRecord(text, record)) {
        // What an undo would need stays: the staging folder is set aside, and
        // the version is forgotten first, so the next update lands the whole
        // package over the mix the cut left.
        close(staging);
        if (!main) return Recovery::NEEDS_MAIN;
        found.forgotten = !record.key.empty() ? record.key : main->ownKey;
        if (!found.forgotten.empty()) {
            main->save(found.forgotten, "");
            step("version forgotten");
        }
        found.setAside = setAsideStaging(dir);
        return found.setAside.empty() ? Recovery::STUCK : Recovery::UNREADABLE;
    }
    Recovery result = Recovery::UNDONE;
    std::string files = std::to_string(fileCount(record)) + (fileCount(record) == 1 ? " file" : " files");
    bool whole = placedWhole(dir, staging, record);
    if (whole && !record.key.empty() && !main) {
        close(staging);
        return Recovery::NEEDS_VERSION;
    }
    if (whole && main)
        main->say("finishing the placing of " + files + " interrupted in " + main->dirName + versionPart(record));
    // A manifest that cannot be renamed in leaves the placing to be undone.
    if (whole && placeManifest(dir, staging, record)) {
        if (!record.key.empty()) {
            main->save(record.key, record.version);
            step("version saved");
        }
        result = Recovery::FINISHED;
    } else {
        if (main && !whole)
            main->say("undoing the placing of " + files + " interrupted in " + main->dirName + versionPart(record));
        found.lost = rollBack(dir, staging, record);
        if (!found.lost.empty()) {
            close(staging);
            return Recovery::STUCK;
        }
    }
    dropRecord(dir, staging);
    return result;
}

// The line that says what a recovery did; "" when it did nothing to tell.
std::string recoveryLine(Recovery result, const std::string& dirName, const Found& found) {
    std::string version = versionPart(found.record);
    std::string forgotten = found.forgotten.empty() ? "no version is forgotten"
                                                    : "the version saved under " + found.forgotten +
                                                          " is forgotten, so the next update lands the whole package";
    switch (result) {
        case Recovery::NOTHING: return "";
        case Recovery::FINISHED: return "finished the placing interrupted in " + dirName + version;
        case Recovery::UNDONE: return "undid the placing interrupted in " + dirName + version;
        case Recovery::UNREADABLE:
            return "the placing record in " + dirName + STAGING_NAME +
                   "/ does not read: the storage holds an unknown mix of its files; what the placing set aside is "
                   "kept in " +
                   dirName + found.setAside + ", and " + forgotten;
        case Recovery::STUCK:
            if (!found.lost.empty())
                return "cannot undo the placing interrupted in " + dirName + version + ": not put back: " + found.lost;
            return "the placing record in " + dirName + STAGING_NAME +
                   "/ does not read, and its folder cannot be set aside: the storage holds an unknown mix of its "
                   "files, and " +
                   forgotten;
        case Recovery::NEEDS_VERSION:
            return "the placing interrupted in " + dirName + version + " waits for its version to be saved";
        case Recovery::NEEDS_MAIN:
            return "the placing record in " + dirName + STAGING_NAME +
                   "/ does not read; the next manager made over the storage sets it aside";
    }
    return "";
}

void saveVersion(const std::string& key, const std::string& version) {
    UserDefault::getInstance()->setStringForKey(key.c_str(), version);
    UserDefault::getInstance()->flush();
}

// On the main thread, with dir locked; ownKey is the version key of the
// manager that recovers, forgotten when a record that does not read names
// none.
Recovery recoverOnMainThread(int dir, const std::string& dirName, const std::string& ownKey) {
    MainThread main{saveVersion, [](const std::string& line) { log("AssetsManager: %s", line.c_str()); }, dirName,
                    ownKey};
    Found found;
    Recovery result = recoverLocked(dir, &main, found);
    std::string line = recoveryLine(result, dirName, found);
    if (!line.empty()) log("AssetsManager: %s", line.c_str());
    return result;
}

// Takes the lock of an open storage folder, waiting while another placing
// holds it; false when stop turned true first or the lock cannot be had.
bool lockStorage(int dir, const std::atomic<bool>* stop) {
    while (flock(dir, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Unpackings run one at a time in the process.
std::mutex unpackingTurn;

// The tail of a file where its end of central directory record is.
std::vector<unsigned char> readTail(int fd, zip_uint64_t& tailStart) {
    std::vector<unsigned char> tail;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size <= 0) return tail;
    off_t size = st.st_size;
    off_t start = size > off_t(zipentries::TAIL_BYTES) ? size - off_t(zipentries::TAIL_BYTES) : 0;
    tail.resize(size_t(size - start));
    ssize_t n = pread(fd, tail.data(), tail.size(), start);
    tail.resize(n > 0 ? size_t(n) : 0);
    tailStart = zip_uint64_t(start);
    return tail;
}

// Opens a package read only from an open file. An archive with a stub in
// front of it (its offsets counted from the archive's start) is read from
// the stub's end.
zip_t* openPackage(int fd, std::string& error) {
    zip_uint64_t tailStart = 0;
    std::vector<unsigned char> tail = readTail(fd, tailStart);
    zip_uint64_t stub = zipentries::stubLength(tail.data(), tail.size(), tailStart);
    zip_error_t status;
    zip_error_init(&status);
    zip_t* zip = nullptr;
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    if (!file && copy >= 0) close(copy);
    if (!file) {
        zip_error_set(&status, ZIP_ER_OPEN, errno);
    } else if (zip_source_t* source = zip_source_filep_create(file, stub, -1, &status)) {
        zip = zip_open_from_source(source, ZIP_RDONLY, &status);
        if (!zip) zip_source_free(source);
    } else {
        std::fclose(file);
    }
    if (!zip) error = "the package is " + zipentries::openError(zip_error_code_zip(&status));
    zip_error_fini(&status);
    return zip;
}

// The live unpackings, which the process's end stops; never freed, so that
// an unpacking freed during the exit still finds it.
std::mutex& liveMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<Unpacking*>& live() {
    static auto* list = new std::vector<Unpacking*>;
    return *list;
}

// Downloads of this process get names no other has.
std::atomic<unsigned long> downloadCount{0};

// The name a compressed asset is kept under in its folder of an update while it unpacks there.
const char* const COMPRESSED_ASSET_NAME = "asset.zip";

// Whether the process's end stopped the task: then the files a staging
// folder holds are left to the next recovery, once it holds no record.
bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Whether a link cannot be made where a move can: a file system without links.
bool noLinksHere(int code) { return code == EPERM || code == EOPNOTSUPP || code == EMLINK || code == EXDEV; }

// Places an AssetsManagerEx update with dir locked, the recovery made: its
// entries checked against what the storage holds (as a package's are), the
// staged files linked (moved, where the file system has no links) into the
// staging folder and the manifest written whole beside them, the record
// written, and the placing made, the manifest renamed in last. False (error
// set) with the storage as it was, or with the record kept when a file
// cannot be put back.
bool placeUpdateLocked(int dir, const std::string& dirName, const UpdateFolder& update,
                       const std::vector<StagedEntry>& staged, const std::string& manifest, const std::string& version,
                       const std::atomic<bool>* stop, std::string& error) {
    std::lock_guard<std::mutex> turn(unpackingTurn);
    Landings landings(dir);
    std::vector<PackageEntry> entries;
    for (const StagedEntry& e : staged) {
        std::string reason = landings.take(e.path, e.directory);
        if (!reason.empty()) {
            error = "cannot land " + e.name + ": " + reason;
            return false;
        }
        entries.push_back(PackageEntry{entries.size(), e.name, e.path, e.directory});
    }
    // What an earlier unpacking left here holds no record (the recovery ran first).
    removeTreeAt(dir, STAGING_NAME);
    int staging = openOwnFolder(dir, STAGING_NAME, true, "staging made");
    if (staging < 0) {
        error = std::string("cannot create ") + STAGING_NAME;
        return false;
    }
    bool ok = true;
    for (size_t i = 0; ok && i < staged.size(); ++i) {
        const StagedEntry& e = staged[i];
        if (e.directory) continue;
        if (stop && stop->load(std::memory_order_relaxed)) {
            error = "stopped";
            ok = false;
            break;
        }
        int from = openat(update.fd(), e.folder.c_str(), FOLDER_FLAGS);
        std::string to = stagedFile(i);
        ok = from >= 0 && (linkat(from, e.file.c_str(), staging, to.c_str(), 0) == 0 ||
                           (noLinksHere(errno) && renameat(from, e.file.c_str(), staging, to.c_str()) == 0));
        int code = errno;
        if (from >= 0) close(from);
        if (ok)
            step("gathered " + e.path);
        else
            error = "cannot stage " + e.name + ": " + std::strerror(code);
    }
    if (ok) {
        std::string file = stagedFile(staged.size());
        int out = openat(staging, file.c_str(), O_WRONLY | NEW_FILE_FLAGS, 0644);
        errno = 0;
        bool written = out >= 0 && writeAll(out, manifest.data(), manifest.size());
        int code = errno ? errno : ENOSPC;
        if (out >= 0 && close(out) != 0 && written) {
            written = false;
            code = errno;
        }
        ok = written;
        if (ok)
            step(std::string("gathered ") + MANIFEST_NAME);
        else
            error = "cannot save " + dirName + MANIFEST_NAME + ": cannot write it: " + std::strerror(code);
    }
    PlacingRecord record;
    if (ok) {
        record = planPlacing(entries, dir, "", version);
        record.items.push_back(PlacingRecord::Item{'m', staged.size(), MANIFEST_NAME});
        entries.push_back(PackageEntry{staged.size(), MANIFEST_NAME, MANIFEST_NAME, false});
        ok = writeRecord(dir, staging, record);
        if (!ok) {
            error = "cannot write the placing's record";
            record.items.clear();
        }
    }
    if (!ok && record.items.empty()) {
        close(staging);
        if (!stopped(stop)) removeTreeAt(dir, STAGING_NAME);
        return false;
    }
    ok = applyPlacing(dir, staging, record, entries, stop, error);
    if (!ok) {
        std::string lost = rollBack(dir, staging, record);
        if (!lost.empty()) {
            // The record stays: a later recovery tries again.
            error += "; not put back: " + lost;
            close(staging);
            return false;
        }
    } else {
        // Every move is on the disk before the record goes, so that a power
        // cut never finds the new manifest's files without it or a record.
        syncfs(dir);
    }
    dropRecord(dir, staging, stopped(stop));
    return ok;
}

// Whether the process's end has begun to stop the unpackings.
std::atomic<bool> endBegun{false};

}  // namespace

const char* const MANIFEST_NAME = "project.manifest";

void setPlacingStepHook(PlacingStepHook hook) { stepHook.store(hook, std::memory_order_release); }

bool safeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    bool first = true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        // The staging directory is removed after every unpacking, the
        // download's once it is unpacked, an update's once it is placed, and
        // the folder of unreadable records keeps what they left: nothing may
        // land in them.
        if (first && (part == STAGING_NAME || part == DOWNLOAD_NAME || part == UPDATES_NAME || part == UNREADABLE_NAME))
            return false;
        if (!part.empty() && part != ".") first = false;
        start = end + 1;
    }
    return true;
}

bool LeftOut::covers(const std::string& path) const {
    for (const std::string& p : paths)
        if (path.compare(0, p.size(), p) == 0 && (path.size() == p.size() || path[p.size()] == '/')) return true;
    return false;
}

bool checkPackage(zip_t* zip, int dir, unsigned long maxBytes, std::vector<PackageEntry>& entries, std::string& error,
                  LeftOut* leftOut) {
    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count <= 0) {
        error = "the package holds no entries";
        return false;
    }
    Landings landings(dir);
    unsigned long total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            error = "a broken entry";
            return false;
        }
        // The name as it lands: one without the UTF-8 flag that is no valid
        // UTF-8 is read as code page 437 and converted to UTF-8.
        std::string name = st.name;
        if (name.size() > MAX_ENTRY_NAME) {
            error = "refused entry: a name of " + std::to_string(name.size()) + " bytes";
            return false;
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        bool link = zip_file_get_external_attributes(zip, i, 0, &system, &attributes) == 0 &&
                    system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        if (!safeEntryName(name) || link) {
            error = "refused entry: " + name;
            return false;
        }
        std::string unread = zipentries::unreadForm(st);
        if (!unread.empty()) {
            error = "refused entry: " + name + " is " + unread + ", which is not read";
            return false;
        }
        if (st.size > maxBytes || total > maxBytes - st.size) {
            error = "the package unpacks to more than the limit";
            return false;
        }
        total += (unsigned long)st.size;
        bool directory = isDirectoryEntry(name);
        std::string path = landingPath(name);
        // A folder entry "./" names the storage folder itself, which is there.
        if (path.empty() && directory) continue;
        if (leftOut && leftOut->covers(path)) {
            leftOut->names.push_back(name);
            continue;
        }
        std::string reason = path.empty() ? "it names the storage folder" : landings.take(path, directory);
        if (!reason.empty()) {
            error = "refused entry: " + name + ": " + reason;
            return false;
        }
        entries.push_back(PackageEntry{i, name, path, directory});
    }
    return true;
}

bool unpackPackage(zip_t* zip, const std::vector<PackageEntry>& entries, int staging, unsigned long maxBytes,
                   const std::atomic<bool>* stop, std::string& error) {
    unsigned long written = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry& e = entries[i];
        if (e.directory) continue;
        if (stop && stop->load(std::memory_order_relaxed)) {
            error = "stopped";
            return false;
        }
        zip_file_t* in = zip_fopen_index(zip, e.index, 0);
        if (!in) {
            error = "cannot unpack " + e.name + ": " + zip_strerror(zip);
            return false;
        }
        int out = openat(staging, stagedFile(i).c_str(), O_WRONLY | NEW_FILE_FLAGS, 0644);
        bool ok = out >= 0;
        char buffer[16384];
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(in, buffer, sizeof buffer)) > 0) {
            written += (unsigned long)n;
            ok = written <= maxBytes && writeAll(out, buffer, size_t(n));
        }
        // A CRC or length mismatch shows as a failed read.
        std::string reason = n < 0 ? std::string(": ") + zip_file_strerror(in) : "";
        if (n < 0) ok = false;
        if (out >= 0) ok = close(out) == 0 && ok;
        zip_fclose(in);
        if (!ok) {
            error = "cannot unpack " + e.name + reason;
            return false;
        }
        step("staged " + e.path);
    }
    return true;
}

bool unzipLocked(int zipFile, int dir, const std::string& key, const std::string& version, unsigned long maxBytes,
                 const std::atomic<bool>* stop, std::string& error, LeftOut* leftOut) {
    std::lock_guard<std::mutex> turn(unpackingTurn);
    zip_t* zip = openPackage(zipFile, error);
    if (!zip) return false;
    std::vector<PackageEntry> entries;
    bool ok = checkPackage(zip, dir, maxBytes, entries, error, leftOut);
    int staging = -1;
    if (ok) {
        // What an earlier unpacking left here holds no record (the recovery ran first).
        removeTreeAt(dir, STAGING_NAME);
        staging = openOwnFolder(dir, STAGING_NAME, true, "staging made");
        ok = staging >= 0;
        if (!ok) error = std::string("cannot create ") + STAGING_NAME;
    }
    ok = ok && unpackPackage(zip, entries, staging, maxBytes, stop, error);
    zip_discard(zip);
    if (!ok) {
        if (staging >= 0) close(staging);
        if (!stopped(stop)) removeTreeAt(dir, STAGING_NAME);
        return false;
    }
    PlacingRecord record = planPlacing(entries, dir, key, version);
    if (!writeRecord(dir, staging, record)) {
        error = "cannot write the placing's record";
        close(staging);
        removeTreeAt(dir, STAGING_NAME);
        return false;
    }
    ok = applyPlacing(dir, staging, record, entries, stop, error);
    if (!ok) {
        std::string lost = rollBack(dir, staging, record);
        if (!lost.empty()) {
            // The record stays: a later recovery tries again.
            error += "; not put back: " + lost;
            close(staging);
            return false;
        }
    }
    // A version to save keeps the record until it is saved.
    if (ok && !key.empty()) {
        close(staging);
        return true;
    }
    dropRecord(dir, staging, stopped(stop));
    return ok;
}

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
    close(folder);  // and the lock with it
    return ok;
}

void recoverStorage(const std::string& dir, const std::string& key) {
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "AssetsManager");
    if (real.empty()) return;
    int folder = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    // A placing under way (this process's or another's) holds the lock: it is left to itself.
    if (flock(folder, LOCK_EX | LOCK_NB) == 0) recoverOnMainThread(folder, real + "/", key);
    close(folder);
}

// ============================================================= update folders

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
        close(_fd);
        unlinkat(_dirFd, UPDATES_NAME, AT_REMOVEDIR);  // only when empty
    }
    if (_updatesFd >= 0) close(_updatesFd);
    if (_dirFd >= 0) close(_dirFd);
}

std::string UpdateFolder::makeAssetFolder(int& fd) {
    fd = -1;
    if (_fd < 0) return "";
    std::string name = std::to_string(++_assets);
    if (mkdirat(_fd, name.c_str(), 0755) != 0) return "";
    fd = openat(_fd, name.c_str(), FOLDER_FLAGS);
    return fd >= 0 ? name : "";
}

void UpdateFolder::dropAssetFolder(const std::string& name) {
    if (_fd >= 0 && !name.empty()) removeTreeAt(_fd, name.c_str());
}

bool UpdateFolder::stageFile(const std::string& asset, const std::vector<char>& body, const LeftOut& leftOut,
                             std::vector<StagedEntry>& staged, std::string& error) {
    staged.clear();
    std::string path = safeEntryName(asset) ? landingPath(asset) : "";
    if (path.empty()) {
        error = safeEntryName(asset) ? "it names the storage folder" : "refused asset path: " + asset;
        return false;
    }
    if (leftOut.covers(path)) return true;
    // As a package entry lands: each folder on the way a real folder of the
    // storage or not there yet (a link is no folder), and the file no folder.
    Landings landings(_dirFd);
    error = landings.take(path, false);
    if (!error.empty()) return false;
    int sub = -1;
    std::string folder = makeAssetFolder(sub);
    if (folder.empty()) {
        error = _fd < 0 ? _error : "cannot create a folder in " + _dir + UPDATES_NAME + "/";
        return false;
    }
    const char* file = "0";
    int out = openat(sub, file, O_WRONLY | NEW_FILE_FLAGS, 0644);
    errno = 0;
    bool written = out >= 0 && writeAll(out, body.data(), body.size());
    int code = errno ? errno : ENOSPC;
    if (out >= 0 && close(out) != 0 && written) {
        written = false;
        code = errno;
    }
    close(sub);
    if (!written) {
        dropAssetFolder(folder);
        error = std::string("cannot write it: ") + std::strerror(code);
        return false;
    }
    staged.push_back(StagedEntry{asset, path, false, folder, file});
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

// ================================================================= Unpacking

Unpacking::Unpacking() { enlist(); }

void Unpacking::enlist() {
    {
        std::lock_guard<std::mutex> hold(liveMutex());
        live().push_back(this);
    }
    // Registered once the process runs (not with the statics), so the exit
    // stops the unpackings before the statics that were made before go; the
    // loop's end stops them earlier, before the teardown.
    static std::once_flag registered;
    std::call_once(registered, [] {
        Services::addLoopEndWork(&Unpacking::endAll);
        std::atexit([] { Unpacking::endAll(); });
    });
}

bool Unpacking::openStorage(const std::string& dir) {
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "AssetsManager");
    if (real.empty()) {
        _error = "the storage is outside the writable path";
        _done.store(true, std::memory_order_release);
        return false;
    }
    _dir = real + "/";
    _dirFd = makePackageFolders(_dir) ? open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (_dirFd < 0) {
        _error = "cannot open " + _dir;
        _done.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

void Unpacking::recoverNow() {
    // Free now: an interrupted placing is finished or undone here, where its version can be saved.
    if (flock(_dirFd, LOCK_EX | LOCK_NB) == 0) {
        _locked = true;
        recoverOnMainThread(_dirFd, _dir, _key);
    }
}

Unpacking::Unpacking(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes,
                     const std::string& key, const std::string& version, std::vector<std::string> leftOut)
    : Unpacking() {
    _key = key;
    _version = version;
    _leftOut.paths = std::move(leftOut);
    if (!openStorage(dir)) return;
    recoverNow();
    _thread = std::thread(&Unpacking::run, this, std::move(body), name, maxBytes);
}

std::unique_ptr<Unpacking> Unpacking::stage(std::vector<char> body, const std::string& asset, UpdateFolder& folder,
                                            unsigned long maxBytes, std::vector<std::string> leftOut) {
    std::unique_ptr<Unpacking> task(new Unpacking());
    task->_update = &folder;
    task->_asset = asset;
    task->_dir = folder.storage();
    task->_leftOut.paths = std::move(leftOut);
    if (!folder.ok()) {
        task->_error = folder.error();
        task->_done.store(true, std::memory_order_release);
        return task;
    }
    task->_thread = std::thread(&Unpacking::runStage, task.get(), std::move(body), maxBytes);
    return task;
}

std::unique_ptr<Unpacking> Unpacking::place(UpdateFolder& folder, std::vector<StagedEntry> entries,
                                            std::string manifest, const std::string& version) {
    std::unique_ptr<Unpacking> task(new Unpacking());
    task->_update = &folder;
    task->_staged = std::move(entries);
    task->_manifest = std::move(manifest);
    task->_version = version;
    if (!task->openStorage(folder.storage())) return task;
    task->recoverNow();
    task->_thread = std::thread(&Unpacking::runPlace, task.get());
    return task;
}

Unpacking::~Unpacking() {
    end();
    std::lock_guard<std::mutex> hold(liveMutex());
    auto& list = live();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Unpacking::endAll() {
    std::vector<Unpacking*> list;
    {
        std::lock_guard<std::mutex> hold(liveMutex());
        list = live();
    }
    // Every task is told first, so that none goes on placing while another is waited for.
    for (Unpacking* unpacking : list) unpacking->_stop.store(true);
    endBegun.store(true);  // after the stops: whoever sees it sees them too
    for (Unpacking* unpacking : list) unpacking->end();
}

bool Unpacking::ending() { return endBegun.load(); }

void Unpacking::end() {
    if (_ended) return;
    _ended = true;
    _stop.store(true);
    if (_thread.joinable()) _thread.join();
    // Landed, its version not saved: every file is in place, so it is finished, not thrown away.
    if (_pending) finishPending(true);
    if (_dirFd >= 0) close(_dirFd);  // and the lock with it
    _dirFd = -1;
    _locked = false;
}

void Unpacking::finishPending(bool ending) {
    _pending = false;
    saveVersion(_key, _version);
    step("version saved");
    dropRecord(_dirFd, openat(_dirFd, STAGING_NAME, FOLDER_FLAGS), ending);
}

void Unpacking::finish() {
    if (!done() || _ended) return;
    if (!_notice.empty()) log("AssetsManager: %s", _notice.c_str());
    _notice.clear();
    if (_pending) finishPending(false);
    if (_locked) flock(_dirFd, LOCK_UN);
    _locked = false;
}

bool Unpacking::lockAndRecover() {
    if (!_locked) _locked = lockStorage(_dirFd, &_stop);
    Found found;
    Recovery recovery = _locked ? recoverLocked(_dirFd, nullptr, found) : Recovery::NOTHING;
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

void Unpacking::run(std::vector<char> body, const std::string& name, unsigned long maxBytes) {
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
    if (_locked && !_pending) {
        flock(_dirFd, LOCK_UN);
        _locked = false;
    }
    _done.store(true, std::memory_order_release);
}

void Unpacking::runStage(std::vector<char> body, unsigned long maxBytes) {
    int sub = -1;
    std::string folder = _update->makeAssetFolder(sub);
    if (folder.empty()) {
        _outcome = Outcome::NOT_STORED;
        _error = "cannot create a folder in " + _dir + UPDATES_NAME + "/";
        _done.store(true, std::memory_order_release);
        return;
    }
    bool ok = false;
    int out = openat(sub, COMPRESSED_ASSET_NAME, O_RDWR | NEW_FILE_FLAGS, 0644);
    bool written = out >= 0 && writeAll(out, body.data(), body.size());
    std::vector<char>().swap(body);
    if (!written) {
        _outcome = Outcome::NOT_WRITTEN;
        _error = "cannot write " + _asset + " in " + _dir + UPDATES_NAME + "/";
    } else {
        // Checked against what the storage holds now; the placing checks again.
        _outcome = Outcome::NOT_UNPACKED;
        std::vector<PackageEntry> entries;
        zip_t* zip = openPackage(out, _error);
        ok = zip && checkPackage(zip, _update->storageFd(), maxBytes, entries, _error, &_leftOut) &&
             unpackPackage(zip, entries, sub, maxBytes, &_stop, _error);
        if (zip) zip_discard(zip);
        for (size_t i = 0; ok && i < entries.size(); ++i) {
            const PackageEntry& e = entries[i];
            _staged.push_back(
                StagedEntry{_asset + ": " + e.name, e.path, e.directory, folder, e.directory ? "" : stagedFile(i)});
        }
        if (ok) _outcome = Outcome::LANDED;
    }
    if (out >= 0) close(out);
    unlinkat(sub, COMPRESSED_ASSET_NAME, 0);
    close(sub);
    if (!ok) _update->dropAssetFolder(folder);
    _done.store(true, std::memory_order_release);
}

void Unpacking::runPlace() {
    if (lockAndRecover()) {
        bool ok = placeUpdateLocked(_dirFd, _dir, *_update, _staged, _manifest, _version, &_stop, _error);
        _outcome = ok ? Outcome::LANDED : Outcome::NOT_UNPACKED;
    }
    if (_locked) {
        flock(_dirFd, LOCK_UN);
        _locked = false;
    }
    _done.store(true, std::memory_order_release);
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
