// The checked unpacking of the asset managers' packages with libzip.
#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "extension/AssetsManager.h"
#include "platform/FileUtils.h"
#include "platform/ZipEntries.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// The directory below the target that a package unpacks into before its files move into place.
const char* const STAGING_NAME = ".staging";
// The longest entry name a package may hold, in bytes.
const size_t MAX_ENTRY_NAME = 1023;

bool isDirectoryEntry(const std::string& name) { return !name.empty() && name.back() == '/'; }

// Creates every directory of a relative path below root.
bool makeParents(const std::string& root, const std::string& relative) {
    size_t slash = relative.rfind('/');
    if (slash == std::string::npos) return true;
    return FileUtils::getInstance()->createDirectory(root + relative.substr(0, slash));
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
        // The staging directory is removed after every unpacking: nothing may land in it.
        if (first && part == STAGING_NAME) return false;
        if (!part.empty() && part != ".") first = false;
        start = end + 1;
    }
    return true;
}

bool unzipInto(const std::string& zipPath, const std::string& dir, unsigned long maxBytes, std::string& error) {
    int code = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        error = "the package is " + zipentries::openError(code);
        return false;
    }
    struct Entry {
        zip_uint64_t index;
        std::string name;
        bool directory;
    };
    std::vector<Entry> entries;
    unsigned long total = 0;
    // First pass: every entry must be acceptable before anything is written.
    zip_int64_t count = zip_get_num_entries(zip, 0);
    bool ok = count > 0;
    if (!ok) error = "the package holds no entries";
    for (zip_uint64_t i = 0; ok && i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            error = "a broken entry";
            ok = false;
            break;
        }
        // The name as it lands: one without the UTF-8 flag that is no valid
        // UTF-8 is read as code page 437 and converted to UTF-8.
        std::string entry = st.name;
        if (entry.size() > MAX_ENTRY_NAME) {
            error = "refused entry: a name of " + std::to_string(entry.size()) + " bytes";
            ok = false;
            break;
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        bool link = zip_file_get_external_attributes(zip, i, 0, &system, &attributes) == 0 &&
                    system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        if (!safeEntryName(entry) || link) {
            error = "refused entry: " + entry;
            ok = false;
            break;
        }
        std::string unread = zipentries::unreadForm(st);
        if (!unread.empty()) {
            error = "refused entry: " + entry + " is " + unread + ", which is not read";
            ok = false;
            break;
        }
        if (st.size > maxBytes || total > maxBytes - st.size) {
            error = "the package unpacks to more than the limit";
            ok = false;
            break;
        }
        total += (unsigned long)st.size;
        entries.push_back(Entry{i, entry, isDirectoryEntry(entry)});
    }
    FileUtils* files = FileUtils::getInstance();
    std::string staging = dir + STAGING_NAME + "/";
    files->removeDirectory(staging);
    if (ok && !files->createDirectory(staging)) {
        error = "cannot create " + staging;
        ok = false;
    }
    // Second pass: unpack into the staging directory, counting what really comes out.
    unsigned long written = 0;
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.directory) {
            ok = files->createDirectory(staging + e.name);
            if (!ok) error = "cannot unpack " + e.name;
            continue;
        }
        if (!makeParents(staging, e.name)) {
            error = "cannot unpack " + e.name;
            ok = false;
            break;
        }
        zip_file_t* in = zip_fopen_index(zip, e.index, 0);
        if (!in) {
            error = "cannot unpack " + e.name + ": " + zip_strerror(zip);
            ok = false;
            break;
        }
        FILE* out = std::fopen((staging + e.name).c_str(), "wb");
        ok = out != nullptr;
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
        if (!ok) error = "cannot unpack " + e.name + reason;
    }
    zip_discard(zip);
    // Last: move the files into place.
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.directory) {
            ok = files->createDirectory(dir + e.name);
            continue;
        }
        ok = makeParents(dir, e.name) && std::rename((staging + e.name).c_str(), (dir + e.name).c_str()) == 0;
        if (!ok) error = "cannot place " + e.name;
    }
    files->removeDirectory(staging);
    return ok;
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
