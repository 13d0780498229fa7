// What an update of the asset managers leaves in their storage folder when
// its process ends during the placing (killed at each step, or ending
// normally: its main loop ended, or exit), when a second manager is made
// over a storage where a placing runs, when the managers' own folders are
// links, and when two managers update one storage folder at once. Both a
// package (AssetsManager) and a manifest's update (AssetsManagerEx) are
// stopped at every step. A process stopped at a step is this test
// executable run again on a case of its own (the disabled
// AssetsPlacingChild case), which the step hook stops.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Services.h"
#include "director/Director.h"
#include "engine/src/extension/AssetsFolders.h"
#include "engine/src/extension/AssetsRecovery.h"
#include "engine/src/extension/AssetsTasks.h"
#include "events/EventDispatcher.h"
#include "extension/AssetsManager.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "support/test_python.h"

#include "files.h"

extern char** environ;

using namespace cc;
using namespace cc::extension;
using extension_test_files::present;
using extension_test_files::textOf;

namespace placing_test {

bool isFolder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Writes a zip of the files (name, text); a name ending in '/' is a folder entry.
void makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string cmd = testPython() +
                      " -c \"import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                      "    for n, t in zip(sys.argv[2::2], sys.argv[3::2]): z.writestr(n, t)\" '" +
                      path + "'";
    for (const auto& [name, text] : files) cmd += " '" + name + "' '" + text + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// Runs frames until done() or about ten seconds.
void stepFramesUntil(const std::function<bool()>& done) {
    Director* d = Director::getInstance();
    d->setFixedDeltaTime(1.f / 60.f);
    for (int i = 0; i < 5000 && !done(); ++i) {
        d->mainLoop();
        usleep(2000);
    }
}

// Two frames, which free what the autorelease pool holds.
void drain() {
    for (int i = 0; i < 2; ++i) Director::getInstance()->mainLoop();
}

int countLines(const std::string& part) {
    const std::vector<std::string>& lines = LogSink::getInstance()->lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// The steps of placing the small package over version 1, in order.
const std::vector<std::string> STEPS = {
    "staging made",    "staged a.txt",     "staged new/n.txt",  "record written", "set aside a.txt", "placed a.txt",
    "folder made new", "placed new/n.txt", "folder made empty", "version saved",  "record removed",  "staging removed",
};

// The steps of the manifest's update of version 2 over version 1, in order:
// the plain a.txt and the compressed c.zip (new/n.txt and empty/) arrive in
// the update's folder, then the whole update is placed, its manifest last.
const std::vector<std::string> EX_STEPS = {
    "update made",
    "staged a.txt",
    "staged new/n.txt",
    "staging made",
    "gathered a.txt",
    "gathered new/n.txt",
    "gathered project.manifest",
    "record written",
    "set aside a.txt",
    "placed a.txt",
    "folder made new",
    "placed new/n.txt",
    "folder made empty",
    "manifest saved",
    "record removed",
    "staging removed",
    "update removed",
};

// The two kinds of update and where their steps stand: the record written,
// the last file in place, the record removed.
struct UpdateKind {
    const char* name;  // "package" or "manifest"
    const std::vector<std::string>& steps;
    size_t recordWritten, allPlaced, recordRemoved;
};
const UpdateKind KINDS[] = {{"package", STEPS, 3, 8, 10}, {"manifest", EX_STEPS, 7, 12, 14}};

// What a placing's step is: a change to the storage where a game looks, or a
// step of the undo, or of the end of one whose files are all in place.
bool placesAFile(const std::string& step) {
    for (const char* begins : {"set aside ", "placed ", "folder made "})
        if (step.rfind(begins, 0) == 0) return true;
    return false;
}

}  // namespace placing_test

using namespace placing_test;

// A storage at version 1 (a.txt and keep.txt, and the manifest of version
// 1 that an earlier update saved) and version 2 as a package that replaces
// a.txt, adds new/n.txt in a new folder and the folder empty/, and as a
// manifest whose plain asset a.txt and compressed asset c.zip bring the
// same.
class AssetsPlacing : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FileUtils::getInstance()->getWritablePath() + "assets_placing_" + std::to_string(getpid()) + "/";
        srv = dir + "srv/";
        store = dir + "store/";
        FileUtils::getInstance()->createDirectory(srv + "ex");
        makeZip(srv + "v2.zip", {{"a.txt", "v2 a.txt"}, {"new/n.txt", "v2 new/n.txt"}, {"empty/", ""}});
        std::ofstream(srv + "v2.txt") << "2";
        package = "file://" + srv + "v2.zip";
        versionFile = "file://" + srv + "v2.txt";
        key = "current-version-code:" + package;
        std::ofstream(srv + "ex/a.txt") << "v2 a.txt";
        makeZip(srv + "ex/c.zip", {{"new/n.txt", "v2 new/n.txt"}, {"empty/", ""}});
        remoteManifest = "{\"packageUrl\": \"file://" + srv + "ex/\", \"version\": \"2\", \"assets\": " +
                         "{\"a.txt\": {}, \"c.zip\": {\"compressed\": true}}}";
        std::ofstream(srv + "ex/remote.manifest") << remoteManifest;
        manifest1 = "{\"remoteManifestUrl\": \"file://" + srv + "ex/remote.manifest\", \"version\": \"1\"}";
        shippedManifest = dir + "shipped.manifest";
        std::ofstream(shippedManifest) << manifest1;
        installVersion1();
    }
    void TearDown() override {
        assets::setPlacingStepHook(nullptr);
        FileUtils::getInstance()->removeDirectory(dir);
    }
    void installVersion1() {
        FileUtils::getInstance()->removeDirectory(store);
        FileUtils::getInstance()->createDirectory(store);
        std::ofstream(store + "a.txt") << "v1 a.txt";
        std::ofstream(store + "keep.txt") << "v1 keep.txt";
        std::ofstream(store + "project.manifest") << manifest1;
        UserDefault::destroyInstance();
        UserDefault::getInstance()->setStringForKey(key.c_str(), "1");
        UserDefault::getInstance()->flush();
    }
    // Exactly the files of the version (with the manifest of that version
    // after a manifest's update), and nothing of the managers' own left
    // (with `leftovers`, what the process's end leaves to the next start may
    // be: a staging folder without a record, the folders of updates).
    void expectWhole(const std::string& version, const std::string& where, bool manifest = false,
                     bool leftovers = false) {
        SCOPED_TRACE(where + ", version " + version);
        bool two = version == "2";
        EXPECT_EQ(textOf(store + "a.txt"), two ? "v2 a.txt" : "v1 a.txt");
        EXPECT_EQ(textOf(store + "keep.txt"), "v1 keep.txt");
        EXPECT_EQ(textOf(store + "new/n.txt"), two ? "v2 new/n.txt" : "<none>");
        EXPECT_EQ(isFolder(store + "new"), two);
        EXPECT_EQ(isFolder(store + "empty"), two);
        EXPECT_EQ(textOf(store + "project.manifest"), manifest && two ? remoteManifest : manifest1);
        if (leftovers) {
            EXPECT_FALSE(present(store + ".staging/placing"));
        } else {
            EXPECT_FALSE(present(store + ".staging"));
            EXPECT_FALSE(present(store + ".updates"));
        }
        EXPECT_FALSE(present(store + ".download"));
    }
    // A manager of the kind made over the storage (its recovery runs) and
    // the version it has: the saved version, or its local manifest's.
    std::string versionOfANewManager(const UpdateKind& kind) {
        if (std::string(kind.name) == "package") {
            AssetsManager* am = manager();
            return am ? am->getVersion() : "<no manager>";
        }
        AssetsManagerEx* ex = AssetsManagerEx::create(shippedManifest, store, "");
        return ex ? ex->getLocalManifest()->getVersion() : "<no manager>";
    }
    // Updates to the end with a new manager of the kind.
    void updateToTheEnd(const UpdateKind& kind, const std::string& where) {
        if (std::string(kind.name) == "package") return updateToTheEnd(where);
        SCOPED_TRACE(where);
        AssetsManagerEx* ex = AssetsManagerEx::create(shippedManifest, store, "");
        ASSERT_NE(ex, nullptr);
        ex->retain();
        std::vector<int> codes;
        auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
            codes.push_back(int(e->getEventCode()));
        });
        Services::getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        ex->update();
        const int finished = int(EventAssetsManagerEx::EventCode::UPDATE_FINISHED),
                  failed = int(EventAssetsManagerEx::EventCode::UPDATE_FAILED);
        stepFramesUntil([&] { return !codes.empty() && (codes.back() == finished || codes.back() == failed); });
        Services::getEventDispatcher()->removeEventListener(listener);
        EXPECT_FALSE(codes.empty() || codes.back() != finished);
        EXPECT_EQ(ex->getLocalManifest()->getVersion(), "2");
        ex->release();
        drain();
        expectWhole("2", where, true);
    }
    // A manager of the package over the storage; autoreleased.
    AssetsManager* manager(bool* ended = nullptr, int* error = nullptr) {
        return AssetsManager::create(
            package.c_str(), versionFile.c_str(), store.c_str(),
            [=](int code) {
                if (ended) *ended = true;
                if (error) *error = code;
            },
            nullptr,
            [=] {
                if (ended) *ended = true;
            });
    }
    // Updates to the end with a new manager.
    void updateToTheEnd(const std::string& where) {
        SCOPED_TRACE(where);
        bool ended = false;
        int error = -1;
        AssetsManager* am = manager(&ended, &error);
        ASSERT_NE(am, nullptr);
        am->retain();
        am->update();
        stepFramesUntil([&] { return ended; });
        EXPECT_TRUE(ended);
        EXPECT_EQ(error, -1);
        EXPECT_EQ(am->getVersion(), "2");
        am->release();
        expectWhole("2", where);
    }
    // This executable run again on the child case: it updates the storage
    // and the step hook acts at the step (mode "kill", "hold" for ever,
    // "pause" until the file "release" is there, "exit" or "run" to the
    // end; "recover" only makes the manager, killed at the step). Returns
    // the child's process id.
    pid_t startChild(const std::string& mode, int stepAt, const std::string& childPackage = "",
                     const std::string& childVersionFile = "", const std::string& kind = "package") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("GAME_HOST_TEST_PLACING_", 0) != 0 && std::string(*e).rfind("ASAN_OPTIONS=", 0))
                env.push_back(*e);
        const char* asan = std::getenv("ASAN_OPTIONS");
        // An exit in the middle of an update leaves the managers to the process's end.
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "") +
                      "detect_leaks=0");
        env.push_back("GAME_HOST_TEST_PLACING_DIR=" + dir);
        env.push_back("GAME_HOST_TEST_PLACING_PACKAGE=" + (childPackage.empty() ? package : childPackage));
        env.push_back("GAME_HOST_TEST_PLACING_VERSION=" + (childVersionFile.empty() ? versionFile : childVersionFile));
        env.push_back("GAME_HOST_TEST_PLACING_STORE=" + store);
        env.push_back("GAME_HOST_TEST_PLACING_MODE=" + mode);
        env.push_back("GAME_HOST_TEST_PLACING_STEP=" + std::to_string(stepAt));
        env.push_back("GAME_HOST_TEST_PLACING_KIND=" + kind);
        env.push_back("GAME_HOST_TEST_PLACING_MANIFEST=" + shippedManifest);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=AssetsPlacingChild.DISABLED_UpdatesUntilItsStep",
                    disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {&exe[0], &filter[0], &disabled[0], nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string log = dir + "child.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::remove((dir + "steps").c_str());
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }
    int waitChild(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        // What the child saved is read again.
        UserDefault::destroyInstance();
        return status;
    }
    std::string dir, srv, store, package, versionFile, key;
    std::string remoteManifest, manifest1, shippedManifest;
};

