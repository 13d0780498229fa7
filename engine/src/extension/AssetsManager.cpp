// The asset managers, their download over libcurl and the checked unpacking
// of packages with minizip.
#include "extension/AssetsManager.h"

#include <curl/curl.h>
#include <minizip/unzip.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "base/Director.h"
#include "base/JsonParse.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "events/EventDispatcher.h"
#include "platform/FileUtils.h"

namespace cc {
namespace extension {

// ====================================================================== assets

namespace assets {

namespace {

// The directory below the target that a package unpacks into before its files move into place.
const char* const STAGING_NAME = ".staging";
// The longest entry name a package may hold, in bytes.
const size_t MAX_ENTRY_NAME = 1023;

// Version files and manifests are small; packages may be large but bounded.
const curl_off_t MAX_DOWNLOAD_BYTES = 128 << 20;

struct Transfer {
    std::vector<char>* out;
    std::function<void(double, double)> progress;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->out->size() + n > size_t(MAX_DOWNLOAD_BYTES)) return 0;
    t->out->insert(t->out->end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->progress && total > 0) t->progress(double(now), double(total));
    return 0;
}

bool isDirectoryEntry(const std::string& name) { return !name.empty() && name.back() == '/'; }

// Creates every directory of a relative path below root.
bool makeParents(const std::string& root, const std::string& relative) {
    size_t slash = relative.rfind('/');
    if (slash == std::string::npos) return true;
    return FileUtils::getInstance()->createDirectory(root + relative.substr(0, slash));
}

}  // namespace

bool fetch(const std::string& url, unsigned int connectTimeout, std::vector<char>& out, std::string& error,
           const std::function<void(double, double)>& progress) {
    out.clear();
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "cannot start a transfer";
        return false;
    }
    Transfer t{&out, progress};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only these schemes: a package URL cannot reach other protocols.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    if (connectTimeout) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectTimeout));
    // A transfer that stalls for 30 seconds is given up.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        out.clear();
        return false;
    }
    return true;
}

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
    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip) {
        error = "the package is not a zip file";
        return false;
    }
    struct Entry {
        std::string name;
        bool directory;
    };
    std::vector<Entry> entries;
    unsigned long total = 0;
    // First pass: every entry must be acceptable before anything is written.
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    if (!ok) error = "the package holds no entries";
    while (ok) {
        char name[MAX_ENTRY_NAME + 1];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = "a broken entry";
            ok = false;
            break;
        }
        // The header gives the length; the name is not terminated when it fills the buffer.
        if (info.size_filename > MAX_ENTRY_NAME) {
            error = "refused entry: a name of " + std::to_string(info.size_filename) + " bytes";
            ok = false;
            break;
        }
        std::string entry(name, size_t(info.size_filename));
        unsigned long mode = (info.external_fa >> 16) & 0xffff;
        bool link = (info.version >> 8) == 3 && (mode & S_IFMT) == S_IFLNK;
        if (!safeEntryName(entry) || link) {
            error = "refused entry: " + entry;
            ok = false;
            break;
        }
        total += (unsigned long)info.uncompressed_size;
        if (info.uncompressed_size > maxBytes || total > maxBytes) {
            error = "the package unpacks to more than the limit";
            ok = false;
            break;
        }
        entries.push_back(Entry{entry, isDirectoryEntry(entry)});
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        if (next != UNZ_OK) {
            error = "a broken entry";
            ok = false;
        }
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
    if (ok) ok = unzGoToFirstFile(zip) == UNZ_OK;
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.directory) {
            ok = files->createDirectory(staging + e.name);
        } else if (!makeParents(staging, e.name) || unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
        } else {
            FILE* out = std::fopen((staging + e.name).c_str(), "wb");
            ok = out != nullptr;
            char buffer[16384];
            int n = 0;
            while (ok && (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
                written += (unsigned long)n;
                ok = written <= maxBytes && std::fwrite(buffer, 1, size_t(n), out) == size_t(n);
            }
            if (n < 0) ok = false;
            if (out) ok = std::fclose(out) == 0 && ok;
            if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // a CRC mismatch shows here
        }
        if (!ok) error = "cannot unpack " + e.name;
        if (ok && i + 1 < entries.size()) ok = unzGoToNextFile(zip) == UNZ_OK;
    }
    unzClose(zip);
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

// ============================================================== AssetsManager

namespace {
const char* const TEMP_PACKAGE_NAME = "package.zip.part";
const char* const PACKAGE_NAME = "package.zip";
}  // namespace

AssetsManager::AssetsManager(const char* packageUrl, const char* versionFileUrl, const char* storagePath)
    : _packageUrl(packageUrl ? packageUrl : ""), _versionFileUrl(versionFileUrl ? versionFileUrl : "") {
    setStoragePath(storagePath);
}

