// The asset managers and their downloads through the HTTP client; the checked
// unpacking of packages is in AssetsUnzip.cpp.
#include "extension/AssetsManager.h"

#include <rapidjson/document.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/JsonParse.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "extension/AssetsUnzip.h"
#include "network/HttpClient.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

namespace cc {
namespace extension {

// ====================================================================== assets

namespace assets {

namespace {

// The transfers of the asset managers: http, https and file URLs, up to 5
// redirects, given up after 30 s without data, and a status of 400 or more
// fails. Packages, assets and manifests are capped at 128 MiB (large but
// bounded) and never given up for their length; a version file, which a
// caller may wait for, has a small cap and a limit on the whole transfer.
network::HttpClient::Policy fetchPolicy(unsigned int connectTimeout, Kind kind) {
    network::HttpClient::Policy policy;
    policy.fileUrls = true;
    policy.maxRedirects = 5;
    policy.maxBytes = size_t(128) << 20;
    policy.connectTimeout = int(std::min<unsigned int>(connectTimeout, INT_MAX));  // 0: libcurl's own
    policy.wholeTimeout = 0;
    policy.stallTimeout = 30;
    policy.failOnHttpError = true;
    if (kind == Kind::VERSION_FILE) {
        const VersionFileLimits& limits = versionFileLimits();
        policy.maxBytes = limits.maxBytes;
        policy.wholeTimeout = limits.wholeSeconds;
    }
    return policy;
}

}  // namespace

VersionFileLimits& versionFileLimits() {
    static VersionFileLimits limits;
    return limits;
}

bool fetch(const std::string& url, unsigned int connectTimeout, std::vector<char>& out, std::string& error, Kind kind) {
    network::HttpClient* client = network::HttpClient::getInstance();
    network::HttpTransfer transfer = client->fetch(url, fetchPolicy(connectTimeout, kind));
    client->wait(transfer);
    out.clear();
    if (!transfer.ok()) {
        error = transfer.error();
        return false;
    }
    out = std::move(transfer.body());
    return true;
}

Fetch::Fetch(const std::string& url, unsigned int connectTimeout, Kind kind)
    : _transfer(network::HttpClient::getInstance()->fetch(url, fetchPolicy(connectTimeout, kind))) {}

Fetch::~Fetch() { _transfer.stop(); }

}  // namespace assets

// ============================================================== AssetsManager

namespace {
// The download's name in the folder where no entry lands (made unique there).
const char* const PACKAGE_NAME = "package.zip";
}  // namespace

AssetsManager::AssetsManager(const char* packageUrl, const char* versionFileUrl, const char* storagePath)
    : _packageUrl(packageUrl ? packageUrl : ""), _versionFileUrl(versionFileUrl ? versionFileUrl : "") {
    setStoragePath(storagePath);
}

AssetsManager::~AssetsManager() {
    // A manager is held while its update runs; this is for a scheduler that went first.
    _fetch.reset();
    _unpacking.reset();
    if (_polling) Services::getScheduler()->unschedule("assets-transfer", &_fetch);
}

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
    // A placing a process left here unfinished is finished or undone before
    // getVersion() or the game reads the storage.
    if (FileUtils::getInstance()->createDirectory(_storagePath)) assets::recoverStorage(_storagePath, versionKey());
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

bool AssetsManager::acceptVersion(const std::vector<char>& body) {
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

bool AssetsManager::checkUpdate() {
    if (_versionFileUrl.empty()) return false;
    std::vector<char> body;
    std::string error;
    if (!assets::fetch(_versionFileUrl, _connectionTimeout, body, error, assets::Kind::VERSION_FILE)) {
        reportError(ErrorCode::NETWORK);
        return false;
    }
    return acceptVersion(body);
}

void AssetsManager::update() {
    if (_downloading) return;
    if (!_checked && _versionFileUrl.empty()) return;
    _downloading = true;
    retain();  // let go in endUpdate
    if (!_polling) {
        _polling = true;
        // Keyed on the transfer slot, not on the node, so a node cleanup leaves it be.
        Services::getScheduler()->schedule([this](float) { poll(); }, &_fetch, 0.f, false, "assets-transfer");
    }
    if (_checked)
        startPackage();
    else
        startFetch(Step::VERSION, _versionFileUrl);
}

void AssetsManager::startFetch(Step step, const std::string& url) {
    _step = step;
    _fetch = std::make_unique<assets::Fetch>(url, _connectionTimeout,
                                             step == Step::VERSION ? assets::Kind::VERSION_FILE
                                                                   : assets::Kind::PACKAGE);
}

void AssetsManager::startPackage() {
    if (_storagePath.empty() || _packageUrl.empty()) {
        endUpdate();
        reportError(ErrorCode::CREATE_FILE);
        release();
        return;
    }
    _lastPercent = -1;
    startFetch(Step::PACKAGE, _packageUrl);
}

void AssetsManager::poll() {
    if (_unpacking) {
        if (_unpacking->done()) landedPackage();
        return;
    }
    if (!_fetch) return endUpdate();
    double now = 0, total = 0;
    bool moved = _fetch->takeProgress(now, total);
    bool done = _fetch->done();
    if (moved && _step == Step::PACKAGE && total > 0) reportProgress(int(now * 100 / total));
    if (!done) return;
    // A package that arrived whole reports 100 before its result, even when
    // the transfer ended between two polls or its unpacking fails.
    if (_step == Step::PACKAGE && _fetch->ok()) reportProgress(100);
    // Held while the reports below run: a handler may drop the last other reference.
    retain();
    std::unique_ptr<assets::Fetch> fetch = std::move(_fetch);
    Step step = _step;
    _step = Step::NONE;
    if (step == Step::PACKAGE) _checked = false;  // the next update reads the version file again
    if (!fetch->ok()) {
        endUpdate();
        reportError(ErrorCode::NETWORK);
        release();  // the update's hold
    } else if (step == Step::VERSION) {
        if (acceptVersion(fetch->body())) {
            startPackage();
        } else {
            endUpdate();
            release();
        }
    } else {
        landPackage(fetch->body());  // the update goes on while it unpacks
    }
    release();
}

void AssetsManager::endUpdate() {
    _downloading = false;
    _step = Step::NONE;
    _fetch.reset();
    if (_polling) {
        _polling = false;
        Services::getScheduler()->unschedule("assets-transfer", &_fetch);
    }
}

void AssetsManager::landPackage(std::vector<char>& body) {
    _unpacking = std::make_unique<assets::Unpacking>(std::move(body), _storagePath, PACKAGE_NAME, MAX_UNPACKED_BYTES,
                                                     versionKey(), _version);
}

void AssetsManager::landedPackage() {
    // Held while the reports below run: a handler may drop the last other reference.
    retain();
    std::unique_ptr<assets::Unpacking> unpacking = std::move(_unpacking);
    // A package that landed has its version saved here, before it is reported.
    unpacking->finish();
    endUpdate();
    using Outcome = assets::Unpacking::Outcome;
    switch (unpacking->outcome()) {
        case Outcome::NOT_STORED: reportError(ErrorCode::CREATE_FILE); break;
        case Outcome::NOT_WRITTEN: reportError(ErrorCode::NETWORK); break;
        case Outcome::NOT_UNPACKED:
            log("AssetsManager: %s", unpacking->error().c_str());
            reportError(ErrorCode::UNCOMPRESS);
            break;
        case Outcome::LANDED:
            reportProgress(100);
            reportSuccess();
            break;
    }
    release();  // the update's hold
    release();
}

// =================================================================== Manifest

bool Manifest::parse(const std::string& json, const std::string& fileUrl, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason)
            *reason = why;
        else
            log("Manifest %s: %s", fileUrl.c_str(), why.c_str());
        return false;
    };
    rapidjson::Document doc;
    json::ParseError error;
    if (!json::parse(doc, json.c_str(), json.size(), error))
        return refuse("malformed JSON at offset " + std::to_string(error.offset) + ": " + error.message);
    if (!doc.IsObject()) return refuse("the top level must be an object");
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
// The manifest is written whole under this name and then renamed over the saved one.
const char* const SAVING_MANIFEST_NAME = "project.manifest.tmp";
// Where a saved manifest that does not parse is set aside.
const char* const BROKEN_MANIFEST_NAME = "project.manifest.bad";
// The name a compressed asset is kept under while it unpacks.
const char* const COMPRESSED_ASSET_NAME = "asset.zip";

// The path an asset lands at below the storage: without "." and empty parts
// and a trailing '/'. The name passed safeEntryName: it holds no "..".
std::string assetLandingPath(const std::string& name) {
    std::string path;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (end > start && !(end - start == 1 && name[start] == '.')) {
            if (!path.empty()) path += '/';
            path.append(name, start, end - start);
        }
        start = end + 1;
    }
    return path;
}

// The manager saves its manifest itself: nothing an update brings lands at
// the saved manifest or its temporary name, nor below them.
std::vector<std::string> manifestPaths() { return {LOCAL_MANIFEST_NAME, SAVING_MANIFEST_NAME}; }

bool isManifestPath(const std::string& path) {
    assets::LeftOut reserved;
    reserved.paths = manifestPaths();
    return reserved.covers(path);
}

// Writes all of data to fd; false with errno set when it cannot.
bool writeWhole(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes a file whole under the name part (never through a link there) and
// renames it over target; flushed to disk first when `flush`. The reason when
// it cannot, with part removed.
std::string replaceWhole(const std::string& part, const std::string& target, const char* data, size_t size,
                         bool flush) {
    ::unlink(part.c_str());  // a leftover (or a link) of an earlier write
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::string("cannot create it: ") + std::strerror(errno);
    bool ok = writeWhole(fd, data, size) && (!flush || ::fsync(fd) == 0);
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && std::rename(part.c_str(), target.c_str()) != 0) {
        ::unlink(part.c_str());
        return std::string("cannot rename it: ") + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(part.c_str());
        return std::string("cannot write it: ") + std::strerror(code);
    }
    return "";
}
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
    _fetch.reset();
    _unpacking.reset();
    if (_polling) Services::getScheduler()->unschedule("assets-transfer", &_fetch);
    if (_localManifest) _localManifest->release();
    if (_remoteManifest) _remoteManifest->release();
}

