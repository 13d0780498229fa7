// The folder walks of the asset managers' storage folders: what lies below a
// storage is reached through an open descriptor of it (the *at calls), one
// folder at a time with O_NOFOLLOW | O_DIRECTORY, so that no link on the way
// is followed, and the managers' own folders (".staging", ".download",
// ".updates", ".unreadable") are never entered through one. System calls
// only, so that any thread may use them. Also the test-only hook that counts
// the steps a placing makes on the disk.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

namespace cc {
namespace extension {
namespace assets {

// The folder below a storage that a package unpacks into, and an update
// gathers into, before their files move into place; the placing's record is
// kept there.
inline constexpr const char* STAGING_NAME = ".staging";
// The folder below a storage that downloaded packages are kept in until they are unpacked.
inline constexpr const char* DOWNLOAD_NAME = ".download";
// The folder below a storage where the staging folders of records that do
// not read are set aside, each under a number of its own; no entry lands
// there (safeEntryName) and no recovery or unpacking empties it.
inline constexpr const char* UNREADABLE_NAME = ".unreadable";
// The folder below a storage that holds the folders of AssetsManagerEx updates under way.
inline constexpr const char* UPDATES_NAME = ".updates";

inline constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
inline constexpr int NEW_FILE_FLAGS = O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// The test-only count of the placing's steps: called after each change to
// the disk (the staging folder made, each file staged, the record written,
// each file set aside, each rename, each folder made, the version's save,
// the record's removal, the staging folder's removal, and each step of an
// undo), on the thread that made it, and once when a manager begins to wait
// for another process's placing of its storage ("waiting"). Null (the
// default) calls nothing.
using PlacingStepHook = void (*)(const char* step);
void setPlacingStepHook(PlacingStepHook hook);
// Calls the hook with the step.
void step(const std::string& what);

// The folder that holds a path below dir (a landing path: no ".", ".." or
// empty part), reached one folder at a time with O_NOFOLLOW | O_DIRECTORY,
// so that no link on the way is followed: the moves and removals of a
// placing act on leaf() relative to fd(). fd() is -1 when a folder on the
// way is missing (gone() true), a link or a file (gone() true too: nothing
// of the storage is below it), or cannot be opened.
class ParentOf {
public:
    ParentOf(int dir, const std::string& path);
    ~ParentOf();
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
bool statBelow(int dir, const std::string& path, struct stat& st);
bool presentAt(int dir, const std::string& path);
bool folderAt(int dir, const std::string& path);

// Opens one of the managers' own folders below dir, never through a link:
// with make, a link or a file in its place is removed (itself, not what it
// points to) and a real folder made (the step madeStep, when given, said
// then). -1 when it cannot be had.
int openOwnFolder(int dir, const char* name, bool make, const char* madeStep = nullptr);

// The names a folder (an open descriptor, left open) holds, without "." and "..".
std::vector<std::string> namesIn(int dir);

// Removes name below dir and, when it is a folder, what it holds; a link is
// removed itself and never followed.
void removeTreeAt(int dir, const char* name);

bool writeAll(int fd, const char* data, size_t size);
// Creates the file name in folder (never through a link, never over a file
// there) and writes the bytes whole; false with the reason ("cannot write
// it: <the system's reason>") when it cannot, the file then removed.
bool writeNewFile(int folder, const char* name, const char* data, size_t size, std::string& reason);

// A flush that a file system without one for folders does not refuse.
bool flushed(int fd);

// Makes an absolute folder and its missing parents.
bool makePackageFolders(const std::string& path);

}  // namespace assets
}  // namespace extension
}  // namespace cc
