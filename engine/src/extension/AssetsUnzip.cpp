// The checked unpacking of the asset managers' packages with libzip. Below the
// storage folder it works with system calls only (no FileUtils, no log), so
// that a worker thread can run it: the folder is confined to the writable
// path once, on the caller's thread, before.
#include "extension/AssetsUnzip.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "extension/AssetsManager.h"
#include "platform/FileUtils.h"
#include "platform/ZipEntries.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// The directory below the target that a package unpacks into before its files move into place.
const char* const STAGING_NAME = ".staging";
// The directory below the target that downloads are kept in until they are unpacked.
const char* const DOWNLOAD_NAME = ".download";
// The longest entry name a package may hold, in bytes.
const size_t MAX_ENTRY_NAME = 1023;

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

int removeUnpackedEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// Removes a directory and what it holds; a link in its place is left alone.
void removePackageTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        nftw(path.c_str(), removeUnpackedEntry, 16, FTW_DEPTH | FTW_PHYS);
}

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
    explicit Landings(const std::string& dir) : _dir(dir) {}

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
        bool present = look && lstat((_dir + path).c_str(), &st) == 0;
        if (present && folder && !S_ISDIR(st.st_mode)) return path + " is no folder in the storage";
        if (present && !folder && S_ISDIR(st.st_mode)) return path + " is a folder in the storage";
        _paths[path] = Landing{folder, named, present};
        return "";
    }

    std::string _dir;
    std::unordered_map<std::string, Landing> _paths;
};

// The file an entry unpacks to, and the file it replaces set aside.
std::string stagedFile(const std::string& staging, size_t i) { return staging + std::to_string(i); }
std::string setAsideFile(const std::string& staging, size_t i) { return staging + std::to_string(i) + ".old"; }

// Unpackings run one at a time: two managers over one storage folder share
// its staging folder.
std::mutex unpackingTurn;

bool stopAsked(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// What the last pass did, to undo it.
struct Placing {
    const std::string& dir;
    const std::string& staging;
    std::unordered_set<std::string> folders;      // known to be there
    std::vector<std::string> made;                // folders made, in order
    std::vector<std::pair<size_t, bool>> placed;  // entries placed, and whether they replaced a file

    // Makes a folder below dir and its missing parents, each once.
    bool makeFolder(const std::string& path) {
        if (path.empty() || folders.count(path)) return true;
        if (!makeFolder(landingParent(path))) return false;
        std::string full = dir + path;
        struct stat st;
        if (mkdir(full.c_str(), 0755) == 0)
            made.push_back(full);
        else if (errno != EEXIST || lstat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        folders.insert(path);
        return true;
    }

    // Moves a file into place, the one it replaces set aside.
    bool place(size_t i, const std::string& path) {
        if (!makeFolder(landingParent(path))) return false;
        std::string target = dir + path, aside = setAsideFile(staging, i);
        struct stat st;
        bool replaces = lstat(target.c_str(), &st) == 0;
        if (replaces && (S_ISDIR(st.st_mode) || std::rename(target.c_str(), aside.c_str()) != 0)) return false;
        if (std::rename(stagedFile(staging, i).c_str(), target.c_str()) != 0) {
            if (replaces) std::rename(aside.c_str(), target.c_str());
            return false;
        }
        placed.emplace_back(i, replaces);
        return true;
    }

    // Puts the storage folder back as it was; the paths that could not be put back.
    std::string undo(const std::vector<PackageEntry>& entries) {
        std::string lost;
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            std::string target = dir + entries[it->first].path;
            bool back = std::remove(target.c_str()) == 0;
            if (back && it->second) back = std::rename(setAsideFile(staging, it->first).c_str(), target.c_str()) == 0;
            if (!back) lost += (lost.empty() ? "" : ", ") + entries[it->first].path;
        }
        // Only the folders left empty go.
        for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
        return lost;
    }
};

// The tail of a file where its end of central directory record is.
std::vector<unsigned char> readTail(const std::string& path, zip_uint64_t& tailStart) {
    std::vector<unsigned char> tail;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return tail;
    if (std::fseek(in, 0, SEEK_END) == 0) {
        long size = std::ftell(in);
        long start = size > long(zipentries::TAIL_BYTES) ? size - long(zipentries::TAIL_BYTES) : 0;
        if (size > 0 && std::fseek(in, start, SEEK_SET) == 0) {
            tail.resize(size_t(size - start));
            tail.resize(std::fread(tail.data(), 1, tail.size(), in));
            tailStart = zip_uint64_t(start);
        }
    }
    std::fclose(in);
    return tail;
}

// Opens a package read only. An archive with a stub in front of it (its
// offsets counted from the archive's start) is read from the stub's end.
zip_t* openPackage(const std::string& path, std::string& error) {
    zip_uint64_t tailStart = 0;
    std::vector<unsigned char> tail = readTail(path, tailStart);
    zip_uint64_t stub = zipentries::stubLength(tail.data(), tail.size(), tailStart);
    int code = 0;
    zip_t* zip = nullptr;
    if (stub == 0) {
        zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    } else {
        zip_error_t status;
        zip_error_init(&status);
        zip_source_t* source = zip_source_file_create(path.c_str(), stub, -1, &status);
        if (source) {
            zip = zip_open_from_source(source, ZIP_RDONLY, &status);
            if (!zip) zip_source_free(source);
        }
        code = zip_error_code_zip(&status);
        zip_error_fini(&status);
    }
    if (!zip) error = "the package is " + zipentries::openError(code);
    return zip;
}

}  // namespace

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
        // download's once it is unpacked: nothing may land in them.
        if (first && (part == STAGING_NAME || part == DOWNLOAD_NAME)) return false;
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

