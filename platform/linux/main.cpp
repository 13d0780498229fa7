// Program entry: runs the game in the current directory.
#include "app/AppDelegate.h"
#include "app/RunSettings.h"

int main() {
    AppDelegate app;
    if (!app_apply_run_settings(app)) return 2;
    return cc::Application::getInstance()->run();
}
