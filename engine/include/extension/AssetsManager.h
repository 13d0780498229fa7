// Asset managers: update a game's files from a server. AssetsManager reads a
// version file, compares it with the version saved in the user defaults,
// downloads one zip package (http, https or file URL), unpacks it into its
// storage path and saves the new version. AssetsManagerEx follows a JSON
// manifest (version, package URL and a list of assets) and reports through
// EventAssetsManagerEx custom events; the assets that arrive wait in a folder
// of the update's own, and the whole update (its manifest last) is placed in
// one placing once every asset has arrived.
//
// Transfers run on the worker of the HTTP client (network::HttpClient::fetch):
// one at a time for AssetsManager, several side by side for the assets of an
// AssetsManagerEx update, each written into the update's folder as it comes.
// The worker touches no engine object; the main thread polls a manager's
// transfers once a frame and there reports
// progress and calls the delegates and listeners, so every notification
// arrives on the thread of the scripts and the game keeps running while a
// download lasts (no frame waits for it). A package that arrived is written,
// unpacked and placed on a thread of its own, polled the same way, and
// reported once its files are in place; so is an AssetsManagerEx update once
// its last asset has arrived (a compressed asset is unpacked on such a
// thread into the update's folder as it arrives). A manager holds itself
// (retained) until its update ends. A package is written in ".download/"
// under a name of its own; its entries are checked first (no absolute
// paths, no "..", no symbolic links, no two at one path, none of the other
// kind than what is at its place, a cap on the unpacked size), unpacked into
// a staging directory and only then moved into place, the files they
// replace set aside until the version is saved and put back on a failure,
// so a failed download or a broken package leaves the previous version as
// it was. A record of the placing and a lock on the storage folder let a
// manager made later finish or undo a placing its process did not live to
// end (engine/src/extension: AssetsPlacing.h, AssetsRecovery.h).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "events/Event.h"
#include "events/EventListener.h"
#include "network/HttpClient.h"

namespace cc {
namespace extension {

namespace assets {
class Fetch;
}

class AssetsManagerDelegateProtocol {
public:
    virtual ~AssetsManagerDelegateProtocol() {}
    virtual void onError(int errorCode) {}
    virtual void onProgress(int percent) {}
    virtual void onSuccess() {}
};

namespace assets {
class PackageUnpacking;
class AssetStaging;
class UpdatePlacing;
}  // namespace assets

class AssetsManager : public Node {
public:
    enum class ErrorCode { CREATE_FILE = 0, NETWORK = 1, NO_NEW_VERSION = 2, UNCOMPRESS = 3 };
    using ErrorCallback = std::function<void(int)>;
    using ProgressCallback = std::function<void(int)>;
    using SuccessCallback = std::function<void()>;

    // The unpacked size a package may reach.
    static constexpr unsigned long MAX_UNPACKED_BYTES = 256ul << 20;

    // Null strings are empty.
    AssetsManager(const char* packageUrl = nullptr, const char* versionFileUrl = nullptr,
                  const char* storagePath = nullptr);
    ~AssetsManager() override;
    static AssetsManager* create(const char* packageUrl, const char* versionFileUrl, const char* storagePath,
                                 ErrorCallback errorCallback, ProgressCallback progressCallback,
                                 SuccessCallback successCallback);

    // Reads the version file now (the caller waits for it, at most the
    // version file's whole limit); true when it names a version other than
    // the saved one. Reports NETWORK or NO_NEW_VERSION otherwise.
    virtual bool checkUpdate();
    // Starts the update on the worker: the version file when not checked yet,
    // then the package; progress, the unpacking and the result come in later
    // frames. Ignored while an update runs.
    using Node::update;
    virtual void update();
    // The saved version; "" before the first update.
    std::string getVersion();
    void deleteVersion();

