// User defaults: the persistent key-value settings of the game, kept in the XML
// file "UserDefault.xml" under the writable path. The sets of a frame are
// written together at the frame's end (and at a flush, and at the process's
// end), so a set costs the same however many keys the file holds, and what
// was set survives a kill once its frame has ended. A write changes only the
// keys this process set: under a lock beside the file, the file is read
// again (when another writer changed it) and merged, so two processes over
// one writable path keep each other's values.
#pragma once
#include <map>
#include <set>
#include <string>

namespace cc {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();
    virtual ~UserDefault() = default;

    // A missing key (or a null key) gives the default: false, 0, 0, 0, "".
    bool getBoolForKey(const char* key);
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    // A null or empty key is refused.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    // Writes the values set so far now, rather than at the frame's end.
    void flush();

    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

protected:
    UserDefault();

private:
    bool find(const char* key, std::string& value) const;
    void set(const char* key, const std::string& text);
    bool save(int waitMilliseconds, std::string* failure);
    bool writeMerged(const std::string& path, const std::string& temporary, std::string* failure);
    void saveAndReport(int waitMilliseconds);
    // The saves at each frame's end and at the process's end (registered with
    // the first instance).
    static void saveAtFrameEnd();
    static void saveAtEnd();
    // The file as last read, with this process's sets over it.
    std::map<std::string, std::string> _values;
    // The keys set since the last write that landed: the ones a write changes.
    std::set<std::string> _changed;
};

}  // namespace cc