bool AssetsManagerEx::init(const std::string& manifestUrl, const std::string& storagePath,
                           const std::string& eventName) {
    FileUtils* files = FileUtils::getInstance();
    _manifestUrl = manifestUrl;
    _storagePath = storagePath;
    if (!_storagePath.empty() && _storagePath.back() != '/') _storagePath += '/';
    // Confined once: every file of the manager lands below this real path.
    if (_storagePath.empty()) {
        _refusal = "no storage path";
    } else {
        std::string real = files->confineToWritablePath(_storagePath, "AssetsManagerEx");
        if (real.empty())
            _refusal = "the storage '" + _storagePath + "' is outside the writable path";
        else if (!files->createDirectory(real))
            _refusal = "the storage '" + _storagePath + "' cannot be created";
        else
            _storeDir = real + "/";
    }
    // A placing a process left here unfinished is finished or undone before
    // the saved manifest or the game reads the storage.
    if (!_storeDir.empty()) assets::recoverStorage(_storeDir);
    _eventName = eventName.empty() ? DEFAULT_EVENT_NAME : eventName;
    _localManifest = new Manifest();
    // An updated manifest in the storage wins over the one shipped with the game.
    std::string stored = _storeDir + LOCAL_MANIFEST_NAME;
    struct stat st;
    if (!_storeDir.empty() && lstat(stored.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string reason;
        if (_localManifest->parse(files->getStringFromFile(stored), stored, &reason)) return true;
        // A manifest cut short (by an older build's save) would fail every start.
        std::string aside = _storeDir + BROKEN_MANIFEST_NAME;
        bool setAside = std::rename(stored.c_str(), aside.c_str()) == 0;
        log("AssetsManagerEx: the saved manifest %s does not parse (%s); %s, and %s is used", stored.c_str(),
            reason.c_str(), setAside ? ("set aside as " + aside).c_str() : "it cannot be set aside",
            manifestUrl.empty() ? "no manifest" : manifestUrl.c_str());
    }
    if (!manifestUrl.empty() && files->isFileExist(manifestUrl))
        _localManifest->parse(files->getStringFromFile(manifestUrl), manifestUrl);
    return true;
}

void AssetsManagerEx::dispatch(EventAssetsManagerEx::EventCode code, const std::string& assetId,
                               const std::string& message, float percent, float percentByFile) {
    EventAssetsManagerEx event(_eventName, this, code, percent, percentByFile, assetId, message, 0, 0);
    retain();
    Services::getEventDispatcher()->dispatchEvent(&event);
    release();
}

// A session runs from a transfer's start to the last report: the manager holds
// itself and is polled once a frame.
void AssetsManagerEx::ensurePolling() {
    if (!_held) {
        _held = true;
        retain();
    }
    if (_polling) return;
    _polling = true;
    Services::getScheduler()->schedule([this](float) { poll(); }, &_fetch, 0.f, false, "assets-transfer");
}

void AssetsManagerEx::endSession() {
    _step = Step::NONE;
    _fetch.reset();
    if (_polling) {
        _polling = false;
        Services::getScheduler()->unschedule("assets-transfer", &_fetch);
    }
    if (_held) {
        _held = false;
        autorelease();  // the reports of this frame still run on it
    }
}

void AssetsManagerEx::startManifest(bool thenUpdate) {
    using Code = EventAssetsManagerEx::EventCode;
    if (_storeDir.empty()) {
        // No place to keep what an update brings: the game runs on what it ships.
        dispatch(Code::ERROR_NO_LOCAL_MANIFEST, "", _refusal);
        return;
    }
    if (!_localManifest->isLoaded()) {
        dispatch(Code::ERROR_NO_LOCAL_MANIFEST);
        return;
    }
    _state = State::DOWNLOADING_MANIFEST;
    _updateAfterCheck = thenUpdate;
    _step = Step::MANIFEST;
    _fetch = std::make_unique<assets::Fetch>(_localManifest->getManifestUrl(), 0);
    ensurePolling();
}

bool AssetsManagerEx::acceptManifest(bool ok, const std::vector<char>& body, const std::string& error) {
    using Code = EventAssetsManagerEx::EventCode;
    if (!ok) {
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::ERROR_DOWNLOAD_MANIFEST, "", error);
        return false;
    }
    std::string text(body.begin(), body.end());
    auto* remote = new Manifest();
    if (!remote->parse(text, _localManifest->getManifestUrl())) {
        remote->release();
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::ERROR_PARSE_MANIFEST);
        return false;
    }
    if (_remoteManifest) _remoteManifest->release();
    _remoteManifest = remote;
    _remoteManifestText = std::move(text);
    if (_remoteManifest->getVersion() == _localManifest->getVersion()) {
        _state = State::UP_TO_DATE;
        dispatch(Code::ALREADY_UP_TO_DATE);
        return false;
    }
    _state = State::NEED_UPDATE;
    dispatch(Code::NEW_VERSION_FOUND);
    return _state == State::NEED_UPDATE;  // a listener may have started the update already
}

