#include "storage/UserDefault.h"

#include <tinyxml2.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace cc {

namespace {
UserDefault* g_userDefault = nullptr;
std::string g_filePath;
const char* const kRoot = "userDefaultRoot";

// Keys that are XML names become element names; any other key is kept as the
// "key" attribute of an "entry" element, so no key can break the file.
bool is_xml_name(const std::string& key) {
    if (key.empty() || key == "entry") return false;
    if (key.size() >= 3 && strncasecmp(key.c_str(), "xml", 3) == 0) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digitOrMark = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && digitOrMark))) return false;
    }
    return true;
}
}  // namespace

const std::string& UserDefault::getXMLFilePath() {
    if (g_filePath.empty()) g_filePath = FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
    return g_filePath;
}

bool UserDefault::isXMLFileExist() {
    FILE* f = fopen(getXMLFilePath().c_str(), "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) g_userDefault = new UserDefault();
    return g_userDefault;
}

// Scripts may hold the instance, so it is reset in place, never freed; the
// fresh state follows the writable path again.
void UserDefault::destroyInstance() {
    g_filePath.clear();
    if (g_userDefault) *g_userDefault = UserDefault();
}

UserDefault::UserDefault() {
    g_filePath.clear();
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(getXMLFilePath().c_str()) != tinyxml2::XML_SUCCESS) return;
    const tinyxml2::XMLElement* root = doc.FirstChildElement(kRoot);
    if (!root) {
        log("UserDefault: '%s' has no %s; starting empty", getXMLFilePath().c_str(), kRoot);
        return;
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = strcmp(e->Name(), "entry") == 0 ? e->Attribute("key") : e->Name();
        if (key && *key) _values[key] = e->GetText() ? e->GetText() : "";
    }
}

const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void UserDefault::set(const char* key, const std::string& text) {
    if (!key || !*key) {
        log("UserDefault: a value without a key is refused");
        return;
    }
    _values[key] = text;
    save();
}

bool UserDefault::save() const {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRoot);
    doc.InsertEndChild(root);
    for (const auto& kv : _values) {
        tinyxml2::XMLElement* e;
        if (is_xml_name(kv.first)) {
            e = root->InsertNewChildElement(kv.first.c_str());
        } else {
            e = root->InsertNewChildElement("entry");
            e->SetAttribute("key", kv.first.c_str());
        }
        e->SetText(kv.second.c_str());
    }
    // A whole new file replaces the old one in one rename, so a crash while
    // writing never leaves half a file.
    std::string path = FileUtils::getInstance()->confineToWritablePath(getXMLFilePath(), "UserDefault", true);
    if (path.empty()) return false;
    std::string temporary = path + ".tmp";
    if (doc.SaveFile(temporary.c_str()) != tinyxml2::XML_SUCCESS || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        log("UserDefault: cannot write '%s'", getXMLFilePath().c_str());
        return false;
    }
    return true;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const std::string* v = find(key);
    return v ? *v == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const std::string* v = find(key);
    return v ? int(strtol(v->c_str(), nullptr, 10)) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.f); }
float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    const std::string* v = find(key);
    return v ? strtof(v->c_str(), nullptr) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }
double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const std::string* v = find(key);
    return v ? strtod(v->c_str(), nullptr) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }
std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { set(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { set(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) {
    char text[64];
    snprintf(text, sizeof text, "%.9g", double(value));
    set(key, text);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char text[64];
    snprintf(text, sizeof text, "%.17g", value);
    set(key, text);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) { set(key, value); }

void UserDefault::flush() { save(); }

}  // namespace cc