    const char* getPackageUrl() const { return _packageUrl.c_str(); }
    void setPackageUrl(const char* url) { _packageUrl = url ? url : ""; }
    const char* getVersionFileUrl() const { return _versionFileUrl.c_str(); }
    void setVersionFileUrl(const char* url) { _versionFileUrl = url ? url : ""; }
    const char* getStoragePath() const { return _storagePath.c_str(); }
    // Ends the path with '/' and creates the directory.
    void setStoragePath(const char* path);
    void setConnectionTimeout(unsigned int timeout) { _connectionTimeout = timeout; }
    unsigned int getConnectionTimeout() { return _connectionTimeout; }
    AssetsManagerDelegateProtocol* getDelegate() const { return _delegate; }
    // Not retained (a script delegate is the manager's user object).
    void setDelegate(AssetsManagerDelegateProtocol* delegate) { _delegate = delegate; }
    // Replacing the user object that holds the delegate drops the delegate.
    void setUserObject(Ref* object) override;
    bool isDownloading() const { return _downloading; }
    std::string getDescription() const override { return "AssetsManager"; }

protected:
    enum class Step { NONE, VERSION, PACKAGE };
    // Takes the version a version file names; false (reported) when it is no new one.
    bool acceptVersion(const std::vector<char>& body);
    void startFetch(Step step, const std::string& url);
    void startPackage();
    // Once a frame while an update runs.
    void poll();
    // Starts writing and unpacking what the package transfer brought.
    void landPackage(std::vector<char>& body);
    // Reports the unpacked package and saves its version.
    void landedPackage();
    // Ends the update: the worker is gone and the manager lets itself go.
    void endUpdate();
    void reportError(ErrorCode code);
    void reportProgress(int percent);
    void reportSuccess();
    std::string versionKey() const;

    std::string _packageUrl;
    std::string _versionFileUrl;
    std::string _storagePath;
    std::string _version;  // from the version file
    bool _checked = false;
    bool _downloading = false;
    Step _step = Step::NONE;
    std::unique_ptr<assets::Fetch> _fetch;
    bool _polling = false;  // the per-frame poll is scheduled
    unsigned int _connectionTimeout = 0;
    int _lastPercent = -1;
    AssetsManagerDelegateProtocol* _delegate = nullptr;
    ErrorCallback _errorCallback;
    ProgressCallback _progressCallback;
    SuccessCallback _successCallback;

    // The package that arrived, while it unpacks.
    std::unique_ptr<assets::PackageUnpacking> _unpacking;
};

// The manifest of AssetsManagerEx: a JSON document with "packageUrl",
// "remoteManifestUrl", "remoteVersionUrl", "version" and "assets" (a map of
// relative paths to {"compressed": bool}).
class Manifest : public Ref {
public:
    struct Asset {
        std::string path;
        bool compressed = false;
    };
    Manifest() = default;
    // False, leaving the manifest unloaded, when the text is no manifest:
    // the reason is logged, or given in `reason` when it is not null.
    bool parse(const std::string& json, const std::string& fileUrl, std::string* reason = nullptr);
    const std::string& getManifestFileUrl() const { return _manifestFileUrl; }
    bool isVersionLoaded() const { return _versionLoaded; }
    bool isLoaded() const { return _loaded; }
    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getVersion() const { return _version; }
    const std::string& getVersionFileUrl() const { return _remoteVersionUrl; }
    const std::string& getManifestUrl() const { return _remoteManifestUrl; }
    const std::vector<Asset>& getAssets() const { return _assets; }

private:
    std::string _manifestFileUrl, _packageUrl, _remoteManifestUrl, _remoteVersionUrl, _version;
    std::vector<Asset> _assets;
    bool _loaded = false;
    bool _versionLoaded = false;
};

class AssetsManagerEx;

class EventAssetsManagerEx : public EventCustom {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST = 0,
        ERROR_DOWNLOAD_MANIFEST,
        ERROR_PARSE_MANIFEST,
        NEW_VERSION_FOUND,
        ALREADY_UP_TO_DATE,
        UPDATE_PROGRESSION,
        ASSET_UPDATED,
        ERROR_UPDATING,
        UPDATE_FINISHED,
        UPDATE_FAILED,
        ERROR_DECOMPRESS,
    };
    EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, EventCode code, float percent,
                         float percentByFile, const std::string& assetId, const std::string& message, int curleCode,
                         int curlmCode);
    EventCode getEventCode() const { return _code; }
    int getCURLECode() const { return _curleCode; }
    int getCURLMCode() const { return _curlmCode; }
    std::string getMessage() const { return _message; }
    std::string getAssetId() const { return _assetId; }
    AssetsManagerEx* getAssetsManagerEx() const { return _manager; }
    float getPercent() const { return _percent; }
    float getPercentByFile() const { return _percentByFile; }

private:
    EventCode _code;
    AssetsManagerEx* _manager;
    std::string _message, _assetId;
    float _percent, _percentByFile;
    int _curleCode, _curlmCode;
};