void AssetsManagerEx::checkUpdate() {
    if (isBusy()) return;
    startManifest(false);
}

void AssetsManagerEx::update() {
    if (isBusy() || _state == State::UPDATING) return;
    if (_state != State::NEED_UPDATE || !_remoteManifest) {
        startManifest(true);
        return;
    }
    startAssets(_remoteManifest->getAssets());
}

void AssetsManagerEx::downloadFailedAssets() {
    if (isBusy() || !_remoteManifest) return;
    if (_failed.empty()) {
        // Every asset is in place: the save of the manifest is what is left,
        // reported in a later frame as an update is.
        if (_saveFailed && _state == State::FAIL_TO_UPDATE) {
            _state = State::UPDATING;
            _step = Step::SAVE;
            ensurePolling();
        }
        return;
    }
    // startAssets empties the list of failures: the retry runs over a copy.
    std::vector<Manifest::Asset> retry = _failed;
    startAssets(retry);
}

void AssetsManagerEx::startAssets(const std::vector<Manifest::Asset>& list) {
    _state = State::UPDATING;
    _queue = list;
    _failed.clear();
    _saveFailed = false;
    _next = 0;
    _step = Step::ASSET;
    ensurePolling();
    nextAsset();
}

void AssetsManagerEx::nextAsset() {
    while (_next < _queue.size()) {
        const Manifest::Asset& asset = _queue[_next];
        if (assets::safeEntryName(asset.path)) {
            std::string base = _remoteManifest ? _remoteManifest->getPackageUrl() : "";
            if (!base.empty() && base.back() != '/') base += '/';
            _fetch = std::make_unique<assets::Fetch>(base + asset.path, 0);
            return;
        }
        // Refused without a transfer; reported in this frame.
        std::vector<char> none;
        landAsset(false, none, "refused asset path: " + asset.path);
        if (_step != Step::ASSET) return;  // a listener ended the session
    }
    finishUpdate();
}

