// The extension engine classes without scripts: the checked unpacking of
// packages, the table view's layout and cell reuse with a C++ data source,
// control events to the engine callbacks and the script engine, and the
// scroll view's deceleration over fixed steps.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "extension/AssetsManager.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"
#include "network/HttpClient.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "storage/UserDefault.h"

#include "support/silent_server.h"
#include "support/test_python.h"

#include "files.h"

using namespace cc;
using namespace cc::extension;
using extension_test_files::textOf;

namespace {

bool exists(const std::string& path) { return textOf(path) != "<none>"; }

// Counts the control events the script engine receives.
class ControlEngine : public ScriptEngineProtocol {
public:
    ControlEngine() { ScriptEngineManager::getInstance()->setScriptEngine(this); }
    ~ControlEngine() override { ScriptEngineManager::getInstance()->removeScriptEngine(); }
    void removeScriptObject(Ref*) override {}
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(int, const std::string&) override { return false; }
    int sendEvent(ScriptEvent* event) override {
        if (event->type == CONTROL_EVENT)
            masks.push_back(*static_cast<int*>(static_cast<ScriptEventData*>(event->data)->value));
        return 0;
    }
    std::vector<int> masks;
};

class Extension : public ::testing::Test {
protected:
    void SetUp() override {
        Director* d = Director::getInstance();
        view = GLViewImpl::createWithRect("extension", Rect(0, 0, 480, 320));
        d->setOpenGLView(view);
        scene = Scene::create();
        d->runWithScene(scene);
        frames(1);
    }
    void frames(int n) {
        Director* d = Director::getInstance();
        d->setFixedDeltaTime(1.f / 60.f);
        for (int i = 0; i < n; ++i) d->mainLoop();
    }
    // In GL coordinates.
    void touch(const char* phase, float x, float y) {
        intptr_t id = 1;
        float vx = x, vy = 320.f - y;
        std::string p = phase;
        if (p == "began") view->handleTouchesBegin(1, &id, &vx, &vy);
        if (p == "moved") view->handleTouchesMove(1, &id, &vx, &vy);
        if (p == "ended") view->handleTouchesEnd(1, &id, &vx, &vy);
    }
    GLView* view = nullptr;
    Scene* scene = nullptr;
};

// ------------------------------------------------------------------ packages

struct Packages : ::testing::Test {
    void SetUp() override {
        // Inside the writable path: the engine writes nowhere else.
        dir = FileUtils::getInstance()->getWritablePath() + "extension_test_" + std::to_string(getpid()) + "/";
        std::string cmd = testPython() + " " + GAME_HOST_ASSETS_SCRIPT + " make " + dir + "srv";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        store = dir + "store/";
        FileUtils::getInstance()->createDirectory(store);
    }
    // Archives in the forms common tools write, into "zips/".
    void makeZips() {
        std::string cmd = testPython() + " " + GAME_HOST_ZIPS_SCRIPT + " " + dir + "zips";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // A manifest manager at version 1 over "ex-store/" whose remote manifest
    // (version 2) lists the assets (JSON members) below packageUrl; retained.
    AssetsManagerEx* manifestManager(const std::string& packageUrl, const std::string& assets, const char* event) {
        std::ofstream(dir + "srv/remote.manifest")
            << "{\"packageUrl\": \"" << packageUrl << "\", \"version\": \"2\", \"assets\": {" << assets << "}}";
        std::ofstream(dir + "local.manifest")
            << "{\"remoteManifestUrl\": \"file://" << dir << "srv/remote.manifest\", \"version\": \"1\"}";
        AssetsManagerEx* ex = AssetsManagerEx::create(dir + "local.manifest", dir + "ex-store", event);
        if (ex) ex->retain();
        return ex;
    }
    // Lets such a manager and its listener go, with the frames that free them.
    void letGo(AssetsManagerEx* ex, EventListener* listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        ex->release();
        for (int i = 0; i < 2; ++i) Director::getInstance()->mainLoop();
    }
    void TearDown() override { FileUtils::getInstance()->removeDirectory(dir); }
    std::string dir, store;
};

TEST(PackageEntries, OnlyRelativeNamesInsideTheDirectoryPass) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {{"a.txt", true},
                 {"sub/b.txt", true},
                 {"sub/", true},
                 {"a..b", true},
                 {"../evil.txt", false},
                 {"sub/../../x", false},
                 {"/etc/passwd", false},
                 {"", false},
                 {"..", false},
                 {"c:\\x", false},
                 {"sub\\..\\x", false},
                 // the staging directory is emptied after each unpacking
                 {".staging/x", false},
                 {".staging", false},
                 {"./.staging/x", false},
                 {".staging/", false},
                 {"sub/.staging/x", true},
                 {".stagingx", true},
                 // nor is the folder of the downloads
                 {".download/package.zip", false},
                 {"./.download", false},
                 {"sub/.download/x", true},
                 {std::string("a\0b", 3), false}};
    for (const Case& c : cases) EXPECT_EQ(assets::safeEntryName(c.name), c.ok) << c.name;
}

TEST_F(Packages, AGoodPackageLandsItsFiles) {
    std::string error;
    ASSERT_TRUE(assets::unzipInto(dir + "srv/good.zip", store, 1 << 20, error)) << error;
    EXPECT_EQ(textOf(store + "a.txt"), "alpha");
    EXPECT_EQ(textOf(store + "sub/b.txt"), "beta");
    EXPECT_FALSE(FileUtils::getInstance()->isDirectoryExist(store + ".staging"));
}

TEST_F(Packages, RefusedPackagesLandNothing) {
    std::ofstream(store + "a.txt") << "old";
    std::string absolute = "/tmp/srv-abs.txt";  // the packages' folder is "srv"
    struct Case {
        const char* package;
        std::string error;
    } cases[] = {{"evil.zip", "refused entry: ../evil.txt"},
                 {"absolute.zip", "refused entry: " + absolute},
                 {"backslash.zip", "refused entry: sub\\..\\..\\bs.txt"},
                 {"link.zip", "refused entry: link"},
                 {"broken.zip", "the package is not a zip file"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(assets::unzipInto(dir + "srv/" + c.package, store, 1 << 20, error)) << c.package;
        EXPECT_EQ(error, c.error) << c.package;
    }
    EXPECT_FALSE(exists(store + "ok.txt"));
    EXPECT_FALSE(exists(dir + "evil.txt"));
    EXPECT_FALSE(exists("/tmp/srv-abs.txt"));
    EXPECT_EQ(textOf(store + "a.txt"), "old");
}

// A name of 1024 bytes or more is refused by the length its header gives; the
// staging directory cannot be a target.
TEST_F(Packages, LongNamesAndStagingEntriesAreRefusedWholly) {
    std::ofstream(store + "a.txt") << "old";
    for (const char* package : {"longname.zip", "staging.zip"}) {
        std::string error;
        EXPECT_FALSE(assets::unzipInto(dir + "srv/" + package, store, 1 << 20, error)) << package;
        EXPECT_EQ(error.rfind("refused entry", 0), 0u) << package << ": " << error;
        EXPECT_FALSE(exists(store + "ok.txt")) << package;
    }
    EXPECT_EQ(textOf(store + "a.txt"), "old");
    std::string error;
    ASSERT_TRUE(assets::unzipInto(dir + "srv/deep.zip", store, 1 << 20, error)) << error;
    std::string deep;
    for (int i = 0; i < 5; ++i) deep += std::string(200, 'd') + "/";
    EXPECT_EQ(textOf(store + deep + "f.txt"), "deep");
}

// Packages in the forms common tools write: stored, deflate and bzip2 entries
// (Python's zipfile, Debian's zip -Z bzip2), Zip64 sizes in the extra field
// (zip -fz), names without the UTF-8 flag, which read as code page 437
// unless they are valid UTF-8, and archives after a stub whose offsets are
// counted from the archive.
TEST_F(Packages, PackagesInTheFormsToolsWriteLandTheirFiles) {
    makeZips();
    auto chunk = [](const std::string& text) { return "return '" + text + "'\n"; };
    auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    struct Case {
        const char* package;
        std::vector<std::pair<std::string, std::string>> files;
    } cases[] = {
        {"py-forms.zip",
         {{"stored.lua", "stored"}, {"deflate.lua", times("deflate ", 10)}, {"bzip2.lua", times("bzip2 ", 10)}}},
        {"zip-bzip2.zip", {{"bzip2.lua", times("bzip2 ", 30)}}},
        {"zip-fz.zip", {{"ok.lua", "ok"}, {"zip-fz.lua", "zip -fz"}}},
        {"dos-names.zip",
         {{"caf\xc3\xa9.lua", "dos"},
          {"na\xc3\xaf.lua", "utf-8 without the flag"},
          {"\xe6\x97\xa5\xe6\x9c\xac.lua", "utf-8 with the flag"}}},
        // after a stub, as unzip and Python's zipfile read them
        {"stub-py-forms.zip",
         {{"stored.lua", "stored"}, {"deflate.lua", times("deflate ", 10)}, {"bzip2.lua", times("bzip2 ", 10)}}},
        {"stub-zip-fz.zip", {{"ok.lua", "ok"}, {"zip-fz.lua", "zip -fz"}}},
    };
    for (const Case& c : cases) {
        std::string to = dir + "land-" + c.package + "/", error;
        ASSERT_TRUE(FileUtils::getInstance()->createDirectory(to));
        EXPECT_TRUE(assets::unzipInto(dir + "zips/" + c.package, to, 1 << 20, error)) << c.package << ": " << error;
        for (const auto& [name, text] : c.files) EXPECT_EQ(textOf(to + name), chunk(text)) << c.package << " " << name;
    }
    // The Zip64 sizes are the entries' own: 12 and 17 bytes.
    std::string error;
    EXPECT_FALSE(assets::unzipInto(dir + "zips/zip-fz.zip", store, 28, error));
    EXPECT_EQ(error, "the package unpacks to more than the limit");
    EXPECT_FALSE(exists(store + "ok.lua"));
    EXPECT_TRUE(assets::unzipInto(dir + "zips/zip-fz.zip", store, 29, error)) << error;
}

// An entry in a method or an encryption that is not read refuses the whole
// package with a line naming the entry and the method: nothing lands, not
// even the entry before it.
TEST_F(Packages, EntriesInMethodsNotReadRefuseThePackage) {
    makeZips();
    struct Case {
        const char* package;
        const char* error;
    } cases[] = {
        {"py-lzma.zip", "refused entry: lzma.lua is compressed with LZMA, which is not read"},
        {"zip-encrypted.zip",
         "refused entry: secret.lua is encrypted with traditional PKWARE encryption, which is not read"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(assets::unzipInto(dir + "zips/" + c.package, store, 1 << 20, error)) << c.package;
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(exists(store + "ok.lua")) << c.package;
    }
}

// A manifest nested deeper than the JSON bound, followed by more than white
// space, or whose top level is no object is refused with its own line, and
// the manifest stays unloaded.
TEST(Manifests, MalformedAndTooDeepManifestsAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;  // the log line; none when the text is accepted
    } cases[] = {
        {"200,000 levels", "{\"assets\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "Manifest m.json: malformed JSON at offset 521: nested deeper than 512 levels"},
        {"one level too many", "{\"assets\":" + std::string(512, '[') + std::string(512, ']') + "}",
         "Manifest m.json: malformed JSON at offset 521: nested deeper than 512 levels"},
        {"at the bound", "{\"assets\":" + std::string(511, '[') + std::string(511, ']') + ",\"version\":\"2\"}",
         nullptr},
        {"cut short", "{\"version\":", "Manifest m.json: malformed JSON at offset 11: Invalid value."},
        {"a NUL byte and more after the document", std::string("{\"version\":\"2\"}\0{}", 18),
         "Manifest m.json: malformed JSON at offset 15: The document root must not be followed by other values."},
        {"white space and a NUL byte after the document", std::string("{\"version\":\"2\"} \t\0", 18),
         "Manifest m.json: malformed JSON at offset 17: The document root must not be followed by other values."},
        {"white space after the document", "{\"version\":\"2\"} \r\n", nullptr},
        {"an array", "[{\"version\":\"2\"}]", "Manifest m.json: the top level must be an object"},
        {"a string", "\"2\"", "Manifest m.json: the top level must be an object"},
        {"null", "null", "Manifest m.json: the top level must be an object"},
    };
    for (const Case& c : cases) {
        LogSink::getInstance()->clear();
        auto* manifest = new Manifest();
        EXPECT_EQ(manifest->parse(c.text, "m.json"), c.line == nullptr) << c.what;
        EXPECT_EQ(manifest->isLoaded(), c.line == nullptr) << c.what;
        const std::vector<std::string>& lines = LogSink::getInstance()->lines();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_EQ(lines[0], c.line) << c.what;
        } else {
            EXPECT_TRUE(lines.empty()) << c.what;
            EXPECT_EQ(manifest->getVersion(), "2");
        }
        manifest->release();
    }
}

// Runs frames a little apart until done() holds (at most 10 seconds); the
// number of frames run.
int framesUntil(const std::function<bool()>& done) {
    Director* d = Director::getInstance();
    d->setFixedDeltaTime(1.f / 60.f);
    int frames = 0;
    for (int waited = 0; !done() && waited < 5000; ++waited, ++frames) {
        d->mainLoop();
        usleep(2000);
    }
    return frames;
}

// The transfer runs on a worker; every report comes on the main thread, in a
// later frame, and a manager nobody else holds finishes its update.
TEST_F(Packages, UpdatesReportOnTheMainThreadInLaterFrames) {
    std::ofstream(dir + "srv/v3.txt") << "3";
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> seen;
    bool offThread = false;
    auto note = [&](const std::string& what) {
        if (std::this_thread::get_id() != main) offThread = true;
        seen.push_back(what);
    };
    std::string url = "file://" + dir + "srv/";
    AssetsManager* am = AssetsManager::create((url + "good.zip").c_str(), (url + "v3.txt").c_str(),
                                              (dir + "am-store").c_str(),
                                              [&](int code) { note("error " + std::to_string(code)); },
                                              [&](int p) { note("progress " + std::to_string(p)); },
                                              [&] { note("success"); });
    ASSERT_NE(am, nullptr);
    UserDefault::getInstance()->setStringForKey(("current-version-code:" + url + "good.zip").c_str(), "");
    am->update();  // the pool's reference goes at the end of the first frame; the update holds its own
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(am->isDownloading());
    int frames = framesUntil([&] { return !seen.empty() && (seen.back() == "success" || seen.back()[0] == 'e'); });
    EXPECT_GE(frames, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "success");
    EXPECT_FALSE(offThread);
    EXPECT_EQ(textOf(dir + "am-store/a.txt"), "alpha");
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(("current-version-code:" + url + "good.zip").c_str()), "3");

    // The manifest manager: the check and each asset come in frames of their own.
    std::ofstream(dir + "srv/plain.txt") << "plain";
    std::ofstream(dir + "srv/remote.manifest")
        << "{\"packageUrl\": \"" << url << "\", \"version\": \"2\", \"assets\": {\"plain.txt\": {}, "
        << "\"good.zip\": {\"compressed\": true}, \"../out.txt\": {}}}";
    std::ofstream(dir + "local.manifest")
        << "{\"remoteManifestUrl\": \"" << url << "remote.manifest\", \"version\": \"1\"}";
    AssetsManagerEx* ex = AssetsManagerEx::create(dir + "local.manifest", dir + "ex-store", "ex-test");
    ASSERT_NE(ex, nullptr);
    ex->retain();
    std::vector<int> codes;
    auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
        if (std::this_thread::get_id() != main) offThread = true;
        codes.push_back(int(e->getEventCode()));
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    using Code = EventAssetsManagerEx::EventCode;
    ex->checkUpdate();
    EXPECT_TRUE(codes.empty());
    framesUntil([&] { return !codes.empty(); });
    EXPECT_EQ(codes, (std::vector<int>{int(Code::NEW_VERSION_FOUND)}));
    codes.clear();
    ex->update();
    framesUntil([&] {
        return !codes.empty() &&
               (codes.back() == int(Code::UPDATE_FINISHED) || codes.back() == int(Code::UPDATE_FAILED));
    });
    // the refused path fails without a transfer; the others arrive and wait for the whole update
    EXPECT_EQ(codes.back(), int(Code::UPDATE_FAILED));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int(Code::ASSET_UPDATED)), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int(Code::ERROR_UPDATING)), 1);
    EXPECT_EQ(textOf(dir + "ex-store/plain.txt"), "<none>");
    EXPECT_EQ(textOf(dir + "ex-store/sub/b.txt"), "<none>");
    EXPECT_FALSE(exists(dir + "out.txt"));
    EXPECT_FALSE(offThread);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    ex->release();
    int left = 2;
    framesUntil([&] { return left-- == 0; });  // the managers go with the pool
}

