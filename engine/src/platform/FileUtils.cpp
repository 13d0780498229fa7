/*
 * Finds, reads, writes and removes the game's files. A name is resolved by an optional rename from
 * the lookup dictionary, then by trying each search path with each resolution order; hits are kept
 * in _fullPathCache until a change of paths, orders or lookup, a removal, a rename or writeToFile
 * clears it. Reads go through readFileData, which reads no more than the size stat gives, can
 * check a format header before allocating, and decrypts files that the KVRResEncrypt instance
 * recognises. Writes and removals are confined to the writable folder by comparing canonical
 * paths. Property lists are parsed from XML into Value maps and vectors with tinyxml2, and written
 * back the same way.
 */
#include "platform/FileUtils.h"

#include <tinyxml2.h>

#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrderMark.h"
#include "base/Log.h"
#include "platform/KVRResEncrypt.h"

namespace cc {

namespace {
// The single instance, made on the first getInstance and never deleted.
FileUtils* g_fileUtils = nullptr;

// True only for a non-empty path that stat, following links, finds to be a regular file;
// directories and missing paths give false.
bool is_regular_file(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) g_fileUtils = new FileUtils();
    return g_fileUtils;
}

// Scripts may hold the instance, so it is reset in place, never freed: a
// later call finds a fresh instance at the same address.
void FileUtils::destroyInstance() {
    // Assigning a default-built object restores both lists to {""} and empties the cache and the
    // lookup.
    if (g_fileUtils) *g_fileUtils = FileUtils();
}

// Both lists start with the empty entry, so a name is first tried as given, relative to the
// current directory; search needs both lists to be non-empty, or it tries no candidate.
FileUtils::FileUtils() : _searchPaths{""}, _searchResolutionsOrder{""} {}
FileUtils::~FileUtils() = default;

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

// An empty name gives "", and so does any name that is not found.
std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return "";
    std::string name = filename;
    auto renamed = _filenameLookup.find(filename);
    // Only a non-empty string value renames; a value of any other type leaves the name as given.
    if (renamed != _filenameLookup.end() && renamed->second.getType() == Value::Type::STRING &&
        !renamed->second.asString().empty())
        name = renamed->second.asString();
    // Absolute names skip both the search and the cache.
    if (isAbsolutePath(name)) return is_regular_file(name) ? name : "";
    auto cached = _fullPathCache.find(name);
    if (cached != _fullPathCache.end()) {
        // A cached path is checked again on every hit.
        if (is_regular_file(cached->second)) return cached->second;
        // Erasing from within a const method requires the cache member to be mutable.
        _fullPathCache.erase(cached);  // the file went away: search again
    }
    std::string found = search(name);
    // Only hits are cached, so a miss is searched again on every call and a file made later is
    // still found.
    if (!found.empty()) _fullPathCache[name] = found;
    return found;
}

// Every search path, and under it every resolution order placed between the
// name's directory part and its file part.
std::string FileUtils::search(const std::string& name) const {
    // For example "ui/btn.png" with search path "res/" and order "hd/" gives the candidate
    // "res/ui/hd/btn.png". The search paths form the outer loop, so an earlier search path wins
    // over a later one whatever the order.
    size_t slash = name.find_last_of('/');
    std::string dirPart = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);
    for (const std::string& dir : _searchPaths) {
        for (const std::string& order : _searchResolutionsOrder) {
            std::string candidate = dir + dirPart + order + filePart;
            if (is_regular_file(candidate)) return candidate;
        }
    }
    return "";
}

// Goes through resolve, so renames and the cache apply; a directory gives false.
bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename).empty(); }

// Uses neither the lookup, the resolution orders nor the cache; a relative name is tried under
// each search path, and under the default "" that means the current directory.
bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    struct stat st;
    auto test = [&](const std::string& p) { return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode); };
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return test(dirPath);
    for (const std::string& dir : _searchPaths)
        if (test(dir + dirPath)) return true;
    return false;
}

// A file found under a relative search path (the default '' among them) is
// given from the root, so that a game can make a file:// URL of it.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string found = resolve(filename);
    // A name that is not found is returned unchanged.
    if (found.empty()) return filename;
    if (isAbsolutePath(found)) return found;
    char cwd[PATH_MAX];
    // When the current directory cannot be read, the relative path is returned as found.
    if (!getcwd(cwd, sizeof cwd)) return found;
    size_t from = 0;
    while (found.compare(from, 2, "./") == 0) from += 2;
    std::string root = cwd;
    if (root.back() != '/') root += '/';
    return root + found.substr(from);
}

