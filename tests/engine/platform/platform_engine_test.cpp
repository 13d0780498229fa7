// The engine's platform services: search-path resolution, file operations and
// property lists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"

#include "engine/platform/writable_folder.h"

namespace {

using PlatformTest = enginetest::WritableFolderTest;

TEST_F(PlatformTest, SearchPathsAndResolutionOrdersResolveInOrder) {
    write("low/img/a.png", "low");
    write("low/img/hd/a.png", "low-hd");
    write("high/img/hd/c.png", "high-hd");
    write("high/b.png", "b");
    // Search paths are given without a trailing slash here; getSearchPaths below shows each one
    // stored with a '/' appended.
    fu->setSearchPaths({dir + "low", dir + "high"});
    // With only the default resolution order, the first search path holding the name wins, so the
    // low copy is found.
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/a.png");

    fu->setSearchResolutionsOrder({"hd"});
    // Each order gets a trailing '/', and the empty order stays last, so an unsuffixed file is
    // still tried after every listed order.
    EXPECT_EQ(fu->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    // Lookup tries every resolution order inside one search path before it moves on, so low/img/hd
    // wins over low/img and over anything in high.
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/hd/a.png") << "orders first, within a path";
    // c.png exists only as high/img/hd/c.png, so low fails for both orders and high's "hd/" order
    // finds it.
    EXPECT_EQ(fu->fullPathForFilename("img/c.png"), dir + "high/img/hd/c.png") << "then the next path";

    fu->addSearchPath(dir + "low", true);  // already there: no change
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{dir + "low/", dir + "high/"}));
    // Adding at the front normalizes the same way: "sd" is stored as "sd/" ahead of "hd/".
    fu->addSearchResolutionsOrder("sd", true);
    EXPECT_EQ(fu->getSearchResolutionsOrder().front(), "sd/");

    fu->setFilenameLookupDictionary({{"alias.png", cc::Value("b.png")}});
    // The lookup dictionary swaps the name before searching, so "alias.png" becomes "b.png" and is
    // then found under high.
    EXPECT_EQ(fu->fullPathForFilename("alias.png"), dir + "high/b.png");
    // A name found under no path and order is returned as given, not as an empty string.
    EXPECT_EQ(fu->fullPathForFilename("missing.png"), "missing.png");

    // A cached path whose file went away is searched again.
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/hd/a.png");
    ASSERT_TRUE(fu->removeFile(dir + "low/img/hd/a.png"));
    // The cached result for img/a.png is checked against the disk, so after the hd copy is removed
    // the next order's file is returned.
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), dir + "low/img/a.png");

    // The relative name is joined to the folder of the second argument, up to and including its
    // last '/'.
    EXPECT_EQ(fu->fullPathFromRelativeFile("c.png", "/data/ui/menu.plist"), "/data/ui/c.png");
    EXPECT_EQ(fu->fullPathFromRelativeFile("/abs/c.png", "/data/ui/menu.plist"), "/abs/c.png");
    // With no '/' in the relative file there is no folder to join, and the name comes back
    // unchanged.
    EXPECT_EQ(fu->fullPathFromRelativeFile("c.png", "menu.plist"), "c.png");
}