class AssetsManagerEx : public Ref {
public:
    enum class State {
        UNCHECKED,
        PREDOWNLOAD_VERSION,
        DOWNLOADING_VERSION,
        VERSION_LOADED,
        PREDOWNLOAD_MANIFEST,
        DOWNLOADING_MANIFEST,
        MANIFEST_LOADED,
        NEED_UPDATE,
        UPDATING,
        UP_TO_DATE,
        FAIL_TO_UPDATE,
    };
    // The local manifest file, the storage path, and the name of the custom
    // event its listeners hear ("" for the default). A storage outside the
    // writable path is refused with one line: the manager is made, and its
    // checks and updates end with ERROR_NO_LOCAL_MANIFEST.
    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath,
                                   const std::string& eventName);
    ~AssetsManagerEx() override;

    State getState() const { return _state; }
    // True while a transfer or an unpacking of its own runs.
    bool isBusy() const { return _step != Step::NONE; }
    const std::string& getStoragePath() const { return _storagePath; }
    Manifest* getLocalManifest() const { return _localManifest; }
    Manifest* getRemoteManifest() const { return _remoteManifest; }
    const std::string& getEventName() const { return _eventName; }
    // Fetches the remote manifest on the worker and reports, in a later frame,
    // NEW_VERSION_FOUND or ALREADY_UP_TO_DATE (or the error).
    void checkUpdate();
    // Checks when needed, then downloads every asset of the remote manifest
    // on the worker, several at once and each written into the update's
    // folder as it comes, and reports each (ASSET_UPDATED) once it has
    // arrived and is staged, in the manifest's order, as many in a frame as
    // have arrived; once all have, places them and the manifest in one
    // placing on a thread and reports UPDATE_FINISHED in the frame after.
    // An update that failed is started over: what it staged goes.
    void update();
    // Reads the remote manifest again, then downloads again the assets that
    // failed last time (the others stay staged) and places the whole update;
    // when the remote manifest names another version now, the staged update
    // is dropped and the update starts over from it (one line says so), and
    // when it cannot be had the retry ends with its error. After an update
    // whose assets all arrived but whose placing failed, tries the placing
    // again (no manifest is read).
    void downloadFailedAssets();

protected:
    enum class Step { NONE, MANIFEST, ASSET, PLACE };
    // What the remote manifest is fetched for: a check, a check and then the
    // update, or the retry of a failed update.
    enum class ManifestFor { CHECK, UPDATE, RETRY };
    // The update under way, or the one that failed: its manifest and what arrived.
    struct Update;
    // One asset from the start of its transfer to its report, and the run
    // of transfers of an update or a retry.
    struct Pending;
    struct Run;
    AssetsManagerEx() = default;
    bool init(const std::string& manifestUrl, const std::string& storagePath, const std::string& eventName);
    void startManifest(ManifestFor use);
    // Reads a fetched remote manifest; null (reported) when it cannot be had.
    Manifest* readRemoteManifest(bool ok, const std::string& text, const std::string& error);
    // Takes the remote manifest read (and its text) and reports whether it
    // names a new version; false when it does not, or a listener started
    // the update already.
    bool acceptManifest(Manifest* remote, std::string text);
    // Handles the fetched remote manifest as its use asks.
    void landManifest(ManifestFor use, assets::Fetch& fetched);
    // The retry of a failed update, once the remote manifest was read again.
    void retryWith(Manifest* remote, std::string text);
    // A new update of the remote manifest: what an earlier one staged goes.
    void startUpdate();
    // Fetches the assets at these places of the update's manifest.
    void startAssets(const std::vector<size_t>& assets);
    const Manifest::Asset& assetAt(size_t index) const;
    // Starts transfers while the run has fewer than ASSETS_IN_FLIGHT in flight.
    void startTransfers();
    // Once a frame while the run lasts: reports the assets that arrived, in
    // the run's order, starts more transfers, and ends the run once every
    // asset is reported.
    void pollAssets();
    // Whether the asset's outcome is known (ok, error): false while it is in
    // flight or unpacks. A compressed asset that arrived starts unpacking.
    bool settle(Pending& asset, bool& ok, std::string& error);
    // Stages a plain asset that arrived, or takes what a compressed one staged.
    bool stagePlain(Pending& asset, std::string& error);
    bool takeUnpacked(Pending& asset, std::string& error);
    void reportAsset(size_t index, bool ok, const std::string& error);
    // Once every transfer has ended: fails the update, or places it.
    void finishAssets();
    void startPlacing();
    // Reports the placing that ended.
    void landedUpdate();
    void poll();
    void ensurePolling();
    void endSession();
    void dispatch(EventAssetsManagerEx::EventCode code, const std::string& assetId = "",
                  const std::string& message = "", float percent = 0.f, float percentByFile = 0.f);

    std::string _manifestUrl, _storagePath, _eventName;
    // The storage confined to the writable path (a real path ending in '/'),
    // "" when it was refused; then _refusal says why.
    std::string _storeDir, _refusal;
    State _state = State::UNCHECKED;
    Manifest* _localManifest = nullptr;   // retained
    Manifest* _remoteManifest = nullptr;  // retained
    std::string _remoteManifestText;      // the text an update saves as the local manifest
    std::unique_ptr<Update> _update;
    std::vector<size_t> _failed;  // places in the update's manifest
    bool _placeFailed = false;    // every asset arrived, the placing failed
    std::unique_ptr<Run> _run;    // the assets being fetched
    Step _step = Step::NONE;
    ManifestFor _manifestFor = ManifestFor::CHECK;
    std::unique_ptr<assets::Fetch> _fetch;
    bool _polling = false;
    bool _held = false;  // retained for the session

    // The update's placing, while it runs.
    std::unique_ptr<assets::UpdatePlacing> _placing;
};