// A file is read up to the size its stat gives, and refused when it then
// holds more: a file of the system's own (those of /proc say 0 and may never
// end) or one that grows while it is read would otherwise be read until
// memory runs out. With a check, the first bytes are read and looked at
// before anything is allocated for the rest.
unsigned char* FileUtils::readFileData(const std::string& filename, const char* mode, ssize_t* size,
                                       const HeaderCheck* check, std::string* why) const {
    // The outputs are reset first, so a failure leaves size at 0 and why empty, unless a check
    // refused the file.
    if (size) *size = 0;
    if (why) why->clear();
    std::string path = resolve(filename);
    if (path.empty()) return nullptr;
    // A null or empty mode means "rb".
    FILE* f = fopen(path.c_str(), mode && *mode ? mode : "rb");
    if (!f) return nullptr;
    struct stat st;
    // The file is checked again once it is open, since it may have changed after resolve. Sizes
    // too large for expected + 1 to fit in a size_t are refused.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) >= static_cast<unsigned long long>(SIZE_MAX)) {
        fclose(f);
        return nullptr;
    }
    const size_t expected = size_t(st.st_size);
    KVRResEncrypt* decryptor = KVRResEncrypt::getInstance();
    // The header, read first; the sign of an encrypted file is looked for in it
    // too. A file whose size says 0 (an empty one, or one of the system's own)
    // is read as any other.
    std::vector<unsigned char> head;
    if (check && expected > 0) {
        // The header is the larger of the check's byte count and the sign's length, capped at the
        // file size: for example, a check of 4096 bytes on a 100-byte file reads 100.
        head.resize(std::min(expected, std::max(check->bytes, decryptor->sign().size())));
        size_t n, got = 0;
        while (got < head.size() && (n = fread(head.data() + got, 1, head.size() - got, f)) > 0) got += n;
        head.resize(got);
        // The header of an encrypted file does not show its format, so it is checked after
        // decrypting instead.
        if (!decryptor->isEncrypted(head.data(), head.size())) {
            std::string refused = check->refusal(head.data(), std::min(head.size(), check->bytes));
            if (!refused.empty()) {
                fclose(f);
                if (why) *why = refused;
                return nullptr;
            }
        }
    }
    // One byte more than the size, for the terminating zero of a plain file.
    auto* bytes = static_cast<unsigned char*>(malloc(expected + 1));
    if (!bytes) {
        fclose(f);
        log("FileUtils: '%s' was not read: %zu bytes cannot be held", path.c_str(), expected);
        return nullptr;
    }
    // Bytes already read into the header are copied across, so they are not read again.
    size_t got = std::min(head.size(), expected), n;
    if (got) memcpy(bytes, head.data(), got);
    while (got < expected && (n = fread(bytes + got, 1, expected - got, f)) > 0) got += n;
    unsigned char extra;
    // One extra byte is read only once the buffer is full; if it arrives, the file holds more than
    // stat said.
    const bool longer = got == expected && fread(&extra, 1, 1, f) == 1;
    // errno is captured before fclose, which may change it.
    const int error = ferror(f) ? errno : 0;
    const bool failed = ferror(f) != 0;
    fclose(f);
    if (longer) {
        log("FileUtils: refused '%s': it holds more than the %zu bytes its size gives (a file that grows while it "
            "is read, or one of the system's own)",
            path.c_str(), expected);
        free(bytes);
        return nullptr;
    }
    if (failed) {
        log("FileUtils: '%s' could not be read: %s", path.c_str(), strerror(error));
        free(bytes);
        return nullptr;
    }
    // The terminating zero is not counted in the size. A file that shrank while being read yields
    // fewer bytes, and size reports that count.
    bytes[got] = 0;

    // The caller receives the decrypted buffer, and the encrypted one is freed here. In both cases
    // the caller releases the result with free, as the string readers below do.
    if (decryptor->isEncrypted(bytes, got)) {
        size_t plainLength = 0;
        unsigned char* plain = decryptor->decrypt(bytes, got, &plainLength);
        free(bytes);
        if (!plain) return nullptr;
        // The format check is made on the decrypted bytes.
        std::string refused = check ? check->refusal(plain, std::min(plainLength, check->bytes)) : "";
        if (!refused.empty()) {
            free(plain);
            if (why) *why = refused;
            return nullptr;
        }
        if (size) *size = ssize_t(plainLength);
        return plain;
    }
    if (size) *size = ssize_t(got);
    return bytes;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) const {
    return readFileData(filename, mode, size, nullptr, nullptr);
}