// ------------------------------------------------------------ the child

namespace placing_test {
std::atomic<int> childSteps{0};
int childStopAt = 0;
std::string childMode, childDir;
std::atomic<bool> childExit{false}, childEnd{false};

// Waits until the process's end has told the unpackings to stop (ten seconds at most).
void waitForTheEnd() {
    for (int i = 0; i < 10000 && !assets::Task::ending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void childStep(const char* step) {
    int n = ++childSteps;
    std::ofstream(childDir + "steps", std::ios::app) << step << "\n";
    if (n != childStopAt) return;
    if (childMode == "kill" || childMode == "recover") kill(getpid(), SIGKILL);
    if (childMode == "hold") {
        std::ofstream(childDir + "holding") << step;
        for (;;) pause();
    }
    // Held until the test lets it go on (a minute at most).
    if (childMode == "pause") {
        std::ofstream(childDir + "holding") << step;
        for (int i = 0; i < 60000 && !present(childDir + "release"); ++i) usleep(1000);
    }
    // The main thread ends the process (exit) or its main loop while this step waits.
    if (childMode == "exit") childExit = true;
    if (childMode == "end") childEnd = true;
    if (childMode == "exit" || childMode == "end") waitForTheEnd();
}

// The game's loop: frames until the director ends, then the loop's end work.
class ChildApplication : public Application {
public:
    explicit ChildApplication(std::function<void()> start) : _start(std::move(start)) {}
    bool onLaunchFinished() override {
        Services::getScheduler()->schedule(
            [](float) {
                if (childEnd) Director::getInstance()->end();
            },
            this, 0.f, false, "child-end");
        _start();
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

private:
    std::function<void()> _start;
};
}  // namespace placing_test

TEST(AssetsPlacingChild, DISABLED_UpdatesUntilItsStep) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    childDir = env("GAME_HOST_TEST_PLACING_DIR");
    ASSERT_FALSE(childDir.empty());
    childMode = env("GAME_HOST_TEST_PLACING_MODE");
    childStopAt = std::atoi(env("GAME_HOST_TEST_PLACING_STEP").c_str());
    assets::setPlacingStepHook(childStep);
    bool ended = false;
    int error = -1;
    std::function<void()> start;
    if (env("GAME_HOST_TEST_PLACING_KIND") == "manifest") {
        AssetsManagerEx* ex = AssetsManagerEx::create(env("GAME_HOST_TEST_PLACING_MANIFEST"),
                                                      env("GAME_HOST_TEST_PLACING_STORE"), "");
        ASSERT_NE(ex, nullptr);
        if (childMode == "recover") return;
        using Code = EventAssetsManagerEx::EventCode;
        auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
            if (e->getEventCode() == Code::UPDATE_FINISHED) ended = true;
            if (e->getEventCode() == Code::UPDATE_FAILED) {
                ended = true;
                error = int(e->getEventCode());
            }
        });
        Services::getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        start = [ex] { ex->update(); };
    } else {
        AssetsManager* am = AssetsManager::create(
            env("GAME_HOST_TEST_PLACING_PACKAGE").c_str(), env("GAME_HOST_TEST_PLACING_VERSION").c_str(),
            env("GAME_HOST_TEST_PLACING_STORE").c_str(),
            [&](int code) {
                ended = true;
                error = code;
            },
            nullptr, [&] { ended = true; });
        ASSERT_NE(am, nullptr);
        // Only the recovery a manager's making runs.
        if (childMode == "recover") return;
        start = [am] { am->update(); };
    }
    Director* d = Director::getInstance();
    d->setFixedDeltaTime(1.f / 60.f);
    if (childMode == "end") {
        // The update's frames run in the game's loop, which its step ends.
        ChildApplication app(start);
        app.setFrameLimit(5000);
        app.run();
        EXPECT_TRUE(childEnd);
        // Stopped where the loop ended, before run() returned to the teardown.
        EXPECT_TRUE(assets::Task::ending());
        return;
    }
    start();
    for (int i = 0; i < 5000 && !ended; ++i) {
        if (childExit) std::exit(0);  // as os.exit does: the process's end runs its exit work
        d->mainLoop();
        usleep(2000);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(error, -1);
    assets::setPlacingStepHook(nullptr);
}

// ------------------------------------------------------------ the cases

// Killed after each change the placing makes to the disk, the next manager
// over the storage finds exactly version 1 or exactly version 2 with its
// version code or its manifest (version 2 once every file is in place),
// says what it did in one line when a placing was cut, and an update then
// lands version 2. A manifest's update is cut as well while its assets
// arrive, before anything of it is where a game looks.
TEST_F(AssetsPlacing, AKillAtEveryStepLeavesOneVersionWholeForTheNextManager) {
    for (const UpdateKind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        bool ex = std::string(kind.name) == "manifest";
        installVersion1();
        pid_t pid = startChild("run", 0, "", "", kind.name);
        ASSERT_GT(pid, 0);
        int status = waitChild(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << textOf(dir + "child.log");
        ASSERT_EQ(linesOf(dir + "steps"), kind.steps);
        expectWhole("2", "the child's own update", ex);
        if (!ex) {
            EXPECT_EQ(UserDefault::getInstance()->getStringForKey(key.c_str()), "2");
        }

        for (size_t k = 0; k < kind.steps.size(); ++k) {
            std::string where = "killed after " + kind.steps[k];
            installVersion1();
            pid = startChild("kill", int(k) + 1, "", "", kind.name);
            ASSERT_GT(pid, 0);
            status = waitChild(pid);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where << "\n"
                                                                            << textOf(dir + "child.log");
            LogSink::getInstance()->clear();
            std::string expected = k >= kind.allPlaced ? "2" : "1";
            EXPECT_EQ(versionOfANewManager(kind), expected) << where;
            expectWhole(expected, where, ex);
            bool cut = k >= kind.recordWritten && k < kind.recordRemoved;
            EXPECT_EQ(countLines(k >= kind.allPlaced ? "AssetsManager: finished the placing interrupted in "
                                                     : "AssetsManager: undid the placing interrupted in "),
                      cut ? 1 : 0)
                << where;
            // One line once the recovery has decided, one when it is done.
            EXPECT_EQ(countLines(k >= kind.allPlaced ? "AssetsManager: finishing the placing of "
                                                     : "AssetsManager: undoing the placing of "),
                      cut ? 1 : 0)
                << where;
            EXPECT_EQ(countLines("interrupted in"), cut ? 2 : 0) << where;
            if (expected == "2") continue;
            updateToTheEnd(kind, where);
        }
    }
    drain();
}

// The case: after a kill during the placing, the next unpacking of
// a manager made before it (here one whose package fails its CRC) first
// puts version 1 back, so that nothing is lost whatever that update's end.
TEST_F(AssetsPlacing, TheNextUnpackingUndoesAKilledPlacingFirst) {
    makeZip(srv + "bad.zip", {{"a.txt", "v3 a.txt"}});
    std::string bytes = textOf(srv + "bad.zip");
    size_t at = bytes.find("v3 a.txt");  // the stored data: its CRC no longer matches
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    std::ofstream(srv + "bad.zip", std::ios::binary) << bytes;
    std::ofstream(srv + "v3.txt") << "3";
    bool ended = false;
    int error = -1;
    AssetsManager* bad = AssetsManager::create(("file://" + srv + "bad.zip").c_str(),
                                               ("file://" + srv + "v3.txt").c_str(), store.c_str(),
                                               [&](int code) {
                                                   ended = true;
                                                   error = code;
                                               },
                                               nullptr, [&] { ended = true; });
    ASSERT_NE(bad, nullptr);
    bad->retain();
    pid_t pid = startChild("kill", 5);  // a.txt set aside
    ASSERT_GT(pid, 0);
    int status = waitChild(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << textOf(dir + "child.log");
    EXPECT_FALSE(present(store + "a.txt"));
    LogSink::getInstance()->clear();
    bad->update();
    stepFramesUntil([&] { return ended; });
    EXPECT_EQ(error, int(AssetsManager::ErrorCode::UNCOMPRESS));
    EXPECT_EQ(countLines("AssetsManager: undid the placing interrupted in "), 1);
    expectWhole("1", "after the failed update");
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(key.c_str()), "1");
    bad->release();
    updateToTheEnd("then the update of version 2");
}

namespace placing_test {
std::atomic<bool> heldReached{false}, heldRelease{false};
void holdAtSetAside(const char* step) {
    if (std::string(step) != "set aside a.txt") return;
    heldReached = true;
    for (int i = 0; i < 10000 && !heldRelease; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace placing_test

// A manager made over a storage where a placing runs leaves it alone: one
// of this process (its unpacking thread holds at a step) at once, then one
// of another process once it has waited for it as long as it may (shortened
// here), with one line, until that process is killed.
TEST_F(AssetsPlacing, AManagerLeavesAPlacingUnderWayAlone) {
    heldReached = false;
    heldRelease = false;
    assets::setPlacingStepHook(holdAtSetAside);
    struct Release {
        ~Release() { heldRelease = true; }
    } release;
    bool ended = false;
    int error = -1;
    AssetsManager* first = manager(&ended, &error);
    ASSERT_NE(first, nullptr);
    first->update();
    stepFramesUntil([] { return heldReached.load(); });
    ASSERT_TRUE(heldReached);
    LogSink::getInstance()->clear();
    AssetsManager* second = manager();
    ASSERT_NE(second, nullptr);
    second->retain();
    AssetsManagerEx* ex = AssetsManagerEx::create(dir + "none.manifest", store, "");
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(second->getVersion(), "1");
    EXPECT_TRUE(present(store + ".staging/placing"));
    EXPECT_FALSE(present(store + "a.txt"));  // set aside, still
    EXPECT_EQ(countLines("interrupted in"), 0);
    EXPECT_EQ(countLines("another process"), 0);
    heldRelease = true;
    stepFramesUntil([&] { return ended; });
    EXPECT_EQ(error, -1);
    EXPECT_EQ(second->getVersion(), "2");
    second->release();
    expectWhole("2", "the first manager's update");
    assets::setPlacingStepHook(nullptr);

    installVersion1();
    pid_t pid = startChild("hold", 6);  // a.txt placed
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 10000 && !present(dir + "holding"); ++i) usleep(1000);
    ASSERT_TRUE(present(dir + "holding")) << textOf(dir + "child.log");
    int& bound = assets::placingWaitSeconds();
    const int kept = bound;
    bound = 1;
    AssetsManager* meanwhile = manager();
    bound = kept;
    ASSERT_NE(meanwhile, nullptr);
    EXPECT_EQ(countLines("AssetsManager: another process has been placing an update in " + store +
                         " for more than 1 s: the manager is made without waiting longer"),
              1);
    EXPECT_TRUE(present(store + ".staging/placing"));
    EXPECT_EQ(textOf(store + "a.txt"), "v2 a.txt");
    EXPECT_FALSE(present(store + "new"));
    kill(pid, SIGKILL);
    waitChild(pid);
    LogSink::getInstance()->clear();
    AssetsManager* after = manager();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(countLines("AssetsManager: undid the placing interrupted in "), 1);
    expectWhole("1", "once the other process is killed");
    drain();
}

namespace placing_test {
std::atomic<bool> managerWaits{false};
void noteTheWait(const char* step) {
    if (std::string(step) == "waiting") managerWaits = true;
}
}  // namespace placing_test

// A manager made while another process places an update in its storage
// (held at a step until the test lets it go) waits for that placing to end,
// so that what it and the game read is one version: the new one, whole.
TEST_F(AssetsPlacing, AManagerWaitsForAnotherProcesssPlacingToEnd) {
    for (const UpdateKind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        bool ex = std::string(kind.name) == "manifest";
        installVersion1();
        std::remove((dir + "holding").c_str());
        std::remove((dir + "release").c_str());
        // Held once a.txt is placed, before the rest of the update.
        size_t at = size_t(std::find(kind.steps.begin(), kind.steps.end(), "placed a.txt") - kind.steps.begin());
        pid_t pid = startChild("pause", int(at) + 1, "", "", kind.name);
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 10000 && !present(dir + "holding"); ++i) usleep(1000);
        ASSERT_TRUE(present(dir + "holding")) << textOf(dir + "child.log");
        managerWaits = false;
        assets::setPlacingStepHook(noteTheWait);
        // Lets the other process go on once this one waits for it (or after ten seconds).
        std::thread release([&] {
            for (int i = 0; i < 10000 && !managerWaits; ++i) usleep(1000);
            std::ofstream(dir + "release") << "go";
        });
        LogSink::getInstance()->clear();
        std::string version;
        if (ex) {
            version = versionOfANewManager(kind);
        } else {
            AssetsManager* am = manager();
            UserDefault::destroyInstance();  // the version the other process saved is read again
            version = am ? am->getVersion() : "<no manager>";
        }
        release.join();
        assets::setPlacingStepHook(nullptr);
        EXPECT_TRUE(managerWaits);
        EXPECT_EQ(version, "2");
        // The other process's manager may still hold the folder of its update.
        expectWhole("2", "a manager made during another process's placing", ex, true);
        EXPECT_EQ(countLines("AssetsManager: "), 0);
        int status = waitChild(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << textOf(dir + "child.log");
    }
    drain();
}

// The process's end during an update, where its main loop ends (the
// window closed, the frame limit, endToLua) or at its exit (os.exit),
// stops the placing: one stopped before its last file moved makes no
// rename after the stop is seen and is undone, one whose files are all in
// place is finished (its version, or its manifest, saved), and its thread
// is waited for. The storage is whole with no manager made after, its
// record gone (the staged files are left for the next start, which the end
// does not wait for); one made after finds nothing to recover.
TEST_F(AssetsPlacing, TheProcessEndUndoesAPlacingItCutsAndFinishesOneWhoseFilesAreAllInPlace) {
    struct Case {
        const UpdateKind& kind;
        size_t step;
        const char* version;
    } cases[] = {
        {KINDS[0], 5, "1"},   // a.txt placed
        {KINDS[0], 8, "2"},   // the last folder made
        {KINDS[1], 9, "1"},   // a.txt placed
        {KINDS[1], 12, "2"},  // the last folder made: the manifest is saved after the stop
    };
    for (const Case& c : cases) {
        bool ex = std::string(c.kind.name) == "manifest";
        for (const char* mode : {"end", "exit"}) {
            std::string where = std::string(c.kind.name) + ", " + mode + " after " + c.kind.steps[c.step];
            installVersion1();
            pid_t pid = startChild(mode, int(c.step) + 1, "", "", c.kind.name);
            ASSERT_GT(pid, 0);
            int status = waitChild(pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where << "\n" << textOf(dir + "child.log");
            std::vector<std::string> steps = linesOf(dir + "steps");
            ASSERT_GT(steps.size(), c.step) << where;
            std::vector<std::string> after(steps.begin() + long(c.step) + 1, steps.end());
            EXPECT_TRUE(std::none_of(after.begin(), after.end(), placesAFile)) << where;
            // Undone, or finished by the manifest's rename or the version's save; then the record goes.
            std::vector<std::string> finish = {ex ? "manifest saved" : "version saved", "record removed"};
            if (std::string(c.version) == "2") {
                EXPECT_EQ(after, finish) << where;
            } else {
                EXPECT_FALSE(after.empty() || after.back() != "record removed") << where;
            }
            if (!ex) {
                EXPECT_EQ(UserDefault::getInstance()->getStringForKey(key.c_str()), c.version) << where;
            }
            expectWhole(c.version, where, ex, true);
            LogSink::getInstance()->clear();
            EXPECT_EQ(versionOfANewManager(c.kind), c.version) << where;
            EXPECT_EQ(countLines("interrupted in"), 0) << where;
            expectWhole(c.version, where + ", a manager made after", ex);
        }
    }
    drain();
}

// A recovery that is itself killed at any of its steps is finished by the
// next: the placing was cut once the new file was placed, and version 1 is
// whole for the manager made after the second kill.
TEST_F(AssetsPlacing, ARecoveryKilledAtEveryStepIsFinishedByTheNext) {
    const std::vector<std::string> undo = {"removed new/n.txt", "folder removed new", "put back a.txt",
                                           "record removed", "staging removed"};
    for (size_t k = 0; k <= undo.size(); ++k) {
        std::string where = k < undo.size() ? "recovery killed after " + undo[k] : "recovery to its end";
        installVersion1();
        pid_t pid = startChild("kill", 8);  // new/n.txt placed
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WIFSIGNALED(waitChild(pid))) << textOf(dir + "child.log");
        pid = startChild("recover", int(k) + 1);
        ASSERT_GT(pid, 0);
        int status = waitChild(pid);
        if (k < undo.size()) {
            ASSERT_TRUE(WIFSIGNALED(status)) << where << "\n" << textOf(dir + "child.log");
            std::vector<std::string> steps = linesOf(dir + "steps");
            EXPECT_EQ(steps, std::vector<std::string>(undo.begin(), undo.begin() + long(k) + 1)) << where;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where << "\n" << textOf(dir + "child.log");
            EXPECT_EQ(linesOf(dir + "steps"), undo);
        }
        LogSink::getInstance()->clear();
        AssetsManager* am = manager();
        ASSERT_NE(am, nullptr);
        EXPECT_EQ(am->getVersion(), "1") << where;
        expectWhole("1", where);
        // The record goes at the undo's fourth step: before it, the next recovery undoes again.
        EXPECT_EQ(countLines("AssetsManager: undid the placing interrupted in "), k < 3 ? 1 : 0) << where;
    }
    drain();
}

// ------------------------------------------------ records made by hand

namespace placing_test {

// A placing record as the engine writes it: "placing 1", then the key, the
// version and each item's kind and index and path, each field as
// "<length>:<bytes>" on a line of its own.
std::string recordText(const std::string& key, const std::string& version,
                       const std::vector<std::pair<std::string, std::string>>& items) {
    auto field = [](const std::string& f) { return std::to_string(f.size()) + ":" + f + "\n"; };
    std::string text = "placing 1\n" + field(key) + field(version);
    for (const auto& [head, path] : items) text += field(head) + field(path);
    return text;
}

// The folder beside the storage that no recovery may touch: a file, and an
// empty folder.
void makeOutside(const std::string& outside) {
    FileUtils::getInstance()->removeDirectory(outside);
    FileUtils::getInstance()->createDirectory(outside + "empty/");
    std::ofstream(outside + "victim.txt") << "mine";
}

void expectOutsideUntouched(const std::string& outside, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(textOf(outside + "victim.txt"), "mine");
    EXPECT_TRUE(isFolder(outside + "empty"));
    EXPECT_FALSE(present(outside + "planted.txt"));
    EXPECT_FALSE(present(outside + "n.txt"));
}

}  // namespace placing_test

// A record whose item names a path outside the storage (by "..", an
// absolute path) or not in its landing form, or whose key is another user
// default than a version key, moves and removes nothing and sets no user
// default: it counts as a record that does not read.
TEST_F(AssetsPlacing, ARecordThatLeadsOutOfItsStorageIsRefused) {
    std::string outside = dir + "outside/";
    using Items = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        std::string recordKey;
        Items items;
    } cases[] = {
        {"a new file by ..", key, {{"d0", "missing"}, {"n1", "../outside/victim.txt"}}},
        {"a new file by an absolute path", key, {{"d0", "missing"}, {"n1", outside + "victim.txt"}}},
        {"a file set aside, put back by ..", key, {{"d0", "missing"}, {"r1", "../outside/planted.txt"}}},
        {"a folder by ..", key, {{"d0", "../outside/empty"}, {"d1", "missing"}}},
        {"a path with a . part", key, {{"d0", "missing"}, {"n1", "./keep.txt"}}},
        {"a path with an empty part", key, {{"d0", "missing"}, {"n1", "new//keep.txt"}}},
        {"another user default", "score", {{"n0", "a.txt"}}},
        {"a version key without a URL", "current-version-code:", {{"n0", "a.txt"}}},
        {"a key that only begins like one", "current-version-codes:file:///x.zip", {{"n0", "a.txt"}}},
    };
    for (const Case& c : cases) {
        installVersion1();
        makeOutside(outside);
        std::string text = recordText(c.recordKey, "999", c.items);
        // What an earlier run may have left under another user default.
        if (c.recordKey != key) UserDefault::getInstance()->setStringForKey(c.recordKey.c_str(), "");
        FileUtils::getInstance()->createDirectory(store + ".staging/");
        std::ofstream(store + ".staging/placing") << text;
        std::ofstream(store + ".staging/1.old") << "planted";
        LogSink::getInstance()->clear();
        AssetsManager* am = manager();
        ASSERT_NE(am, nullptr);
        expectOutsideUntouched(outside, c.what);
        EXPECT_EQ(textOf(store + "a.txt"), "v1 a.txt") << c.what;
        EXPECT_EQ(textOf(store + "keep.txt"), "v1 keep.txt") << c.what;
        EXPECT_NE(UserDefault::getInstance()->getStringForKey(c.recordKey.c_str()), "999") << c.what;
        // Unreadable: set aside as it was, the manager's version forgotten.
        EXPECT_EQ(am->getVersion(), "") << c.what;
        EXPECT_FALSE(present(store + ".staging")) << c.what;
        EXPECT_EQ(textOf(store + ".unreadable/1/placing"), text) << c.what;
        EXPECT_EQ(countLines("AssetsManager: the placing record in " + store + ".staging/ does not read"), 1) << c.what;
        EXPECT_EQ(countLines("interrupted in"), 0) << c.what;
    }
    drain();
}

namespace placing_test {
std::string linkStore, linkOutside, linkMoved, linkAt;
// On the unpacking thread, at the step linkAt: the folder new (made by the
// placing) is moved away and a link to the outside folder put in its place;
// at "placed new/n.txt" a file at empty fails the next step too.
void swapInALink(const char* step) {
    if (linkAt != step) return;
    rename((linkStore + "new").c_str(), linkMoved.c_str());
    symlink(linkOutside.c_str(), (linkStore + "new").c_str());
    if (linkAt == "placed new/n.txt") std::ofstream(linkStore + "empty") << "in the way";
}
}  // namespace placing_test

// No move or removal of a placing follows a link on its way: not the
// recovery's undo of a record (a new file and a folder below a link stay
// where the link points; a file set aside stays set aside, with its
// record), not the placing (a link put in for a folder it made), not the
// undo of a placing that fails.
TEST_F(AssetsPlacing, NoMoveOrRemovalFollowsALinkOnItsWay) {
    std::string outside = dir + "outside/";
    using Items = std::vector<std::pair<std::string, std::string>>;
    struct Recovered {
        const char* what;
        Items items;
        const char* line;
    } recovered[] = {
        {"a new file below a link", {{"d0", "missing"}, {"n1", "link/victim.txt"}}, "undid the placing"},
        {"a folder below a link", {{"d0", "link/empty"}, {"d1", "missing"}}, "undid the placing"},
        {"a file set aside, below a link",
         {{"d0", "missing"}, {"r1", "link/planted.txt"}},
         "cannot undo the placing interrupted in "},
    };
    for (const Recovered& c : recovered) {
        installVersion1();
        makeOutside(outside);
        ASSERT_EQ(symlink(outside.c_str(), (store + "link").c_str()), 0);
        FileUtils::getInstance()->createDirectory(store + ".staging/");
        std::ofstream(store + ".staging/placing") << recordText(key, "2", c.items);
        std::ofstream(store + ".staging/1.old") << "planted";
        LogSink::getInstance()->clear();
        AssetsManager* am = manager();
        ASSERT_NE(am, nullptr);
        expectOutsideUntouched(outside, c.what);
        EXPECT_EQ(am->getVersion(), "1") << c.what;
        EXPECT_EQ(countLines(std::string("AssetsManager: ") + c.line), 1) << c.what;
        bool kept = c.items[1].first[0] == 'r';
        if (kept) {
            EXPECT_EQ(countLines("not put back: link/planted.txt"), 1);
            EXPECT_EQ(textOf(store + ".staging/1.old"), "planted");
        }
        EXPECT_EQ(present(store + ".staging/placing"), kept) << c.what;
    }

    linkStore = store;
    linkOutside = outside;
    linkMoved = dir + "moved";
    for (const char* at : {"folder made new", "placed new/n.txt"}) {
        installVersion1();
        makeOutside(outside);
        FileUtils::getInstance()->removeDirectory(linkMoved + "/");
        std::ofstream(outside + "n.txt") << "mine too";
        linkAt = at;
        assets::setPlacingStepHook(swapInALink);
        bool ended = false;
        int error = -1;
        AssetsManager* am = manager(&ended, &error);
        ASSERT_NE(am, nullptr);
        am->update();
        stepFramesUntil([&] { return ended; });
        assets::setPlacingStepHook(nullptr);
        SCOPED_TRACE(std::string("a link put in after ") + at);
        EXPECT_EQ(error, int(AssetsManager::ErrorCode::UNCOMPRESS));
        EXPECT_EQ(textOf(outside + "n.txt"), "mine too");
        EXPECT_EQ(textOf(outside + "victim.txt"), "mine");
        EXPECT_EQ(textOf(store + "a.txt"), "v1 a.txt");
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey(key.c_str()), "1");
    }
    drain();
}

// A record that does not read (cut short, or no regular file) keeps what
// an undo would need: its staging folder, with the files the placing set
// aside, is set aside under ".unreadable/<n>/", which no later recovery or
// update empties; the version of the key its head names is forgotten (the
// recovering manager's when none reads), so the next update lands the
// whole package; one line says so.
TEST_F(AssetsPlacing, ARecordThatDoesNotReadKeepsWhatAnUndoNeeds) {
    pid_t pid = startChild("kill", 5);  // a.txt set aside
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WIFSIGNALED(waitChild(pid))) << textOf(dir + "child.log");
    std::string record = textOf(store + ".staging/placing");
    ASSERT_GT(record.size(), 40u);
    std::ofstream(store + ".staging/placing", std::ios::binary) << record.substr(0, record.size() / 2);
    LogSink::getInstance()->clear();
    AssetsManager* am = manager();
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(am->getVersion(), "");
    EXPECT_FALSE(present(store + ".staging"));
    EXPECT_FALSE(present(store + "a.txt"));
    EXPECT_EQ(textOf(store + ".unreadable/1/0.old"), "v1 a.txt");
    EXPECT_EQ(countLines("AssetsManager: the placing record in " + store +
                         ".staging/ does not read: the storage holds an unknown mix of its files; what the placing "
                         "set aside is kept in " +
                         store + ".unreadable/1/, and the version saved under " + key + " is forgotten"),
              1);
    updateToTheEnd("the update after a cut record");
    EXPECT_EQ(textOf(store + ".unreadable/1/0.old"), "v1 a.txt");

    // More records that do not read, over the storage at version 2.
    std::string other = "current-version-code:file:///elsewhere/other.zip";
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool otherForgotten;  // else the manager's own version
    } cases[] = {
        {"cut after the head, which names another package",
         [&] { std::ofstream(store + ".staging/placing") << recordText(other, "8", {}) << "2:n0\n5:a.t"; }, true},
        {"cut in its key", [&] { std::ofstream(store + ".staging/placing") << "placing 1\n48:current-ver"; }, false},
        {"a folder", [&] { FileUtils::getInstance()->createDirectory(store + ".staging/placing/"); }, false},
        {"a link", [&] { symlink((dir + "none").c_str(), (store + ".staging/placing").c_str()); }, false},
    };
    int n = 2;
    for (const Case& c : cases) {
        std::string where = std::string("a record ") + c.what;
        UserDefault::getInstance()->setStringForKey(key.c_str(), "2");
        UserDefault::getInstance()->setStringForKey(other.c_str(), "7");
        FileUtils::getInstance()->createDirectory(store + ".staging/");
        std::ofstream(store + ".staging/0.old") << where;
        c.plant();
        LogSink::getInstance()->clear();
        AssetsManager* next = manager();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getVersion(), c.otherForgotten ? "2" : "") << where;
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey(other.c_str()), c.otherForgotten ? "" : "7") << where;
        std::string aside = store + ".unreadable/" + std::to_string(n++) + "/";
        EXPECT_EQ(textOf(aside + "0.old"), where);
        EXPECT_TRUE(present(aside + "placing")) << where;
        EXPECT_EQ(countLines("kept in " + aside + ", and the version saved under " + (c.otherForgotten ? other : key) +
                             " is forgotten"),
                  1)
            << where;
        EXPECT_FALSE(present(store + ".staging")) << where;
        EXPECT_EQ(textOf(store + ".unreadable/1/0.old"), "v1 a.txt") << where;
    }
    drain();
}

