// A zip archive read from memory.
#pragma once
#include <sys/types.h>

#include <string>

namespace cc {

class ZipFile {
public:
    // Null when the bytes are not a readable archive, and, with a log line
    // naming the member and its method, when a member is encrypted or
    // compressed otherwise than stored, deflate or bzip2. The bytes are copied.
    // Names without the UTF-8 flag that are no valid UTF-8 read as code page
    // 437, converted to UTF-8.
    static ZipFile* createWithBuffer(const void* buffer, unsigned long size);
    ~ZipFile();

    std::string getFirstFilename();
    // The next member's name; empty after the last.
    std::string getNextFilename();
    bool fileExists(const std::string& name) const;
    // A new malloc'd buffer with the member's bytes (freed by the caller), or null.
    unsigned char* getFileData(const std::string& name, ssize_t* size);

private:
    ZipFile() = default;
    struct Impl;
    Impl* _impl = nullptr;
};

}  // namespace cc
