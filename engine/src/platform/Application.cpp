#include "platform/Application.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"
#include "platform/GLView.h"
#include "renderer/GLContext.h"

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
    const int code = launchAndRunFrames();
    // The loop has ended: what the floors above asked to be done then (an
    // unpacking stopped before its next rename) is done before the teardown.
    Services::runLoopEndWork();
    // The GL driver's threads (the rasterizer's, the shader cache's) end with
    // the context; left running into the process's exit they would race the
    // exit-time work of the runtime, such as a leak check that stops every
    // thread to read its stack.
    GLContext::destroy();
    return code;
}

int Application::launchAndRunFrames() {
    initGLContextAttrs();
    FrameLoop* loop = Services::getLoop();
    // The window the game draws into, made with the context attributes just set.
    if (!loop->getOpenGLView()) loop->setOpenGLView(GLViewImpl::create("game-host"));
    // The context is made at the view's size; the first frame gives it the design size.
    GLView* view = loop->getOpenGLView();
    Size frame = view ? view->getFrameSize() : Size(960.f, 640.f);
    GLContext::create(int(frame.width), int(frame.height), GLView::getGLContextAttrs(), "game-host");
    if (!onLaunchFinished()) return _launchFailureCode;

    // The last frame is saved however the run ends: at the frame limit, or
    // earlier when the game ends itself (endToLua, Escape, the window closed),
    // and a window that goes to the background keeps the frame it shows.
    // Only the frame after which the run ends (or waits) is copied.
    bool last = false;
    if (!_screenshotPath.empty())
        GLContext::keepLastFrame([&last, loop] {
            return last || loop->isEnded() || GLContext::shouldClose() ||
                   (GLContext::kind() == GLContext::Kind::WINDOW && !loop->isAnimating());
        });
    const bool drew = runFrames(loop, last);
    // An end that came after the last frame was shown (in the events of the
    // next frame's start, or in the background) finds that frame gone from
    // the back buffer: the scene is drawn once more as it stands, with no
    // update, then kept and shown.
    if (!_screenshotPath.empty() && drew && GLContext::available() && !GLContext::shownFrameKept()) {
        loop->redrawFrame();
        GLContext::showFrame();
    }
    GLContext::keepLastFrame(nullptr);
    return saveScreenshot();
}

bool Application::runFrames(FrameLoop* loop, bool& last) {
    using clock = std::chrono::steady_clock;
    const bool window = GLContext::kind() == GLContext::Kind::WINDOW;
    bool drew = false;
    while (!loop->isEnded()) {
        auto start = clock::now();
        last = _frameLimit > 0 && _framesRun + 1 >= _frameLimit;
        // A window whose game is in the background (animation stopped) runs no
        // frames: it only waits for its events, so restoring it goes on.
        if (!last && !loop->isAnimating() && window) {
            GLContext::waitEvents(_animationInterval);
            ++_framesRun;
            if (GLContext::shouldClose()) loop->end();
            continue;
        }
        // What came while the last frame was shown, and while the loop waited
        // for this one, reaches the listeners before this frame's update. An
        // end among it ends the loop before the frame; the background waits.
        GLContext::pollEvents();
        if (GLContext::shouldClose()) loop->end();
        if (loop->isEnded()) break;
        if (!last && !loop->isAnimating() && window) continue;
        loop->mainLoop();
        drew = true;
        ++_framesRun;
        if (last) break;
        if (GLContext::shouldClose()) loop->end();
        if (Services::getFixedDeltaTime() <= 0.f) {
            auto next = start +
                        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(_animationInterval));
            std::this_thread::sleep_until(next);
        }
    }
    return drew;
}

int Application::saveScreenshot() {
    if (_screenshotPath.empty()) return 0;
    if (GLContext::available() && !GLContext::frameKept()) {
        fprintf(stderr, "the screenshot '%s' was not written: the game ended before it drew a frame\n",
                _screenshotPath.c_str());
        return 3;
    }
    if (!GLContext::saveKeptFrame(_screenshotPath)) {
        fprintf(stderr, "the screenshot '%s' could not be written\n", _screenshotPath.c_str());
        return 3;
    }
    return 0;
}

}  // namespace cc
