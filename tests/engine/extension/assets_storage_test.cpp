// The asset managers' own folders in a storage (".download" for the
// downloads, ".staging" for the unpacking) when a link stands in their
// place, and two managers updating one storage folder in one frame.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "director/Director.h"
#include "events/EventDispatcher.h"
#include "extension/AssetsManager.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "support/test_python.h"

#include "files.h"

using namespace cc;
using namespace cc::extension;
using extension_test_files::present;
using extension_test_files::textOf;

namespace storage_test {

// Name to content of the files of a folder (not below it).
std::map<std::string, std::string> filesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') files[e->d_name] = textOf(folder + e->d_name);
        closedir(d);
    }
    return files;
}

// A zip of count files "<prefix>/f<i>.txt", each "<prefix> <i> " repeated to about 4 KiB.
void makeFilesZip(const std::string& path, const std::string& prefix, int count) {
    std::string cmd = testPython() +
                      " -c \"import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                      "    for i in range(int(sys.argv[3])): z.writestr('%s/f%d.txt' % (sys.argv[2], i), "
                      "('%s %d ' % (sys.argv[2], i)) * 400)\" '" +
                      path + "' " + prefix + " " + std::to_string(count);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

std::string expectedText(const std::string& prefix, int i) {
    std::string one = prefix + " " + std::to_string(i) + " ", text;
    for (int k = 0; k < 400; ++k) text += one;
    return text;
}

void runFramesUntil(const std::function<bool()>& done) {
    Director* d = Director::getInstance();
    d->setFixedDeltaTime(1.f / 60.f);
    for (int i = 0; i < 5000 && !done(); ++i) {
        d->mainLoop();
        usleep(2000);
    }
}

}  // namespace storage_test

using namespace storage_test;

class AssetsStorage : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FileUtils::getInstance()->getWritablePath() + "assets_storage_" + std::to_string(getpid()) + "/";
        srv = dir + "srv/";
        store = dir + "store/";
        FileUtils::getInstance()->createDirectory(srv);
        FileUtils::getInstance()->createDirectory(store);
    }
    void TearDown() override { FileUtils::getInstance()->removeDirectory(dir); }
    // Updates with a package manager to its end; the error code, -1 on success.
    int updatePackage(const std::string& package, const std::string& versionFile) {
        bool ended = false;
        int error = -1;
        AssetsManager* am = AssetsManager::create(
            package.c_str(), versionFile.c_str(), store.c_str(),
            [&](int code) {
                ended = true;
                error = code;
            },
            nullptr, [&] { ended = true; });
        if (!am) return -2;
        UserDefault::getInstance()->setStringForKey(("current-version-code:" + package).c_str(), "");
        am->update();
        runFramesUntil([&] { return ended; });
        return ended ? error : -3;
    }
    std::string dir, srv, store;
};