// A package with an entry that is not read fails the update with the line
// that names it, lands nothing and saves no version: the next start fetches
// again. A compressed asset of the manifest manager fails the same way.
TEST_F(Packages, UpdatesWithEntriesNotReadFailAndSaveNothing) {
    makeZips();
    std::ofstream(dir + "srv/v3.txt") << "3";
    std::string zips = "file://" + dir + "zips/", package = zips + "py-lzma.zip";
    std::string versionKey = "current-version-code:" + package;
    std::string line = "refused entry: lzma.lua is compressed with LZMA, which is not read";
    int code = -1;
    bool success = false;
    AssetsManager* am = AssetsManager::create(
        package.c_str(), ("file://" + dir + "srv/v3.txt").c_str(), (dir + "am-store").c_str(), [&](int c) { code = c; },
        nullptr, [&] { success = true; });
    ASSERT_NE(am, nullptr);
    UserDefault::getInstance()->setStringForKey(versionKey.c_str(), "");
    LogSink::getInstance()->clear();
    am->update();
    framesUntil([&] { return code >= 0 || success; });
    EXPECT_EQ(code, int(AssetsManager::ErrorCode::UNCOMPRESS));
    EXPECT_FALSE(success);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(versionKey.c_str()), "");
    EXPECT_FALSE(exists(dir + "am-store/ok.lua"));
    const std::vector<std::string>& lines = LogSink::getInstance()->lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AssetsManager: " + line), lines.end());

    AssetsManagerEx* ex = manifestManager(zips, "\"py-lzma.zip\": {\"compressed\": true}", "ex-lzma");
    ASSERT_NE(ex, nullptr);
    using Code = EventAssetsManagerEx::EventCode;
    std::vector<std::pair<int, std::string>> events;
    auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
        events.emplace_back(int(e->getEventCode()), e->getMessage());
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    LogSink::getInstance()->clear();
    ex->update();
    framesUntil([&] { return !events.empty() && events.back().first == int(Code::UPDATE_FAILED); });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, int(Code::UPDATE_FAILED));
    auto decompress = std::find_if(events.begin(), events.end(),
                                   [](const auto& e) { return e.first == int(Code::ERROR_DECOMPRESS); });
    ASSERT_NE(decompress, events.end());
    EXPECT_EQ(decompress->second, line);
    EXPECT_EQ(LogSink::getInstance()->lines(),
              std::vector<std::string>{"AssetsManagerEx: cannot unpack py-lzma.zip: " + line});
    EXPECT_FALSE(exists(dir + "ex-store/ok.lua"));
    EXPECT_FALSE(exists(dir + "ex-store/project.manifest"));
    letGo(ex, listener);
}

