// The asset managers and their downloads through the HTTP client; the checked
// unpacking of packages is in AssetsUnzip.cpp.
#include "extension/AssetsManager.h"

#include <rapidjson/document.h>

#include <algorithm>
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
// redirects, at most 128 MiB (version files and manifests are small, packages
// may be large but bounded), given up after 30 s without data but never for
// their length, and a status of 400 or more fails.
network::HttpClient::Policy fetchPolicy(unsigned int connectTimeout) {
    network::HttpClient::Policy policy;
    policy.fileUrls = true;
    policy.maxRedirects = 5;
    policy.maxBytes = size_t(128) << 20;
    policy.connectTimeout = int(std::min<unsigned int>(connectTimeout, INT_MAX));  // 0: libcurl's own
    policy.wholeTimeout = 0;
    policy.stallTimeout = 30;
    policy.failOnHttpError = true;
    return policy;
}

}  // namespace

bool fetch(const std::string& url, unsigned int connectTimeout, std::vector<char>& out, std::string& error) {
    network::HttpClient* client = network::HttpClient::getInstance();
    network::HttpTransfer transfer = client->fetch(url, fetchPolicy(connectTimeout));
    client->wait(transfer);
    out.clear();
    if (!transfer.ok()) {
        error = transfer.error();
        return false;
    }
    out = std::move(transfer.body());
    return true;
}

Fetch::Fetch(const std::string& url, unsigned int connectTimeout)
    : _transfer(network::HttpClient::getInstance()->fetch(url, fetchPolicy(connectTimeout))) {}

Fetch::~Fetch() { _transfer.stop(); }

}  // namespace assets

// ============================================================== AssetsManager

namespace {
// The download as its unpacking writes it, in the folder where no entry lands.
const char* const TEMP_PACKAGE_NAME = ".download/package.zip.part";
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
    if (!assets::fetch(_versionFileUrl, _connectionTimeout, body, error)) {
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
    _fetch = std::make_unique<assets::Fetch>(url, _connectionTimeout);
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
        if (step == Step::PACKAGE) FileUtils::getInstance()->removeFile(_storagePath + TEMP_PACKAGE_NAME);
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
    _unpacking = std::make_unique<assets::Unpacking>(std::move(body), _storagePath, PACKAGE_NAME, MAX_UNPACKED_BYTES);
}

void AssetsManager::landedPackage() {
    // Held while the reports below run: a handler may drop the last other reference.
    retain();
    std::unique_ptr<assets::Unpacking> unpacking = std::move(_unpacking);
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
            UserDefault::getInstance()->setStringForKey(versionKey().c_str(), _version);
            UserDefault::getInstance()->flush();
            reportProgress(100);
            reportSuccess();
            break;
    }
    release();  // the update's hold
    release();
}

// =================================================================== Manifest

bool Manifest::parse(const std::string& json, const std::string& fileUrl) {
    rapidjson::Document doc;
    json::ParseError error;
    if (!json::parse(doc, json.c_str(), json.size(), error)) {
        log("Manifest %s: malformed JSON at offset %zu: %s", fileUrl.c_str(), error.offset, error.message.c_str());
        return false;
    }
    if (!doc.IsObject()) {
        log("Manifest %s: the top level must be an object", fileUrl.c_str());
        return false;
    }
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
// The name a compressed asset is kept under while it unpacks.
const char* const COMPRESSED_ASSET_NAME = "asset.zip";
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
    if (_failed.empty() || isBusy() || !_remoteManifest) return;
    // startAssets empties the list of failures: the retry runs over a copy.
    std::vector<Manifest::Asset> retry = _failed;
    startAssets(retry);
}

void AssetsManagerEx::startAssets(const std::vector<Manifest::Asset>& list) {
    _state = State::UPDATING;
    _queue = list;
    _failed.clear();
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
        _unpacking = std::make_unique<assets::Unpacking>(std::move(body), _storagePath, COMPRESSED_ASSET_NAME,
                                                         AssetsManager::MAX_UNPACKED_BYTES);
        return;
    }
    bool ok = fetched;
    std::string target = _storagePath + asset.path;
    if (ok) {
        // Written next to its place, renamed when complete.
        size_t slash = asset.path.rfind('/');
        if (slash != std::string::npos)
            FileUtils::getInstance()->createDirectory(_storagePath + asset.path.substr(0, slash));
        std::string part = target + ".part";
        FILE* out = std::fopen(part.c_str(), "wb");
        ok = out && std::fwrite(body.data(), 1, body.size(), out) == body.size();
        if (out) ok = std::fclose(out) == 0 && ok;
        ok = ok && std::rename(part.c_str(), target.c_str()) == 0;
        if (!ok) std::remove(part.c_str());
    }
    std::vector<char>().swap(body);
    reportAsset(_queue[_next++], ok, error);
}

void AssetsManagerEx::landedAsset() {
    using Code = EventAssetsManagerEx::EventCode;
    std::unique_ptr<assets::Unpacking> unpacking = std::move(_unpacking);
    const Manifest::Asset& asset = _queue[_next];
    using Outcome = assets::Unpacking::Outcome;
    bool unpacked = unpacking->outcome() != Outcome::NOT_UNPACKED;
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
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED);
        return;
    }
    // The remote manifest becomes the local one, saved in the storage.
    if (!_storagePath.empty() && !_remoteManifestText.empty())
        FileUtils::getInstance()->writeStringToFile(_remoteManifestText, _storagePath + LOCAL_MANIFEST_NAME);
    if (_remoteManifest) {
        _remoteManifest->retain();
        _localManifest->release();
        _localManifest = _remoteManifest;
    }
    _state = State::UP_TO_DATE;
    dispatch(Code::UPDATE_FINISHED);
}

void AssetsManagerEx::poll() {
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
