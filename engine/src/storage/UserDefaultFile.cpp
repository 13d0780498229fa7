#include "storage/UserDefaultFile.h"

#include <tinyxml2.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace cc {
namespace userdefault {

namespace {
const char* const kDefaultsRoot = "userDefaultRoot";
// The attribute of a value written as hexadecimal bytes: one that holds a NUL,
// which no XML text can carry.
const char* const kDefaultsEncoding = "encoding";

// Keys that are XML names become element names; any other key is kept as the
// "key" attribute of an "entry" element, so no key can break the file.
bool isDefaultsElementName(const std::string& key) {
    if (key.empty() || key == "entry") return false;
    if (key.size() >= 3 && strncasecmp(key.c_str(), "xml", 3) == 0) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digitOrMark = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && digitOrMark))) return false;
    }
    return true;
}

bool isDefaultsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Appends the text escaped for element content (inAttribute false) or for a
// quoted attribute value. A reader turns a CR (alone or before an LF) of the
// text into an LF, drops a text of blanks only, and turns a tab or a line
// end of an attribute into a blank; written as character references, each
// of these reads back as it was.
void appendDefaultsEscaped(std::string& out, const std::string& text, bool inAttribute) {
    bool blanksOnly = !inAttribute;
    for (char c : text) blanksOnly = blanksOnly && isDefaultsBlank(c);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += inAttribute ? "&quot;" : "\""; break;
            case '\r': out += "&#13;"; break;
            case '\n': out += inAttribute || blanksOnly ? "&#10;" : "\n"; break;
            case '\t': out += inAttribute || blanksOnly ? "&#9;" : "\t"; break;
            case ' ': out += blanksOnly ? "&#32;" : " "; break;
            default: out += c;
        }
    }
}

void appendDefaultsHex(std::string& out, const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

int defaultsHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of hexadecimal text; false when it is not (the text is then kept as it is).
bool decodeDefaultsHex(const char* text, std::string& bytes) {
    bytes.clear();
    size_t n = strlen(text);
    if (n % 2 != 0) return false;
    for (size_t i = 0; i < n; i += 2) {
        int high = defaultsHexDigit(text[i]), low = defaultsHexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += char(high * 16 + low);
    }
    return true;
}

long long defaultsStampNanoseconds(const struct timespec& t) { return (long long)t.tv_sec * 1000000000LL + t.tv_nsec; }

FileStamp defaultsStampOfStat(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = defaultsStampNanoseconds(st.st_mtim);
    s.changed = defaultsStampNanoseconds(st.st_ctim);
    return s;
}
}  // namespace

FileStamp stampOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return FileStamp();
    return defaultsStampOfStat(st);
}

FileRead readFile(const std::string& path, Values& values, FileStamp& stamp) {
    values.clear();
    stamp = FileStamp();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileRead::MISSING : FileRead::UNREADABLE;
    struct stat st;
    FILE* f = fstat(fd, &st) == 0 ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        ::close(fd);
        return FileRead::UNREADABLE;
    }
    stamp = defaultsStampOfStat(st);
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLError error = doc.LoadFile(f);
    fclose(f);
    if (error != tinyxml2::XML_SUCCESS) return FileRead::UNREADABLE;
    const tinyxml2::XMLElement* root = doc.FirstChildElement(kDefaultsRoot);
    if (!root) return FileRead::NO_ROOT;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = strcmp(e->Name(), "entry") == 0 ? e->Attribute("key") : e->Name();
        if (!key || !*key) continue;
        const char* text = e->GetText() ? e->GetText() : "";
        std::string& value = values[key];
        if (!(e->Attribute(kDefaultsEncoding, "hex") && decodeDefaultsHex(text, value))) value = text;
    }
    return FileRead::READ;
}

