// The engine's platform services: search-path resolution, file operations,
// property lists, user defaults, the key-value store and the console.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Console.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"
#include "storage/UserDefault.h"

namespace {

struct PlatformTest : ::testing::Test {
    std::string dir;
    cc::FileUtils* fu = nullptr;
    void SetUp() override {
        char pattern[] = "/tmp/platform-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
        fu = cc::FileUtils::getInstance();
        fu->setWritablePath(dir);
    }
    void TearDown() override {
        cc::UserDefault::destroyInstance();
        cc::LocalStorage::localStorageFree();
        fu->setWritablePath("");  // the default holds the test's folder
        fu->removeDirectory(dir);
        cc::FileUtils::destroyInstance();
    }
    void write(const std::string& relative, const std::string& text) {
        std::string path = dir + relative;
        fu->createDirectory(path.substr(0, path.find_last_of('/')));
        ASSERT_TRUE(fu->writeStringToFile(text, path)) << path;
    }
};

TEST_F(PlatformTest, SearchPathsAndResolutionOrdersResolveInOrder) {
    write("low/img/a.png", "low");
    write("low/img/hd/a.png", "low-hd");
    write("high/img/hd/c.png", "high-hd");
    write("high/b.png", "b");
    fu->setSearchPaths({dir + "low", dir + "high"});
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/a.png");

    fu->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(fu->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/hd/a.png") << "orders first, within a path";
    EXPECT_EQ(fu->fullPathForFilename("img/c.png"), dir + "high/img/hd/c.png") << "then the next path";

    fu->addSearchPath(dir + "low", true);  // already there: no change
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{dir + "low/", dir + "high/"}));
    fu->addSearchResolutionsOrder("sd", true);
    EXPECT_EQ(fu->getSearchResolutionsOrder().front(), "sd/");

    fu->setFilenameLookupDictionary({{"alias.png", cc::Value("b.png")}});
    EXPECT_EQ(fu->fullPathForFilename("alias.png"), dir + "high/b.png");
    EXPECT_EQ(fu->fullPathForFilename("missing.png"), "missing.png");

    // A cached path whose file went away is searched again.
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/hd/a.png");
    ASSERT_TRUE(fu->removeFile(dir + "low/img/hd/a.png"));
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/a.png");

    EXPECT_EQ(fu->fullPathFromRelativeFile("c.png", "/data/ui/menu.plist"), "/data/ui/c.png");
    EXPECT_EQ(fu->fullPathFromRelativeFile("/abs/c.png", "/data/ui/menu.plist"), "/abs/c.png");
    EXPECT_EQ(fu->fullPathFromRelativeFile("c.png", "menu.plist"), "c.png");
}

TEST_F(PlatformTest, FileOperationsAndTheirRefusals) {
    EXPECT_TRUE(fu->createDirectory(dir + "a/b/c"));
    EXPECT_TRUE(fu->isDirectoryExist(dir + "a/b/c"));
    write("a/b/c/f.txt", "12345");
    EXPECT_EQ(fu->getFileSize(dir + "a/b/c/f.txt"), 5);
    EXPECT_EQ(fu->getFileSize(dir + "nothing"), -1);

    EXPECT_TRUE(fu->renameFile(dir + "a/b/c", "f.txt", "g.txt"));
    EXPECT_TRUE(fu->isFileExist(dir + "a/b/c/g.txt"));
    EXPECT_FALSE(fu->isFileExist(dir + "a/b/c/f.txt"));
    for (const char* bad : {"../g.txt", "x/y", "", ".."})
        EXPECT_FALSE(fu->renameFile(dir + "a/b/c", "g.txt", bad)) << bad;
    EXPECT_TRUE(fu->isFileExist(dir + "a/b/c/g.txt"));

    EXPECT_FALSE(fu->removeFile(dir + "a")) << "a directory is not a file";
    EXPECT_FALSE(fu->removeDirectory("/"));
    EXPECT_FALSE(fu->removeDirectory(""));

    // Removal does not follow a link out of the tree.
    write("outside/keep.txt", "keep");
    ASSERT_EQ(symlink((dir + "outside").c_str(), (dir + "a/link").c_str()), 0);
    EXPECT_TRUE(fu->removeDirectory(dir + "a/"));
    EXPECT_FALSE(fu->isDirectoryExist(dir + "a"));
    EXPECT_TRUE(fu->isFileExist(dir + "outside/keep.txt"));
    EXPECT_FALSE(fu->createDirectory(dir + "outside/keep.txt/sub")) << "a file in the way";
}