TEST_F(Packages, TheUnpackedSizeIsCapped) {
    std::string error;
    EXPECT_FALSE(assets::unzipInto(dir + "srv/good.zip", store, 6, error));
    EXPECT_FALSE(exists(store + "a.txt"));
    EXPECT_FALSE(exists(store + "sub/b.txt"));
}

std::string le(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xff);
    return out;
}

uint32_t crc32Of(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

// A zip of stored files (name, text), names as given, with the Zip64
// records a count above 65535 needs.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string local, central;
    for (const auto& [name, text] : files) {
        // version, flags, method, time, date, CRC, sizes, name length, extra length
        std::string fields = le(0, 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(crc32Of(text), 4) + le(text.size(), 4) +
                             le(text.size(), 4) + le(name.size(), 2) + le(0, 2);
        central += le(0x02014b50, 4) + le(20, 2) + le(10, 2) + fields + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4) +
                   le(local.size(), 4) + name;
        local += le(0x04034b50, 4) + le(10, 2) + fields + name + text;
    }
    uint64_t count = files.size(), record = local.size() + central.size();
    std::string zip64;
    if (count > 0xffff) {
        zip64 = le(0x06064b50, 4) + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) + le(count, 8) +
                le(count, 8) + le(central.size(), 8) + le(local.size(), 8);
        zip64 += le(0x07064b50, 4) + le(0, 4) + le(record, 8) + le(1, 4);
        count = 0xffff;
    }
    std::string end = le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(count, 2) + le(count, 2) + le(central.size(), 4) +
                      le(local.size(), 4) + le(0, 2);
    return local + central + zip64 + end;
}

// Writes a zip of files whose text is their name, and of folders ("name/").
void writeZip(const std::string& path, const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : names) files.emplace_back(name, name.back() == '/' ? "" : name);
    std::ofstream(path, std::ios::binary) << storedZip(files);
}

// v1 installed, a package that would replace a.txt and then fail leaves it
// whole: two entries at one path and an entry of the other kind than what is
// at its place are refused before anything is written.
TEST_F(Packages, APackageThatCannotLandWholeLeavesTheInstalledVersion) {
    std::string error;
    ASSERT_TRUE(assets::unzipInto(dir + "srv/v1.zip", store, 1 << 20, error)) << error;
    struct Case {
        const char* package;
        const char* error;
    } cases[] = {
        {"twice.zip", "refused entry: a.txt: it names the same path as an earlier entry"},
        {"dot.zip", "refused entry: ./a.txt: it names the same path as an earlier entry"},
        {"file-b.zip", "refused entry: b: b is a folder in the storage"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(assets::unzipInto(dir + "srv/" + c.package, store, 1 << 20, error)) << c.package;
        EXPECT_EQ(error, c.error);
        for (const char* name : {"a.txt", "c.txt", "b/x.txt"})
            EXPECT_EQ(textOf(store + name), std::string("v1 ") + name) << c.package;
        EXPECT_FALSE(exists(store + ".staging")) << c.package;
    }
}

// Which kind a path is of: the package's own entries, and what the storage
// holds at a path (a file where a folder would be, or the reverse).
TEST_F(Packages, EntriesOfTheOtherKindThanTheirPlaceAreRefused) {
    std::ofstream(store + "c.txt") << "old";
    FileUtils::getInstance()->createDirectory(store + "b");
    ASSERT_EQ(symlink("/tmp", (store + "link").c_str()), 0);
    struct Case {
        std::vector<std::string> names;
        const char* error;  // null when the package lands
    } cases[] = {
        {{"b", "b/y.txt"}, "refused entry: b: b is a folder in the storage"},
        {{"n", "n/y.txt"}, "refused entry: n/y.txt: n is a file of the package"},
        {{"n/y.txt", "n"}, "refused entry: n: it is a file where the package has a folder"},
        {{"n/", "n/./"}, "refused entry: n/./: it names the same path as an earlier entry"},
        {{"c.txt/"}, "refused entry: c.txt/: c.txt is no folder in the storage"},
        {{"c.txt/y.txt"}, "refused entry: c.txt/y.txt: c.txt is no folder in the storage"},
        {{"link/y.txt"}, "refused entry: link/y.txt: link is no folder in the storage"},
        // a folder named before its files, or implied by them
        {{"n/", "n/y.txt", "b/", "b/z/w.txt", "./", "c.txt"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string names, zip = dir + "case.zip";
        for (const std::string& name : c.names) names += " " + name;
        writeZip(zip, c.names);
        std::string error;
        EXPECT_EQ(assets::unzipInto(zip, store, 1 << 20, error), c.error == nullptr) << names;
        EXPECT_EQ(error, c.error ? c.error : "") << names;
        EXPECT_EQ(textOf(store + "c.txt"), c.error ? "old" : "c.txt") << names;
        struct stat st;
        EXPECT_EQ(lstat((store + "n").c_str(), &st) == 0, c.error == nullptr) << names;
    }
    EXPECT_EQ(textOf(store + "n/y.txt"), "n/y.txt");
    EXPECT_EQ(textOf(store + "b/z/w.txt"), "b/z/w.txt");
}

// Runs a function on a thread of its own without the capabilities that pass
// over file modes, so that a folder without write permission refuses its
// changes also to the root user the tests may run as.
void withoutModeOverride(const std::function<void()>& run) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) == 0) {
            data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            syscall(SYS_capset, &header, data);
        }
        run();
    }).join();
}