bool checkPackage(zip_t* zip, const std::string& dir, unsigned long maxBytes, std::vector<PackageEntry>& entries,
                  std::string& error, LeftOut* leftOut) {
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

bool unpackPackage(zip_t* zip, const std::vector<PackageEntry>& entries, const std::string& staging,
                   unsigned long maxBytes, const std::atomic<bool>* stop, std::string& error) {
    unsigned long written = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry& e = entries[i];
        if (e.directory) continue;
        if (stopAsked(stop)) {
            error = "stopped";
            return false;
        }
        zip_file_t* in = zip_fopen_index(zip, e.index, 0);
        if (!in) {
            error = "cannot unpack " + e.name + ": " + zip_strerror(zip);
            return false;
        }
        FILE* out = std::fopen(stagedFile(staging, i).c_str(), "wb");
        bool ok = out != nullptr;
        char buffer[16384];
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(in, buffer, sizeof buffer)) > 0) {
            written += (unsigned long)n;
            ok = written <= maxBytes && std::fwrite(buffer, 1, size_t(n), out) == size_t(n);
        }
        // A CRC or length mismatch shows as a failed read.
        std::string reason = n < 0 ? std::string(": ") + zip_file_strerror(in) : "";
        if (n < 0) ok = false;
        if (out) ok = std::fclose(out) == 0 && ok;
        zip_fclose(in);
        if (!ok) {
            error = "cannot unpack " + e.name + reason;
            return false;
        }
    }
    return true;
}

bool placePackage(const std::vector<PackageEntry>& entries, const std::string& staging, const std::string& dir,
                  const std::atomic<bool>* stop, std::string& error) {
    Placing placing{dir, staging, {}, {}, {}};
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry& e = entries[i];
        bool ok = !stopAsked(stop) && (e.directory ? placing.makeFolder(e.path) : placing.place(i, e.path));
        if (!ok) {
            error = stopAsked(stop) ? "stopped" : "cannot place " + e.name;
            std::string lost = placing.undo(entries);
            if (!lost.empty()) error += "; not put back: " + lost;
            return false;
        }
    }
    return true;
}

bool unzipConfined(const std::string& zipPath, const std::string& dir, unsigned long maxBytes,
                   const std::atomic<bool>* stop, std::string& error, LeftOut* leftOut) {
    std::lock_guard<std::mutex> turn(unpackingTurn);
    zip_t* zip = openPackage(zipPath, error);
    if (!zip) return false;
    std::vector<PackageEntry> entries;
    std::string staging = dir + STAGING_NAME + "/";
    bool ok = makePackageFolders(dir);
    if (!ok) error = "cannot create " + dir;
    ok = ok && checkPackage(zip, dir, maxBytes, entries, error, leftOut);
    if (ok) {
        removePackageTree(staging);
        ok = mkdir(staging.c_str(), 0755) == 0;
        if (!ok) error = "cannot create " + staging;
    }
    ok = ok && unpackPackage(zip, entries, staging, maxBytes, stop, error);
    zip_discard(zip);
    ok = ok && placePackage(entries, staging, dir, stop, error);
    // With the files set aside, once placed.
    removePackageTree(staging);
    return ok;
}

bool unzipInto(const std::string& zipPath, const std::string& dir, unsigned long maxBytes, std::string& error) {
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "assets::unzipInto");
    if (real.empty()) {
        error = "the folder is outside the writable path";
        return false;
    }
    return unzipConfined(zipPath, real + "/", maxBytes, nullptr, error);
}

// ================================================================= Unpacking

Unpacking::Unpacking(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes,
                     std::vector<std::string> leftOut) {
    _leftOut.paths = std::move(leftOut);
    std::string real = FileUtils::getInstance()->confineToWritablePath(dir, "AssetsManager");
    if (real.empty()) {
        _error = "the storage is outside the writable path";
        _done.store(true, std::memory_order_release);
        return;
    }
    _thread = std::thread(&Unpacking::run, this, std::move(body), real + "/", name, maxBytes);
}

Unpacking::~Unpacking() {
    _stop.store(true);
    if (_thread.joinable()) _thread.join();
}

void Unpacking::run(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes) {
    // Written whole under a temporary name, then named and unpacked.
    std::string downloads = dir + DOWNLOAD_NAME + "/";
    std::string zip = downloads + name, part = zip + ".part";
    if (!makePackageFolders(downloads)) {
        _outcome = Outcome::NOT_STORED;
        _error = "cannot create " + downloads;
    } else {
        FILE* out = std::fopen(part.c_str(), "wb");
        bool written = out && std::fwrite(body.data(), 1, body.size(), out) == body.size();
        if (out) written = std::fclose(out) == 0 && written;
        std::vector<char>().swap(body);
        if (!written) {
            _outcome = Outcome::NOT_WRITTEN;
            _error = "cannot write " + part;
        } else if (std::rename(part.c_str(), zip.c_str()) != 0) {
            _outcome = Outcome::NOT_STORED;
            _error = "cannot name " + zip;
        } else {
            bool ok = unzipConfined(zip, dir, maxBytes, &_stop, _error, &_leftOut);
            _outcome = ok ? Outcome::LANDED : Outcome::NOT_UNPACKED;
        }
        std::remove(part.c_str());
        std::remove(zip.c_str());
        rmdir(downloads.c_str());
    }
    _done.store(true, std::memory_order_release);
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