void AssetsManagerEx::landAsset(bool fetched, std::vector<char>& body, const std::string& error) {
    const Manifest::Asset& asset = _queue[_next];
    if (fetched && asset.compressed) {
        // Kept in ".download/", where no entry lands, while it unpacks.
        _unpacking = std::make_unique<assets::Unpacking>(std::move(body), _storeDir, COMPRESSED_ASSET_NAME,
                                                         AssetsManager::MAX_UNPACKED_BYTES, "", "", manifestPaths());
        return;
    }
    bool ok = fetched;
    std::string reason = error;
    if (ok) {
        reason = placeAsset(asset.path, body);
        ok = reason.empty();
        if (!ok) log("AssetsManagerEx: cannot place %s: %s", asset.path.c_str(), reason.c_str());
    }
    std::vector<char>().swap(body);
    reportAsset(_queue[_next++], ok, reason);
}

std::string AssetsManagerEx::placeAsset(const std::string& name, const std::vector<char>& body) {
    std::string path = assetLandingPath(name);
    if (path.empty()) return "it names the storage folder";
    if (isManifestPath(path)) {
        // Counts as arrived: the manifest is saved at the update's end.
        log("AssetsManagerEx: the asset %s is not written: the manager saves its manifest itself", name.c_str());
        return "";
    }
    // As a package entry lands: each folder on the way a real folder, made
    // when missing, and no link followed.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = _storeDir + path.substr(0, slash);
        struct stat st;
        if (lstat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return path.substr(0, slash) + " is no folder in the storage";
        } else if (mkdir(folder.c_str(), 0755) != 0 &&
                   (errno != EEXIST || lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
            return "cannot create " + path.substr(0, slash) + ": " + std::strerror(errno);
        }
    }
    std::string target = _storeDir + path;
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path + " is a folder in the storage";
    // Written whole beside its place; the rename replaces a link there, not what it points at.
    return replaceWhole(target + ".part", target, body.data(), body.size(), false);
}