// A link at ".download", ".staging" or ".unreadable" (where the staging
// folder of a record that does not read is set aside) to a folder outside
// the storage is removed itself and a real folder made: the update lands,
// and nothing is written, replaced or removed in the folder it pointed to.
TEST_F(AssetsStorage, TheManagersOwnFoldersAreNeverEnteredThroughALink) {
    makeFilesZip(srv + "pack.zip", "p", 3);
    std::ofstream(srv + "v.txt") << "2";
    struct Case {
        const char* link;
        bool manifestManager;
    } cases[] = {
        {".download", false}, {".staging", false}, {".unreadable", false}, {".download", true}, {".staging", true}};
    const std::map<std::string, std::string> outsideFiles = {{"package.zip", "mine"},
                                                             {"asset.zip", "mine"},
                                                             {"0", "mine"},
                                                             {"placing", "mine"}};
    for (const Case& c : cases) {
        std::string where = std::string(c.link) + (c.manifestManager ? " (manifest manager)" : "");
        FileUtils::getInstance()->removeDirectory(store);
        FileUtils::getInstance()->createDirectory(store);
        std::string outside = dir + "outside/";
        FileUtils::getInstance()->removeDirectory(outside);
        FileUtils::getInstance()->createDirectory(outside);
        for (const auto& [name, text] : outsideFiles) std::ofstream(outside + name) << text;
        ASSERT_EQ(symlink(outside.c_str(), (store + c.link).c_str()), 0);
        bool unreadable = std::string(c.link) == ".unreadable";
        if (unreadable) {
            FileUtils::getInstance()->createDirectory(store + ".staging/");
            std::ofstream(store + ".staging/placing") << "placing 1\n5:cu";
        }
        if (!c.manifestManager) {
            EXPECT_EQ(updatePackage("file://" + srv + "pack.zip", "file://" + srv + "v.txt"), -1) << where;
        } else {
            std::ofstream(srv + "remote.manifest")
                << "{\"packageUrl\": \"file://" << srv
                << "\", \"version\": \"2\", \"assets\": {\"pack.zip\": {\"compressed\": true}}}";
            std::ofstream(dir + "local.manifest")
                << "{\"remoteManifestUrl\": \"file://" << srv << "remote.manifest\", \"version\": \"1\"}";
            AssetsManagerEx* ex = AssetsManagerEx::create(dir + "local.manifest", store, "storage-test");
            ASSERT_NE(ex, nullptr);
            ex->retain();
            std::vector<int> codes;
            auto* listener = EventListenerAssetsManagerEx::create(ex, [&](EventAssetsManagerEx* e) {
                codes.push_back(int(e->getEventCode()));
            });
            Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
            using Code = EventAssetsManagerEx::EventCode;
            ex->update();
            runFramesUntil([&] {
                return !codes.empty() &&
                       (codes.back() == int(Code::UPDATE_FINISHED) || codes.back() == int(Code::UPDATE_FAILED));
            });
            EXPECT_FALSE(codes.empty()) << where;
            if (!codes.empty()) {
                EXPECT_EQ(codes.back(), int(Code::UPDATE_FINISHED)) << where;
            }
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            ex->release();
        }
        EXPECT_EQ(textOf(store + "p/f2.txt"), expectedText("p", 2)) << where;
        EXPECT_EQ(filesOf(outside), outsideFiles) << where;
        EXPECT_FALSE(present(store + ".download")) << where;
        EXPECT_FALSE(present(store + ".staging")) << where;
        if (unreadable) {
            EXPECT_EQ(textOf(store + ".unreadable/1/placing"), "placing 1\n5:cu") << where;
        }
    }
}

// Two package managers over one storage folder (different packages and
// URLs) and a third whose package is missing, updated in one frame: each
// download has a name of its own, so both packages land, each with its own
// files and its own version, and the failed one removes nothing of theirs.
TEST_F(AssetsStorage, TwoManagersOverOneStorageEachLandTheirOwnPackage) {
    const int count = 400;
    makeFilesZip(srv + "base.zip", "base", count);
    makeFilesZip(srv + "extra.zip", "extra", count);
    std::ofstream(srv + "base.txt") << "5";
    std::ofstream(srv + "extra.txt") << "7";
    std::ofstream(srv + "none.txt") << "9";
    struct Run {
        const char* package;
        const char* versionFile;
        bool ended = false;
        int error = -1;
        AssetsManager* manager = nullptr;
    } runs[] = {{"base.zip", "base.txt"}, {"extra.zip", "extra.txt"}, {"missing.zip", "none.txt"}};
    for (Run& r : runs) {
        std::string package = "file://" + srv + r.package;
        UserDefault::getInstance()->setStringForKey(("current-version-code:" + package).c_str(), "");
        r.manager = AssetsManager::create(
            package.c_str(), ("file://" + srv + r.versionFile).c_str(), store.c_str(),
            [&r](int code) {
                r.ended = true;
                r.error = code;
            },
            nullptr, [&r] { r.ended = true; });
        ASSERT_NE(r.manager, nullptr);
        r.manager->retain();
    }
    for (Run& r : runs) r.manager->update();
    runFramesUntil([&] { return runs[0].ended && runs[1].ended && runs[2].ended; });
    EXPECT_EQ(runs[0].error, -1);
    EXPECT_EQ(runs[1].error, -1);
    EXPECT_EQ(runs[2].error, int(AssetsManager::ErrorCode::NETWORK));
    EXPECT_EQ(runs[0].manager->getVersion(), "5");
    EXPECT_EQ(runs[1].manager->getVersion(), "7");
    EXPECT_EQ(runs[2].manager->getVersion(), "");
    for (const char* prefix : {"base", "extra"}) {
        std::map<std::string, std::string> files = filesOf(store + prefix + "/");
        EXPECT_EQ(files.size(), size_t(count)) << prefix;
        int wrong = 0;
        for (int i = 0; i < count; ++i)
            wrong += files[std::string("f") + std::to_string(i) + ".txt"] != expectedText(prefix, i);
        EXPECT_EQ(wrong, 0) << prefix;
    }
    EXPECT_FALSE(present(store + ".download"));
    EXPECT_FALSE(present(store + ".staging"));
    for (Run& r : runs) r.manager->release();
    runFramesUntil([n = 0]() mutable { return ++n > 2; });
}
