// The folder walks below a storage folder, with system calls only.
#include "extension/AssetsFolders.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace cc {
namespace extension {
namespace assets {

namespace {
// It is atomic so that a hook set on one thread is seen by placing threads; the release store
// pairs with the acquire load in step.
std::atomic<PlacingStepHook> stepHook{nullptr};
}  // namespace

void setPlacingStepHook(PlacingStepHook hook) { stepHook.store(hook, std::memory_order_release); }

void step(const std::string& what) {
    // The hook is loaded once, so a hook cleared in the meantime is never called through a null
    // pointer.
    if (PlacingStepHook hook = stepHook.load(std::memory_order_acquire)) hook(what.c_str());
}

ParentOf::ParentOf(int dir, const std::string& path) {
    size_t slash = path.rfind('/');
    _leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    int at = dir;
    // The loop runs only when the path has a '/'. For "a/b/c" it opens "a", then "b", and the leaf
    // is "c".
    for (size_t start = 0; slash != std::string::npos && start < slash;) {
        size_t end = path.find('/', start);
        int next = openat(at, path.substr(start, end - start).c_str(), FOLDER_FLAGS);
        // errno is saved before close can change it.
        int reason = errno;
        if (at != dir) close(at);
        if (next < 0) {
            // Only a missing part, a link (ELOOP under O_NOFOLLOW) or a non-folder counts as gone;
            // any other failure leaves fd -1 with gone false.
            _gone = reason == ENOENT || reason == ELOOP || reason == ENOTDIR;
            return;
        }
        at = next;
        start = end + 1;
    }
    _fd = at;
    // For a leaf directly below dir, fd is dir itself and is not closed by the destructor.
    _own = at != dir;
}

ParentOf::~ParentOf() {
    if (_own) close(_fd);
}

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

int openOwnFolder(int dir, const char* name, bool make, const char* madeStep) {
    // A failed mkdirat, such as EEXIST, is ignored here; the step is reported only when a folder
    // is made.
    if (make && mkdirat(dir, name, 0755) == 0 && madeStep) step(madeStep);
    int fd = openat(dir, name, FOLDER_FLAGS);
    if (fd >= 0 || !make || (errno != ELOOP && errno != ENOTDIR)) return fd;
    // unlinkat with no flags removes the link or file itself, never its target.
    if (unlinkat(dir, name, 0) != 0 || mkdirat(dir, name, 0755) != 0) return -1;
    if (madeStep) step(madeStep);
    return openat(dir, name, FOLDER_FLAGS);
}

// Read through a duplicate of the descriptor (closed here), so dir stays open.
std::vector<std::string> namesIn(int dir) {
    std::vector<std::string> names;
    // closedir closes the descriptor fdopendir took, so it must be the duplicate.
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
    // Failures are not reported; a folder that still holds something stays.
    unlinkat(dir, name, AT_REMOVEDIR);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes no bytes counts as a failure, so the loop cannot spin forever.
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writeNewFile(int folder, const char* name, const char* data, size_t size, std::string& reason) {
    int out = openat(folder, name, O_WRONLY | NEW_FILE_FLAGS, 0644);
    int code = errno;
    bool written = false;
    if (out >= 0) {
        // errno is cleared so that a write that takes no bytes and sets no error can be told
        // apart.
        errno = 0;
        written = writeAll(out, data, size);
        // A write that takes no byte and sets no error is a full disk.
        code = errno ? errno : ENOSPC;
        // A close failure replaces the reason only when the writes succeeded, so the first cause
        // is kept.
        if (close(out) != 0 && written) {
            written = false;
            code = errno;
        }
        if (!written) unlinkat(folder, name, 0);
    }
    if (!written) reason = std::string("cannot write it: ") + std::strerror(code);
    return written;
}

// fsync gives EINVAL for a descriptor that cannot be synced, and that counts as flushed.
bool flushed(int fd) { return fsync(fd) == 0 || errno == EINVAL; }

bool makePackageFolders(const std::string& path) {
    // The search starts at 1 to skip the leading '/'. For "/a/b", "/a" is made first, then "/a/b"
    // when find returns npos.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        struct stat st;
        // EEXIST is accepted only when what stands there is a folder; stat follows links.
        if (mkdir(part.c_str(), 0755) != 0 && (errno != EEXIST || stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return false;
        if (slash == std::string::npos || slash + 1 == path.size()) return true;
    }
}

}  // namespace assets
}  // namespace extension
}  // namespace cc