AssetsManager::~AssetsManager() = default;

AssetsManager* AssetsManager::create(const char* packageUrl, const char* versionFileUrl, const char* storagePath,
                                     ErrorCallback errorCallback, ProgressCallback progressCallback,
                                     SuccessCallback successCallback) {
    auto* manager = new AssetsManager(packageUrl, versionFileUrl, storagePath);
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    manager->_errorCallback = std::move(errorCallback);
    manager->_progressCallback = std::move(progressCallback);
    manager->_successCallback = std::move(successCallback);
    manager->autorelease();
    return manager;
}

void AssetsManager::setStoragePath(const char* path) {
    _storagePath = path ? path : "";
    if (_storagePath.empty()) return;
    if (_storagePath.back() != '/') _storagePath += '/';
    FileUtils::getInstance()->createDirectory(_storagePath);
}

void AssetsManager::setUserObject(Ref* object) {
    if (object != _userObject && _userObject && dynamic_cast<Ref*>(_delegate) == _userObject) _delegate = nullptr;
    Node::setUserObject(object);
}

std::string AssetsManager::versionKey() const { return "current-version-code:" + _packageUrl; }

std::string AssetsManager::getVersion() { return UserDefault::getInstance()->getStringForKey(versionKey().c_str()); }

void AssetsManager::deleteVersion() { UserDefault::getInstance()->setStringForKey(versionKey().c_str(), ""); }

void AssetsManager::reportError(ErrorCode code) {
    int value = int(code);
    retain();
    if (_errorCallback) _errorCallback(value);
    if (_delegate) _delegate->onError(value);
    release();
}

void AssetsManager::reportProgress(int percent) {
    if (percent == _lastPercent) return;
    _lastPercent = percent;
    retain();
    if (_progressCallback) _progressCallback(percent);
    if (_delegate) _delegate->onProgress(percent);
    release();
}

void AssetsManager::reportSuccess() {
    retain();
    if (_successCallback) _successCallback();
    if (_delegate) _delegate->onSuccess();
    release();
}

bool AssetsManager::checkUpdate() {
    if (_versionFileUrl.empty()) return false;
    std::vector<char> body;
    std::string error;
    if (!assets::fetch(_versionFileUrl, _connectionTimeout, body, error)) {
        reportError(ErrorCode::NETWORK);
        return false;
    }
    std::string version(body.begin(), body.end());
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r' || version.back() == ' '))
        version.pop_back();
    if (version.empty() || version == getVersion()) {
        reportError(ErrorCode::NO_NEW_VERSION);
        return false;
    }
    _version = version;
    _checked = true;
    return true;
}

void AssetsManager::update() {
    if (_downloading) return;
    if (!_checked && !checkUpdate()) return;
    if (_storagePath.empty() || _packageUrl.empty()) {
        reportError(ErrorCode::CREATE_FILE);
        return;
    }
    _downloading = true;
    retain();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([this] {
        runUpdate();
        release();
    });
}

bool AssetsManager::downloadPackage(const std::string& zipPath) {
    std::vector<char> body;
    std::string error;
    _lastPercent = -1;
    bool ok = assets::fetch(_packageUrl, _connectionTimeout, body, error, [this](double now, double total) {
        reportProgress(int(now * 100 / total));
    });
    if (!ok) return false;
    FILE* out = std::fopen(zipPath.c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(body.data(), 1, body.size(), out) == body.size();
    return std::fclose(out) == 0 && written;
}

void AssetsManager::runUpdate() {
    _downloading = false;
    _checked = false;
    FileUtils* files = FileUtils::getInstance();
    std::string part = _storagePath + TEMP_PACKAGE_NAME;
    if (!downloadPackage(part)) {
        files->removeFile(part);
        reportError(ErrorCode::NETWORK);
        return;
    }
    // Complete: the package gets its name, then unpacks.
    std::string zip = _storagePath + PACKAGE_NAME;
    if (!files->renameFile(_storagePath, TEMP_PACKAGE_NAME, PACKAGE_NAME)) {
        files->removeFile(part);
        reportError(ErrorCode::CREATE_FILE);
        return;
    }
    std::string error;
    bool unpacked = assets::unzipInto(zip, _storagePath, MAX_UNPACKED_BYTES, error);
    files->removeFile(zip);
    if (!unpacked) {
        reportError(ErrorCode::UNCOMPRESS);
        return;
    }
    UserDefault::getInstance()->setStringForKey(versionKey().c_str(), _version);
    UserDefault::getInstance()->flush();
    reportProgress(100);
    reportSuccess();
}

// =================================================================== Manifest

bool Manifest::parse(const std::string& json, const std::string& fileUrl) {
    rapidjson::Document doc;
    json::ParseError error;
    if (!json::parse(doc, json.c_str(), json.size(), error)) {
        log("Manifest %s: malformed JSON at offset %zu: %s", fileUrl.c_str(), error.offset, error.message.c_str());
        return false;
    }
    if (!doc.IsObject()) return false;
    auto text = [&](const char* key) -> std::string {
        auto it = doc.FindMember(key);
        return it != doc.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
    };
    _manifestFileUrl = fileUrl;
    _packageUrl = text("packageUrl");
    _remoteManifestUrl = text("remoteManifestUrl");
    _remoteVersionUrl = text("remoteVersionUrl");
    _version = text("version");
    _versionLoaded = !_version.empty();
    _assets.clear();
    auto assetsIt = doc.FindMember("assets");
    if (assetsIt != doc.MemberEnd() && assetsIt->value.IsObject()) {
        for (auto m = assetsIt->value.MemberBegin(); m != assetsIt->value.MemberEnd(); ++m) {
            Asset asset;
            asset.path = m->name.GetString();
            if (m->value.IsObject()) {
                auto c = m->value.FindMember("compressed");
                asset.compressed = c != m->value.MemberEnd() && c->value.IsBool() && c->value.GetBool();
            }
            _assets.push_back(asset);
        }
    }
    _loaded = true;
    return true;
}

// ======================================================= EventAssetsManagerEx

EventAssetsManagerEx::EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, EventCode code,
                                           float percent, float percentByFile, const std::string& assetId,
                                           const std::string& message, int curleCode, int curlmCode)
    : EventCustom(eventName),
      _code(code),
      _manager(manager),
      _message(message),
      _assetId(assetId),
      _percent(percent),
      _percentByFile(percentByFile),
      _curleCode(curleCode),
      _curlmCode(curlmCode) {}

