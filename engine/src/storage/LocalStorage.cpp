#include "storage/LocalStorage.h"

#include <tinyxml2.h>

#include <map>

#include "base/Log.h"

namespace cc {

namespace {
bool g_open = false;
std::string g_path;
std::map<std::string, std::string> g_items;

void save() {
    if (g_path.empty()) return;
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("localStorage");
    doc.InsertEndChild(root);
    for (const auto& kv : g_items) {
        tinyxml2::XMLElement* item = root->InsertNewChildElement("item");
        item->SetAttribute("key", kv.first.c_str());
        item->SetText(kv.second.c_str());
    }
    if (doc.SaveFile(g_path.c_str()) != tinyxml2::XML_SUCCESS) log("LocalStorage: cannot write '%s'", g_path.c_str());
}
}  // namespace

void LocalStorage::localStorageInit(const std::string& fullpath) {
    if (g_open) return;
    g_open = true;
    g_path = fullpath;
    g_items.clear();
    if (g_path.empty()) return;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(g_path.c_str()) != tinyxml2::XML_SUCCESS) return;  // a new store
    const tinyxml2::XMLElement* root = doc.FirstChildElement("localStorage");
    for (const tinyxml2::XMLElement* item = root ? root->FirstChildElement("item") : nullptr; item;
         item = item->NextSiblingElement("item")) {
        const char* key = item->Attribute("key");
        if (key) g_items[key] = item->GetText() ? item->GetText() : "";
    }
}

void LocalStorage::localStorageFree() {
    g_open = false;
    g_path.clear();
    g_items.clear();
}

void LocalStorage::localStorageSetItem(const std::string& key, const std::string& value) {
    if (!g_open) return;
    g_items[key] = value;
    save();
}

std::string LocalStorage::localStorageGetItem(const std::string& key) {
    if (!g_open) return "";
    auto it = g_items.find(key);
    return it == g_items.end() ? "" : it->second;
}

void LocalStorage::localStorageRemoveItem(const std::string& key) {
    if (!g_open || !g_items.erase(key)) return;
    save();
}

bool LocalStorage::isOpen() { return g_open; }
const std::string& LocalStorage::path() { return g_path; }

}  // namespace cc