unsigned char* FileUtils::getFileDataOfFormat(const std::string& filename, const char* mode, ssize_t* size,
                                              const HeaderCheck& check, std::string* why) const {
    return readFileData(filename, mode, size, &check, why);
}

// The check accepts a file by returning "" and refuses it by returning the reason.
FileUtils::HeaderCheck FileUtils::textBeginningWith(char first, const std::string& what) {
    // Blanks a real file may open with before its first character.
    const size_t kLooked = 4096;
    return {kLooked, [first, what](const unsigned char* header, size_t length) -> std::string {
                // The scan starts past the mark that byteOrderMarkLength measures, then skips
                // spaces, tabs and line ends.
                size_t at = byteOrderMarkLength(header, length);
                while (at < length &&
                       (header[at] == ' ' || header[at] == '\t' || header[at] == '\n' || header[at] == '\r'))
                    ++at;
                // A header that is empty or all blank within the bytes examined passes. Only a
                // non-blank first character other than the expected one is refused: "\n  <plist"
                // passes the '<' check, and "{" is refused.
                if (at == length || header[at] == static_cast<unsigned char>(first)) return "";
                return "it does not begin with " + what + " ('" + std::string(1, first) + "')";
            }};
}

std::string FileUtils::getStringFromFileOfFormat(const std::string& filename, const HeaderCheck& check,
                                                 std::string* why) const {
    ssize_t size = 0;
    unsigned char* data = readFileData(filename, "rb", &size, &check, why);
    if (!data) return "";
    // The text begins after the byte order mark, as the check looked past it.
    const size_t mark = byteOrderMarkLength(data, size_t(size));
    // The returned string leaves out the mark but keeps the blanks the check skipped over.
    std::string s(reinterpret_cast<char*>(data) + mark, size_t(size) - mark);
    free(data);
    return s;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    ssize_t size = 0;
    unsigned char* data = getFileData(filename, "rb", &size);
    if (!data) return "";
    // The text is returned as read, with any byte order mark, and no format check is made.
    std::string s(reinterpret_cast<char*>(data), size_t(size));
    free(data);
    return s;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeFileFor(data, fullPath, "FileUtils::writeStringToFile");
}

bool FileUtils::writeFileFor(const std::string& data, const std::string& fullPath, const char* who) const {
    // strictlyInside refuses the writable folder itself as a target. The file is written at the
    // canonical path, with any linked folders above it resolved.
    std::string target = confineToWritablePath(fullPath, who, true);
    if (target.empty()) return false;
    // "wb" truncates an existing file.
    FILE* f = fopen(target.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose can fail while flushing buffered data, so its result counts toward success.
    ok = fclose(f) == 0 && ok;
    return ok;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    _fullPathCache.clear();
    for (const std::string& p : paths) addSearchPath(p);
    // An empty list leaves the single default "", so names are still tried relative to the current
    // directory.
    if (_searchPaths.empty()) _searchPaths.push_back("");
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    _fullPathCache.clear();
    std::string p = path;
    // A slash is appended so that search can join "res/" with "a.png"; "" stays empty and means
    // the current directory.
    if (!p.empty() && p.back() != '/') p += '/';
    // A duplicate is ignored even when front is true, so it keeps its existing place.
    for (const std::string& existing : _searchPaths)
        if (existing == p) return;
    if (front)
        _searchPaths.insert(_searchPaths.begin(), p);
    else
        _searchPaths.push_back(p);
}

namespace {
// The real path of the longest existing ancestor, with the components that
// do not exist yet appended; "" when those contain "." or "..".
std::string canonical_path(const std::string& path) {
    // A relative path is taken from the current directory. The loop moves the last component from
    // head to tail until realpath succeeds: with "/data/game" existing, "/data/game/new/sub.txt"
    // gives the real path of "/data/game" plus "/new/sub.txt".
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return "";
        absolute = std::string(cwd) + "/" + absolute;
    }
    std::string head = absolute, tail;
    while (true) {
        char real[PATH_MAX];
        if (realpath(head.c_str(), real)) {
            std::string out = real;
            if (tail.empty()) return out;
            return out == "/" ? "/" + tail : out + "/" + tail;
        }
        size_t slash = head.find_last_of('/');
        if (slash == std::string::npos) return "";
        std::string part = head.substr(slash + 1);
        // "." or ".." among the components that do not exist cannot be resolved, so the whole path
        // is given up.
        if (part == "." || part == "..") return "";
        // Empty components, left by "//" or a trailing slash, are dropped.
        if (!part.empty()) tail = tail.empty() ? part : part + "/" + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
        // Stops the loop when the root itself cannot be resolved; otherwise head would stay "/"
        // and the loop would repeat forever.
        if (head == "/" && slash == 0 && part.empty()) return "";
    }
}
}  // namespace