void AssetsManagerEx::landedAsset() {
    using Code = EventAssetsManagerEx::EventCode;
    std::unique_ptr<assets::Unpacking> unpacking = std::move(_unpacking);
    unpacking->finish();
    const Manifest::Asset& asset = _queue[_next];
    using Outcome = assets::Unpacking::Outcome;
    bool unpacked = unpacking->outcome() != Outcome::NOT_UNPACKED;
    for (const std::string& entry : unpacking->leftOut())
        log("AssetsManagerEx: %s: the entry %s is left out: the manager saves its manifest itself", asset.path.c_str(),
            entry.c_str());
    if (!unpacked) {
        log("AssetsManagerEx: cannot unpack %s: %s", asset.path.c_str(), unpacking->error().c_str());
        dispatch(Code::ERROR_DECOMPRESS, asset.path, unpacking->error());
    }
    reportAsset(_queue[_next++], unpacking->outcome() == Outcome::LANDED, unpacked ? unpacking->error() : "");
}

void AssetsManagerEx::reportAsset(const Manifest::Asset& landed, bool ok, const std::string& error) {
    using Code = EventAssetsManagerEx::EventCode;
    // A copy: a listener may start another update, which replaces the queue.
    Manifest::Asset asset = landed;
    if (ok) {
        dispatch(Code::ASSET_UPDATED, asset.path);
    } else {
        _failed.push_back(asset);
        dispatch(Code::ERROR_UPDATING, asset.path, error);
    }
    float percent = _queue.empty() ? 100.f : 100.f * float(_next) / float(_queue.size());
    dispatch(Code::UPDATE_PROGRESSION, asset.path, "", percent, percent);
}

