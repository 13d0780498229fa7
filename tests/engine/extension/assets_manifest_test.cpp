// The manifest manager's saved manifest and where its files land: a save cut
// short by a full disk, a saved manifest that does not parse, packages and
// assets named like the saved manifest, a storage outside the writable path
// and links inside it. And the version file that AssetsManager::checkUpdate
// waits for: its cap and its limit on the whole transfer, against a loopback
// server that announces too much or trickles.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "extension/AssetsManager.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "support/test_python.h"

#include "files.h"

// A named namespace: the cases share one translation unit with the other
// extension tests in a unity build.
namespace manifest_tests {

using namespace cc;
using namespace cc::extension;
using extension_test_files::present;
using extension_test_files::textOf;
using Code = EventAssetsManagerEx::EventCode;

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> logged(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : LogSink::getInstance()->lines())
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

struct Seen {
    Code code;
    std::string asset, message;
};

class ManifestUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FileUtils::getInstance()->getWritablePath() + "manifest_test_" + std::to_string(getpid()) + "/";
        srv = dir + "srv/";
        store = dir + "store/";
        ASSERT_TRUE(FileUtils::getInstance()->createDirectory(srv));
        LogSink::getInstance()->clear();
    }
    void TearDown() override {
        for (auto& [manager, listener] : managers) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            manager->release();
        }
        managers.clear();
        frames(2);  // the managers go with the pool
        FileUtils::getInstance()->removeDirectory(dir);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop();
    }
    // The remote manifest (version 2, the assets given as JSON members, below
    // srv/) and the manifest the game ships (version 1); the remote text.
    std::string serve(const std::string& assets, const std::string& padding = "") {
        std::string remote = "{\"packageUrl\": \"file://" + srv + "\", \"version\": \"2\", \"assets\": {" + assets +
                             "}, \"padding\": \"" + padding + "\"}";
        put(srv + "remote.manifest", remote);
        put(dir + "shipped.manifest",
            "{\"remoteManifestUrl\": \"file://" + srv + "remote.manifest\", \"version\": \"1\"}");
        return remote;
    }
    // A manager over the storage whose events land in `seen`; held until the end.
    AssetsManagerEx* manager(const std::string& storage) {
        AssetsManagerEx* ex = AssetsManagerEx::create(dir + "shipped.manifest", storage, "manifest-test");
        if (!ex) return nullptr;
        ex->retain();
        auto* listener = EventListenerAssetsManagerEx::create(ex, [this](EventAssetsManagerEx* e) {
            if (e->getEventCode() != Code::UPDATE_PROGRESSION)
                seen.push_back(Seen{e->getEventCode(), e->getAssetId(), e->getMessage()});
        });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        managers.emplace_back(ex, listener);
        return ex;
    }
    // Starts something and runs frames until an event that ends it (10 s at most).
    void run(const std::function<void()>& start, std::vector<Code> ends) {
        seen.clear();
        start();
        for (int i = 0; i < 5000; ++i) {
            if (!seen.empty() && std::find(ends.begin(), ends.end(), seen.back().code) != ends.end()) return;
            frames(1);
            usleep(2000);
        }
    }
    void update(AssetsManagerEx* ex) {
        run([ex] { ex->update(); }, {Code::UPDATE_FINISHED, Code::UPDATE_FAILED, Code::ERROR_NO_LOCAL_MANIFEST,
                                     Code::ALREADY_UP_TO_DATE, Code::ERROR_DOWNLOAD_MANIFEST});
    }
    void check(AssetsManagerEx* ex) {
        run([ex] { ex->checkUpdate(); }, {Code::NEW_VERSION_FOUND, Code::ALREADY_UP_TO_DATE,
                                          Code::ERROR_NO_LOCAL_MANIFEST, Code::ERROR_DOWNLOAD_MANIFEST});
    }
    Code last() const { return seen.empty() ? Code(-1) : seen.back().code; }
    int count(Code code) const {
        return int(std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.code == code; }));
    }
    // A zip of (name, text) entries, names kept as given, written with Python's zipfile.
    void zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string command =
            testPython() +
            " -c 'import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], \"w\")\n"
            "for i in range(2, len(sys.argv), 2): z.writestr(zipfile.ZipInfo(sys.argv[i]), open(sys.argv[i + 1], "
            "\"rb\").read())\n"
            "z.close()' " +
            path;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string part = dir + "entry" + std::to_string(i);
            put(part, entries[i].second);
            command += " '" + entries[i].first + "' " + part;
        }
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string dir, srv, store;
    std::vector<Seen> seen;
    std::vector<std::pair<AssetsManagerEx*, EventListener*>> managers;
};

