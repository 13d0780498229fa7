#include "storage/LocalStorage.h"

#include <sqlite3.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace cc {

namespace {
bool g_open = false;
std::string g_path;
sqlite3* g_db = nullptr;
// Whether a write was already refused since the store last opened, closed or
// refused a file: each such state logs its first refused write only.
bool g_refusalLogged = false;

// The write (or removal) of key while no store is open: dropped, with one
// log line per state.
void refuseWrite(const char* what, const std::string& key) {
    if (g_refusalLogged) return;
    g_refusalLogged = true;
    log("LocalStorage: no store is open, the %s of '%s' is dropped (and any more until a store opens)", what,
        key.c_str());
}

// Runs one statement with up to two byte-string parameters; with `out` the
// first column of the first row is read into it. False on any failure.
bool run(const char* sql, const std::string* a = nullptr, const std::string* b = nullptr, std::string* out = nullptr,
         bool* found = nullptr) {
    if (!g_db) return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(g_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    if (a) sqlite3_bind_blob(stmt, 1, a->data(), int(a->size()), SQLITE_TRANSIENT);
    if (b) sqlite3_bind_blob(stmt, 2, b->data(), int(b->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && out) {
        const void* bytes = sqlite3_column_blob(stmt, 0);
        int n = sqlite3_column_bytes(stmt, 0);
        out->assign(bytes ? static_cast<const char*>(bytes) : "", size_t(n > 0 ? n : 0));
        if (found) *found = true;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

void closeStore() {
    if (g_db) sqlite3_close(g_db);
    g_db = nullptr;
}
}  // namespace

void LocalStorage::localStorageInit(const std::string& fullpath) {
    if (g_open) return;
    g_refusalLogged = false;
    std::string file = ":memory:";
    if (!fullpath.empty()) {
        file = FileUtils::getInstance()->confineToWritablePath(fullpath, "LocalStorage", true);
        if (file.empty()) return;
    }
    if (sqlite3_open_v2(file.c_str(), &g_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("LocalStorage: cannot open '%s': %s", fullpath.c_str(), g_db ? sqlite3_errmsg(g_db) : "out of memory");
        closeStore();
        return;
    }
    // A file that is not a sound store is refused and left as it is.
    std::string check;
    if (!run("PRAGMA quick_check", nullptr, nullptr, &check) || check != "ok" ||
        !run("CREATE TABLE IF NOT EXISTS data(key BLOB PRIMARY KEY, value BLOB NOT NULL)")) {
        log("LocalStorage: refused '%s', not a readable store: %s", fullpath.c_str(), sqlite3_errmsg(g_db));
        closeStore();
        return;
    }
    g_open = true;
    g_path = fullpath;
}

void LocalStorage::localStorageFree() {
    closeStore();
    g_open = false;
    g_path.clear();
    g_refusalLogged = false;
}

void LocalStorage::localStorageSetItem(const std::string& key, const std::string& value) {
    if (!g_open) return refuseWrite("write", key);
    if (!run("INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", &key, &value))
        log("LocalStorage: cannot write '%s': %s", key.c_str(), sqlite3_errmsg(g_db));
}

std::string LocalStorage::localStorageGetItem(const std::string& key) {
    std::string value;
    if (g_open) run("SELECT value FROM data WHERE key = ?1", &key, nullptr, &value);
    return value;
}

void LocalStorage::localStorageRemoveItem(const std::string& key) {
    if (!g_open) return refuseWrite("removal", key);
    if (!run("DELETE FROM data WHERE key = ?1", &key))
        log("LocalStorage: cannot remove '%s': %s", key.c_str(), sqlite3_errmsg(g_db));
}

bool LocalStorage::isOpen() { return g_open; }
const std::string& LocalStorage::path() { return g_path; }

}  // namespace cc