TEST_F(PlatformTest, PropertyListsRoundTripAndRefuseBadInput) {
    cc::ValueVector list{cc::Value(1), cc::Value("two"), cc::Value(false)};
    cc::ValueMap inner{{"scale", cc::Value(0.5)}};
    cc::ValueMap map{{"name", cc::Value("hero")},
                     {"hp", cc::Value(42)},
                     {"alive", cc::Value(true)},
                     {"items", cc::Value(list)},
                     {"inner", cc::Value(inner)}};
    ASSERT_TRUE(fu->writeToFile(map, dir + "m.plist"));
    cc::ValueMap back = fu->getValueMapFromFile(dir + "m.plist");
    EXPECT_EQ(back, map);
    EXPECT_EQ(back["hp"].getType(), cc::Value::Type::INTEGER);
    EXPECT_EQ(back["inner"].asValueMap().at("scale").getType(), cc::Value::Type::DOUBLE);

    write("v.plist", "<plist><array><integer>7</integer><string>x</string><dict/></array></plist>");
    cc::ValueVector v = fu->getValueVectorFromFile(dir + "v.plist");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].asInt(), 7);
    EXPECT_EQ(v[2].getType(), cc::Value::Type::MAP);
    EXPECT_TRUE(fu->getValueMapFromFile(dir + "v.plist").empty()) << "an array is not a map";

    const std::string data = "<plist><dict><key>k</key><integer>99999999999</integer></dict></plist>";
    EXPECT_EQ(fu->getValueMapFromData(data.data(), int(data.size()))["k"].asInt(), 2147483647);
    struct Case {
        const char* data;
        int size;
    } refused[] = {{data.c_str(), 10}, {data.c_str(), 0}, {data.c_str(), -5}, {nullptr, 10}, {"<plist><dict>", 13}};
    for (const Case& c : refused) EXPECT_TRUE(fu->getValueMapFromData(c.data, c.size).empty()) << c.size;
    EXPECT_FALSE(fu->writeToFile(map, dir + "no/such/dir/m.plist"));
}

TEST_F(PlatformTest, FilenameLookupLoadsFromAPropertyList) {
    write("res/real.png", "x");
    fu->setSearchPaths({dir + "res"});
    write("res/lookup.plist",
          "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
          "<key>filenames</key><dict><key>alias.png</key><string>real.png</string></dict></dict></plist>");
    fu->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(fu->fullPathForFilename("alias.png"), dir + "res/real.png");

    write("res/v2.plist",
          "<plist><dict><key>metadata</key><dict><key>version</key><integer>2</integer></dict>"
          "<key>filenames</key><dict/></dict></plist>");
    fu->loadFilenameLookupDictionaryFromFile("v2.plist");
    EXPECT_EQ(fu->fullPathForFilename("alias.png"), dir + "res/real.png") << "an unknown version is refused";
}

TEST_F(PlatformTest, UserDefaultsPersistAcrossInstances) {
    EXPECT_EQ(cc::UserDefault::getXMLFilePath(), dir + "UserDefault.xml");
    EXPECT_FALSE(cc::UserDefault::isXMLFileExist());
    auto* ud = cc::UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    ud->setBoolForKey("sound", true);
    ud->setIntegerForKey("level", -12);
    ud->setFloatForKey("volume", 0.25f);
    ud->setDoubleForKey("precise", 0.1);
    ud->setStringForKey("name", "a <b> & \"c\"");
    ud->setStringForKey("high score 1", "900");  // not an XML name
    ud->setStringForKey(nullptr, "x");
    ud->setStringForKey("", "x");
    EXPECT_TRUE(cc::UserDefault::isXMLFileExist()) << "a set writes the file";

    cc::UserDefault::destroyInstance();
    ud = cc::UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("sound"));
    EXPECT_EQ(ud->getIntegerForKey("level"), -12);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(ud->getStringForKey("name"), "a <b> & \"c\"");
    EXPECT_EQ(ud->getStringForKey("high score 1"), "900");
    EXPECT_EQ(ud->getStringForKey(nullptr, "d"), "d");
    EXPECT_EQ(ud->getStringForKey("", "d"), "d");
}

TEST_F(PlatformTest, LocalStorageRefusesWhenClosedAndKeepsItsFile) {
    cc::LocalStorage::localStorageSetItem("k", "v");
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("k"), "") << "not open";

    const std::string path = dir + "store.xml";
    cc::LocalStorage::localStorageInit(path);
    cc::LocalStorage::localStorageInit(dir + "other.xml");  // ignored while open
    EXPECT_EQ(cc::LocalStorage::path(), path);
    cc::LocalStorage::localStorageSetItem("k", "v");
    cc::LocalStorage::localStorageSetItem("gone", "x");
    cc::LocalStorage::localStorageRemoveItem("gone");
    cc::LocalStorage::localStorageFree();
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("k"), "");

    cc::LocalStorage::localStorageInit(path);
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("k"), "v");
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("gone"), "");
    cc::LocalStorage::localStorageFree();

    cc::LocalStorage::localStorageInit("");  // memory only
    cc::LocalStorage::localStorageSetItem("m", "1");
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("m"), "1");
    cc::LocalStorage::localStorageFree();
    cc::LocalStorage::localStorageInit("");
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("m"), "");
}