std::string documentText(const Values& values) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    out += kDefaultsRoot;
    out += ">\n";
    for (const auto& kv : values) {
        const bool named = isDefaultsElementName(kv.first);
        out += "    <";
        if (named) {
            out += kv.first;
        } else {
            out += "entry key=\"";
            appendDefaultsEscaped(out, kv.first, true);
            out += '"';
        }
        const bool hex = kv.second.find('\0') != std::string::npos;
        if (hex) out += std::string(" ") + kDefaultsEncoding + "=\"hex\"";
        out += '>';
        if (hex)
            appendDefaultsHex(out, kv.second);
        else
            appendDefaultsEscaped(out, kv.second, false);
        out += "</";
        out += named ? kv.first : std::string("entry");
        out += ">\n";
    }
    out += "</";
    out += kDefaultsRoot;
    out += ">\n";
    return out;
}

bool writeFile(const Values& values, const std::string& temporary, bool* created) {
    *created = false;
    const std::string text = documentText(values);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    *created = true;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == text.size();
    return ::close(fd) == 0 && ok;
}

std::string temporaryName(const std::string& path, unsigned long n) {
    return path + "." + std::to_string(long(getpid())) + "-" + std::to_string(n) + ".tmp";
}

bool isTemporaryName(const std::string& name, const std::string& fileName) {
    const std::string suffix = ".tmp";
    if (name.size() <= fileName.size() + 1 + suffix.size() || name.compare(0, fileName.size(), fileName) != 0 ||
        name[fileName.size()] != '.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string middle = name.substr(fileName.size() + 1, name.size() - fileName.size() - 1 - suffix.size());
    size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()) return false;
    for (size_t i = 0; i < middle.size(); ++i)
        if (i != dash && !(middle[i] >= '0' && middle[i] <= '9')) return false;
    return true;
}

void removeLeftovers(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (isTemporaryName(name, fileName)) (void)unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

// ==================================================================== FileLock

// Shared by the save and the waiter's thread, which may outlive the wait.
struct FileLock::Waiter {
    std::mutex mutex;
    std::condition_variable changed;
    bool free = false;  // the waiter had the lock and let it go (or could not wait)
};

namespace {
// Opens the lock file without following a link, and only as a regular file.
int openDefaultsLock(const std::string& path, bool* notRegular) {
    *notRegular = false;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *notRegular = true;
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        *notRegular = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *notRegular = true;
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

FileLock::Opened FileLock::open(const std::string& path) {
    close();
    bool notRegular = false;
    _fd = openDefaultsLock(path, &notRegular);
    if (_fd < 0) return notRegular ? Opened::NOT_REGULAR : Opened::FAILED;
    if (_path != path) _waiter.reset();  // queued for another file
    _path = path;
    return Opened::OPEN;
}

void FileLock::close() {
    if (_fd >= 0) ::close(_fd);  // and the lock with it
    _fd = -1;
}

bool FileLock::queued() const {
    if (!_waiter) return false;
    std::lock_guard<std::mutex> hold(_waiter->mutex);
    return !_waiter->free;
}

// The waiter waits on a descriptor of its own (a lock of its own), takes the
// lock when the holder lets it go, lets it go at once and says so.
bool FileLock::startWaiter() {
    bool notRegular = false;
    int fd = openDefaultsLock(_path, &notRegular);
    if (fd < 0) return false;
    auto waiter = std::make_shared<Waiter>();
    try {
        std::thread([waiter, fd] {
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            ::close(fd);  // the lock, had or not, goes with it
            std::lock_guard<std::mutex> hold(waiter->mutex);
            waiter->free = true;
            waiter->changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
        return false;
    }
    _waiter = waiter;
    return true;
}

bool FileLock::take(std::chrono::milliseconds wait) {
    if (_fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (flock(_fd, LOCK_EX | LOCK_NB) == 0) {
            _waiter.reset();
            return true;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        if (!queued() && !startWaiter()) return false;
        std::shared_ptr<Waiter> waiter = _waiter;
        std::unique_lock<std::mutex> hold(waiter->mutex);
        if (!waiter->changed.wait_until(hold, deadline, [&] { return waiter->free; })) return false;
        // Let go: tried again, and a process that took it first is waited for again.
    }
}

}  // namespace userdefault
}  // namespace cc