// The file-size limit stands for a disk that fills: writes past it fail
// with EFBIG, as they fail with ENOSPC on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _signal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        signal(SIGXFSZ, _signal);
    }

private:
    rlimit _old;
    sighandler_t _signal;
};

// A save that runs out of room ends the update with UPDATE_FAILED and leaves
// the saved manifest whole with the old files (a temporary one an older
// build's cut save left is not read); the next start reads it, and a retry
// through downloadFailedAssets lands the update in a later frame, the asset
// that arrived not fetched again.
TEST_F(ManifestUpdates, ASaveThatRunsOutOfRoomFailsTheUpdateAndKeepsTheSavedManifest) {
    put(srv + "a.txt", "v2 a");
    std::string remote = serve("\"a.txt\": {}", std::string(4000, 'p'));
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(store));
    std::string saved = "{\"remoteManifestUrl\": \"file://" + srv + "remote.manifest\", \"version\": \"1\"}";
    put(store + "project.manifest", saved);
    put(store + "project.manifest.tmp", "{\"version\": ");  // as a kill during an earlier save leaves it
    AssetsManagerEx* ex = manager(store);
    ASSERT_NE(ex, nullptr);
    {
        FileSizeLimit limit(1000);  // the asset fits, the manifest does not
        update(ex);
    }
    ASSERT_EQ(last(), Code::UPDATE_FAILED);
    EXPECT_EQ(count(Code::ASSET_UPDATED), 1);
    EXPECT_EQ(count(Code::UPDATE_FINISHED), 0);
    EXPECT_NE(seen.back().message.find("cannot save"), std::string::npos) << seen.back().message;
    EXPECT_EQ(logged("AssetsManagerEx: cannot save").size(), 1u);
    EXPECT_EQ(textOf(store + "a.txt"), "<none>");  // staged, not where the game looks
    EXPECT_EQ(textOf(store + "project.manifest"), saved);
    EXPECT_FALSE(present(store + "project.manifest.tmp"));
    EXPECT_EQ(ex->getLocalManifest()->getVersion(), "1");
    EXPECT_EQ(ex->getState(), AssetsManagerEx::State::FAIL_TO_UPDATE);

    // A new start reads the saved manifest whole.
    AssetsManagerEx* next = manager(store);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->getLocalManifest()->isLoaded());
    EXPECT_EQ(next->getLocalManifest()->getVersion(), "1");

    // The retry saves the manifest, reported in a later frame; it has all
    // it needs and reads no remote manifest.
    ASSERT_EQ(std::rename((srv + "remote.manifest").c_str(), (srv + "away.manifest").c_str()), 0);
    seen.clear();
    ex->downloadFailedAssets();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(ex->isBusy());
    run([] {}, {Code::UPDATE_FINISHED, Code::UPDATE_FAILED});
    ASSERT_EQ(last(), Code::UPDATE_FINISHED);
    EXPECT_EQ(count(Code::ASSET_UPDATED), 0);  // no asset fetched again
    EXPECT_EQ(textOf(store + "a.txt"), "v2 a");
    EXPECT_EQ(textOf(store + "project.manifest"), remote);
    EXPECT_EQ(ex->getLocalManifest()->getVersion(), "2");
    EXPECT_EQ(ex->getState(), AssetsManagerEx::State::UP_TO_DATE);
    seen.clear();
    ex->downloadFailedAssets();  // nothing is left to retry
    frames(2);
    EXPECT_TRUE(seen.empty());
}

