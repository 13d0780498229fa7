#include "platform/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/KVRResEncrypt.h"

namespace cc {

namespace {
FileUtils* g_fileUtils = nullptr;

bool is_regular_file(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) g_fileUtils = new FileUtils();
    return g_fileUtils;
}

void FileUtils::destroyInstance() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

FileUtils::FileUtils() : _searchPaths{""} {}
FileUtils::~FileUtils() = default;

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return is_regular_file(filename) ? filename : "";
    for (const std::string& dir : _searchPaths) {
        std::string candidate = dir + filename;
        if (is_regular_file(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    struct stat st;
    auto test = [&](const std::string& p) { return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode); };
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return test(dirPath);
    for (const std::string& dir : _searchPaths)
        if (test(dir + dirPath)) return true;
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string found = resolve(filename);
    return found.empty() ? filename : found;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) const {
    if (size) *size = 0;
    std::string path = resolve(filename);
    if (path.empty()) return nullptr;
    FILE* f = fopen(path.c_str(), mode && *mode ? mode : "rb");
    if (!f) return nullptr;
    std::string bytes;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return nullptr;

    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    KVRResEncrypt* decryptor = KVRResEncrypt::getInstance();
    if (decryptor->isEncrypted(raw, bytes.size())) {
        size_t plainLength = 0;
        unsigned char* plain = decryptor->decrypt(raw, bytes.size(), &plainLength);
        if (!plain) return nullptr;
        if (size) *size = ssize_t(plainLength);
        return plain;
    }
    auto* out = static_cast<unsigned char*>(malloc(bytes.size() + 1));
    if (!out) return nullptr;
    memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = 0;
    if (size) *size = ssize_t(bytes.size());
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    ssize_t size = 0;
    unsigned char* data = getFileData(filename, "rb", &size);
    if (!data) return "";
    std::string s(reinterpret_cast<char*>(data), size_t(size));
    free(data);
    return s;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    FILE* f = fopen(fullPath.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = fclose(f) == 0 && ok;
    return ok;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& p : paths) addSearchPath(p);
    if (_searchPaths.empty()) _searchPaths.push_back("");
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = path;
    if (!p.empty() && p.back() != '/') p += '/';
    for (const std::string& existing : _searchPaths)
        if (existing == p) return;
    if (front)
        _searchPaths.insert(_searchPaths.begin(), p);
    else
        _searchPaths.push_back(p);
}

std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty()) return _writablePath;
    const char* tmp = getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace cc