// A file that cannot be placed after a.txt was: a.txt is put back and the
// folders the placing made are gone.
TEST_F(Packages, AFailedPlacingPutsBackWhatItReplaced) {
    std::ofstream(store + "a.txt") << "v1 a.txt";
    FileUtils::getInstance()->createDirectory(store + "locked");
    std::ofstream(store + "locked/y.txt") << "v1 locked/y.txt";
    // A package whose first file lands in a new folder, then one in the locked folder.
    writeZip(dir + "new-then-locked.zip", {"new/n.txt", "locked/y.txt"});
    chmod((store + "locked").c_str(), 0555);
    struct Result {
        bool probe, ok;
        std::string error;
    };
    std::vector<Result> results;
    for (const char* package : {"srv/locked.zip", "new-then-locked.zip"}) {
        withoutModeOverride([&] {
            Result r;
            FILE* probe = std::fopen((store + "locked/probe").c_str(), "w");
            r.probe = probe != nullptr;
            if (probe) std::fclose(probe);
            r.ok = assets::unzipInto(dir + package, store, 1 << 20, r.error);
            results.push_back(r);
        });
    }
    chmod((store + "locked").c_str(), 0755);
    for (const Result& r : results) {
        ASSERT_FALSE(r.probe) << "the locked folder took a file";
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "cannot place locked/y.txt");
    }
    EXPECT_EQ(textOf(store + "a.txt"), "v1 a.txt");
    EXPECT_EQ(textOf(store + "locked/y.txt"), "v1 locked/y.txt");
    EXPECT_FALSE(FileUtils::getInstance()->isDirectoryExist(store + "new"));
    EXPECT_FALSE(FileUtils::getInstance()->isDirectoryExist(store + ".staging"));
}

// An entry named like the download of either manager lands and stays.
TEST_F(Packages, EntriesNamedLikeTheDownloadsLandAndStay) {
    std::ofstream(dir + "srv/v2.txt") << "2";
    std::string url = "file://" + dir + "srv/";
    std::vector<std::string> seen;
    AssetsManager* am = AssetsManager::create((url + "inner.zip").c_str(), (url + "v2.txt").c_str(),
                                              (dir + "am-store").c_str(),
                                              [&](int code) { seen.push_back("error " + std::to_string(code)); },
                                              nullptr, [&] { seen.push_back("success"); });
    ASSERT_NE(am, nullptr);
    UserDefault::getInstance()->setStringForKey(("current-version-code:" + url + "inner.zip").c_str(), "");
    am->update();
    framesUntil([&] { return !seen.empty(); });
    EXPECT_EQ(seen, std::vector<std::string>{"success"});
    for (const char* name : {"a.txt", "package.zip", "data.zip"})
        EXPECT_EQ(textOf(dir + "am-store/" + name), std::string("v2 ") + name);
    EXPECT_FALSE(exists(dir + "am-store/.download"));

    // The manifest manager: a compressed asset data.zip holding data.zip, and
    // one that cannot land whole over v1, so that the update fails and
    // nothing of it lands.
    ASSERT_EQ(std::rename((dir + "srv/inner.zip").c_str(), (dir + "srv/data.zip").c_str()), 0);
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(dir + "ex-store"));
    std::string error;
    ASSERT_TRUE(assets::unzipInto(dir + "srv/v1.zip", dir + "ex-store/", 1 << 20, error)) << error;
    AssetsManagerEx* ex = manifestManager(url,
                                          "\"data.zip\": {\"compressed\": true}, \"twice.zip\": {\"compressed\": true}",
                                          "ex-inner");
    ASSERT_NE(ex, nullptr);
    using Code = EventAssetsManagerEx::EventCode;
    std::vector<std::string> events;
    auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
        if (e->getEventCode() != Code::UPDATE_PROGRESSION && e->getEventCode() != Code::NEW_VERSION_FOUND)
            events.push_back(std::to_string(int(e->getEventCode())) + " " + e->getAssetId() + " " + e->getMessage());
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    ex->update();
    framesUntil([&] { return !events.empty() && events.back() == std::to_string(int(Code::UPDATE_FAILED)) + "  "; });
    std::string refused = "refused entry: a.txt: it names the same path as an earlier entry";
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(int(Code::ASSET_UPDATED)) + " data.zip ",
                                                std::to_string(int(Code::ERROR_DECOMPRESS)) + " twice.zip " + refused,
                                                std::to_string(int(Code::ERROR_UPDATING)) + " twice.zip ",
                                                std::to_string(int(Code::UPDATE_FAILED)) + "  "}));
    EXPECT_EQ(textOf(dir + "ex-store/data.zip"), "<none>");
    EXPECT_EQ(textOf(dir + "ex-store/package.zip"), "<none>");
    EXPECT_EQ(textOf(dir + "ex-store/a.txt"), "v1 a.txt");
    EXPECT_EQ(textOf(dir + "ex-store/c.txt"), "v1 c.txt");  // twice.zip replaced nothing
    EXPECT_FALSE(exists(dir + "ex-store/.download"));
    // Once twice.zip is one that lands, the retry lands data.zip's entries with it.
    writeZip(dir + "srv/twice.zip", {"a.txt", "d.txt"});
    events.clear();
    ex->downloadFailedAssets();
    framesUntil([&] { return !events.empty() && events.back() == std::to_string(int(Code::UPDATE_FINISHED)) + "  "; });
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(int(Code::ASSET_UPDATED)) + " twice.zip ",
                                                std::to_string(int(Code::UPDATE_FINISHED)) + "  "}));
    EXPECT_EQ(textOf(dir + "ex-store/data.zip"), "v2 data.zip");
    EXPECT_EQ(textOf(dir + "ex-store/package.zip"), "v2 package.zip");
    EXPECT_EQ(textOf(dir + "ex-store/a.txt"), "a.txt");  // twice.zip's: later in the manifest than data.zip
    EXPECT_EQ(textOf(dir + "ex-store/d.txt"), "d.txt");
    EXPECT_FALSE(exists(dir + "ex-store/.updates"));
    letGo(ex, listener);
}

// 70,000 empty files land while the frames go on, none held for long, and
// the success comes once they are in place.
TEST_F(Packages, APackageOfManyEntriesLandsWhileFramesGoOn) {
    const int count = 70000;
    std::vector<std::pair<std::string, std::string>> files;
    for (int n = 0; n < count; ++n) files.emplace_back("d" + std::to_string(n / 1000) + "/e" + std::to_string(n), "");
    std::ofstream(dir + "srv/many.zip", std::ios::binary) << storedZip(files);
    std::ofstream(dir + "srv/v2.txt") << "2";
    std::string url = "file://" + dir + "srv/", store = dir + "many-store/";
    std::vector<std::string> seen;
    bool placedFirst = false;
    AssetsManager* am = AssetsManager::create((url + "many.zip").c_str(), (url + "v2.txt").c_str(), store.c_str(),
                                              [&](int code) { seen.push_back("error " + std::to_string(code)); },
                                              nullptr,
                                              [&] {
                                                  placedFirst = exists(store + "d0/e0") && exists(store + "d69/e69999");
                                                  seen.push_back("success");
                                              });
    ASSERT_NE(am, nullptr);
    UserDefault::getInstance()->setStringForKey(("current-version-code:" + url + "many.zip").c_str(), "");
    am->update();
    Director* d = Director::getInstance();
    d->setFixedDeltaTime(1.f / 60.f);
    double longest = 0;
    int frames = 0;
    auto start = std::chrono::steady_clock::now();
    while (seen.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
        auto before = std::chrono::steady_clock::now();
        d->mainLoop();
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        ++frames;
        usleep(2000);
    }
    EXPECT_EQ(seen, std::vector<std::string>{"success"});
    EXPECT_TRUE(placedFirst);
    EXPECT_LT(longest, 1.0) << frames << " frames";
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(exists(store + ".staging"));
    int left = 2;
    framesUntil([&] { return left-- == 0; });
}

TEST_F(Packages, FetchReadsFileUrlsAndRefusesOtherSchemes) {
    std::vector<char> body;
    std::string error;
    ASSERT_TRUE(assets::fetch("file://" + dir + "srv/broken.zip", 0, body, error)) << error;
    EXPECT_EQ(body.size(), 34u);
    EXPECT_FALSE(assets::fetch("ftp://127.0.0.1:1/x", 0, body, error));
    EXPECT_FALSE(assets::fetch("file://" + dir + "srv/missing.zip", 0, body, error));
}

