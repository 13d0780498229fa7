// File helpers the extension tests share: what a file holds, and whether
// anything (a link included) stands at a path.
#pragma once
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace extension_test_files {

// The file's bytes, or "<none>" when it cannot be read.
inline std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<none>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Anything at the path, a link included (it is not followed).
inline bool present(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace extension_test_files