std::string FileUtils::confineToWritablePath(const std::string& path, const char* who, bool strictlyInside,
                                             const std::string& given) const {
    std::string root = canonical_path(getWritablePath());
    std::string target = path.empty() ? "" : canonical_path(path);
    // The prefix must end at a component boundary: with root "/u/share/g", the target
    // "/u/share/g2/x" shares the prefix but is refused because the next character is not '/'. A
    // root of "/" accepts every target except "/" itself when strictlyInside is set.
    bool inside = !root.empty() && !target.empty() &&
                  ((!strictlyInside && target == root) ||
                   (target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
                    (root == "/" || target[root.size()] == '/')));
    if (!inside) {
        // given, when set, is the name the caller received, logged in place of the path derived
        // from it.
        log("%s: refused '%s', outside the writable path", who, given.empty() ? path.c_str() : given.c_str());
        return "";
    }
    return target;
}

namespace {
#ifndef GAME_HOST_GAME_NAME
// Defaults to empty, so writable_game_name falls back to the folder's name.
#define GAME_HOST_GAME_NAME ""
#endif

// The folder of the user's data: $XDG_DATA_HOME when it is an absolute path
// (the base directory rules ignore a relative one), else ~/.local/share.
std::string writable_data_home() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = getenv("HOME");
    std::string base = home && home[0] == '/' ? home : "";
    if (base.empty()) {
        // sysconf may give -1 when there is no limit; 16384 bytes are used then.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
        struct passwd entry;
        struct passwd* found = nullptr;
        // Takes the home folder from the password entry only when the lookup succeeded and found
        // an entry.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            base = found->pw_dir;
    }
    if (base.empty()) base = "/tmp";
    // The trailing slash is dropped before joining: a HOME of "/" gives "/.local/share".
    if (base.back() == '/') base.pop_back();
    return base + "/.local/share";
}

// The game's name: the build setting, else the name of the game folder (the
// current directory), else "game-host" (the root folder has no name).
std::string writable_game_name() {
    std::string name = GAME_HOST_GAME_NAME;
    if (!name.empty()) return name;
    std::vector<char> cwd(PATH_MAX + 1);
    if (getcwd(cwd.data(), cwd.size())) {
        std::string dir = cwd.data();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        size_t slash = dir.find_last_of('/');
        name = slash == std::string::npos ? dir : dir.substr(slash + 1);
    }
    return name.empty() ? "game-host" : name;
}

// Makes the folder and the missing folders above it, each with mode 0700.
bool make_writable_folders(const std::string& path) {
    struct stat st;
    // An existing path succeeds only when it is a directory.
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // The search starts at index 1, past the root's slash. Each missing ancestor is made; an
    // existing one that is not a directory makes the final mkdir fail.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string head = path.substr(0, at);
        if (stat(head.c_str(), &st) != 0 && mkdir(head.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}
}  // namespace

// A set _writablePath is returned as it stands, and no folder is made for it. Otherwise the path
// is worked out again on every call and its folders are made.
std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty()) return _writablePath;
    std::string dir = writable_data_home() + "/" + writable_game_name();
    if (!make_writable_folders(dir)) {
        // Each failing folder is logged once, not on every call. The path is returned even when
        // its folders could not be made.
        static std::string reported;
        if (reported != dir) {
            reported = dir;
            log("FileUtils: the writable path '%s/' could not be made (%s)", dir.c_str(), std::strerror(errno));
        }
    }
    return dir + "/";
}

}  // namespace cc