// A saved manifest cut short (as an older build's save on a full disk left
// it) is set aside with one line, and the manifest the game ships is used.
TEST_F(ManifestUpdates, ASavedManifestThatDoesNotParseIsSetAsideForTheShippedOne) {
    serve("");
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(store));
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut short", "{\"remoteManifestUrl\": \"file:/", "malformed JSON at offset"},
        {"empty", "", "malformed JSON at offset 0"},
        {"no object", "[1, 2]", "the top level must be an object"},
    };
    for (const Case& c : cases) {
        put(store + "project.manifest", c.text);
        LogSink::getInstance()->clear();
        AssetsManagerEx* ex = manager(store);
        ASSERT_NE(ex, nullptr) << c.what;
        EXPECT_TRUE(ex->getLocalManifest()->isLoaded()) << c.what;
        EXPECT_EQ(ex->getLocalManifest()->getVersion(), "1") << c.what;
        const std::vector<std::string>& lines = LogSink::getInstance()->lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].rfind("AssetsManagerEx: the saved manifest " + store + "project.manifest does not parse (",
                                 0),
                  0u)
            << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("set aside as " + store + "project.manifest.bad"), std::string::npos) << lines[0];
        EXPECT_FALSE(present(store + "project.manifest")) << c.what;
        EXPECT_EQ(textOf(store + "project.manifest.bad"), c.text) << c.what;
        check(ex);
        EXPECT_EQ(last(), Code::NEW_VERSION_FOUND) << c.what;
    }
}

// What an update brings never lands at the saved manifest or its temporary
// name: a package entry there is left out with one line and the rest lands;
// a plain asset of that name counts as arrived and is not written. When
// another asset then fails, nothing of the update lands, and the next start
// still reads the old manifest and fetches the update again.
TEST_F(ManifestUpdates, AssetsNamedLikeTheSavedManifestDoNotLandOverIt) {
    put(srv + "data.txt", "v2 data");
    std::string landed = "{\"version\": \"2\", \"assets\": {}}";
    // A folder zipped whole, with the manifest of the version it holds.
    zip(srv + "whole.zip",
        {{"project.manifest", landed}, {"./project.manifest.tmp", "a half"}, {"sub/data.txt", "v2 sub data"}});
    zip(srv + "below.zip", {{"project.manifest/", ""}, {"project.manifest/x", "below"}, {"sub/data.txt", "v2 sub"}});
    put(srv + "project.manifest", landed);
    struct Case {
        const char* what;
        std::string assets;
        std::vector<std::string> lines;
    } cases[] = {
        {"a package",
         "\"whole.zip\": {\"compressed\": true}",
         {"AssetsManagerEx: whole.zip: the entry project.manifest is left out: the manager saves its manifest itself",
          "AssetsManagerEx: whole.zip: the entry ./project.manifest.tmp is left out: the manager saves its manifest "
          "itself"}},
        {"a package with a folder at the name",
         "\"below.zip\": {\"compressed\": true}",
         {"AssetsManagerEx: below.zip: the entry project.manifest/ is left out: the manager saves its manifest itself",
          "AssetsManagerEx: below.zip: the entry project.manifest/x is left out: the manager saves its manifest "
          "itself"}},
        {"a plain asset",
         "\"project.manifest\": {}",
         {"AssetsManagerEx: the asset project.manifest is not written: the manager saves its manifest itself"}},
    };
    for (const Case& c : cases) {
        FileUtils::getInstance()->removeDirectory(store);
        serve(c.assets + ", \"data.txt\": {}, \"missing.txt\": {}");
        AssetsManagerEx* ex = manager(store);
        ASSERT_NE(ex, nullptr) << c.what;
        LogSink::getInstance()->clear();
        update(ex);
        EXPECT_EQ(last(), Code::UPDATE_FAILED) << c.what;
        EXPECT_EQ(count(Code::ASSET_UPDATED), 2) << c.what;  // the package or the plain asset, and data.txt
        EXPECT_EQ(count(Code::ERROR_UPDATING), 1) << c.what;
        EXPECT_EQ(count(Code::ERROR_DECOMPRESS), 0) << c.what;
        EXPECT_EQ(logged("AssetsManagerEx: "), c.lines) << c.what;
        EXPECT_FALSE(present(store + "project.manifest")) << c.what;
        EXPECT_FALSE(present(store + "project.manifest.tmp")) << c.what;
        EXPECT_EQ(textOf(store + "data.txt"), "<none>") << c.what;
        EXPECT_EQ(textOf(store + "sub/data.txt"), "<none>") << c.what;
        // The next start still has version 1 and finds the update again.
        AssetsManagerEx* next = manager(store);
        ASSERT_NE(next, nullptr) << c.what;
        EXPECT_EQ(next->getLocalManifest()->getVersion(), "1") << c.what;
        check(next);
        EXPECT_EQ(last(), Code::NEW_VERSION_FOUND) << c.what;
    }

    // Once the missing asset is there, the update ends with the manifest the manager saves.
    put(srv + "missing.txt", "found");
    std::string remote = serve("\"whole.zip\": {\"compressed\": true}, \"missing.txt\": {}");
    FileUtils::getInstance()->removeDirectory(store);
    AssetsManagerEx* ex = manager(store);
    ASSERT_NE(ex, nullptr);
    update(ex);
    EXPECT_EQ(last(), Code::UPDATE_FINISHED);
    EXPECT_EQ(textOf(store + "sub/data.txt"), "v2 sub data");
    EXPECT_EQ(textOf(store + "project.manifest"), remote);
    EXPECT_FALSE(present(store + "project.manifest.tmp"));
}

