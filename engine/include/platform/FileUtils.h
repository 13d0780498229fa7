// File access through search paths. Files that begin with the resource sign
// given to KVRResEncrypt are decrypted as they are read.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace cc {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();
    virtual ~FileUtils();

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;
    // The first search path under which the file exists, else the name unchanged.
    std::string fullPathForFilename(const std::string& filename) const;

    // Reads a whole file into a new malloc'd buffer (freed by the caller with free);
    // null when it cannot be read. Decrypts resources that carry the sign.
    unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size) const;
    std::string getStringFromFile(const std::string& filename) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path) { _writablePath = path; }

protected:
    FileUtils();

private:
    std::string resolve(const std::string& filename) const;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace cc
