// The asset managers' jobs that run on a thread of their own while the
// frames go on: a downloaded package unpacked and placed (AssetsManager), a
// compressed asset unpacked into its update's folder, and a whole update
// placed (AssetsManagerEx). The main thread polls done(), reads the outcome
// and, for the jobs that hold their storage's lock, calls finish(). The
// process's end stops every job and waits for it.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AssetsEntries.h"
#include "AssetsUpdates.h"

namespace cc {
namespace extension {
namespace assets {

// A job on a thread of its own that touches nothing but its own record.
class Task {
public:
    enum class Outcome {
        LANDED,
        NOT_STORED,   // no place to keep the download (outside the writable path)
        NOT_WRITTEN,  // its bytes could not be written
        NOT_UNPACKED  // refused or broken: error() says why
    };
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    bool done() const { return _done.load(std::memory_order_acquire); }
    // Once done:
    Outcome outcome() const { return _outcome; }
    const std::string& error() const { return _error; }
    // Stops every job of the process, then waits for each: a placing is
    // stopped before its next rename and undone, or finished when all its
    // files are in place. The end of the main loop runs it
    // (Services::runLoopEndWork), and the process's exit (atexit) again.
    static void endAll();
    // True once endAll has told every job to stop (the step hook's tests wait for it).
    static bool ending();

protected:
    // Enlisted with the live jobs; its thread not started yet.
    Task();
    // Stops the thread, waits for it and then wraps the job up (wrapUp),
    // once. Each job's destructor calls it first, while its members live.
    void end();
    // What a job does once its thread is gone, at its end.
    virtual void wrapUp() {}
    void markDone() { _done.store(true, std::memory_order_release); }
    std::atomic<bool> _stop{false};
    Outcome _outcome = Outcome::NOT_STORED;
    std::string _error;
    std::thread _thread;

private:
    std::atomic<bool> _done{false};
    bool _ended = false;
};

// A job that holds its storage folder's lock while it places: the lock is
// taken (and a placing cut there recovered) on the main thread when it is
// free at the job's start, else on the thread, waiting.
class StorageTask : public Task {
public:
    // Once done, on the main thread: logs what a recovery on the thread did,
    // wraps up what landed (landed()) and lets the storage folder go.
    void finish();

protected:
    StorageTask() = default;
    // Opens the storage folder confined at dir; false (done, error set) when it cannot.
    bool openStorage(const std::string& dir);
    // Takes the storage's lock when it is free and finishes or undoes, on
    // this thread, a placing cut there; ownKey as for recoverStorage.
    void recoverNow(const std::string& ownKey);
    // On the job's thread: takes the storage's lock (waiting) and recovers
    // it; false (outcome set) when it cannot.
    bool lockAndRecover();
    // What finish() does with what landed once the recovery's line is logged.
    virtual void landed() {}
    void releaseStorage();
    void wrapUp() override;
    std::string _dir;
    int _dirFd = -1;  // the storage folder, locked while _locked
    bool _locked = false;

private:
    std::string _notice;  // what a recovery on the thread did, logged at finish
};

// A downloaded package written into "<dir>.download/" under a name of its
// own, unpacked into dir and removed. The storage folder is locked from the
// start of the unpacking until the version is saved.
class PackageUnpacking final : public StorageTask {
public:
    // On the main thread: dir is confined to the writable path here. A
    // package that lands saves version under the user default key at
    // finish() (key "": nothing is saved). Entries at leftOut's paths or
    // below them do not land.
    PackageUnpacking(std::vector<char> body, const std::string& dir, const std::string& name, unsigned long maxBytes,
                     const std::string& key = "", const std::string& version = "",
                     std::vector<std::string> leftOut = {});
    // Stops the job and waits for its thread. A placing stopped before its
    // last file moved is undone; one whose files are all in place is
    // finished, its version saved.
    ~PackageUnpacking() override;
    // The names of the entries left out.
    const std::vector<std::string>& leftOut() const { return _leftOut.names; }

private:
    void run(std::vector<char> body, const std::string& name, unsigned long maxBytes);
    // At finish(): saves the version of a package that landed and removes the placing's record.
    void landed() override;
    // Saves the version of a placing that landed and removes its record (at
    // the end, the files set aside stay for the next recovery to remove).
    void finishPending(bool ending);
    void wrapUp() override;
    std::string _key, _version;
    LeftOut _leftOut;
    bool _pending = false;  // landed, its record kept until finish()
};

// A compressed asset of an AssetsManagerEx update that arrived in its own
// folder of the update's folder (as ARRIVED_ARCHIVE_NAME), checked as a
// package is (against what the storage holds) and unpacked there
// (staged()), the archive removed; nothing is placed. A refused one's
// folder goes. The update's folder outlives the job.
class AssetStaging final : public Task {
public:
    // Entries at leftOut's paths are left out.
    AssetStaging(const std::string& asset, const std::string& folder, UpdateFolder& update, unsigned long maxBytes,
                 std::vector<std::string> leftOut);
    ~AssetStaging() override;
    // What it staged, once done.
    const std::vector<StagedEntry>& staged() const { return _staged; }
    // The names of the entries left out.
    const std::vector<std::string>& leftOut() const { return _leftOut.names; }

private:
    void run(unsigned long maxBytes);
    UpdateFolder& _update;
    std::string _asset, _folder;
    LeftOut _leftOut;
    std::vector<StagedEntry> _staged;
};

// A whole AssetsManagerEx update placed in one placing from the update's
// folder (which outlives the job), with the record, the lock and the
// recovery of a package's; the manifest text is saved as MANIFEST_NAME, the
// placing's last step. The staged files are linked into the placing, so
// that they stay staged when it fails.
class UpdatePlacing final : public StorageTask {
public:
    UpdatePlacing(UpdateFolder& folder, std::vector<StagedEntry> entries, std::string manifest,
                  const std::string& version);
    // Stops the job and waits for its thread: a placing stopped before its
    // last file moved is undone; one whose files are all in place is
    // finished by the manifest's rename.
    ~UpdatePlacing() override;

private:
    void run();
    UpdateFolder& _update;
    std::vector<StagedEntry> _entries;
    std::string _manifest, _version;
};

}  // namespace assets
}  // namespace extension
}  // namespace cc