// A storage outside the writable path is refused once, at create, with one
// line: the manager is made, and its check and its update end with
// ERROR_NO_LOCAL_MANIFEST, writing nothing there.
TEST_F(ManifestUpdates, AStorageOutsideTheWritablePathIsRefusedAtCreate) {
    put(srv + "a.txt", "v2 a");
    serve("\"a.txt\": {}");
    char outside[] = "/tmp/manifest-outside-XXXXXX";
    ASSERT_NE(mkdtemp(outside), nullptr);
    std::string base = outside;
    // Outside by its own path, and through a link inside the writable path.
    ASSERT_EQ(symlink(base.c_str(), (dir + "out-link").c_str()), 0);
    struct Case {
        std::string storage, written;  // where a file would have landed
    } cases[] = {{base + "/store", base + "/store/a.txt"}, {dir + "out-link/via", base + "/via/a.txt"}};
    for (const Case& c : cases) {
        LogSink::getInstance()->clear();
        AssetsManagerEx* ex = manager(c.storage);
        ASSERT_NE(ex, nullptr) << c.storage;
        EXPECT_EQ(LogSink::getInstance()->lines(),
                  std::vector<std::string>{"AssetsManagerEx: refused '" + c.storage + "/', outside the writable path"});
        EXPECT_EQ(ex->getStoragePath(), c.storage + "/");
        check(ex);
        ASSERT_EQ(seen.size(), 1u) << c.storage;
        EXPECT_EQ(seen[0].code, Code::ERROR_NO_LOCAL_MANIFEST);
        EXPECT_EQ(seen[0].message, "the storage '" + c.storage + "/' is outside the writable path");
        update(ex);
        ASSERT_EQ(seen.size(), 1u) << c.storage;
        EXPECT_EQ(seen[0].code, Code::ERROR_NO_LOCAL_MANIFEST);
        frames(2);
        EXPECT_EQ(seen.size(), 1u) << c.storage;
        EXPECT_FALSE(present(c.written)) << c.storage;
        EXPECT_FALSE(present(base + "/store")) << c.storage;
    }
    std::string cleanup = "rm -rf '" + base + "'";
    ASSERT_EQ(std::system(cleanup.c_str()), 0);
}