// ============================================================ AssetsManagerEx

namespace {
const char* const DEFAULT_EVENT_NAME = "assets_manager_ex_event";
const char* const LOCAL_MANIFEST_NAME = "project.manifest";
}  // namespace

AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath,
                                         const std::string& eventName) {
    auto* manager = new AssetsManagerEx();
    if (!manager->init(manifestUrl, storagePath, eventName)) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

AssetsManagerEx::~AssetsManagerEx() {
    if (_localManifest) _localManifest->release();
    if (_remoteManifest) _remoteManifest->release();
}

bool AssetsManagerEx::init(const std::string& manifestUrl, const std::string& storagePath,
                           const std::string& eventName) {
    _manifestUrl = manifestUrl;
    _storagePath = storagePath;
    if (!_storagePath.empty() && _storagePath.back() != '/') _storagePath += '/';
    if (!_storagePath.empty()) FileUtils::getInstance()->createDirectory(_storagePath);
    _eventName = eventName.empty() ? DEFAULT_EVENT_NAME : eventName;
    _localManifest = new Manifest();
    // An updated manifest in the storage wins over the one shipped with the game.
    FileUtils* files = FileUtils::getInstance();
    std::string stored = _storagePath + LOCAL_MANIFEST_NAME;
    std::string path = !_storagePath.empty() && files->isFileExist(stored) ? stored : manifestUrl;
    if (!path.empty() && files->isFileExist(path)) _localManifest->parse(files->getStringFromFile(path), path);
    return true;
}

void AssetsManagerEx::dispatch(EventAssetsManagerEx::EventCode code, const std::string& assetId,
                               const std::string& message, float percent, float percentByFile) {
    EventAssetsManagerEx event(_eventName, this, code, percent, percentByFile, assetId, message, 0, 0);
    retain();
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    release();
}

bool AssetsManagerEx::loadRemoteManifest() {
    if (!_localManifest->isLoaded()) {
        dispatch(EventAssetsManagerEx::EventCode::ERROR_NO_LOCAL_MANIFEST);
        return false;
    }
    _state = State::DOWNLOADING_MANIFEST;
    std::vector<char> body;
    std::string error;
    if (!assets::fetch(_localManifest->getManifestUrl(), 0, body, error)) {
        _state = State::FAIL_TO_UPDATE;
        dispatch(EventAssetsManagerEx::EventCode::ERROR_DOWNLOAD_MANIFEST, "", error);
        return false;
    }
    auto* remote = new Manifest();
    if (!remote->parse(std::string(body.begin(), body.end()), _localManifest->getManifestUrl())) {
        remote->release();
        _state = State::FAIL_TO_UPDATE;
        dispatch(EventAssetsManagerEx::EventCode::ERROR_PARSE_MANIFEST);
        return false;
    }
    if (_remoteManifest) _remoteManifest->release();
    _remoteManifest = remote;
    _state = State::MANIFEST_LOADED;
    return true;
}

void AssetsManagerEx::checkUpdate() {
    if (!loadRemoteManifest()) return;
    if (_remoteManifest->getVersion() == _localManifest->getVersion()) {
        _state = State::UP_TO_DATE;
        dispatch(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE);
    } else {
        _state = State::NEED_UPDATE;
        dispatch(EventAssetsManagerEx::EventCode::NEW_VERSION_FOUND);
    }
}

void AssetsManagerEx::update() {
    if (_pending || _state == State::UPDATING) return;
    if (_state != State::NEED_UPDATE) {
        checkUpdate();
        if (_state != State::NEED_UPDATE) return;
    }
    _pending = true;
    std::vector<Manifest::Asset> list = _remoteManifest->getAssets();
    retain();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([this, list] {
        _pending = false;
        runUpdate(list);
        release();
    });
}

void AssetsManagerEx::downloadFailedAssets() {
    if (_failed.empty() || _pending || !_remoteManifest) return;
    std::vector<Manifest::Asset> list = _failed;
    _pending = true;
    retain();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([this, list] {
        _pending = false;
        runUpdate(list);
        release();
    });
}

void AssetsManagerEx::runUpdate(const std::vector<Manifest::Asset>& list) {
    using Code = EventAssetsManagerEx::EventCode;
    if (!_remoteManifest) return;
    _state = State::UPDATING;
    _failed.clear();
    std::string base = _remoteManifest->getPackageUrl();
    if (!base.empty() && base.back() != '/') base += '/';
    size_t done = 0;
    for (const Manifest::Asset& asset : list) {
        std::vector<char> body;
        std::string error;
        bool ok = assets::safeEntryName(asset.path) && assets::fetch(base + asset.path, 0, body, error);
        std::string target = _storagePath + asset.path;
        if (ok) {
            // Written next to its place, renamed when complete.
            size_t slash = asset.path.rfind('/');
            if (slash != std::string::npos) FileUtils::getInstance()->createDirectory(_storagePath + asset.path.substr(0, slash));
            std::string part = target + ".part";
            FILE* out = std::fopen(part.c_str(), "wb");
            ok = out && std::fwrite(body.data(), 1, body.size(), out) == body.size();
            if (out) ok = std::fclose(out) == 0 && ok;
            ok = ok && std::rename(part.c_str(), target.c_str()) == 0;
            if (!ok) std::remove(part.c_str());
        }
        if (ok && asset.compressed) {
            std::string unzipError;
            ok = assets::unzipInto(target, _storagePath, AssetsManager::MAX_UNPACKED_BYTES, unzipError);
            std::remove(target.c_str());
            if (!ok) dispatch(Code::ERROR_DECOMPRESS, asset.path, unzipError);
        }
        ++done;
        if (ok) {
            dispatch(Code::ASSET_UPDATED, asset.path);
        } else {
            _failed.push_back(asset);
            dispatch(Code::ERROR_UPDATING, asset.path, error);
        }
        float percent = list.empty() ? 100.f : 100.f * float(done) / float(list.size());
        dispatch(Code::UPDATE_PROGRESSION, asset.path, "", percent, percent);
    }
    if (!_failed.empty()) {
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED);
        return;
    }
    // The remote manifest becomes the local one, saved in the storage.
    std::vector<char> text;
    std::string error;
    if (assets::fetch(_localManifest->getManifestUrl(), 0, text, error) && !_storagePath.empty()) {
        std::string saved(text.begin(), text.end());
        FileUtils::getInstance()->writeStringToFile(saved, _storagePath + LOCAL_MANIFEST_NAME);
    }
    _remoteManifest->retain();
    _localManifest->release();
    _localManifest = _remoteManifest;
    _state = State::UP_TO_DATE;
    dispatch(Code::UPDATE_FINISHED);
}

// =============================================== EventListenerAssetsManagerEx

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(
    AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback) {
    if (!manager) return nullptr;
    auto* listener = new EventListenerAssetsManagerEx();
    listener->_manager = manager;
    manager->retain();
    listener->_callback = callback;
    auto onEvent = [listener](EventCustom* event) {
        auto* e = dynamic_cast<EventAssetsManagerEx*>(event);
        // Only the events of its own manager.
        if (e && e->getAssetsManagerEx() == listener->_manager && listener->_callback) listener->_callback(e);
    };
    if (!listener->init(manager->getEventName(), onEvent)) {
        delete listener;
        return nullptr;
    }
    listener->autorelease();
    return listener;
}

EventListenerAssetsManagerEx::~EventListenerAssetsManagerEx() {
    if (_manager) _manager->release();
}

bool EventListenerAssetsManagerEx::checkAvailable() { return _manager != nullptr && EventListenerCustom::checkAvailable(); }

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() { return create(_manager, _callback); }

}  // namespace extension
}  // namespace cc
