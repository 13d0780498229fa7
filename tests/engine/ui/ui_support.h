// A running 480 x 320 scene with a view, touches in GL coordinates, frames with
// a fixed step, PNG fixtures written at run time, and a script engine that
// records the common events widgets send.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"

namespace uitest {

struct CommonEvent {
    int handler;
    std::string name;
    cc::Ref* source;
};

class RecordingEngine : public cc::ScriptEngineProtocol {
public:
    RecordingEngine() { cc::ScriptEngineManager::getInstance()->setScriptEngine(this); }
    ~RecordingEngine() override { cc::ScriptEngineManager::getInstance()->removeScriptEngine(); }
    void removeScriptObject(cc::Ref*) override {}
    void removeScriptHandler(int handler) override { removed.push_back(handler); }
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    bool handleAssert(const char*) override { return false; }
    bool parseConfig(int, const std::string&) override { return false; }
    int sendEvent(cc::ScriptEvent* event) override {
        if (event->type == cc::COMMON_EVENT) {
            auto* d = static_cast<cc::CommonEventData*>(event->data);
            common.push_back({d->handler, d->eventName, d->eventSource});
        }
        return 0;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : common) out.push_back(e.name);
        return out;
    }
    std::vector<CommonEvent> common;
    std::vector<int> removed;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        cc::Director* d = cc::Director::getInstance();
        view = cc::GLViewImpl::createWithRect("ui", cc::Rect(0, 0, 480, 320));
        d->setOpenGLView(view);
        scene = cc::Scene::create();
        d->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        for (const std::string& path : written()) std::remove(path.c_str());
        written().clear();
    }
    static std::vector<std::string>& written() {
        static std::vector<std::string> paths;
        return paths;
    }
    void frames(int n, float dt = 1.f / 60.f) {
        cc::Director* d = cc::Director::getInstance();
        d->setFixedDeltaTime(dt);
        for (int i = 0; i < n; ++i) d->mainLoop();
    }
    // A touch at a point in GL coordinates (origin at the bottom left).
    void touch(const char* phase, float x, float y, intptr_t id = 1) {
        float vx = x, vy = 320.f - y;
        std::string p = phase;
        if (p == "began") view->handleTouchesBegin(1, &id, &vx, &vy);
        if (p == "moved") view->handleTouchesMove(1, &id, &vx, &vy);
        if (p == "ended") view->handleTouchesEnd(1, &id, &vx, &vy);
        if (p == "cancelled") view->handleTouchesCancel(1, &id, &vx, &vy);
    }
    void tap(float x, float y) {
        touch("began", x, y);
        touch("ended", x, y);
    }
    // Drags from one point to another in steps, one frame between moves.
    void drag(float x0, float y0, float x1, float y1, int steps, bool release = true) {
        touch("began", x0, y0);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touch("moved", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        }
        if (release) touch("ended", x1, y1);
    }
    // A w x h PNG of one colour under the writable path; its full path. The
    // name carries the process id: tests run side by side in processes of their own.
    static std::string png(const std::string& name, int w, int h) {
        std::vector<unsigned char> rgba(size_t(w * h * 4), 200);
        auto* image = new cc::Image();
        image->initWithRGBAData(rgba.data(), w, h);
        std::string path = cc::FileUtils::getInstance()->getWritablePath() + std::to_string(getpid()) + "_" + name;
        image->saveToFile(path, false);
        written().push_back(path);
        image->release();
        return path;
    }
    cc::GLViewImpl* view = nullptr;
    cc::Scene* scene = nullptr;
};

}  // namespace uitest
