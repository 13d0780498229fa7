// The entries of a package and their checks, with libzip and system calls only.
#include "extension/AssetsEntries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "extension/AssetsFolders.h"
#include "extension/AssetsManager.h"
#include "platform/ZipEntries.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// The longest entry name a package may hold, in bytes.
const size_t MAX_ENTRY_NAME = 1023;

// A name ending in '/' is a folder entry; the empty name is not one.
bool isDirectoryEntry(const std::string& name) { return !name.empty() && name.back() == '/'; }

// The tail of a file where its end of central directory record is.
std::vector<unsigned char> readTail(int fd, zip_uint64_t& tailStart) {
    std::vector<unsigned char> tail;
    struct stat st;
    // When fstat fails or the file is empty, the tail is empty and tailStart keeps the caller's
    // value.
    if (fstat(fd, &st) != 0 || st.st_size <= 0) return tail;
    off_t size = st.st_size;
    // A file no longer than TAIL_BYTES is read whole, from offset 0.
    off_t start = size > off_t(zipentries::TAIL_BYTES) ? size - off_t(zipentries::TAIL_BYTES) : 0;
    tail.resize(size_t(size - start));
    ssize_t n = pread(fd, tail.data(), tail.size(), start);
    // A failed or empty pread leaves an empty tail rather than a negative size.
    tail.resize(n > 0 ? size_t(n) : 0);
    tailStart = zip_uint64_t(start);
    return tail;
}

// Whether an entry is a symbolic link, by the Unix mode in its attributes.
bool linkEntry(zip_t* zip, zip_uint64_t i) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For a Unix-made entry, the high 16 bits of the external attributes hold its st_mode.
    return zip_file_get_external_attributes(zip, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX &&
           ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The reason an entry's name, form or size refuses the package ("" when
// none); total counts the sizes of the entries so far.
std::string entryRefusal(zip_t* zip, zip_uint64_t i, const zip_stat_t& st, unsigned long maxBytes,
                         unsigned long& total) {
    // The name as it lands: one without the UTF-8 flag that is no valid
    // UTF-8 is read as code page 437 and converted to UTF-8.
    std::string name = st.name;
    // The length is checked first, so an overlong name is reported by its size and is not echoed.
    if (name.size() > MAX_ENTRY_NAME) return "refused entry: a name of " + std::to_string(name.size()) + " bytes";
    if (!safeEntryName(name) || linkEntry(zip, i)) return "refused entry: " + name;
    std::string unread = zipentries::unreadForm(st);
    if (!unread.empty()) return "refused entry: " + name + " is " + unread + ", which is not read";
    // st.size is compared with maxBytes before it is subtracted, so the subtraction cannot wrap.
    // For example, with maxBytes 100 and total 70, an entry of 40 is refused because 70 > 60.
    if (st.size > maxBytes || total > maxBytes - st.size) return "the package unpacks to more than the limit";
    total += (unsigned long)st.size;
    return "";
}

}  // namespace

bool safeEntryName(const std::string& name) {
    // Empty and absolute names are refused, including names that start with a Windows backslash.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // A backslash or a colon anywhere could act as a separator or a drive on some systems.
    if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return false;
    // A std::string can hold an embedded NUL, which would cut the name short once it reaches a
    // system call.
    if (name.find('\0') != std::string::npos) return false;
    bool first = true;
    size_t start = 0;
    // The test uses <=, so a trailing empty part is still visited; start becomes size+1 after the
    // last part.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        // ".." is refused in any position, not only the first.
        if (part == "..") return false;
        // The staging folder is removed after every unpacking, the
        // download's once it is unpacked, an update's once it is placed, and
        // the folder of unreadable records keeps what they left: nothing may
        // land in them.
        if (first && (part == STAGING_NAME || part == DOWNLOAD_NAME || part == UPDATES_NAME || part == UNREADABLE_NAME))
            return false;
        // Empty and "." parts do not end the first-part test, so "./.staging/x" and "a" after "//"
        // are judged as first parts.
        if (!part.empty() && part != ".") first = false;
        start = end + 1;
    }
    return true;
}

