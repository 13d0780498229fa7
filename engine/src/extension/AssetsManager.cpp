// The asset managers and their downloads through the HTTP client. What they
// write to their storage goes through the jobs of AssetsTasks.h: the
// checked entries (AssetsEntries), the one placing (AssetsPlacing) and its
// recovery (AssetsRecovery), and for AssetsManagerEx the update's folder
// (AssetsUpdates).
#include "extension/AssetsManager.h"

#include <rapidjson/document.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

#include "base/JsonParse.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "extension/AssetsRecord.h"
#include "extension/AssetsRecovery.h"
#include "extension/AssetsTasks.h"
#include "extension/AssetsUpdates.h"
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

Fetch::Fetch(const std::string& url, unsigned int connectTimeout, std::shared_ptr<const network::FetchFolder> folder,
             const std::string& name)
    : _transfer(network::HttpClient::getInstance()->fetchInto(url, fetchPolicy(connectTimeout, Kind::PACKAGE),
                                                              std::move(folder), name)) {}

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
    _unpacking = std::make_unique<assets::PackageUnpacking>(std::move(body), _storagePath, PACKAGE_NAME,
                                                            MAX_UNPACKED_BYTES, versionKey(), _version);
}

void AssetsManager::landedPackage() {
    // Held while the reports below run: a handler may drop the last other reference.
    retain();
    std::unique_ptr<assets::PackageUnpacking> unpacking = std::move(_unpacking);
    // A package that landed has its version saved here, before it is reported.
    unpacking->finish();
    endUpdate();
    using Outcome = assets::Task::Outcome;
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
    const size_t mark = byteOrderMarkLength(json.data(), json.size());
    if (!json::parse(doc, json.c_str() + mark, json.size() - mark, error))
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
const char* const LOCAL_MANIFEST_NAME = assets::MANIFEST_NAME;
// The temporary name an older build saved its manifest under before renaming it.
const char* const SAVING_MANIFEST_NAME = "project.manifest.tmp";
// Where a saved manifest that does not parse is set aside.
const char* const BROKEN_MANIFEST_NAME = "project.manifest.bad";

// The manager saves its manifest itself: nothing an update brings lands at
// the saved manifest or the temporary name, nor below them.
std::vector<std::string> manifestPaths() { return {LOCAL_MANIFEST_NAME, SAVING_MANIFEST_NAME}; }
}  // namespace

// The most assets of a run in flight at once (started, not reported yet):
// the transfers run this far ahead of the reports, the HTTP client running
// up to kMaxFetchTransfers of them side by side and starting the next as
// one ends, with no frame between. Enough that the client does not run dry
// between two frames on a fast server (a loopback one serves some 70 small
// assets in a frame of 60 a second). The plain ones share one descriptor
// of the update's folder until their transfers make their files; a
// compressed one holds its own folder's.
const size_t ASSETS_IN_FLIGHT = 256;
// The time a frame spends at most on reporting the assets that arrived
// (their checks and their listeners); the others are reported in the next.
const std::chrono::milliseconds REPORT_BUDGET(8);

struct AssetsManagerEx::Pending {
    size_t index = 0;    // its place in the update's manifest
    std::string folder;  // its place in the update's folder (a file, or a compressed asset's folder), or ""
    std::unique_ptr<assets::Fetch> fetch;           // its transfer, until it is taken
    std::unique_ptr<assets::AssetStaging> staging;  // a compressed asset that arrived, while it unpacks
    std::string error;                              // why it failed before a transfer
};

struct AssetsManagerEx::Run {
    std::shared_ptr<const network::FetchFolder> into;  // the update's folder, where plain assets are written
    std::vector<size_t> queue;                         // the assets to fetch, as places in the update's manifest
    size_t started = 0;                                // the queue's assets whose transfers have started
    size_t reported = 0;                               // and those reported
    std::deque<Pending> inFlight;                      // started and not reported, in the queue's order
};

struct AssetsManagerEx::Update {
    Manifest* manifest = nullptr;  // retained
    std::string text;              // the manifest saved when the update lands
    std::unique_ptr<assets::UpdateFolder> folder;
    // What each asset that arrived staged, by its place in the manifest.
    std::map<size_t, std::vector<assets::StagedEntry>> staged;
    ~Update() {
        if (manifest) manifest->release();
    }
};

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
    // Before the update's folder they work in.
    _run.reset();
    _placing.reset();
    _update.reset();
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
    // the saved manifest or the game reads the storage, and the staged
    // assets of updates whose managers are gone are removed; so is a
    // temporary manifest that an older build's cut save left.
    if (!_storeDir.empty()) {
        assets::recoverStorage(_storeDir);
        ::unlink((_storeDir + SAVING_MANIFEST_NAME).c_str());
    }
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

