// Reading the engine's JSON editor files (see docs/editor-files.md): one load
// of one file, typed member access that names the offending field, the shared
// node kinds and node properties, and the guard against nested-file cycles.
// Every refusal logs exactly one line naming the file and the field.
#pragma once
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace cc {
class Node;
}

namespace studio {
namespace timeline {
class ActionTimeline;
}
namespace editorfile {

using Value = rapidjson::Value;
using Document = rapidjson::Document;

// One load of one file. The first refusal is logged; later ones are not, so a
// load that fails leaves exactly one line.
class Reader {
public:
    explicit Reader(const std::string& file) : _file(file) {}
    const std::string& file() const { return _file; }
    bool ok() const { return !_failed; }
    // Logs "editor file <file>: field '<field>': <problem>"; returns false.
    bool fail(const std::string& field, const std::string& problem);
    // Fails without a line of its own (a nested file already logged one).
    bool failQuietly() {
        _failed = true;
        return false;
    }

    // Optional members: absent leaves out unchanged and succeeds; present with
    // the wrong type fails. path names the object holding the member.
    bool str(const Value& obj, const std::string& path, const char* key, std::string& out);
    bool num(const Value& obj, const std::string& path, const char* key, float& out);
    bool integer(const Value& obj, const std::string& path, const char* key, int& out);
    bool boolean(const Value& obj, const std::string& path, const char* key, bool& out);
    // out stays null when absent.
    bool array(const Value& obj, const std::string& path, const char* key, const Value*& out);
    bool object(const Value& obj, const std::string& path, const char* key, const Value*& out);
    // [r, g, b] and [r, g, b, a], each 0 to 255.
    bool color3(const Value& obj, const std::string& path, const char* key, cc::Color3B& out);
    bool color4(const Value& obj, const std::string& path, const char* key, cc::Color4B& out);
    // A member that must be there.
    bool needStr(const Value& obj, const std::string& path, const char* key, std::string& out);

    static std::string field(const std::string& path, const char* key);
    static std::string item(const std::string& path, size_t index);

private:
    std::string _file;
    bool _failed = false;
};

// Reads and parses a file whose "kind" is one of kinds. Null, with one log
// line, when the file is missing, the JSON is malformed or the kind is wrong.
std::unique_ptr<Document> readFile(const std::string& file, const std::vector<std::string>& kinds,
                                   std::string* fullPath = nullptr);
// The same for text already in memory; name stands for the file in messages.
std::unique_ptr<Document> parseText(const std::string& name, const std::string& text,
                                    const std::vector<std::string>& kinds);
// Binary editor files are not read by this build: one log line naming the file.
void refuseBinary(const std::string& file);

// Files nested in one another (node and builder files) go at most this deep,
// the outermost counting as one: each level costs native stack.
constexpr size_t kMaxNestedFiles = 16;

// Marks a file as being loaded while it lives; cycle() is true when the file
// was already being loaded further up (a nested file that includes itself),
// tooDeep() when more than kMaxNestedFiles files are being loaded at once.
class NestGuard {
public:
    explicit NestGuard(const std::string& fullPath);
    ~NestGuard();
    bool cycle() const { return _cycle; }
    bool tooDeep() const { return _tooDeep; }
    NestGuard(const NestGuard&) = delete;
    NestGuard& operator=(const NestGuard&) = delete;

private:
    bool _cycle = false;
    bool _tooDeep = false;
};

// Widget kinds of node and UI files.
bool isWidgetKind(const std::string& kind);
// A file a widget of the file being loaded names, found as nested files are:
// through the search paths, else beside that file; the name as given when it
// is in neither place (the widget's loader then says it cannot be found).
std::string widgetFile(const std::string& name);
// Creates a widget of a widget kind with its members read (autoreleased).
// known is false for other kinds. Null with a logged refusal when a member is wrong.
cc::Node* createWidget(Reader& reader, const std::string& kind, const Value& obj, const std::string& path, bool& known);

// Creates a node of one of the kinds every node file knows (Node, Sprite,
// Layer, LayerColor, LayerGradient, Label, ParticleSystemQuad, Menu,
// MenuItemImage, MenuItemFont). known is false for other kinds. Null with a
// logged refusal when a member is wrong or a resource cannot be had.
cc::Node* createCommonNode(Reader& reader, const std::string& kind, const Value& obj, const std::string& path,
                           bool& known);
// Creates an object of a class registered with the object factory (its
// "customOptions" member must be an object when present). known is false when
// the factory lacks the class.
cc::Node* createCustomNode(Reader& reader, const std::string& kind, const Value& obj, const std::string& path,
                           bool& known);
// Hands a node made by createCustomNode its "customOptions" member through the
// UI-file reader's parse callback for the class, if it has one. The loader
// calls it once the common members are applied, so the callback sees them and
// what it sets stays.
void parseCustomOptions(const std::string& kind, cc::Node* node, const Value& obj);
// Applies name, tag, position, scale, rotation, skew, anchor, size,
// visibility, opacity, colour and z order.
bool applyNodeProperties(Reader& reader, cc::Node* node, const Value& obj, const std::string& path);

// Builds the node tree of a NODE object (the node-file loader's builder):
// null with a logged refusal. fullPath is the file's, for nested files.
cc::Node* buildTree(Reader& reader, const Value& obj, const std::string& path, const std::string& fullPath);
// Registers the "actions" of a loaded file with the UI action manager.
bool readFileActions(Reader& reader, const std::string& file, const Value& doc, cc::Node* root);

// Reads the "timeline" object of a node or timeline file into a new
// (autoreleased) timeline action; null with a logged refusal.
timeline::ActionTimeline* readTimeline(Reader& reader, const Value& obj, const std::string& path);

}  // namespace editorfile
}  // namespace studio
