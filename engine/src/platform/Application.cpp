#include "platform/Application.h"

#include <chrono>
#include <thread>

#include "base/Director.h"
#include "base/Log.h"
#include "platform/GLView.h"

namespace cc {

namespace {
Application* g_application = nullptr;
}

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setAnimationInterval(float interval) {
    if (interval > 0.f) _animationInterval = interval;
}

int Application::getCurrentLanguage() { return 0; }
std::string Application::getCurrentLanguageCode() { return "en"; }
int Application::getTargetPlatform() { return 0; }
// This build opens no browser: the request is logged and reported as not done.
bool Application::openURL(const std::string& url) {
    log("Application::openURL: '%s' not opened", url.c_str());
    return false;
}

int Application::run() {
    initGLContextAttrs();
    Director* director = Director::getInstance();
    // The window the game draws into, made with the context attributes just set.
    if (!director->getOpenGLView()) director->setOpenGLView(GLViewImpl::create("game-host"));
    if (!onLaunchFinished()) return 1;

    using clock = std::chrono::steady_clock;
    while (!director->isEnded()) {
        auto start = clock::now();
        director->mainLoop();
        ++_framesRun;
        if (_frameLimit > 0 && _framesRun >= _frameLimit) break;
        if (director->getFixedDeltaTime() <= 0.f) {
            auto next = start + std::chrono::duration_cast<clock::duration>(
                                    std::chrono::duration<double>(_animationInterval));
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

}  // namespace cc
