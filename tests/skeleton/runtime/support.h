// Helpers shared by the skeleton runtime tests.
#pragma once
#include <string>

namespace skeleton {
struct Atlas;
struct SkeletonData;
struct SkeletonJson;
}  // namespace skeleton

namespace sktest {

// Counts the runtime's live allocations while it exists.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    long live() const;
    long total() const;
};

// Writes an RGBA PNG image of the given size.
void writePng(const std::string& path, int width, int height);

// A fresh directory under /tmp, removed with its files afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string _path;
};

std::string fixtureText(const std::string& name);

// The hand-made skeleton: its atlas over a 64x32 image, and the reader.
struct Hero {
    TempDir dir;
    skeleton::Atlas* atlas = nullptr;
    skeleton::SkeletonJson* json = nullptr;
    Hero();
    ~Hero();
    skeleton::SkeletonData* read(const std::string& text);
};

}  // namespace sktest
