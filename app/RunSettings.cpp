#include "app/RunSettings.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "director/Director.h"
#include "platform/Application.h"

bool app_apply_run_settings(cc::Application& app) {
    bool ok = true;
    if (const char* frames = getenv("GAME_HOST_FRAMES")) {
        char* end = nullptr;
        errno = 0;
        long n = strtol(frames, &end, 10);
        if (errno || end == frames || *end || n <= 0) {
            fprintf(stderr, "GAME_HOST_FRAMES must be a positive whole number, got '%s'\n", frames);
            ok = false;
        } else {
            app.setFrameLimit(n);
        }
    }
    if (const char* dt = getenv("GAME_HOST_DT")) {
        char* end = nullptr;
        errno = 0;
        double parsed = strtod(dt, &end);
        // The loop steps by a float: a number beyond the float range would be
        // infinite there, and one below its smallest step 0 (no fixed step).
        float step = parsed > double(FLT_MAX) ? INFINITY : parsed < -double(FLT_MAX) ? -INFINITY : float(parsed);
        if (errno || end == dt || *end || !std::isfinite(step) || !(step > 0.f)) {
            fprintf(stderr, "GAME_HOST_DT must be a positive number of seconds, got '%s'\n", dt);
            ok = false;
        } else {
            cc::Director::getInstance()->setFixedDeltaTime(step);
        }
    }
    // Only 1 asks for headless drawing: "0" or "no" would otherwise draw in a
    // window while the caller believes the run is headless.
    if (const char* headless = getenv("GAME_HOST_HEADLESS")) {
        if (strcmp(headless, "1") != 0) {
            fprintf(stderr, "GAME_HOST_HEADLESS must be 1 or unset, got '%s'\n", headless);
            ok = false;
        }
    }
    if (const char* shot = getenv("GAME_HOST_SCREENSHOT")) {
        if (!*shot) {
            fprintf(stderr, "GAME_HOST_SCREENSHOT must name a PNG file\n");
            ok = false;
        } else if (!getenv("GAME_HOST_FRAMES")) {
            fprintf(stderr, "GAME_HOST_SCREENSHOT needs GAME_HOST_FRAMES: it saves the last frame of the run\n");
            ok = false;
        } else {
            app.setScreenshotPath(shot);
        }
    }
    return ok;
}
