// The engine's stores: the user defaults and the key-value store, both in the
// writable folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Services.h"
#include "engine/src/storage/UserDefaultSaving.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"
#include "storage/UserDefault.h"

#include "engine/platform/writable_folder.h"

namespace {

// The stores close before the folder goes.
struct StorageTest : enginetest::WritableFolderTest {
    // Many cases here end with LocalStorage already freed, so this second free relies on a free of
    // a closed store doing nothing.
    void TearDown() override {
        cc::UserDefault::destroyInstance();
        cc::LocalStorage::localStorageFree();
        WritableFolderTest::TearDown();
    }
};

// Sets reach disk only at the frame's end, and a new instance reads them back from that file; null
// and empty keys are neither stored nor found.
TEST_F(StorageTest, UserDefaultsPersistAcrossInstances) {
    // The file sits directly in the case's writable folder and does not exist before the first
    // save.
    EXPECT_EQ(cc::UserDefault::getXMLFilePath(), dir + "UserDefault.xml");
    EXPECT_FALSE(cc::UserDefault::isXMLFileExist());
    auto* ud = cc::UserDefault::getInstance();
    // A missing key gives the default passed in; the string getter without a default gives an
    // empty string.
    EXPECT_EQ(ud->getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    ud->setBoolForKey("sound", true);
    ud->setIntegerForKey("level", -12);
    ud->setFloatForKey("volume", 0.25f);
    ud->setDoubleForKey("precise", 0.1);
    // Quotes, angle brackets and an ampersand have to survive the trip through the XML file.
    ud->setStringForKey("name", "a <b> & \"c\"");
    ud->setStringForKey("high score 1", "900");  // not an XML name
    // Neither call may crash, and the reads at the end show that neither stored anything.
    ud->setStringForKey(nullptr, "x");
    ud->setStringForKey("", "x");
    EXPECT_FALSE(cc::UserDefault::isXMLFileExist()) << "the sets wait for the frame's end";
    // Runs the work queued for the frame's end, which holds the pending save.
    cc::Services::runFrameEndWork();
    EXPECT_TRUE(cc::UserDefault::isXMLFileExist()) << "the frame's end writes the file";

    // Dropping and getting the instance again means every check below reads from the file.
    cc::UserDefault::destroyInstance();
    ud = cc::UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("sound"));
    EXPECT_EQ(ud->getIntegerForKey("level"), -12);
    // The gtest near-equality macros allow for rounding through the value's text form.
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(ud->getStringForKey("name"), "a <b> & \"c\"");
    EXPECT_EQ(ud->getStringForKey("high score 1"), "900");
    EXPECT_EQ(ud->getStringForKey(nullptr, "d"), "d");
    EXPECT_EQ(ud->getStringForKey("", "d"), "d");
}

// Writes while no store is open are dropped, a second init while open changes nothing, and a file
// path keeps items across free and init while an empty path does not.
TEST_F(StorageTest, LocalStorageRefusesWhenClosedAndKeepsItsFile) {
    cc::LocalStorage::localStorageSetItem("k", "v");
    // The set above was dropped because no store was open yet.
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("k"), "") << "not open";

    const std::string path = dir + "store.xml";
    cc::LocalStorage::localStorageInit(path);
    cc::LocalStorage::localStorageInit(dir + "other.xml");  // ignored while open
    // The first path is still in use, so the second init had no effect.
    EXPECT_EQ(cc::LocalStorage::path(), path);
    cc::LocalStorage::localStorageSetItem("k", "v");
    cc::LocalStorage::localStorageSetItem("gone", "x");
    // A removed key must not come back when the file is opened again.
    cc::LocalStorage::localStorageRemoveItem("gone");
    cc::LocalStorage::localStorageFree();
    // Once freed, reads find no store and return empty even for a key the file holds.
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
    // The second memory-only store starts empty.
    EXPECT_EQ(cc::LocalStorage::localStorageGetItem("m"), "");
}