// A file found under a relative search path, the default '' among them, has
// an absolute full path (from the current directory), so a game can make a
// file:// URL of it; absolute names and search paths stay as they are, and a
// name found nowhere comes back unchanged.
TEST_F(PlatformTest, FullPathsOfFilesUnderRelativeSearchPathsAreAbsolute) {
    write("b.txt", "top");
    write("sub/b.txt", "sub");
    write("sub/hd/c.txt", "c");
    // Changes the current directory for this test only, and the destructor changes it back even
    // when an expectation fails part way.
    struct WorkIn {
        char before[PATH_MAX];
        explicit WorkIn(const std::string& folder) {
            EXPECT_NE(getcwd(before, sizeof before), nullptr);
            EXPECT_EQ(chdir(folder.c_str()), 0);
        }
        ~WorkIn() { EXPECT_EQ(chdir(before), 0); }
    } workIn(dir);
    // The expected paths are built from the directory the process is actually in after the chdir,
    // in the same absolute form that resolution yields.
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string root = std::string(here) + "/";
    struct Case {
        std::vector<std::string> paths;
        std::string name, expected;
    };
    // Cover the default '' path, a nested name, a plain and a "./"-prefixed relative path (both
    // normalize to root + "sub/"), a miss, an absolute name, and an absolute search path.
    const Case cases[] = {
        {{""}, "b.txt", root + "b.txt"},
        {{""}, "sub/hd/c.txt", root + "sub/hd/c.txt"},
        {{"sub"}, "b.txt", root + "sub/b.txt"},
        {{"./sub/"}, "b.txt", root + "sub/b.txt"},
        {{"sub"}, "hd/c.txt", root + "sub/hd/c.txt"},
        {{"sub", ""}, "missing.txt", "missing.txt"},
        {{"sub"}, root + "b.txt", root + "b.txt"},
        {{dir + "sub"}, "b.txt", dir + "sub/b.txt"},
    };
    for (const Case& c : cases) {
        // Each case replaces the whole list, so no path from an earlier case takes part.
        fu->setSearchPaths(c.paths);
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.paths.front() << " " << c.name;
    }
}

TEST_F(PlatformTest, FileOperationsAndTheirRefusals) {
    // Missing parents a and a/b are created along the way.
    EXPECT_TRUE(fu->createDirectory(dir + "a/b/c"));
    EXPECT_TRUE(fu->isDirectoryExist(dir + "a/b/c"));
    write("a/b/c/f.txt", "12345");
    EXPECT_EQ(fu->getFileSize(dir + "a/b/c/f.txt"), 5);
    // A missing file has size -1, which keeps it apart from an empty file's 0.
    EXPECT_EQ(fu->getFileSize(dir + "nothing"), -1);

    // The old and new names are both taken inside the given folder.
    EXPECT_TRUE(fu->renameFile(dir + "a/b/c", "f.txt", "g.txt"));
    EXPECT_TRUE(fu->isFileExist(dir + "a/b/c/g.txt"));
    EXPECT_FALSE(fu->isFileExist(dir + "a/b/c/f.txt"));
    // A new name holding a separator, an empty one or ".." is refused, and the file keeps its old
    // name.
    for (const char* bad : {"../g.txt", "x/y", "", ".."})
        EXPECT_FALSE(fu->renameFile(dir + "a/b/c", "g.txt", bad)) << bad;
    EXPECT_TRUE(fu->isFileExist(dir + "a/b/c/g.txt"));

    // removeFile refuses a directory; removeDirectory is the call for that.
    EXPECT_FALSE(fu->removeFile(dir + "a")) << "a directory is not a file";
    EXPECT_FALSE(fu->removeDirectory("/"));
    EXPECT_FALSE(fu->removeDirectory(""));

    // Removal does not follow a link out of the tree.
    write("outside/keep.txt", "keep");
    // a/link points at a folder outside the tree being removed.
    ASSERT_EQ(symlink((dir + "outside").c_str(), (dir + "a/link").c_str()), 0);
    // The trailing '/' is accepted, and the link itself is removed with the tree.
    EXPECT_TRUE(fu->removeDirectory(dir + "a/"));
    EXPECT_FALSE(fu->isDirectoryExist(dir + "a"));
    EXPECT_TRUE(fu->isFileExist(dir + "outside/keep.txt"));
    // Creating a path whose parent is a regular file fails instead of replacing the file.
    EXPECT_FALSE(fu->createDirectory(dir + "outside/keep.txt/sub")) << "a file in the way";
}