// The managers' transfers are the HTTP client's: they hold its places (seen
// in its count of running transfers), a fixed-step frame does not wait for
// them, and a stopped one gives its place back at once.
TEST_F(Packages, TransfersRunOnTheHttpClientWithoutHoldingAFrame) {
    SilentServer silent;
    ASSERT_TRUE(silent.listening());
    network::HttpClient* client = network::HttpClient::getInstance();
    // The client lets go of an ended transfer just after its end.
    auto waitFor = [&](size_t running) {
        for (int i = 0; i < 400 && client->runningCount() != running; ++i) usleep(5000);
        return client->runningCount();
    };
    ASSERT_EQ(waitFor(0), 0u);
    Director* d = Director::getInstance();
    d->setFixedDeltaTime(1.f / 60.f);
    {
        assets::Fetch fetch(silent.url("/package.zip"), 0);
        EXPECT_EQ(waitFor(1), 1u);
        auto start = std::chrono::steady_clock::now();
        d->mainLoop();
        d->mainLoop();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
        EXPECT_FALSE(fetch.done());
    }
    EXPECT_EQ(waitFor(0), 0u);
}

// Over HTTP the managers follow up to five redirects, fail on an HTTP error
// and take no whole-transfer limit from the client's requests.
TEST_F(Packages, FetchesFollowRedirectsAndTakeNoWholeLimit) {
    FILE* server = popen(("exec " + testPython() + " " GAME_HOST_ASSETS_SCRIPT " serve " + dir + "srv").c_str(), "r");
    ASSERT_NE(server, nullptr);
    int port = 0, pid = 0;
    ASSERT_EQ(std::fscanf(server, "%d %d", &port, &pid), 2);
    network::HttpClient* client = network::HttpClient::getInstance();
    client->setTimeoutForRead(1);
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {"good.zip", true},     {"redirect/5/good.zip", true}, {"redirect/6/good.zip", false},
        {"missing.zip", false}, {"slow/good.zip", true},
    };
    std::vector<char> good;
    std::string error;
    ASSERT_TRUE(assets::fetch("file://" + dir + "srv/good.zip", 0, good, error)) << error;
    for (const Case& c : cases) {
        std::vector<char> body;
        error.clear();
        EXPECT_EQ(assets::fetch(base + c.path, 0, body, error), c.ok) << c.path << ": " << error;
        EXPECT_EQ(body, c.ok ? good : std::vector<char>()) << c.path;
        EXPECT_EQ(error.empty(), c.ok) << c.path;
    }
    client->setTimeoutForRead(60);
    kill(pid, SIGTERM);
    pclose(server);
}

// ----------------------------------------------------------------- table view

class Source : public TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(100, 40); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        } else {
            ++reused;
        }
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    ssize_t count = 10;
    int made = 0, reused = 0;
};

TEST_F(Extension, TableViewMakesTheVisibleCellsAndReusesThem) {
    Source source;
    TableView* table = TableView::create(&source, Size(100, 80));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    scene->addChild(table);
    table->reloadData();
    EXPECT_EQ(table->getContainer()->getContentSize().height, 400.f);
    ASSERT_EQ(table->getCellsUsed().size(), 2);
    // TOP_DOWN: index 0 at the top of the container.
    EXPECT_EQ(table->cellAtIndex(0)->getPositionY(), 360.f);
    // The first layout (bottom up, three cells on the edges) left one cell in the pool.
    EXPECT_EQ(source.made, 3);
    EXPECT_EQ(table->getCellsFreedCount(), 1u);
    int reused = source.reused;
    Vec2 start = table->getContentOffset();
    for (int step = 0; step <= 6; ++step) table->setContentOffset(Vec2(0, start.y + 5 + 40.f * step));
    EXPECT_EQ(source.made, 3) << "no new cell while scrolling";
    EXPECT_EQ(source.reused - reused, 7);
    EXPECT_EQ(table->getCellsUsed().size(), 3);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_NE(table->cellAtIndex(7), nullptr);
    table->removeFromParent();
}

TEST_F(Extension, TableViewLaysOutAHugeCountWhole) {
    Source source;
    source.count = INT_MAX;
    TableView* table = TableView::create(&source, Size(100, 80));
    table->reloadData();
    EXPECT_EQ(table->getContainer()->getContentSize().height, float(double(INT_MAX) * 40.0));
    EXPECT_EQ(table->getCellsLaidOut(), ssize_t(INT_MAX));
    source.count = -5;
    table->reloadData();
    EXPECT_EQ(table->getCellsUsed().size(), 0);
}

// Cells of a size the test chooses, counting what the table asks for.
class SizedSource : public Source {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t index) override {
        ++sizesAsked;
        return sizeOf(index);
    }
    std::function<Size(ssize_t)> sizeOf;
    long sizesAsked = 0;
};