TEST_F(StorageTest, LocalStorageLogsTheFirstWriteItDropsInEachClosedState) {
    // This file is plain text and not a store; the check after the loop shows that trying to open
    // it left its bytes alone.
    write("garbage.db", "this is not a store, and stays as it is");
    const struct {
        const char* state;
        std::string path;  // given to init after a free; "-" for none
    } states[] = {
        {"after free", "-"},
        {"after a file that is not a store", dir + "garbage.db"},
        {"after a path outside the writable folder", "/tmp/../etc/local-storage-test.db"},
    };
    // The sink collects log lines, and clearing it before each run of writes keeps the count
    // exact.
    cc::LogSink* sink = cc::LogSink::getInstance();
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        // An init and free pair first, so each row starts from a fresh closed state whose single
        // log line has not been used.
        cc::LocalStorage::localStorageInit("");
        cc::LocalStorage::localStorageFree();
        // In the last two rows init has to fail and leave the store closed, which the assert
        // checks.
        if (s.path != "-") cc::LocalStorage::localStorageInit(s.path);
        ASSERT_FALSE(cc::LocalStorage::isOpen());
        sink->clear();
        cc::LocalStorage::localStorageSetItem("first", "1");
        cc::LocalStorage::localStorageSetItem("second", "2");
        cc::LocalStorage::localStorageRemoveItem("third");
        // Two sets and a removal give one line, naming only the first key.
        ASSERT_EQ(sink->lines().size(), 1u);
        EXPECT_EQ(sink->lines()[0],
                  "LocalStorage: no store is open, the write of 'first' is dropped (and any more until a store opens)");
        // A removal can be the first refusal too.
        cc::LocalStorage::localStorageFree();
        // A new free starts a new closed state, so one more line is allowed.
        sink->clear();
        cc::LocalStorage::localStorageRemoveItem("k");
        cc::LocalStorage::localStorageSetItem("k", "v");
        EXPECT_EQ(sink->lines(), (std::vector<std::string>{"LocalStorage: no store is open, the removal of 'k' is "
                                                           "dropped (and any more until a store opens)"}));
    }
    // The rejected file keeps its exact text.
    EXPECT_EQ(cc::FileUtils::getInstance()->getStringFromFile(dir + "garbage.db"),
              "this is not a store, and stays as it is");
    // An open store logs nothing for its writes.
    cc::LocalStorage::localStorageInit("");
    sink->clear();
    cc::LocalStorage::localStorageSetItem("k", "v");
    cc::LocalStorage::localStorageRemoveItem("k");
    // The memory-only store is open, so neither call is refused.
    EXPECT_TRUE(sink->lines().empty());
}

// A save that fails leaves the old file whole and keeps the value pending for the next save;
// destroyInstance resets UserDefault and FileUtils in place instead of freeing them.
TEST_F(StorageTest, UserDefaultReplacesItsFileWholeAndSurvivesDestroyInstance) {
    cc::UserDefault* ud = cc::UserDefault::getInstance();
    const std::string path = cc::UserDefault::getXMLFilePath();
    // rfind from position 0 checks that the path starts with dir.
    ASSERT_EQ(path.rfind(dir, 0), 0u) << path;
    ud->setStringForKey("name", "first");
    // flush writes at once, without waiting for a frame's end.
    ud->flush();
    std::string before = fu->getStringFromFile(path);
    ASSERT_NE(before.find("first"), std::string::npos);
    // A directory where the temporary file would go makes the write fail: the
    // old file is left whole, and the value is written by the next save.
    static std::string blocked;
    // The hook gets each save step's name and the temporary file's path; at "locking" it makes a
    // directory at that path so writing the temporary file fails.
    cc::userdefault::setSaveStepHook([](const char* step, const std::string& temporary) {
        if (std::string(step) == "locking" && mkdir(temporary.c_str(), 0755) == 0) blocked = temporary;
    });
    ud->setStringForKey("name", "second");
    cc::Services::runFrameEndWork();
    // Removing the hook keeps the later flush from being blocked again.
    cc::userdefault::setSaveStepHook(nullptr);
    ASSERT_FALSE(blocked.empty());
    EXPECT_EQ(fu->getStringFromFile(path), before);
    EXPECT_EQ(ud->getStringForKey("name"), "second");
    // Removing the directory lets the next flush succeed.
    ASSERT_EQ(rmdir(blocked.c_str()), 0);
    ud->flush();
    EXPECT_NE(fu->getStringFromFile(path).find("second"), std::string::npos);
    // The successful save leaves nothing at the temporary path.
    EXPECT_FALSE(fu->isFileExist(blocked));

    // The instance is reset in place: a pointer held across it stays valid.
    cc::UserDefault::destroyInstance();
    EXPECT_EQ(cc::UserDefault::getInstance(), ud);
    EXPECT_EQ(ud->getStringForKey("name"), "second") << "read back from its file";
    // The FileUtils reset returns the search paths to a single empty entry, and the writable path
    // is set back to dir for the teardown.
    cc::FileUtils::destroyInstance();
    EXPECT_EQ(cc::FileUtils::getInstance(), fu);
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{""});
    fu->setWritablePath(dir);
}

}  // namespace
