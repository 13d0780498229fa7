// Windows program entry: runs the game in the current directory.
#ifdef _WIN32
#include <windows.h>

#include "app/AppDelegate.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    AppDelegate app;
    return cc::Application::getInstance()->run();
}
#endif
