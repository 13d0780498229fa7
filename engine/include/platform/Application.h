// The application loop. The game derives its delegate from Application.
#pragma once
#include <string>

namespace cc {

class FrameLoop;

class Application {
public:
    Application();
    // The order of these operations is fixed.
    virtual ~Application();
    virtual bool onLaunchFinished() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    virtual void setAnimationInterval(float interval);
    virtual void initGLContextAttrs() {}
    virtual int getCurrentLanguage();
    virtual std::string getCurrentLanguageCode();
    virtual int getTargetPlatform();
    virtual bool openURL(const std::string& url);

    static Application* getInstance();

    // Calls initGLContextAttrs and onLaunchFinished, then runs frames until the
    // director ends (or the frame limit is reached), runs the loop-end work
    // (Services::runLoopEndWork) and closes the GL context. Returns the exit code.
    int run();

    // Ends the loop after this many frames (0: no limit).
    void setFrameLimit(long frames) { _frameLimit = frames; }
    long getFrameLimit() const { return _frameLimit; }
    // The exit code of run() when onLaunchFinished returns false (1 unless set).
    void setLaunchFailureCode(int code) { _launchFailureCode = code; }
    // With a frame limit: the last frame drawn is written to this PNG file when
    // the run ends, at the limit or earlier when the game ends itself. A frame
    // that cannot be written, or a run that drew none, ends with exit code 3.
    void setScreenshotPath(const std::string& path) { _screenshotPath = path; }
    const std::string& getScreenshotPath() const { return _screenshotPath; }
    long framesRun() const { return _framesRun; }
    float getAnimationInterval() const { return _animationInterval; }

private:
    int launchAndRunFrames();
    // Runs frames until the loop ends or the frame limit is reached, setting
    // `last` before each; true when at least one frame ran.
    bool runFrames(FrameLoop* loop, bool& last);
    // Writes the last frame kept to the screenshot file, when one is named;
    // returns the run's exit code (0, or 3 when it is not written).
    int saveScreenshot();

    float _animationInterval = 1.0f / 60.0f;
    long _frameLimit = 0;
    std::string _screenshotPath;
    long _framesRun = 0;
    int _launchFailureCode = 1;
};

}  // namespace cc