void AssetsManagerEx::startManifest(ManifestFor use) {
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
    _manifestFor = use;
    _step = Step::MANIFEST;
    _fetch = std::make_unique<assets::Fetch>(_localManifest->getManifestUrl(), 0);
    ensurePolling();
}

Manifest* AssetsManagerEx::readRemoteManifest(bool ok, const std::string& text, const std::string& error) {
    using Code = EventAssetsManagerEx::EventCode;
    if (!ok) {
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::ERROR_DOWNLOAD_MANIFEST, "", error);
        return nullptr;
    }
    auto* remote = new Manifest();
    if (!remote->parse(text, _localManifest->getManifestUrl())) {
        remote->release();
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::ERROR_PARSE_MANIFEST);
        return nullptr;
    }
    return remote;
}

bool AssetsManagerEx::acceptManifest(Manifest* remote, std::string text) {
    using Code = EventAssetsManagerEx::EventCode;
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

void AssetsManagerEx::landManifest(ManifestFor use, assets::Fetch& fetched) {
    std::string text(fetched.body().begin(), fetched.body().end());
    Manifest* remote = readRemoteManifest(fetched.ok(), text, fetched.error());
    if (!remote) return;  // a retry's staged update stays for the next
    if (use == ManifestFor::RETRY && _update) {
        retryWith(remote, std::move(text));
        return;
    }
    if (acceptManifest(remote, std::move(text)) && use != ManifestFor::CHECK && !isBusy()) startUpdate();
}

void AssetsManagerEx::retryWith(Manifest* remote, std::string text) {
    const std::string& staged = _update->manifest->getVersion();
    if (remote->getVersion() == staged) {
        // The same update: the assets that failed are fetched, the others stay staged.
        remote->release();
        std::vector<size_t> retry = _failed;  // startAssets empties the list of failures
        startAssets(retry);
        return;
    }
    // An update lands one version: what was staged of the old one goes.
    log("AssetsManagerEx: the server's manifest names version %s now, not %s: the update of version %s that "
        "failed is dropped, and the update starts over from version %s",
        remote->getVersion().c_str(), staged.c_str(), staged.c_str(), remote->getVersion().c_str());
    _update.reset();
    _failed.clear();
    _placeFailed = false;
    if (acceptManifest(remote, std::move(text)) && !isBusy()) startUpdate();
}

void AssetsManagerEx::checkUpdate() {
    if (isBusy()) return;
    startManifest(ManifestFor::CHECK);
}

void AssetsManagerEx::update() {
    if (isBusy() || _state == State::UPDATING) return;
    if (_state != State::NEED_UPDATE || !_remoteManifest) {
        startManifest(ManifestFor::UPDATE);
        return;
    }
    startUpdate();
}

void AssetsManagerEx::startUpdate() {
    _update.reset();  // what an earlier update staged goes with its folder
    _update = std::make_unique<Update>();
    _update->manifest = _remoteManifest;
    _remoteManifest->retain();
    _update->text = _remoteManifestText;
    _update->folder = std::make_unique<assets::UpdateFolder>(_storeDir);
    std::vector<size_t> all(_remoteManifest->getAssets().size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    startAssets(all);
}

void AssetsManagerEx::downloadFailedAssets() {
    if (isBusy() || !_update) return;
    if (_failed.empty()) {
        // Every asset is staged: the placing is what is left, reported in a
        // later frame as an update's is.
        if (_placeFailed && _state == State::FAIL_TO_UPDATE) startPlacing();
        return;
    }
    // The server may have moved on since the update failed: its manifest is read again first.
    startManifest(ManifestFor::RETRY);
}

const Manifest::Asset& AssetsManagerEx::assetAt(size_t index) const { return _update->manifest->getAssets()[index]; }

void AssetsManagerEx::startAssets(const std::vector<size_t>& list) {
    _state = State::UPDATING;
    _run = std::make_unique<Run>();
    _run->into = std::make_shared<const network::FetchFolder>(_update->folder->fd());
    _run->queue = list;
    _failed.clear();
    _placeFailed = false;
    _step = Step::ASSET;
    ensurePolling();
    startTransfers();
}

void AssetsManagerEx::startTransfers() {
    while (_run->inFlight.size() < ASSETS_IN_FLIGHT && _run->started < _run->queue.size()) {
        _run->inFlight.emplace_back();
        Pending& p = _run->inFlight.back();
        p.index = _run->queue[_run->started++];
        const Manifest::Asset& asset = assetAt(p.index);
        if (!assets::safeEntryName(asset.path)) {
            p.error = "refused asset path: " + asset.path;  // reported in its turn, with no transfer
            continue;
        }
        // Written into its place in the update's folder as it comes, where no entry lands.
        int sub = -1;
        p.folder = _update->folder->makeArrival(asset.compressed, sub, p.error);
        if (p.folder.empty()) continue;
        std::string base = _update->manifest->getPackageUrl();
        if (!base.empty() && base.back() != '/') base += '/';
        if (sub < 0) {
            p.fetch = std::make_unique<assets::Fetch>(base + asset.path, 0, _run->into, p.folder);
        } else {
            p.fetch = std::make_unique<assets::Fetch>(base + asset.path, 0,
                                                      std::make_shared<const network::FetchFolder>(sub),
                                                      assets::ARRIVED_ARCHIVE_NAME);
            close(sub);
        }
    }
}

void AssetsManagerEx::pollAssets() {
    auto start = std::chrono::steady_clock::now();
    while (!_run->inFlight.empty() && std::chrono::steady_clock::now() - start < REPORT_BUDGET) {
        bool ok = false;
        std::string error;
        if (!settle(_run->inFlight.front(), ok, error)) break;
        size_t index = _run->inFlight.front().index;
        _run->inFlight.pop_front();
        ++_run->reported;
        reportAsset(index, ok, error);
        if (_step != Step::ASSET) return;  // a listener ended the session
    }
    startTransfers();
    if (_run->reported == _run->queue.size()) finishAssets();
}

bool AssetsManagerEx::settle(Pending& asset, bool& ok, std::string& error) {
    if (asset.staging) {
        if (!asset.staging->done()) return false;
        ok = takeUnpacked(asset, error);
        return true;
    }
    if (!asset.fetch) {
        error = asset.error;  // failed before a transfer
        return true;
    }
    if (!asset.fetch->done()) return false;
    std::unique_ptr<assets::Fetch> fetch = std::move(asset.fetch);
    if (!fetch->ok()) {
        error = fetch->error();
        if (fetch->unwritten())
            log("AssetsManagerEx: cannot stage %s: %s", assetAt(asset.index).path.c_str(), error.c_str());
        _update->folder->dropArrival(asset.folder);
        return true;
    }
    if (assetAt(asset.index).compressed) {
        // Unpacked into its folder on a thread of its own; its turn waits for it.
        asset.staging = std::make_unique<assets::AssetStaging>(assetAt(asset.index).path, asset.folder,
                                                               *_update->folder, AssetsManager::MAX_UNPACKED_BYTES,
                                                               manifestPaths());
        return false;
    }
    ok = stagePlain(asset, error);
    return true;
}

bool AssetsManagerEx::stagePlain(Pending& asset, std::string& error) {
    const std::string& path = assetAt(asset.index).path;
    assets::LeftOut reserved;
    reserved.paths = manifestPaths();
    std::vector<assets::StagedEntry> staged;
    bool ok = _update->folder->stageArrived(path, asset.folder, reserved, staged, error);
    if (ok && staged.empty())
        // Counts as arrived: the manifest is saved as the placing's last step.
        log("AssetsManagerEx: the asset %s is not written: the manager saves its manifest itself", path.c_str());
    if (!ok) log("AssetsManagerEx: cannot stage %s: %s", path.c_str(), error.c_str());
    if (!ok || staged.empty()) _update->folder->dropArrival(asset.folder);
    if (ok) _update->staged[asset.index] = std::move(staged);
    return ok;
}

bool AssetsManagerEx::takeUnpacked(Pending& asset, std::string& error) {
    using Code = EventAssetsManagerEx::EventCode;
    std::unique_ptr<assets::AssetStaging> unpacking = std::move(asset.staging);
    std::string name = assetAt(asset.index).path;
    using Outcome = assets::Task::Outcome;
    bool unpacked = unpacking->outcome() != Outcome::NOT_UNPACKED;
    bool staged = unpacking->outcome() == Outcome::LANDED;
    if (staged) _update->staged[asset.index] = unpacking->staged();
    for (const std::string& entry : unpacking->leftOut())
        log("AssetsManagerEx: %s: the entry %s is left out: the manager saves its manifest itself", name.c_str(),
            entry.c_str());
    if (!unpacked) {
        log("AssetsManagerEx: cannot unpack %s: %s", name.c_str(), unpacking->error().c_str());
        dispatch(Code::ERROR_DECOMPRESS, name, unpacking->error());
    }
    error = unpacked ? unpacking->error() : "";
    return staged;
}

void AssetsManagerEx::reportAsset(size_t index, bool ok, const std::string& error) {
    using Code = EventAssetsManagerEx::EventCode;
    // A copy: a listener may drop the update.
    std::string path = assetAt(index).path;
    if (ok) {
        dispatch(Code::ASSET_UPDATED, path);
    } else {
        _failed.push_back(index);
        dispatch(Code::ERROR_UPDATING, path, error);
    }
    float percent = _run->queue.empty() ? 100.f : 100.f * float(_run->reported) / float(_run->queue.size());
    dispatch(Code::UPDATE_PROGRESSION, path, "", percent, percent);
}

void AssetsManagerEx::finishAssets() {
    using Code = EventAssetsManagerEx::EventCode;
    _run.reset();
    if (!_failed.empty()) {
        // Nothing of the update is where a game looks; what arrived stays staged.
        endSession();
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED);
        return;
    }
    startPlacing();
}

void AssetsManagerEx::startPlacing() {
    using Code = EventAssetsManagerEx::EventCode;
    std::vector<assets::StagedAsset> arrived;
    for (const auto& [index, entries] : _update->staged) arrived.push_back({assetAt(index).path, entries});
    std::vector<assets::StagedEntry> entries;
    std::string reason;
    if (!assets::mergeUpdate(arrived, entries, reason)) {
        endSession();
        log("AssetsManagerEx: cannot land the update: %s", reason.c_str());
        _placeFailed = true;
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED, "", reason);
        return;
    }
    _state = State::UPDATING;
    _step = Step::PLACE;
    ensurePolling();
    _placing = std::make_unique<assets::UpdatePlacing>(*_update->folder, std::move(entries), _update->text,
                                                       _update->manifest->getVersion());
}

