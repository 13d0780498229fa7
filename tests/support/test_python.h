// The Python 3 interpreter that the tests' servers and archive makers run on:
// the one the build found (GAME_HOST_PYTHON, which ctest sets), else python3
// from the PATH.
#pragma once

#include <cstdlib>
#include <string>

inline std::string testPython() {
    const char* path = std::getenv("GAME_HOST_PYTHON");
    return path && *path ? path : "python3";
}
