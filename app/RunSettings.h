// Settings for scripted runs, read from the environment by the program entry:
// GAME_HOST_FRAMES=N ends the main loop after N frames (exit code 0);
// GAME_HOST_DT=seconds advances the clock by that fixed step every frame, without sleeping;
// GAME_HOST_SCREENSHOT=file.png writes the last frame of a GAME_HOST_FRAMES run as a PNG file.
#pragma once

namespace cc {
class Application;
}

// Applies the settings to the application and director; returns false (with a
// message on stderr) when a setting is present but not a valid number.
bool app_apply_run_settings(cc::Application& app);