void AssetsManagerEx::landedUpdate() {
    using Code = EventAssetsManagerEx::EventCode;
    std::unique_ptr<assets::UpdatePlacing> placing = std::move(_placing);
    placing->finish();  // logs what a recovery on its thread did
    endSession();
    if (placing->outcome() != assets::Task::Outcome::LANDED) {
        std::string message = placing->error();
        log("AssetsManagerEx: %s", message.c_str());
        // An asset whose staged files the placing took (where the file system
        // has no links) is fetched again by the retry.
        for (auto it = _update->staged.begin(); it != _update->staged.end();) {
            if (_update->folder->holds(it->second)) {
                ++it;
                continue;
            }
            _failed.push_back(it->first);
            it = _update->staged.erase(it);
        }
        _placeFailed = true;
        _state = State::FAIL_TO_UPDATE;
        dispatch(Code::UPDATE_FAILED, "", message);
        return;
    }
    // The update's manifest is the local one now, saved in the storage.
    _placeFailed = false;
    Manifest* landed = _update->manifest;
    landed->retain();
    _update.reset();
    _localManifest->release();
    _localManifest = landed;
    _state = State::UP_TO_DATE;
    dispatch(Code::UPDATE_FINISHED);
}

void AssetsManagerEx::poll() {
    if (_step == Step::PLACE && !(_placing && _placing->done())) return;
    if (_step == Step::MANIFEST && !(_fetch && _fetch->done())) return;
    retain();  // a listener may drop the last other reference
    if (_step == Step::PLACE) {
        landedUpdate();
    } else if (_step == Step::MANIFEST) {
        std::unique_ptr<assets::Fetch> fetch = std::move(_fetch);
        _step = Step::NONE;
        endSession();
        landManifest(_manifestFor, *fetch);
    } else if (_step == Step::ASSET) {
        pollAssets();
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