// Plain assets land through the checks and the placing of package entries:
// a link in the storage is never followed as a folder on the way (the asset
// fails, and nothing of the update lands), and once the retry lands the
// update, a link at an asset's own place is replaced, not written through.
TEST_F(ManifestUpdates, PlainAssetsFollowNoLinkInTheStorage) {
    std::string game = dir + "game/";
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(game));
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(srv + "sub"));
    put(game + "keep.txt", "the game's");
    for (const char* name : {"sub/x.txt", "a.txt", "link.txt"}) put(srv + name, std::string("v2 ") + name);
    std::string remote = serve("\"sub/x.txt\": {}, \"a.txt\": {}, \"link.txt\": {}");
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(store));
    ASSERT_EQ(symlink(game.c_str(), (store + "sub").c_str()), 0);
    // Where an older build wrote a plain asset first.
    ASSERT_EQ(symlink((game + "victim.txt").c_str(), (store + "a.txt.part").c_str()), 0);
    ASSERT_EQ(symlink((game + "keep.txt").c_str(), (store + "link.txt").c_str()), 0);
    AssetsManagerEx* ex = manager(store);
    ASSERT_NE(ex, nullptr);
    update(ex);
    EXPECT_EQ(last(), Code::UPDATE_FAILED);
    std::vector<std::string> failed;
    for (const Seen& s : seen)
        if (s.code == Code::ERROR_UPDATING) failed.push_back(s.asset + ": " + s.message);
    EXPECT_EQ(failed, std::vector<std::string>{"sub/x.txt: sub is no folder in the storage"});
    EXPECT_EQ(count(Code::ASSET_UPDATED), 2);
    EXPECT_FALSE(present(game + "x.txt"));
    EXPECT_FALSE(present(game + "victim.txt"));
    EXPECT_EQ(textOf(game + "keep.txt"), "the game's");
    EXPECT_FALSE(present(store + "a.txt"));
    EXPECT_FALSE(present(store + "project.manifest"));

    // The link on the way gone, the retry fetches the asset that failed and lands all three.
    ASSERT_EQ(unlink((store + "sub").c_str()), 0);
    run([ex] { ex->downloadFailedAssets(); }, {Code::UPDATE_FINISHED, Code::UPDATE_FAILED});
    EXPECT_EQ(last(), Code::UPDATE_FINISHED);
    EXPECT_EQ(count(Code::ASSET_UPDATED), 1);
    EXPECT_EQ(textOf(store + "sub/x.txt"), "v2 sub/x.txt");
    EXPECT_EQ(textOf(store + "a.txt"), "v2 a.txt");
    EXPECT_EQ(textOf(store + "link.txt"), "v2 link.txt");
    struct stat st;
    ASSERT_EQ(lstat((store + "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(textOf(game + "keep.txt"), "the game's");
    EXPECT_FALSE(present(game + "victim.txt"));
    EXPECT_FALSE(present(game + "x.txt"));
    EXPECT_EQ(textOf(store + "project.manifest"), remote);
    EXPECT_FALSE(present(store + ".updates"));
    EXPECT_FALSE(present(store + ".staging"));
}

// Two assets of one update at one path: the later one in the manifest's
// order lands. A file of one where another needs a folder fails the whole
// update with one line that names both, and nothing of it lands.
TEST_F(ManifestUpdates, AssetsAtOnePathLandTheLaterOneAndAFileWhereAFolderIsNeededFailsTheUpdate) {
    put(srv + "a.txt", "plain a");
    zip(srv + "a.zip", {{"a.txt", "zipped a"}, {"b.txt", "zipped b"}});
    put(srv + "data", "a file");
    zip(srv + "data.zip", {{"data/x.txt", "zipped x"}});
    zip(srv + "folder.zip", {{"data/", ""}});
    struct Case {
        const char* what;
        std::string assets;
        std::string a;     // a.txt once the update ends
        std::string line;  // the line that fails it, "" when it lands
    } cases[] = {
        {"a plain asset, then a package", R"("a.txt": {}, "a.zip": {"compressed": true})", "zipped a", ""},
        {"a package, then a plain asset", R"("a.zip": {"compressed": true}, "a.txt": {})", "plain a", ""},
        {"a file, then a package that needs the folder", R"("a.txt": {}, "data": {}, "data.zip": {"compressed": true})",
         "<none>", "data lands a file at data, where data.zip needs a folder"},
        {"a package that needs the folder, then a file", R"("data.zip": {"compressed": true}, "data": {})", "<none>",
         "data lands a file at data, where data.zip needs a folder"},
        {"a folder entry, then a file", R"("folder.zip": {"compressed": true}, "data": {})", "<none>",
         "data lands a file at data, where folder.zip needs a folder"},
    };
    for (const Case& c : cases) {
        FileUtils::getInstance()->removeDirectory(store);
        std::string remote = serve(c.assets);
        AssetsManagerEx* ex = manager(store);
        ASSERT_NE(ex, nullptr) << c.what;
        LogSink::getInstance()->clear();
        update(ex);
        bool fails = !c.line.empty();
        EXPECT_EQ(last(), fails ? Code::UPDATE_FAILED : Code::UPDATE_FINISHED) << c.what;
        EXPECT_EQ(count(Code::ERROR_UPDATING), 0) << c.what;
        if (fails) {
            EXPECT_EQ(seen.back().message, c.line) << c.what;
            EXPECT_EQ(logged("AssetsManagerEx: "),
                      std::vector<std::string>{"AssetsManagerEx: cannot land the update: " + c.line})
                << c.what;
            EXPECT_FALSE(present(store + "a.txt")) << c.what;
            EXPECT_FALSE(present(store + "data")) << c.what;
            EXPECT_FALSE(present(store + "project.manifest")) << c.what;
            EXPECT_EQ(ex->getLocalManifest()->getVersion(), "1") << c.what;
            continue;
        }
        EXPECT_EQ(textOf(store + "project.manifest"), remote) << c.what;
        if (c.a != "<none>") {
            EXPECT_EQ(textOf(store + "a.txt"), c.a) << c.what;
            EXPECT_EQ(textOf(store + "b.txt"), "zipped b") << c.what;
        }
    }
}

// The assets of an update are fetched several at once, and their transfers
// go on between frames: once the update has started (in the frame that
// reports NEW_VERSION_FOUND), the loopback server serves every asset while
// no frame runs. The frames after report them all, in the manifest's order,
// and the update lands.
TEST_F(ManifestUpdates, AssetsArriveSideBySideWithoutWaitingForFrames) {
    FILE* server = popen(("exec " + testPython() + " " GAME_HOST_ASSETS_SCRIPT " serve " + srv).c_str(), "r");
    ASSERT_NE(server, nullptr);
    int port = 0, pid = 0;
    ASSERT_EQ(std::fscanf(server, "%d %d", &port, &pid), 2);
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    auto served = [&] {
        std::vector<char> body;
        std::string error;
        return assets::fetch(base + "served", 0, body, error) ? std::atoi(std::string(body.begin(), body.end()).c_str())
                                                              : -1;
    };
    const int count = 24;  // fewer than the assets a manager has in flight at once
    std::string assets;
    std::vector<std::string> order;
    for (int i = 0; i < count; ++i) {
        std::string name = "f" + std::to_string(i) + ".txt";
        put(srv + name, "asset " + std::to_string(i));
        assets += (i ? ", \"" : "\"") + name + "\": {}";
        order.push_back(name);
    }
    std::string remote = "{\"packageUrl\": \"" + base + "\", \"version\": \"2\", \"assets\": {" + assets + "}}";
    put(srv + "remote.manifest", remote);
    put(dir + "shipped.manifest", "{\"remoteManifestUrl\": \"" + base + "remote.manifest\", \"version\": \"1\"}");
    AssetsManagerEx* ex = manager(store);
    ASSERT_NE(ex, nullptr);
    run([ex] { ex->update(); }, {Code::NEW_VERSION_FOUND, Code::ERROR_DOWNLOAD_MANIFEST, Code::ERROR_PARSE_MANIFEST});
    ASSERT_EQ(last(), Code::NEW_VERSION_FOUND);
    // No frame from here on until every asset (and the manifest before them) was served, or ten seconds passed.
    for (int i = 0; i < 1000 && served() < count + 1; ++i) usleep(10000);
    EXPECT_EQ(served(), count + 1);
    run([] {}, {Code::UPDATE_FINISHED, Code::UPDATE_FAILED});
    EXPECT_EQ(last(), Code::UPDATE_FINISHED);
    std::vector<std::string> arrived;
    for (const Seen& e : seen)
        if (e.code == Code::ASSET_UPDATED) arrived.push_back(e.asset);
    EXPECT_EQ(arrived, order);
    EXPECT_EQ(textOf(store + "f23.txt"), "asset 23");
    EXPECT_EQ(textOf(store + "project.manifest"), remote);
    EXPECT_FALSE(present(store + ".updates"));
    kill(pid, SIGTERM);
    pclose(server);
}

// ------------------------------------------------------------- version files

// A loopback HTTP server for version files: every request gets the headers
// of a body of `announced` bytes, then `trickle` bytes one at a time, a byte
// every `gap`; it gives up on a connection after 8 s.
class TrickleServer {
public:
    TrickleServer(size_t announced, size_t trickle, std::chrono::milliseconds gap)
        : _announced(announced), _trickle(trickle), _gap(gap) {
        _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_fd, 16) != 0 ||
            getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { serve(); });
    }
    ~TrickleServer() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) close(_fd);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    bool listening() const { return _port != 0; }