// A FIFO at the record does not hold the manager's making (which waited for
// a writer for ever): it is refused unread, as a record that does not read.
TEST_F(AssetsPlacing, AFifoAtTheRecordDoesNotHoldTheManager) {
    FileUtils::getInstance()->createDirectory(store + ".staging/");
    std::string fifo = store + ".staging/placing";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    pid_t pid = startChild("recover", 0);
    ASSERT_GT(pid, 0);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 3000 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(10000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_EQ(ended, pid) << "the manager's making still waits after 30 s";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << textOf(dir + "child.log");
    UserDefault::destroyInstance();
    struct stat st;
    ASSERT_EQ(lstat((store + ".unreadable/1/placing").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(present(store + ".staging"));
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(key.c_str()), "");
    EXPECT_NE(textOf(dir + "child.log").find("placing record in " + store + ".staging/ does not read"),
              std::string::npos);
}

namespace placing_test {
std::vector<std::string> firstStepLines;
// The recovery's log lines at its first change to the disk.
void noteFirstStep(const char* step) {
    if (!firstStepLines.empty()) return;
    firstStepLines = LogSink::getInstance()->lines();
    firstStepLines.push_back(std::string("then the step ") + step);
}
}  // namespace placing_test

// The recovery says what it is about to do (undo or finish, and how many
// files) before its first change to the disk, and what it did after.
TEST_F(AssetsPlacing, TheRecoverySaysWhatItWillDoBeforeItsWork) {
    struct Case {
        int killedAt;
        const char* before;
        const char* firstStep;
        const char* after;
    } cases[] = {
        {8, "undoing the placing of 2 files interrupted in ", "removed new/n.txt", "undid the placing"},
        {9, "finishing the placing of 2 files interrupted in ", "version saved", "finished the placing"},
    };
    for (const Case& c : cases) {
        installVersion1();
        pid_t pid = startChild("kill", c.killedAt);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WIFSIGNALED(waitChild(pid))) << textOf(dir + "child.log");
        LogSink::getInstance()->clear();
        firstStepLines.clear();
        assets::setPlacingStepHook(noteFirstStep);
        ASSERT_NE(manager(), nullptr);
        assets::setPlacingStepHook(nullptr);
        std::string version = " (version 2)";
        EXPECT_EQ(firstStepLines, (std::vector<std::string>{"AssetsManager: " + std::string(c.before) + store + version,
                                                            std::string("then the step ") + c.firstStep}));
        EXPECT_EQ(countLines(std::string("AssetsManager: ") + c.after + " interrupted in " + store + version), 1);
    }
    drain();
}

namespace placing_test {
std::thread::id mainThread;
std::atomic<bool> updateRemoved{false}, removedOnMain{false};
void noteUpdateRemoved(const char* step) {
    if (std::string(step) != "update removed") return;
    removedOnMain = std::this_thread::get_id() == mainThread;
    updateRemoved = true;
}
}  // namespace placing_test

// The update's folder of thousands of assets takes a while to remove, and
// on some disks the last close of a removed folder too: a landed update's
// folder is removed and let go on the placing's thread, so ".updates" is
// gone once that thread is done, before a frame takes the result.
TEST_F(AssetsPlacing, ALandedUpdatesFolderGoesOnThePlacingsThread) {
    mainThread = std::this_thread::get_id();
    updateRemoved = false;
    assets::setPlacingStepHook(noteUpdateRemoved);
    AssetsManagerEx* ex = AssetsManagerEx::create(shippedManifest, store, "");
    ASSERT_NE(ex, nullptr);
    ex->retain();
    bool finished = false;
    auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
        finished = finished || e->getEventCode() == EventAssetsManagerEx::EventCode::UPDATE_FINISHED;
    });
    Services::getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    ex->update();
    stepFramesUntil([] { return updateRemoved.load(); });
    ASSERT_TRUE(updateRemoved.load());
    EXPECT_FALSE(removedOnMain.load());
    // No frame from here on, for ten seconds at most.
    for (int i = 0; i < 1000 && present(store + ".updates"); ++i) usleep(10000);
    EXPECT_FALSE(present(store + ".updates"));
    stepFramesUntil([&] { return finished; });
    EXPECT_TRUE(finished);
    assets::setPlacingStepHook(nullptr);
    Services::getEventDispatcher()->removeEventListener(listener);
    ex->release();
    drain();
    expectWhole("2", "after the update", true);
}
