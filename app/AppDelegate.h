// The application delegate: builds the script side at launch and passes the
// application's moves to the background and back to the engine.
#pragma once
#include "platform/Application.h"

class AppDelegate : public cc::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void initGLContextAttrs() override;
};

// The key that decrypts scripts and engine resources (a build setting).
const char* app_script_key();