private:
    void serve() {
        while (!_stop) {
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            char request[4096];
            ssize_t got = recv(client, request, sizeof request, 0);
            (void)got;
            std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(_announced) + "\r\n\r\n";
            bool open = send(client, head.data(), head.size(), MSG_NOSIGNAL) == ssize_t(head.size());
            auto start = std::chrono::steady_clock::now();
            for (size_t sent = 0;
                 open && !_stop && std::chrono::steady_clock::now() - start < std::chrono::seconds(8);) {
                if (sent < _trickle) {
                    open = send(client, "1", 1, MSG_NOSIGNAL) == 1;
                    ++sent;
                }
                // A client that hung up shows as readable.
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, int(_gap.count())) > 0) break;
            }
            close(client);
        }
    }
    size_t _announced, _trickle;
    std::chrono::milliseconds _gap;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The version file checkUpdate waits for is capped and limited as a whole:
// a length announced past the cap is answered at once, and a server that
// keeps a transfer alive with a byte now and then ends at the whole limit
// (shortened here), in checkUpdate and in update's version step.
TEST(VersionFiles, CheckUpdateWaitsNoLongerThanTheVersionFileLimits) {
    assets::VersionFileLimits& limits = assets::versionFileLimits();
    EXPECT_EQ(limits.wholeSeconds, 60);
    EXPECT_EQ(limits.maxBytes, size_t(64) << 10);
    const assets::VersionFileLimits kept = limits;
    // The server gives up after 8 s: each case must end well before that.
    struct Case {
        const char* what;
        size_t announced, trickle;
        int whole;               // the limit set, in seconds
        double atLeast, within;  // seconds
    } cases[] = {
        {"a length past the cap, answered before the limit", (size_t(64) << 10) + 1, 0, 5, 0, 2.5},
        {"a trickle, ended at the limit", 200, 200, 1, 0.9, 3.5},
    };
    for (const Case& c : cases) {
        limits.wholeSeconds = c.whole;
        TrickleServer server(c.announced, c.trickle, std::chrono::milliseconds(200));
        ASSERT_TRUE(server.listening());
        std::vector<int> errors;
        AssetsManager* am = AssetsManager::create(
            server.url("/package.zip").c_str(), server.url("/v.txt").c_str(),
            (FileUtils::getInstance()->getWritablePath() + "version-store").c_str(),
            [&](int code) { errors.push_back(code); }, nullptr, nullptr);
        ASSERT_NE(am, nullptr);
        am->retain();
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(am->checkUpdate()) << c.what;
        EXPECT_GE(secondsSince(start), c.atLeast) << c.what;
        EXPECT_LT(secondsSince(start), c.within) << c.what;
        EXPECT_EQ(errors, std::vector<int>{int(AssetsManager::ErrorCode::NETWORK)}) << c.what;

        // update() fetches the version file under the same limits, on the worker.
        errors.clear();
        start = std::chrono::steady_clock::now();
        am->update();
        while (errors.empty() && secondsSince(start) < 10) {
            Director::getInstance()->mainLoop();
            usleep(5000);
        }
        EXPECT_GE(secondsSince(start), c.atLeast) << c.what;
        EXPECT_LT(secondsSince(start), c.within) << c.what;
        EXPECT_EQ(errors, std::vector<int>{int(AssetsManager::ErrorCode::NETWORK)}) << c.what;
        am->release();
        Director::getInstance()->mainLoop();
    }
    limits = kept;
    FileUtils::getInstance()->removeDirectory(FileUtils::getInstance()->getWritablePath() + "version-store");
}

}  // namespace manifest_tests