namespace cc {

namespace {
std::string with_slash(const std::string& p) { return !p.empty() && p.back() != '/' ? p + '/' : p; }
}  // namespace

// For example "b.png" relative to "ui/a.plist" gives "ui/b.png". The result is not looked up in
// the search paths.
std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const {
    if (isAbsolutePath(filename)) return filename;
    size_t slash = relativeFile.find_last_of('/');
    return (slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1)) + filename;
}

// Duplicates are dropped and "" is appended when it was not given, so the plain location is tried
// last: {"hd", "sd"} gives {"hd/", "sd/", ""}.
void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& orders) {
    _fullPathCache.clear();
    _searchResolutionsOrder.clear();
    bool hasEmpty = false;
    for (const std::string& o : orders) {
        std::string order = with_slash(o);
        if (std::find(_searchResolutionsOrder.begin(), _searchResolutionsOrder.end(), order) !=
            _searchResolutionsOrder.end())
            continue;
        hasEmpty = hasEmpty || order.empty();
        _searchResolutionsOrder.push_back(order);
    }
    if (!hasEmpty) _searchResolutionsOrder.push_back("");
}

void FileUtils::addSearchResolutionsOrder(const std::string& o, bool front) {
    _fullPathCache.clear();
    // with_slash("") stays "", which is always present, so adding it does nothing.
    std::string order = with_slash(o);
    if (std::find(_searchResolutionsOrder.begin(), _searchResolutionsOrder.end(), order) !=
        _searchResolutionsOrder.end())
        return;
    if (front)
        _searchResolutionsOrder.insert(_searchResolutionsOrder.begin(), order);
    else
        _searchResolutionsOrder.push_back(order);
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& lookup) {
    _fullPathCache.clear();
    _filenameLookup = lookup;
}

// The file is a property list with an optional "metadata" dictionary, whose "version" must be 1
// when present, and a "filenames" dictionary. A missing "filenames" empties the lookup.
void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    ValueMap dict = getValueMapFromFile(filename);
    if (dict.empty()) {
        log("FileUtils: no filename lookup in '%s'", filename.c_str());
        return;
    }
    auto metadata = dict.find("metadata");
    if (metadata != dict.end()) {
        const ValueMap& meta = metadata->second.asValueMap();
        auto version = meta.find("version");
        if (version != meta.end() && version->second.asInt() != 1) {
            log("FileUtils: filename lookup '%s' has unsupported version %d", filename.c_str(),
                version->second.asInt());
            return;
        }
    }
    auto names = dict.find("filenames");
    setFilenameLookupDictionary(names != dict.end() ? names->second.asValueMap() : ValueMap());
}

void FileUtils::purgeCachedEntries() { _fullPathCache.clear(); }

// Gives -1 when the file is not found. The size is that of the file on disk, so an encrypted file
// reports its encrypted length.
long FileUtils::getFileSize(const std::string& filepath) const {
    std::string path = resolve(filepath);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) return -1;
    return long(st.st_size);
}