void AssetsManagerEx::finishUpdate() {
    using Code = EventAssetsManagerEx::EventCode;
    endSession();
    _queue.clear();
    if (!_failed.empty()) {
        _saveFailed = false;
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED);
        return;
    }
    // The remote manifest becomes the local one, saved in the storage; an
    // update whose manifest is not saved has not landed.
    std::string reason = saveManifest();
    if (!reason.empty()) {
        std::string message = "cannot save " + _storeDir + LOCAL_MANIFEST_NAME + ": " + reason;
        log("AssetsManagerEx: %s", message.c_str());
        _saveFailed = true;
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED, "", message);
        return;
    }
    _saveFailed = false;
    if (_remoteManifest) {
        _remoteManifest->retain();
        _localManifest->release();
        _localManifest = _remoteManifest;
    }
    _state = State::UP_TO_DATE;
    dispatch(Code::UPDATE_FINISHED);
}

std::string AssetsManagerEx::saveManifest() {
    // Whole under a temporary name, flushed, then renamed over the saved one:
    // a full disk or a kill leaves the old manifest or the new, never a part.
    std::string reason = replaceWhole(_storeDir + SAVING_MANIFEST_NAME, _storeDir + LOCAL_MANIFEST_NAME,
                                      _remoteManifestText.data(), _remoteManifestText.size(), true);
    if (reason.empty()) {
        int dir = ::open(_storeDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);  // the rename itself
            ::close(dir);
        }
    }
    return reason;
}

void AssetsManagerEx::poll() {
    if (_step == Step::SAVE) {
        retain();  // a listener may drop the last other reference
        finishUpdate();
        release();
        return;
    }
    if (_unpacking) {
        if (!_unpacking->done()) return;
        retain();  // a listener may drop the last other reference
        landedAsset();
        if (_step == Step::ASSET) nextAsset();
        release();
        return;
    }
    if (!_fetch || !_fetch->done()) return;
    retain();  // a listener may drop the last other reference
    std::unique_ptr<assets::Fetch> fetch = std::move(_fetch);
    if (_step == Step::MANIFEST) {
        bool thenUpdate = _updateAfterCheck;
        _step = Step::NONE;
        endSession();
        if (acceptManifest(fetch->ok(), fetch->body(), fetch->error()) && thenUpdate && !isBusy())
            startAssets(_remoteManifest->getAssets());
    } else if (_step == Step::ASSET) {
        landAsset(fetch->ok(), fetch->body(), fetch->error());
        if (_step == Step::ASSET && !_unpacking) nextAsset();
    }
    release();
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

bool EventListenerAssetsManagerEx::checkAvailable() {
    return _manager != nullptr && EventListenerCustom::checkAvailable();
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() { return create(_manager, _callback); }

}  // namespace extension
}  // namespace cc