TEST_F(PlatformTest, LocalStorageLogsTheFirstWriteItDropsInEachClosedState) {
    write("garbage.db", "this is not a store, and stays as it is");
    const struct {
        const char* state;
        std::string path;  // given to init after a free; "-" for none
    } states[] = {
        {"after free", "-"},
        {"after a file that is not a store", dir + "garbage.db"},
        {"after a path outside the writable folder", "/tmp/../etc/local-storage-test.db"},
    };
    cc::LogSink* sink = cc::LogSink::getInstance();
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        cc::LocalStorage::localStorageInit("");
        cc::LocalStorage::localStorageFree();
        if (s.path != "-") cc::LocalStorage::localStorageInit(s.path);
        ASSERT_FALSE(cc::LocalStorage::isOpen());
        sink->clear();
        cc::LocalStorage::localStorageSetItem("first", "1");
        cc::LocalStorage::localStorageSetItem("second", "2");
        cc::LocalStorage::localStorageRemoveItem("third");
        ASSERT_EQ(sink->lines().size(), 1u);
        EXPECT_EQ(sink->lines()[0],
                  "LocalStorage: no store is open, the write of 'first' is dropped (and any more until a store opens)");
        // A removal can be the first refusal too.
        cc::LocalStorage::localStorageFree();
        sink->clear();
        cc::LocalStorage::localStorageRemoveItem("k");
        cc::LocalStorage::localStorageSetItem("k", "v");
        EXPECT_EQ(sink->lines(), (std::vector<std::string>{"LocalStorage: no store is open, the removal of 'k' is "
                                                           "dropped (and any more until a store opens)"}));
    }
    EXPECT_EQ(cc::FileUtils::getInstance()->getStringFromFile(dir + "garbage.db"),
              "this is not a store, and stays as it is");
    // An open store logs nothing for its writes.
    cc::LocalStorage::localStorageInit("");
    sink->clear();
    cc::LocalStorage::localStorageSetItem("k", "v");
    cc::LocalStorage::localStorageRemoveItem("k");
    EXPECT_TRUE(sink->lines().empty());
}

TEST_F(PlatformTest, ConsoleListensOnLoopbackOnly) {
    cc::Console* console = cc::Console::create();
    console->retain();
    EXPECT_FALSE(console->listenOnTCP(-1));
    EXPECT_FALSE(console->listenOnTCP(70000));
    ASSERT_TRUE(console->listenOnTCP(0));
    int port = console->getListeningPort();
    EXPECT_GT(port, 0);
    EXPECT_FALSE(console->listenOnTCP(0)) << "already listening";

    // Reachable on the loopback interface.
    int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(client);

    cc::Console* second = cc::Console::create();
    second->retain();
    EXPECT_FALSE(second->listenOnTCP(port)) << "the port is in use";
    EXPECT_FALSE(second->listenOnFileDescriptor(-1));
    EXPECT_FALSE(second->listenOnFileDescriptor(987654));
    EXPECT_TRUE(second->listenOnFileDescriptor(STDERR_FILENO));
    second->stop();
    EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1) << "a given descriptor stays open";

    console->stop();
    EXPECT_FALSE(console->isListening());
    EXPECT_TRUE(second->listenOnTCP(port)) << "free again after stop";

    console->log("hello");
    console->log(nullptr);
    EXPECT_EQ(console->loggedLines(), (std::vector<std::string>{"hello"}));
    second->release();
    console->release();
}

}  // namespace

TEST_F(PlatformTest, UserDefaultReplacesItsFileWholeAndSurvivesDestroyInstance) {
    cc::UserDefault* ud = cc::UserDefault::getInstance();
    const std::string path = cc::UserDefault::getXMLFilePath();
    ASSERT_EQ(path.rfind(dir, 0), 0u) << path;
    ud->setStringForKey("name", "first");
    ud->flush();
    std::string before = fu->getStringFromFile(path);
    ASSERT_NE(before.find("first"), std::string::npos);
    // A directory where the temporary file would go makes the write fail: the
    // old file is left whole.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
    ud->setStringForKey("name", "second");
    EXPECT_EQ(fu->getStringFromFile(path), before);
    (void)rmdir((path + ".tmp").c_str());  // the failed write may have cleared it already
    ud->flush();
    EXPECT_NE(fu->getStringFromFile(path).find("second"), std::string::npos);
    EXPECT_FALSE(fu->isFileExist(path + ".tmp"));

    // The instance is reset in place: a pointer held across it stays valid.
    cc::UserDefault::destroyInstance();
    EXPECT_EQ(cc::UserDefault::getInstance(), ud);
    EXPECT_EQ(ud->getStringForKey("name"), "second") << "read back from its file";
    cc::FileUtils::destroyInstance();
    EXPECT_EQ(cc::FileUtils::getInstance(), fu);
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{""});
    fu->setWritablePath(dir);
}