// A whole-file read takes the bytes the file's size gives and refuses a file
// that holds more, with one line naming it: the files of /proc say 0 and
// hold more (the page map of the process never ends), and a read of them
// returns nothing at once. Files that hold their size read whole.
TEST_F(PlatformTest, AWholeFileReadStopsAtTheSizeItsStatGives) {
    write("five.txt", "12345");
    write("empty.txt", "");
    struct Case {
        std::string path;
        const char* text;  // what the read gives, or null when it is refused
    } cases[] = {
        {"/proc/self/pagemap", nullptr},
        {"/proc/self/status", nullptr},
        {dir + "five.txt", "12345"},
        {dir + "empty.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptying the sink first means the lines checked below come only from this case's two
        // reads.
        cc::LogSink::getInstance()->clear();
        const auto start = std::chrono::steady_clock::now();
        // Starting at -1 shows that a refused read still sets the size, to 0.
        ssize_t size = -1;
        unsigned char* data = fu->getFileData(c.path, "rb", &size);
        const std::string text = fu->getStringFromFile(c.path);
        // The two-second limit catches a read that keeps going past the stated size instead of
        // stopping.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
        const std::vector<std::string> lines = cc::LogSink::getInstance()->lines();
        if (!c.text) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0);
            EXPECT_EQ(text, "");
            // getFileData and getStringFromFile each log their own refusal.
            ASSERT_EQ(lines.size(), 2u) << "one line for each read";
            EXPECT_NE(lines[0].find("refused '" + c.path + "': it holds more than the 0 bytes its size gives"),
                      std::string::npos)
                << lines[0];
        } else {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(size, ssize_t(strlen(c.text)));
            // The buffer carries a zero byte after its size bytes, so it reads as a C string; the
            // empty file gives a buffer holding just that byte.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(data)), c.text) << "ends in a zero byte";
            EXPECT_EQ(text, c.text);
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        // The caller owns the buffer and frees it with free; on a refused read it is null, which
        // free ignores.
        free(data);
    }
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
    // The written integer comes back as INTEGER, not as a double.
    EXPECT_EQ(back["hp"].getType(), cc::Value::Type::INTEGER);
    EXPECT_EQ(back["inner"].asValueMap().at("scale").getType(), cc::Value::Type::DOUBLE);

    write("v.plist", "<plist><array><integer>7</integer><string>x</string><dict/></array></plist>");
    cc::ValueVector v = fu->getValueVectorFromFile(dir + "v.plist");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].asInt(), 7);
    // An empty <dict/> inside the array is read as an empty MAP.
    EXPECT_EQ(v[2].getType(), cc::Value::Type::MAP);
    // Reading a file whose root is an array as a map gives an empty map.
    EXPECT_TRUE(fu->getValueMapFromFile(dir + "v.plist").empty()) << "an array is not a map";

    const std::string data = "<plist><dict><key>k</key><integer>99999999999</integer></dict></plist>";
    // 99999999999 does not fit in an int, so the read value is clamped to INT_MAX, 2147483647.
    EXPECT_EQ(fu->getValueMapFromData(data.data(), int(data.size()))["k"].asInt(), 2147483647);
    struct Case {
        const char* data;
        int size;
    } refused[] = {{data.c_str(), 10}, {data.c_str(), 0}, {data.c_str(), -5}, {nullptr, 10}, {"<plist><dict>", 13}};
    for (const Case& c : refused) EXPECT_TRUE(fu->getValueMapFromData(c.data, c.size).empty()) << c.size;
    // writeToFile does not create the missing parent folders, so it fails.
    EXPECT_FALSE(fu->writeToFile(map, dir + "no/such/dir/m.plist"));
}

TEST_F(PlatformTest, FilenameLookupLoadsFromAPropertyList) {
    write("res/real.png", "x");
    fu->setSearchPaths({dir + "res"});
    write("res/lookup.plist",
          "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
          "<key>filenames</key><dict><key>alias.png</key><string>real.png</string></dict></dict></plist>");
    // The lookup file's name is resolved through the search paths, here finding res/lookup.plist.
    fu->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(fu->fullPathForFilename("alias.png"), dir + "res/real.png");

    write("res/v2.plist",
          "<plist><dict><key>metadata</key><dict><key>version</key><integer>2</integer></dict>"
          "<key>filenames</key><dict/></dict></plist>");
    fu->loadFilenameLookupDictionaryFromFile("v2.plist");
    // The version 2 file is rejected, so the dictionary loaded from version 1 stays in force.
    EXPECT_EQ(fu->fullPathForFilename("alias.png"), dir + "res/real.png") << "an unknown version is refused";
}

}  // namespace
