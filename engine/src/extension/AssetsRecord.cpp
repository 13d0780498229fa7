// The placing's record: its text form, its checks, its writing and removal.
#include "extension/AssetsRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "extension/AssetsFolders.h"
#include "extension/AssetsManager.h"

namespace cc {
namespace extension {
namespace assets {

namespace {

// The record in the staging folder, and the name it is written under first.
const char* const RECORD_NAME = "placing";
const char* const RECORD_TEMP_NAME = "placing.part";
const char* const RECORD_HEADER = "placing 1\n";

// The longest placing record read: one of a package of a million files
// is about 100 MiB.
const off_t MAX_RECORD_BYTES = off_t(256) << 20;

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

// Reads a record written by encodeRecord; false when any part does not read
// or an item or the key is refused.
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

// Reads a file below dir whole; false when it cannot be read. Opened without
// waiting (a FIFO there would hold the open until a writer came) and read
// only when it is a regular file, as far as the size its stat gives: one
// that holds more, or more than MAX_RECORD_BYTES, does not read.
bool readRecordFile(int dir, const char* name, std::string& text, bool& absent) {
    int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    absent = fd < 0 && errno == ENOENT;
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

}  // namespace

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

bool readRecord(int staging, PlacingRecord& record, bool& absent) {
    std::string text;
    if (!readRecordFile(staging, RECORD_NAME, text, absent)) return false;
    return decodeRecord(text, record);
}

void dropRecord(int dir, int staging, bool keepFiles) {
    if (staging >= 0 && unlinkat(staging, RECORD_NAME, 0) == 0) step("record removed");
    if (staging >= 0) close(staging);
    if (!keepFiles && presentAt(dir, STAGING_NAME)) {
        removeTreeAt(dir, STAGING_NAME);
        step("staging removed");
    }
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
