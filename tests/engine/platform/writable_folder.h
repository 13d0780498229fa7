// A fixture whose writable folder is a new temporary folder, removed after
// the case with everything in it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/FileUtils.h"

namespace enginetest {

struct WritableFolderTest : ::testing::Test {
    std::string dir;
    cc::FileUtils* fu = nullptr;
    void SetUp() override {
        char pattern[] = "/tmp/writable-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
        fu = cc::FileUtils::getInstance();
        fu->setWritablePath(dir);
    }
    void TearDown() override {
        fu->setWritablePath("");  // the default holds the test's folder
        fu->removeDirectory(dir);
        cc::FileUtils::destroyInstance();
    }
    // Writes the text to a file below the folder, making its folders.
    void write(const std::string& relative, const std::string& text) {
        std::string path = dir + relative;
        fu->createDirectory(path.substr(0, path.find_last_of('/')));
        ASSERT_TRUE(fu->writeStringToFile(text, path)) << path;
    }
};

}  // namespace enginetest