std::string landingPath(const std::string& name) {
    std::string path;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // For example, "./" yields "", and "a/./b" yields "a/b".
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
    // "a/b/c" gives "a/b"; a path with no '/' gives "".
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool LeftOut::covers(const std::string& path) const {
    // Matching stops at a part boundary: "ab" covers "ab" and "ab/c" but not "abc".
    for (const std::string& p : paths)
        if (path.compare(0, p.size(), p) == 0 && (path.size() == p.size() || path[p.size()] == '/')) return true;
    return false;
}

std::string Landings::take(const std::string& path, bool folder) {
    std::string parent = landingParent(path);
    // The folders above the path must be known, and be folders, before the path itself is judged.
    std::string reason = parent.empty() ? "" : imply(parent);
    if (!reason.empty()) return reason;
    auto it = _paths.find(path);
    // Paths that are known but unnamed come only from imply, so they are always folders. Naming
    // one as a folder only marks it named.
    if (it != _paths.end()) {
        if (it->second.named) return "it names the same path as an earlier entry";
        if (!folder) return "it is a file where the package has a folder";
        it->second.named = true;
        return "";
    }
    return add(path, folder, true);
}

std::string Landings::imply(const std::string& folder) {
    auto it = _paths.find(folder);
    // The walk up stops at the first known ancestor; a known file there refuses everything below
    // it.
    if (it != _paths.end()) return it->second.folder ? "" : folder + " is a file of the package";
    std::string parent = landingParent(folder);
    std::string reason = parent.empty() ? "" : imply(parent);
    // Each ancestor is added after its own parent is, so add always finds the parent's present
    // flag already recorded.
    return reason.empty() ? add(folder, true, false) : reason;
}

std::string Landings::add(const std::string& path, bool folder, bool named) {
    // Below a folder the storage does not have, nothing is there yet.
    std::string parent = landingParent(path);
    // If the parent is absent from the storage, its children cannot be there, so the disk is not
    // consulted.
    bool look = parent.empty() || _paths[parent].present;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW reports a link as a link, so a link where a folder is needed fails the
    // S_ISDIR test below.
    bool present = look && fstatat(_dir, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (present && folder && !S_ISDIR(st.st_mode)) return path + " is no folder in the storage";
    // A file may land on anything in the storage that is not a folder.
    if (present && !folder && S_ISDIR(st.st_mode)) return path + " is a folder in the storage";
    _paths[path] = Landing{folder, named, present};
    return "";
}

zip_t* openPackage(int fd, std::string& error) {
    zip_uint64_t tailStart = 0;
    std::vector<unsigned char> tail = readTail(fd, tailStart);
    // The stub length found in the tail becomes the offset the archive is read from.
    zip_uint64_t stub = zipentries::stubLength(tail.data(), tail.size(), tailStart);
    zip_error_t status;
    zip_error_init(&status);
    zip_t* zip = nullptr;
    // libzip closes the FILE it is given, so it gets a duplicate and the caller's fd stays open.
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    // If fdopen fails, the duplicate has no owner and is closed here.
    if (!file && copy >= 0) close(copy);
    if (!file) {
        zip_error_set(&status, ZIP_ER_OPEN, errno);
    } else if (zip_source_t* source = zip_source_filep_create(file, stub, -1, &status)) {
        zip = zip_open_from_source(source, ZIP_RDONLY, &status);
        // On a failed open, the source is still the caller's to free, and freeing it closes the
        // FILE.
        if (!zip) zip_source_free(source);
    } else {
        std::fclose(file);
    }
    // error is set only on failure; on success it keeps its value.
    if (!zip) error = "the package is " + zipentries::openError(zip_error_code_zip(&status));
    zip_error_fini(&status);
    return zip;
}

bool checkPackage(zip_t* zip, int dir, unsigned long maxBytes, std::vector<PackageEntry>& entries, std::string& error,
                  LeftOut* leftOut) {
    zip_int64_t count = zip_get_num_entries(zip, 0);
    // zip_get_num_entries returns -1 on failure, and that is refused as well as 0.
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
        // Each accepted entry sets error back to "", so a true return leaves error empty.
        error = entryRefusal(zip, i, st, maxBytes, total);
        if (!error.empty()) return false;
        std::string name = st.name;
        bool directory = isDirectoryEntry(name);
        std::string path = landingPath(name);
        // A folder entry "./" names the storage folder itself, which is there.
        if (path.empty() && directory) continue;
        // A left-out entry has already counted toward maxBytes and passed the name checks. It
        // takes no landing, so it is checked neither against the storage nor against other
        // entries.
        if (leftOut && leftOut->covers(path)) {
            leftOut->names.push_back(name);
            continue;
        }
        // A file entry whose path is empty, such as ".", would replace the storage folder itself.
        std::string reason = path.empty() ? "it names the storage folder" : landings.take(path, directory);
        if (!reason.empty()) {
            error = "refused entry: " + name + ": " + reason;
            return false;
        }
        // The index is kept so that unpacking opens the entry by index, not by name.
        entries.push_back(PackageEntry{i, name, path, directory});
    }
    return true;
}

bool unpackPackage(zip_t* zip, const std::vector<PackageEntry>& entries, int staging, unsigned long maxBytes,
                   const std::atomic<bool>* stop, std::string& error) {
    // The bytes actually decompressed are counted across all files, so a size field that
    // understates an entry is still held to maxBytes.
    unsigned long written = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry& e = entries[i];
        // Folders are only listed; the placing makes them, so nothing is staged for one.
        if (e.directory) continue;
        // The stop flag is read only between files, not during a file's copy.
        if (stopped(stop)) {
            error = "stopped";
            return false;
        }
        zip_file_t* in = zip_fopen_index(zip, e.index, 0);
        if (!in) {
            error = "cannot unpack " + e.name + ": " + zip_strerror(zip);
            return false;
        }
        // The staged name is the entry's place i in the list, and O_EXCL refuses a file already
        // there.
        int out = openat(staging, stagedFile(i).c_str(), O_WRONLY | NEW_FILE_FLAGS, 0644);
        bool ok = out >= 0;
        char buffer[16384];
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(in, buffer, sizeof buffer)) > 0) {
            written += (unsigned long)n;
            // written grows before the test, so the chunk that crosses maxBytes is never written.
            ok = written <= maxBytes && writeAll(out, buffer, size_t(n));
        }
        // A CRC or length mismatch shows as a failed read.
        std::string reason = n < 0 ? std::string(": ") + zip_file_strerror(in) : "";
        if (n < 0) ok = false;
        // close runs first in the expression, so the descriptor is closed even after a failed
        // write.
        if (out >= 0) ok = close(out) == 0 && ok;
        zip_fclose(in);
        if (!ok) {
            // A file that failed part-way is left in the staging folder.
            error = "cannot unpack " + e.name + reason;
            return false;
        }
        step("staged " + e.path);
    }
    return true;
}

std::string stagedFile(size_t i) { return std::to_string(i); }
// Place 3 is staged as "3", and the file it replaces is set aside as "3.old".
std::string setAsideFile(size_t i) { return std::to_string(i) + ".old"; }

// A null flag means the job cannot be stopped. The load is relaxed because only the flag itself is
// read.
bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

}  // namespace assets
}  // namespace extension
}  // namespace cc