TEST_F(Extension, TableViewAsksNoCellOfNoSizeAndKeepsNoEntryPerCell) {
    const struct {
        const char* name;
        ssize_t count;
        std::function<Size(ssize_t)> size;
        size_t made;  // cells asked for by the first layout
        size_t used;  // in use after it
        size_t runs;
    } cases[] = {
        {"a billion cells of 0 x 0", 1000000000, [](ssize_t) { return Size(0, 0); }, 0, 0, 1},
        {"no height, some width", 1000000000, [](ssize_t) { return Size(100, 0); }, 0, 0, 1},
        {"negative and NaN sizes take no room", 1000, [](ssize_t i) { return Size(0, i % 2 ? -40.f : NAN); }, 0, 0, 1},
        {"infinite sizes take no room", 1000, [](ssize_t i) { return Size(0, i % 2 ? INFINITY : -INFINITY); }, 0, 0, 1},
        // The cells around an infinite one are laid out as if it had no size.
        {"one infinite cell among real ones", 1000, [](ssize_t i) { return Size(100, i == 3 ? INFINITY : 40.f); }, 3, 3,
         3},
        // Only cell 5000 has a height: the one cell in view.
        {"one real cell among empty ones", 1000000, [](ssize_t i) { return i == 5000 ? Size(100, 30) : Size(0, 0); }, 1,
         1, 3},
        {"equal cells", 1000000, [](ssize_t) { return Size(100, 40); }, 3, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SizedSource source;
        source.count = c.count;
        source.sizeOf = c.size;
        TableView* table = TableView::create(&source, Size(100, 80));
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        source.made = source.reused = 0;
        source.sizesAsked = 0;
        table->reloadData();
        EXPECT_EQ(size_t(source.made + source.reused), c.made);
        EXPECT_EQ(table->getCellsUsed().size(), c.used);
        EXPECT_EQ(table->getPositionRunCount(), c.runs);
        EXPECT_TRUE(std::isfinite(table->getContainer()->getContentSize().height));
        // Each size of the first batch is asked once a layout, and again for
        // each cell placed top down.
        EXPECT_EQ(source.sizesAsked, long(std::min<ssize_t>(c.count, TableView::SIZE_BATCH)) + long(c.made));
        // Scrolling anywhere asks for no cell of no size either.
        source.made = source.reused = 0;
        for (float y : {-1e9f, -5000.f, 0.f, 1e9f}) table->setContentOffset(Vec2(0, y));
        for (TableViewCell* cell : table->getCellsUsed())
            EXPECT_GT(source.sizeOf(cell->getIdx()).height, 0.f) << cell->getIdx();
    }
}

TEST_F(Extension, TableViewRemovesAndInsertsCellsKeepingTheirIndexes) {
    Source source;
    source.count = 3;
    TableView* table = TableView::create(&source, Size(100, 200));
    table->reloadData();
    ASSERT_EQ(table->getCellsUsed().size(), 3);
    TableViewCell* last = table->cellAtIndex(2);
    source.count = 2;
    table->removeCellAtIndex(1);
    EXPECT_EQ(table->cellAtIndex(1), last);
    EXPECT_EQ(last->getIdx(), 1);
    EXPECT_EQ(table->cellAtIndex(2), nullptr);
    source.count = 3;
    table->insertCellAtIndex(0);
    EXPECT_EQ(table->cellAtIndex(2), last);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_NE(table->cellAtIndex(1), nullptr);
}

// A data source that logs every question in order: "n" the count, "s<i>" a
// size, "c<i>" a cell, "r<i>" a recycled cell; runs of sizes asked one after
// another are written "s<first>-<last>".
class LoggingSource : public TableViewDataSource, public TableViewDelegate {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t index) override {
        if (!log.empty() && log.back().first == 's' && log.back().second.second == index - 1)
            log.back().second.second = index;
        else
            log.push_back({'s', {index, index}});
        return sizeOf(index);
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) override {
        log.push_back({'c', {index, index}});
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
    ssize_t numberOfCellsInTableView(TableView*) override {
        log.push_back({'n', {0, 0}});
        return count;
    }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override { log.push_back({'r', {cell->getIdx(), 0}}); }
    std::string take() {
        std::string s;
        for (const auto& e : log) {
            if (!s.empty()) s += ' ';
            s += e.first;
            if (e.first == 'n') continue;
            s += std::to_string(e.second.first);
            if (e.first == 's' && e.second.second != e.second.first) s += '-' + std::to_string(e.second.second);
        }
        log.clear();
        return s;
    }
    std::function<Size(ssize_t)> sizeOf;
    ssize_t count = 0;
    std::vector<std::pair<char, std::pair<ssize_t, ssize_t>>> log;
};

// The container size and every cell in use with its place, in index order.
std::string layoutOf(TableView* table) {
    std::ostringstream s;
    Size content = table->getContainer()->getContentSize();
    s << content.width << 'x' << content.height << ':';
    for (TableViewCell* cell : table->getCellsUsed())
        s << ' ' << cell->getIdx() << '@' << cell->getPositionX() << ',' << cell->getPositionY();
    return s.str();
}

TEST_F(Extension, TableViewOfVaryingCellsKeepsItsLayoutAndItsQuestions) {
    using Order = TableView::VerticalFillOrder;
    using Dir = ScrollView::Direction;
    const struct {
        const char* name;
        ssize_t count;
        std::function<Size(ssize_t)> size;
        Dir direction;
        Order order;
        Size view;
        std::vector<Vec2> offsets;
        std::vector<std::string> layouts;  // after reloadData, then after each offset
        std::vector<std::string> questions;
    } cases[] = {
        {"three heights, top down",
         12,
         [](ssize_t i) { return Size(100, float(20 + 10 * (i % 3) + (i % 3 == 2 ? 10 : 0))); },
         Dir::VERTICAL,
         Order::TOP_DOWN,
         Size(100, 90),
         {Vec2(0, -50), Vec2(0, -300), Vec2(0, 30), Vec2(0, -137.5f)},
         {"100x400: 0@0,380 1@0,350 2@0,300", "100x400: 8@0,100 9@0,80 10@0,50", "100x400: 0@0,380 1@0,350 2@0,300",
          "100x400: 10@0,50 11@0,0", "100x400: 5@0,200 6@0,180 7@0,150 8@0,100"},
         {"r0 r1 r2 n s0-11 n n n c0 s0 n c1 s1 n c2 s2 n n", "n r0 r1 r2 n c8 s8 n c9 s9 n c10 s10",
          "n r10 r9 r8 n c0 s0 n c1 s1 n c2 s2", "n r0 r1 r2 n c10 s10 n c11 s11",
          "n r11 r10 n c5 s5 n c6 s6 n c7 s7 n c8 s8"}},
        {"three heights, bottom up",
         12,
         [](ssize_t i) { return Size(100, float(20 + 10 * (i % 3) + (i % 3 == 2 ? 10 : 0))); },
         Dir::VERTICAL,
         Order::BOTTOM_UP,
         Size(100, 90),
         {Vec2(0, -50), Vec2(0, -300), Vec2(0, 30), Vec2(0, -137.5f)},
         {"100x400: 9@0,300 10@0,320 11@0,350", "100x400: 2@0,50 3@0,100 4@0,120",
          "100x400: 8@0,250 9@0,300 10@0,320 11@0,350", "100x400: 0@0,0 1@0,20 2@0,50",
          "100x400: 4@0,120 5@0,150 6@0,200 7@0,220"},
         {"r9 r10 r11 n s0-11 n n n c9 n c10 n c11 n n", "n r11 r10 r9 n c2 n c3 n c4",
          "n r2 r3 r4 n c8 n c9 n c10 n c11", "n r11 r10 r9 r8 n c0 n c1 n c2", "n r0 r1 r2 n c4 n c5 n c6 n c7"}},
        {"widths across",
         20,
         [](ssize_t i) { return Size(float(10 + (i * 7) % 25), 40); },
         Dir::HORIZONTAL,
         Order::TOP_DOWN,
         Size(60, 40),
         {Vec2(-35, 0), Vec2(-200, 0), Vec2(-1000, 0), Vec2(12, 0)},
         {"430x40: 0@0,0 1@10,0 2@27,0 3@51,0", "430x40: 2@27,0 3@51,0 4@82,0",
          "430x40: 9@192,0 10@215,0 11@245,0 12@257,0", "430x40: 19@412,0", "430x40: 0@0,0 1@10,0 2@27,0"},
         {"r0 r1 r2 r3 n s0-19 n n n c0 s0 n c1 s1 n c2 s2 n c3 s3 n n", "n r0 r1 n c4 s4",
          "n r2 r3 r4 n c9 s9 n c10 s10 n c11 s11 n c12 s12", "n r9 r10 r11 r12 n c19 s19",
          "n r19 n c0 s0 n c1 s1 n c2 s2"}},
        {"empty, negative and NaN cells among real ones",
         9,
         [](ssize_t i) {
             const float h[] = {0, 25, 0, -5, 40, NAN, 25, 25, 10};
             return Size(100, h[i]);
         },
         Dir::VERTICAL,
         Order::TOP_DOWN,
         Size(100, 50),
         {Vec2(0, -25), Vec2(0, -65), Vec2(0, -80), Vec2(0, 0)},
         {"100x125: 1@0,100 4@0,60", "100x125: 4@0,60 6@0,35 7@0,10", "100x125: 4@0,60 1@0,100",
          "100x125: 1@0,100 4@0,60", "100x125: 6@0,35 7@0,10 8@0,0"},
         {"r1 r4 n s0-8 n n n c1 s1 n c4 s4 n n", "n r1 n c6 s6 n c7 s7", "n r7 r6 n c1 s1", "n",
          "n r1 r4 n c6 s6 n c7 s7 n c8 s8"}},
        {"fractional heights",
         30,
         [](ssize_t i) { return Size(100, i % 4 == 0 ? 12.5f : 7.25f); },
         Dir::VERTICAL,
         Order::TOP_DOWN,
         Size(100, 33),
         {Vec2(0, -100.75f), Vec2(0, -200), Vec2(0, -45.5f)},
         {"100x259.5: 0@0,247 1@0,239.75 2@0,232.5 3@0,225.25",
          "100x259.5: 14@0,129.75 15@0,122.5 16@0,110 17@0,102.75 18@0,95.5",
          "100x259.5: 2@0,232.5 3@0,225.25 4@0,212.75 5@0,205.5 6@0,198.25",
          "100x259.5: 20@0,75.75 21@0,68.5 22@0,61.25 23@0,54 24@0,41.5"},
         {"r0 r1 r2 r3 n s0-29 n n n c0 s0 n c1 s1 n c2 s2 n c3 s3 n n",
          "n r0 r1 r2 r3 n c14 s14 n c15 s15 n c16 s16 n c17 s17 n c18 s18",
          "n r18 r17 r16 r15 r14 n c2 s2 n c3 s3 n c4 s4 n c5 s5 n c6 s6",
          "n r2 r3 r4 r5 r6 n c20 s20 n c21 s21 n c22 s22 n c23 s23 n c24 s24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingSource source;
        source.count = c.count;
        source.sizeOf = c.size;
        TableView* table = TableView::create(&source, c.view);
        table->setDelegate(&source);
        table->setDirection(c.direction);
        table->setVerticalFillOrder(c.order);
        scene->addChild(table);
        source.take();
        std::vector<std::string> layouts, questions;
        table->reloadData();
        layouts.push_back(layoutOf(table));
        questions.push_back(source.take());
        for (Vec2 offset : c.offsets) {
            table->setContentOffset(offset);
            layouts.push_back(layoutOf(table));
            questions.push_back(source.take());
        }
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(questions, c.questions);
        table->removeFromParent();
    }
}

std::vector<ssize_t> usedIndices(TableView* table) {
    std::vector<ssize_t> out;
    for (TableViewCell* cell : table->getCellsUsed()) out.push_back(cell->getIdx());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(Extension, TableViewOfABillionCellsReloadsWithinAFrameAndKeepsNoEntryPerCell) {
    const ssize_t billion = 1000000000;
    const struct {
        const char* name;
        std::function<Size(ssize_t)> size;
        ssize_t laidOut;
        float height;
        size_t runs;
        std::vector<ssize_t> used;
    } cases[] = {
        {"0 x 0", [](ssize_t) { return Size(0, 0); }, billion, 0.f, 1, {}},
        // The first cells sit 4e10 up the container, where floats step by
        // 4096: the view's top edge falls on cell 0, which alone shows.
        {"one size", [](ssize_t) { return Size(100, 40); }, billion, 4e10f, 1, {0}},
        // Sizes that change: only the first batch is laid out at first.
        {"two sizes in turn",
         [](ssize_t i) { return Size(100, i % 2 ? 50.f : 30.f); },
         TableView::SIZE_BATCH,
         float(TableView::SIZE_BATCH / 2 * 80),
         size_t(TableView::SIZE_BATCH / TableView::SIZE_BLOCK),
         {0, 1, 2}},
        {"a header, then rows of one size",
         [](ssize_t i) { return Size(100, i ? 40.f : 70.f); },
         TableView::SIZE_BATCH,
         float(70 + (TableView::SIZE_BATCH - 1) * 40),
         2,
         {0, 1}},
        // A million cells of a 10,000th of a point fit the view: no more than
        // MAX_CELLS_IN_VIEW of them are made, the first ones.
        {"cells too small to tell apart", [](ssize_t) { return Size(100, 1e-4f); }, billion, float(1e9 * double(1e-4f)),
         1,
         [] {
             std::vector<ssize_t> first(TableView::MAX_CELLS_IN_VIEW);
             for (ssize_t i = 0; i < TableView::MAX_CELLS_IN_VIEW; ++i) first[size_t(i)] = i;
             return first;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SizedSource source;
        source.count = billion;
        source.sizeOf = c.size;
        TableView* table = TableView::create(&source, Size(100, 100));
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        scene->addChild(table);
        source.sizesAsked = 0;
        source.made = source.reused = 0;
        auto started = std::chrono::steady_clock::now();
        table->reloadData();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The layout's own time; making thousands of cells takes more.
        if (c.used.size() < 10) {
            EXPECT_LT(took, 1.0);
        }
        // One batch of sizes, and one more for each cell placed top down.
        EXPECT_EQ(source.sizesAsked, long(TableView::SIZE_BATCH + c.used.size()));
        EXPECT_EQ(size_t(source.made + source.reused), c.used.size());
        EXPECT_EQ(usedIndices(table), c.used);
        EXPECT_EQ(table->getCellsLaidOut(), c.laidOut);
        EXPECT_EQ(table->getContainer()->getContentSize().height, c.height);
        EXPECT_EQ(table->getPositionRunCount(), c.runs);
        table->removeFromParent();
    }
}

TEST_F(Extension, TableViewOfABillionEqualCellsShowsTheCellsAtAnyOffset) {
    using Order = TableView::VerticalFillOrder;
    using Dir = ScrollView::Direction;
    // Cells of 40 in a view of 100; each offset is a float that a container
    // 4e10 long can take, and no view edge falls on a cell edge.
    const struct {
        const char* name;
        Dir direction;
        Order order;
        Vec2 offset;
        std::vector<ssize_t> used;
        std::vector<float> along;  // where the first cells of `used` sit, when a float tells them apart
    } cases[] = {
        {"top down, the middle",
         Dir::VERTICAL,
         Order::TOP_DOWN,
         Vec2(0, -(2e10f + 2048)),
         {499999946, 499999947, 499999948},
         {}},
        {"top down, the end",
         Dir::VERTICAL,
         Order::TOP_DOWN,
         Vec2(0, 0),
         {999999997, 999999998, 999999999},
         {80, 40, 0}},
        {"bottom up, the start", Dir::VERTICAL, Order::BOTTOM_UP, Vec2(0, 0), {0, 1, 2}, {0, 40, 80}},
        {"bottom up, the middle",
         Dir::VERTICAL,
         Order::BOTTOM_UP,
         Vec2(0, -(2e10f + 2048)),
         {500000051, 500000052, 500000053},
         {}},
        {"bottom up, near the end",
         Dir::VERTICAL,
         Order::BOTTOM_UP,
         Vec2(0, -(4e10f - 4096)),
         {999999897, 999999898, 999999899, 999999900},
         {}},
        {"across, the middle",
         Dir::HORIZONTAL,
         Order::TOP_DOWN,
         Vec2(-(2e10f + 2048), 0),
         {500000051, 500000052, 500000053},
         {}},
        {"across, the start", Dir::HORIZONTAL, Order::TOP_DOWN, Vec2(-1, 0), {0, 1, 2}, {0, 40, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SizedSource source;
        source.count = 1000000000;
        source.sizeOf = [](ssize_t) { return Size(40, 40); };
        TableView* table = TableView::create(&source, Size(100, 100));
        table->setDirection(c.direction);
        table->setVerticalFillOrder(c.order);
        scene->addChild(table);
        table->reloadData();
        source.sizesAsked = 0;
        table->setContentOffset(c.offset);
        EXPECT_EQ(usedIndices(table), c.used);
        // No size is asked to place a cell but the cells placed top down.
        EXPECT_LE(source.sizesAsked, long(c.used.size()));
        for (size_t i = 0; i < c.along.size(); ++i) {
            TableViewCell* cell = table->cellAtIndex(c.used[i]);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(c.direction == Dir::HORIZONTAL ? cell->getPositionX() : cell->getPositionY(), c.along[i]);
        }
        table->removeFromParent();
    }
}

TEST_F(Extension, TableViewOfVaryingCellsLearnsTheirSizesAsTheViewReachesThem) {
    using Order = TableView::VerticalFillOrder;
    // Heights 30 and 50 in turn: cell i starts at (i / 2) * 80 + (i % 2) * 30.
    auto start = [](ssize_t i) { return double(i / 2) * 80.0 + double(i % 2) * 30.0; };
    auto height = [](ssize_t i) { return i % 2 ? 50.0 : 30.0; };
    const struct {
        const char* name;
        Order order;
        double target;  // where the view's first point goes, from the start of cell 0
        bool animated;  // moved there over a quarter of a second
    } cases[] = {
        {"bottom up, inside the first batch", Order::BOTTOM_UP, 100005, false},
        {"bottom up, many batches on", Order::BOTTOM_UP, 2000005, false},
        {"top down, inside the first batch", Order::TOP_DOWN, 100005, false},
        {"top down, many batches on", Order::TOP_DOWN, 2000005, false},
        // The container grows while the move is under way.
        {"top down, many batches on, animated", Order::TOP_DOWN, 2000005, true},
        {"bottom up, many batches on, animated", Order::BOTTOM_UP, 2000005, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SizedSource source;
        source.count = 1000000000;
        source.sizeOf = [&](ssize_t i) { return Size(100, float(height(i))); };
        TableView* table = TableView::create(&source, Size(100, 100));
        table->setVerticalFillOrder(c.order);
        scene->addChild(table);
        table->reloadData();
        float contentHeight = table->getContainer()->getContentSize().height;
        // Top down the view's first point is the container's height above its bottom.
        float y = c.order == Order::TOP_DOWN ? float(c.target + 100.0 - contentHeight) : float(-c.target);
        if (c.animated)
            table->setContentOffsetInDuration(Vec2(0, y), 0.25f);
        else
            table->setContentOffset(Vec2(0, y));
        for (int frame = 0; frame < 400; ++frame) {
            source.sizesAsked = 0;
            frames(1);
            EXPECT_LE(source.sizesAsked, long(TableView::SIZE_BATCH) + 8) << "frame " << frame;
            if (source.sizesAsked == 0 && frame > 20) break;
        }
        // The cells whose range meets [target, target + 100], each in its place.
        std::vector<ssize_t> want;
        for (ssize_t i = 0; start(i) < c.target + 100; ++i)
            if (start(i) + height(i) > c.target) want.push_back(i);
        EXPECT_EQ(usedIndices(table), want);
        float h = table->getContainer()->getContentSize().height;
        for (ssize_t i : want) {
            TableViewCell* cell = table->cellAtIndex(i);
            ASSERT_NE(cell, nullptr);
            float wantY = c.order == Order::TOP_DOWN ? float(h - start(i) - height(i)) : float(start(i));
            EXPECT_EQ(cell->getPositionY(), wantY) << i;
        }
        // Sizes were learned up to a batch beyond the view, and the content
        // ends where the known cells end.
        ssize_t known = table->getCellSizesKnown();
        EXPECT_GT(start(known), c.target + 200);
        EXPECT_LE(known, want.back() + 2 * TableView::SIZE_BATCH);
        EXPECT_EQ(h, float(start(known)));
        EXPECT_EQ(table->getCellsLaidOut(), known);
        table->removeFromParent();
    }
}

TEST_F(Extension, TableViewWhoseSizesChangeAtEveryCellReachesItsLastCell) {
    // Every cell has another size than the one before; the view waits far
    // beyond, so that the table learns sizes frame after frame, past two
    // million changes of size, up to its last cell.
    SizedSource source;
    source.count = 3000000;
    source.sizeOf = [](ssize_t i) { return Size(100, i % 2 ? 3.f : 1.f); };
    TableView* table = TableView::create(&source, Size(100, 100));
    scene->addChild(table);
    table->reloadData();
    table->setContentOffset(Vec2(0, -1e8f));
    int frame = 0;
    for (; frame < 400; ++frame) {
        source.sizesAsked = 0;
        frames(1);
        ASSERT_LE(source.sizesAsked, long(TableView::SIZE_BATCH));
        if (source.sizesAsked == 0) break;
    }
    EXPECT_LT(frame, 400);
    const ssize_t all = source.count;
    EXPECT_EQ(table->getCellSizesKnown(), all);
    EXPECT_EQ(table->getCellsLaidOut(), all);
    EXPECT_EQ(table->getContainer()->getContentSize().height, float(all / 2 * 4));
    // Blocks of cells, not a run a cell.
    EXPECT_LE(table->getPositionRunCount(), size_t(all / TableView::SIZE_BLOCK + 1));
    // Scrolling back to the last cells shows them, and asks nothing more.
    source.sizesAsked = 0;
    table->setContentOffset(Vec2(0, 100.f - float(all / 2 * 4)));
    frames(2);
    ASSERT_FALSE(table->getCellsUsed().empty());
    EXPECT_EQ(usedIndices(table).back(), all - 1);
    EXPECT_EQ(source.sizesAsked, 0);
    // Each cell sits where the sizes before it end: one past two million.
    source.sizesAsked = 0;
    const ssize_t far = 2000001;
    table->setContentOffset(Vec2(0, -float(far / 2 * 4 + 1)));
    frames(1);
    int found = 0;
    for (TableViewCell* cell : table->getCellsUsed()) {
        if (cell->getIdx() == far) {
            ++found;
            EXPECT_EQ(cell->getPositionY(), float(far / 2 * 4 + 1));
        }
        if (cell->getIdx() == far + 1) {
            ++found;
            EXPECT_EQ(cell->getPositionY(), float(far / 2 * 4 + 4));
        }
    }
    EXPECT_EQ(found, 2);
    table->removeFromParent();
}

TEST_F(Extension, TableViewSurvivesADataSourceThatReloadsItWhileItIsAsked) {
    // The source reloads the table from inside a size question, once at a
    // chosen index, while the table lays out or learns more sizes.
    for (ssize_t at : {ssize_t(0), ssize_t(5), ssize_t(TableView::SIZE_BATCH + 20)}) {
        SCOPED_TRACE(at);
        SizedSource source;
        source.count = 100000;
        TableView* table = nullptr;
        bool reloaded = false;
        source.sizeOf = [&](ssize_t i) {
            if (i == at && !reloaded && table) {
                reloaded = true;
                table->reloadData();
            }
            return Size(100, i % 3 ? 10.f : 20.f);
        };
        table = TableView::create(&source, Size(100, 100));
        scene->addChild(table);
        table->reloadData();
        table->setContentOffset(Vec2(0, -200000.f));
        frames(3);
        EXPECT_TRUE(reloaded);
        EXPECT_LE(table->getCellSizesKnown(), source.count);
        // Heights 20, 10, 10 again and again; the layout is the one of those sizes.
        auto start = [](ssize_t i) { return float((i / 3) * 40 + (i % 3 ? 20 : 0) + (i % 3 == 2 ? 10 : 0)); };
        EXPECT_EQ(table->getContainer()->getContentSize().height, start(table->getCellsLaidOut()));
        EXPECT_FALSE(table->getCellsUsed().empty());
        for (TableViewCell* cell : table->getCellsUsed()) {
            EXPECT_GE(cell->getIdx(), 0);
            EXPECT_LT(cell->getIdx(), table->getCellsLaidOut());
            EXPECT_EQ(cell->getParent(), table->getContainer());
            EXPECT_EQ(cell->getPositionY(), start(cell->getIdx())) << cell->getIdx();
        }
        table->removeFromParent();
    }
}

// ------------------------------------------------------------------- controls

TEST_F(Extension, ControlSendsItsMaskOnceToScriptsAndToMatchingCallbacks) {
    ControlEngine engine;
    Control* control = Control::create();
    std::vector<int> heard;
    control->addEventCallback([&](Control*, Control::EventType e) { heard.push_back(int(e)); },
                              int(Control::EventType::VALUE_CHANGED));
    control->sendActionsForControlEvents(int(Control::EventType::TOUCH_DOWN) | int(Control::EventType::VALUE_CHANGED));
    control->sendActionsForControlEvents(int(Control::EventType::TOUCH_DOWN));
    EXPECT_EQ(engine.masks, (std::vector<int>{257, 1}));
    EXPECT_EQ(heard, (std::vector<int>{257}));
}

TEST_F(Extension, ButtonReportsTouchDownAndUpInsideOrOutside) {
    ControlEngine engine;
    ControlButton* button = ControlButton::create("Go", "Arial", 20);
    button->setPreferredSize(Size(100, 40));
    button->setPosition(Vec2(200, 100));
    scene->addChild(button);
    touch("began", 200, 100);
    EXPECT_TRUE(button->isPushed());
    EXPECT_TRUE(button->isHighlighted());
    touch("ended", 210, 105);
    touch("began", 200, 100);
    touch("moved", 400, 300);
    touch("ended", 400, 300);
    using E = Control::EventType;
    EXPECT_EQ(engine.masks, (std::vector<int>{int(E::TOUCH_DOWN), int(E::TOUCH_UP_INSIDE), int(E::TOUCH_DOWN),
                                              int(E::DRAG_EXIT), int(E::TOUCH_UP_OUTSIDE)}));
    button->removeFromParent();
}

TEST_F(Extension, ColourPickerFollowsItsPickers) {
    ControlColourPicker* picker = ControlColourPicker::create();
    ASSERT_NE(picker, nullptr);
    picker->setColor(Color3B(255, 0, 0));
    EXPECT_NEAR(picker->getHuePicker()->getHue(), 0.f, 0.01f);
    picker->getHuePicker()->setHue(120.f);
    picker->getHuePicker()->sendActionsForControlEvents(Control::EventType::VALUE_CHANGED);
    Color3B c = picker->getColor();
    EXPECT_EQ(int(c.r), 0);
    EXPECT_EQ(int(c.g), 255);
    EXPECT_EQ(int(c.b), 0);
}

// ---------------------------------------------------------------- scroll view

TEST_F(Extension, ScrollViewDeceleratesAndBouncesBackInsideItsRange) {
    ScrollView* scroll = ScrollView::create(Size(100, 100), nullptr);
    scroll->setContentSize(Size(100, 1000));
    scroll->setDirection(ScrollView::Direction::VERTICAL);
    scroll->setPosition(Vec2(50, 50));
    scene->addChild(scroll);
    auto drag = [&](float by) {
        touch("began", 100, 100);
        for (int i = 1; i <= 6; ++i) touch("moved", 100, 100 + by * float(i) / 6);
        touch("ended", 100, 100 + by);
    };
    // In the middle of the range the release keeps going and slows down.
    scroll->setContentOffset(Vec2(0, -500));
    drag(-60);
    float released = scroll->getContentOffset().y;
    frames(1);
    float first = scroll->getContentOffset().y - released;
    frames(1);
    float second = scroll->getContentOffset().y - released - first;
    EXPECT_LT(first, 0.f);
    EXPECT_NEAR(second, first * ScrollView::SCROLL_DEACCEL_RATE, 0.01f);
    frames(300);
    float rest = scroll->getContentOffset().y;
    frames(2);
    EXPECT_EQ(scroll->getContentOffset().y, rest);
    EXPECT_GT(rest, scroll->minContainerOffset().y);
    // Pulled beyond the end of the range, it comes back to it.
    scroll->setContentOffset(Vec2(0, -880));
    drag(-60);
    EXPECT_LT(scroll->getContentOffset().y, scroll->minContainerOffset().y);
    frames(60);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y);
    scroll->removeFromParent();
}

}  // namespace