bool FileUtils::createDirectory(const std::string& requested) const {
    if (requested.empty()) return false;
    // Without strictlyInside the writable folder itself is accepted, and since it exists the call
    // returns true.
    std::string dirPath = confineToWritablePath(requested, "FileUtils::createDirectory");
    if (dirPath.empty()) return false;
    struct stat st;
    size_t pos = 0;
    while (true) {
        // Each prefix ending at a '/' is checked in turn, and the whole path last, when pos
        // becomes npos. A missing one is made with mode 0755, and an existing one that is not a
        // directory ends the call with false.
        pos = dirPath.find('/', pos + 1);
        std::string part = dirPath.substr(0, pos);
        if (!part.empty() && stat(part.c_str(), &st) != 0) {
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        } else if (!part.empty() && !S_ISDIR(st.st_mode)) {
            return false;
        }
        if (pos == std::string::npos) break;
    }
    return stat(dirPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// The nftw callback removes each entry; a non-zero result stops the walk and makes removeDirectory
// return false.
int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }
}  // namespace

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::string path = dirPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path == "/") return false;
    // strictlyInside keeps the writable folder itself from being removed.
    path = confineToWritablePath(path, "FileUtils::removeDirectory", true, dirPath);
    if (path.empty()) return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    _fullPathCache.clear();
    // FTW_DEPTH removes contents before their directory; FTW_PHYS removes links as links, without
    // following them; at most 16 descriptors are kept open.
    return nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& requested) const {
    struct stat st;
    // lstat keeps a link from being followed, and a directory is refused. A relative name is taken
    // from the current directory, not from the search paths.
    if (requested.empty() || lstat(requested.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // A link is removed itself, so its directory is what must be inside.
    size_t slash = requested.find_last_of('/');
    // For example "saves/a.dat" splits into "saves" and "a.dat", and "/a" into "/" and "a".
    std::string dir = slash == std::string::npos ? "." : requested.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? requested : requested.substr(slash + 1);
    // The writable folder itself is accepted as the directory, so files placed directly in it can
    // be removed.
    std::string realDir = confineToWritablePath(dir, "FileUtils::removeFile", false, requested);
    if (realDir.empty()) return false;
    std::string filepath = realDir + "/" + name;
    _fullPathCache.clear();
    return unlink(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) const {
    auto plain = [](const std::string& n) {
        // Only single components are accepted, so both names stay inside the confined directory.
        return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos;
    };
    if (!plain(oldname) || !plain(name)) {
        log("FileUtils::renameFile: refused names '%s' -> '%s'", oldname.c_str(), name.c_str());
        return false;
    }
    // An empty path means the current directory, which must itself lie in the writable folder.
    std::string real = confineToWritablePath(path.empty() ? "." : path, "FileUtils::renameFile");
    if (real.empty()) return false;
    std::string dir = with_slash(real);
    _fullPathCache.clear();
    return rename((dir + oldname).c_str(), (dir + name).c_str()) == 0;
}

// ---------------------------------------------------------------------------
// Property lists.
// ---------------------------------------------------------------------------

namespace {
using tinyxml2::XMLElement;

// Declared ahead because dictionaries and arrays recurse through it.
Value plist_value(const XMLElement* e);

ValueMap plist_dict(const XMLElement* dict) {
    ValueMap out;
    for (const XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        // Each key is paired with the next element: in
        // <key>a</key><key>b</key><integer>1</integer> the key "a" is skipped and "b" gets 1. With
        // a duplicate key, the last value wins.
        const XMLElement* v = k->NextSiblingElement();
        if (!v || strcmp(v->Name(), "key") == 0) continue;  // a key without a value
        out[k->GetText() ? k->GetText() : ""] = plist_value(v);
    }
    return out;
}

ValueVector plist_array(const XMLElement* array) {
    ValueVector out;
    // Every child element becomes an item, whatever its name.
    for (const XMLElement* v = array->FirstChildElement(); v; v = v->NextSiblingElement())
        out.push_back(plist_value(v));
    return out;
}

Value plist_value(const XMLElement* e) {
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    if (strcmp(name, "dict") == 0) return Value(plist_dict(e));
    if (strcmp(name, "array") == 0) return Value(plist_array(e));
    if (strcmp(name, "true") == 0) return Value(true);
    if (strcmp(name, "false") == 0) return Value(false);
    if (strcmp(name, "integer") == 0) {
        long long n = strtoll(text, nullptr, 10);
        // Out-of-range values are clamped: "99999999999" becomes INT_MAX. Text that is not a
        // number gives 0.
        return Value(int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n))));
    }
    if (strcmp(name, "real") == 0) return Value(strtod(text, nullptr));
    // Any other element name is also kept as its text.
    return Value(std::string(text));  // string, date, data (kept as their text)
}

// The root element of the document's plist, or the document's first element.
const XMLElement* plist_root(const tinyxml2::XMLDocument& doc) {
    const XMLElement* top = doc.RootElement();
    // Gives null for an empty document or for a plist with no child element.
    if (top && strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
    return top;
}

bool parse_plist(tinyxml2::XMLDocument& doc, const char* data, size_t size) {
    // Empty input is refused before tinyxml2 sees it.
    if (!data || size == 0) return false;
    return doc.Parse(data, size) == tinyxml2::XML_SUCCESS;
}

void plist_write(tinyxml2::XMLDocument& doc, XMLElement* parent, const Value& v) {
    char number[64];
    switch (v.getType()) {
        // A null value writes nothing. In maps a null value is skipped together with its key, so
        // no key is left without a value.
        case Value::Type::NONE: break;
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
            // A byte is written as an integer.
            snprintf(number, sizeof number, "%d", v.asInt());
            parent->InsertNewChildElement("integer")->SetText(number);
            break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            // 17 significant digits are enough to read a double back unchanged; a float is widened
            // first.
            snprintf(number, sizeof number, "%.17g", v.asDouble());
            parent->InsertNewChildElement("real")->SetText(number);
            break;
        case Value::Type::BOOLEAN: parent->InsertNewChildElement(v.asBool() ? "true" : "false"); break;
        case Value::Type::STRING: parent->InsertNewChildElement("string")->SetText(v.asString().c_str()); break;
        case Value::Type::VECTOR: {
            XMLElement* array = parent->InsertNewChildElement("array");
            for (const Value& item : v.asValueVector()) plist_write(doc, array, item);
            break;
        }
        case Value::Type::MAP: {
            // Keys in order, so the same map always writes the same file.
            XMLElement* dict = parent->InsertNewChildElement("dict");
            const ValueMap& map = v.asValueMap();
            std::vector<std::string> keys;
            for (const auto& kv : map)
                if (!kv.second.isNull()) keys.push_back(kv.first);
            std::sort(keys.begin(), keys.end());
            for (const std::string& k : keys) {
                dict->InsertNewChildElement("key")->SetText(k.c_str());
                plist_write(doc, dict, map.at(k));
            }
            break;
        }
        case Value::Type::INT_KEY_MAP: {
            XMLElement* dict = parent->InsertNewChildElement("dict");
            const ValueMapIntKey& map = v.asIntKeyMap();
            std::vector<int> keys;
            for (const auto& kv : map)
                if (!kv.second.isNull()) keys.push_back(kv.first);
            std::sort(keys.begin(), keys.end());
            for (int k : keys) {
                // Integer keys are written as decimal text, so they read back as string keys.
                snprintf(number, sizeof number, "%d", k);
                dict->InsertNewChildElement("key")->SetText(number);
                plist_write(doc, dict, map.at(k));
            }
            break;
        }
    }
}
}  // namespace

ValueMap FileUtils::getValueMapFromData(const char* data, int size) const {
    tinyxml2::XMLDocument doc;
    // A failed parse, a root other than a dictionary and an empty dictionary all give the same
    // empty map.
    if (size <= 0 || !parse_plist(doc, data, size_t(size))) return {};
    const XMLElement* root = plist_root(doc);
    return root && strcmp(root->Name(), "dict") == 0 ? plist_dict(root) : ValueMap();
}

std::string FileUtils::getXmlTextFromFile(const std::string& filename, std::string* why) const {
    // The check is built once and shared by every call.
    static const HeaderCheck xml = textBeginningWith('<', "an XML document");
    return getStringFromFileOfFormat(filename, xml, why);
}

namespace {
// A property list is an XML document: anything else is refused at its first bytes.
std::string plist_text(const FileUtils& files, const std::string& filename) {
    std::string why;
    std::string content = files.getXmlTextFromFile(filename, &why);
    // Only a format refusal is logged here; a missing file gives "" silently.
    if (!why.empty()) log("FileUtils: refused the property list '%s': %s", filename.c_str(), why.c_str());
    return content;
}
}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string content = plist_text(*this, filename);
    // The limit exists because getValueMapFromData takes an int size.
    if (content.empty() || content.size() > size_t(INT_MAX)) return {};
    return getValueMapFromData(content.data(), int(content.size()));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string content = plist_text(*this, filename);
    tinyxml2::XMLDocument doc;
    if (!parse_plist(doc, content.data(), content.size())) return {};
    const XMLElement* root = plist_root(doc);
    // A root other than an array gives an empty vector.
    return root && strcmp(root->Name(), "array") == 0 ? plist_array(root) : ValueVector();
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    XMLElement* plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc.InsertEndChild(plist);
    plist_write(doc, plist, Value(dict));
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    _fullPathCache.clear();
    // CStrSize counts the terminating zero, so one is subtracted. The target must lie strictly
    // inside the writable folder.
    return writeFileFor(std::string(printer.CStr(), size_t(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0)),
                        fullPath, "FileUtils::writeToFile");
}

}  // namespace cc
