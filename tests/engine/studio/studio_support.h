// Shared helpers of the editor-file tests: the fixture search path, frames
// with a fixed step, and reading the log lines a call added.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/Log.h"
#include "director/Director.h"
#include "platform/FileUtils.h"

#include "engine/base/support.h"

namespace studiotest {

struct EditorFiles : ::testing::Test {
    void SetUp() override {
        cc::FileUtils::getInstance()->setSearchPaths({STUDIO_FIXTURES});
        scene = cc::Scene::create();
        cc::Director::getInstance()->runWithScene(scene);
        enginetest::frames(1);
        cc::LogSink::getInstance()->clear();
    }
    void TearDown() override { enginetest::drain(); }
    // Log lines written since the last call.
    std::vector<std::string> newLines() {
        std::vector<std::string> lines = cc::LogSink::getInstance()->lines();
        cc::LogSink::getInstance()->clear();
        return lines;
    }
    cc::Scene* scene = nullptr;
};

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace studiotest
