// Key-value storage for scripts (this engine build's own). The store is a map
// of byte strings to byte strings, kept in an SQLite database at the path given
// to localStorageInit (an empty path keeps it in memory only); each change is
// its own transaction. The path must lie inside the writable path, and a file
// that is not a readable store is refused and left untouched. Before init and
// after free every call is refused: nothing is stored and reads give "". The
// first write or removal refused since the store last opened, closed or refused
// a file logs one line; the ones after it are dropped silently.
#pragma once
#include <string>

namespace cc {

class LocalStorage {
public:
    virtual ~LocalStorage() = default;

    // Opens the store; a second init before free is ignored.
    static void localStorageInit(const std::string& fullpath);
    static void localStorageFree();
    static void localStorageSetItem(const std::string& key, const std::string& value);
    // The stored value, "" when the key is not there.
    static std::string localStorageGetItem(const std::string& key);
    static void localStorageRemoveItem(const std::string& key);

    static bool isOpen();
    static const std::string& path();

protected:
    LocalStorage() = default;
};

}  // namespace cc