class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    static EventListenerAssetsManagerEx* create(AssetsManagerEx* manager,
                                                const std::function<void(EventAssetsManagerEx*)>& callback);
    bool checkAvailable() override;
    EventListenerAssetsManagerEx* clone() override;

protected:
    EventListenerAssetsManagerEx() = default;
    ~EventListenerAssetsManagerEx() override;
    AssetsManagerEx* _manager = nullptr;  // retained
    std::function<void(EventAssetsManagerEx*)> _callback;
};

// The download and unpacking steps (also used by the tests).
namespace assets {
// What a transfer fetches. Packages and assets may be large and slow: they
// are capped at 128 MiB and fail after 30 s without data, with no limit on
// their whole length. A version file is small and may be waited for: it is
// capped and limited as versionFileLimits() says.
enum class Kind { PACKAGE, VERSION_FILE };
struct VersionFileLimits {
    int wholeSeconds = 60;               // for the whole transfer
    size_t maxBytes = size_t(64) << 10;  // for its body
};
// The version file's limits, for the whole process (a test shortens them).
VersionFileLimits& versionFileLimits();

// Fetches a URL (http, https or file only) into bytes while the caller waits;
// false with a message on failure.
bool fetch(const std::string& url, unsigned int connectTimeout, std::vector<char>& out, std::string& error,
           Kind kind = Kind::PACKAGE);

// One URL fetched on the HTTP client's worker; the main thread polls it and
// takes the progress and the result.
class Fetch {
public:
    Fetch(const std::string& url, unsigned int connectTimeout, Kind kind = Kind::PACKAGE);
    // An asset whose body is written as it comes into the new file name of
    // the folder, made on the client's thread as the transfer begins.
    Fetch(const std::string& url, unsigned int connectTimeout, std::shared_ptr<const network::FetchFolder> folder,
          const std::string& name);
    // Stops the transfer; its place frees at once.
    ~Fetch();
    Fetch(const Fetch&) = delete;
    Fetch& operator=(const Fetch&) = delete;
    bool done() const { return _transfer.done(); }
    // The latest progress not taken yet, in bytes; false when there is none.
    bool takeProgress(double& now, double& total) { return _transfer.takeProgress(now, total); }
    // Once done:
    bool ok() const { return _transfer.ok(); }
    // Whether it failed because its file could not be made or written (a full disk).
    bool unwritten() const { return _transfer.unwritten(); }
    std::vector<char>& body() { return _transfer.body(); }
    const std::string& error() const { return _transfer.error(); }

private:
    network::HttpTransfer _transfer;
};
// True when an entry name may land inside a directory: relative, without ".." or
// NUL bytes, and not inside the staging directory ".staging", the downloads'
// ".download", the updates' ".updates" or ".unreadable" (what records that
// do not read left).
bool safeEntryName(const std::string& name);
// Unpacks a zip file into dir (ending in '/', inside the writable path):
// every entry checked first, then unpacked into a staging directory and moved
// into place. False, with the storage as it was, when any entry is refused,
// the archive is broken or a file cannot be placed.
bool unzipInto(const std::string& zipPath, const std::string& dir, unsigned long maxBytes, std::string& error);
}  // namespace assets

}  // namespace extension
}  // namespace cc
