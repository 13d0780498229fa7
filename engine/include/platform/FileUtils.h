// File access through search paths. Files that begin with the resource sign
// given to KVRResEncrypt are decrypted as they are read.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Value.h"

namespace cc {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();
    virtual ~FileUtils();

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;
    // The first search path and resolution order under which the file exists
    // (after the lookup dictionary renames it), as an absolute path (a
    // relative search path is taken from the current directory), else the
    // name unchanged.
    std::string fullPathForFilename(const std::string& filename) const;
    // The file name beside relativeFile (its directory part), or the name itself when absolute.
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;

    // Reads a whole file into a new malloc'd buffer (freed by the caller with free);
    // null when it cannot be read. Decrypts resources that carry the sign.
    unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size) const;
    std::string getStringFromFile(const std::string& filename) const;

    // A loader's look at the first bytes of a file before the rest is read:
    // up to `bytes` of them (fewer when the file is shorter) are given to
    // `refusal`, whose reason ("" to read on) refuses the file unread beyond
    // them. A file that carries the resource sign is read whole and
    // decrypted first, and its plain bytes are looked at.
    struct HeaderCheck {
        size_t bytes;
        std::function<std::string(const unsigned char* header, size_t length)> refusal;
    };
    // The check of a text file whose first character, after a UTF-8 byte
    // order mark and blanks, must be `first` (a file of blanks only reads on);
    // the reason is "it does not begin with <what> ('<first>')".
    static HeaderCheck textBeginningWith(char first, const std::string& what);
    // getFileData and getStringFromFile with the header looked at first; *why
    // (when given) says why a file was refused, "" for any other failure.
    // The string is the text after one leading UTF-8 byte order mark.
    unsigned char* getFileDataOfFormat(const std::string& filename, const char* mode, ssize_t* size,
                                       const HeaderCheck& check, std::string* why) const;
    std::string getStringFromFileOfFormat(const std::string& filename, const HeaderCheck& check,
                                          std::string* why) const;
    // The text of a file that must be an XML document (a property list, a
    // TMX map): "" with the reason in *why when its first bytes are not.
    std::string getXmlTextFromFile(const std::string& filename, std::string* why) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path) { _writablePath = path; }

    // Resolution orders: subdirectories tried under every search path, in order;
    // the empty order (the directory itself) is kept last when a list is set.
    void setSearchResolutionsOrder(const std::vector<std::string>& orders);
    void addSearchResolutionsOrder(const std::string& order, bool front = false);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return _searchResolutionsOrder; }

    // File names that resolve as other names: a map of text to text.
    void setFilenameLookupDictionary(const ValueMap& lookup);
    // Loads the lookup from a property list whose "filenames" dictionary holds
    // it ("metadata" "version", when present, must be 1).
    void loadFilenameLookupDictionaryFromFile(const std::string& filename);

    // Found full paths are cached; this forgets them.
    void purgeCachedEntries();

    // Size in bytes of the resolved file, -1 when it is not there.
    long getFileSize(const std::string& filepath) const;
    // Directory operations on the path as given (parents are created as needed;
    // removal is recursive and never follows links). Refuse "" and "/".
    bool createDirectory(const std::string& dirPath) const;
    bool removeDirectory(const std::string& dirPath) const;
    // Removes one file (not a directory).
    bool removeFile(const std::string& filepath) const;
    // Renames path/oldname to path/newname, replacing newname. Names may not
    // leave the directory (no '/').
    bool renameFile(const std::string& path, const std::string& oldname, const std::string& name) const;

    // Property lists (XML): the root dictionary or array, empty when the file or
    // data is missing or malformed. Data reads take a byte count (<= 0 gives empty).
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, int size) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    // Writes the map as a property list to the full path given.
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;

    // Whether a missing file is reported to the user (state only in this build).
    void setPopupNotify(bool notify) { _popupNotify = notify; }
    bool isPopupNotify() const { return _popupNotify; }

    // The canonical form of a path that lies inside the writable path (".."
    // and symbolic links resolved), or "" with one log line naming `who` and
    // the path the caller was given (`given`, when the path checked is made
    // from it, else `path`). With `strictlyInside`, the writable path itself
    // is refused too.
    std::string confineToWritablePath(const std::string& path, const char* who, bool strictlyInside = false,
                                      const std::string& given = "") const;

protected:
    FileUtils();

private:
    std::string resolve(const std::string& filename) const;
    unsigned char* readFileData(const std::string& filename, const char* mode, ssize_t* size, const HeaderCheck* check,
                                std::string* why) const;
    // writeStringToFile with its refusal logged under `who`, the call a script made.
    bool writeFileFor(const std::string& data, const std::string& fullPath, const char* who) const;
    std::string search(const std::string& filename) const;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _searchResolutionsOrder;
    ValueMap _filenameLookup;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    std::string _writablePath;
    bool _popupNotify = true;
};

}  // namespace cc
