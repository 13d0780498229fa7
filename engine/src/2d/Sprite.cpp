/*
 * Loads frame lists from XML property lists into a shared cache of named sprite frames, and keeps
 * sprites and the batch nodes that list them in step. A small plist reader turns a file into a
 * ValueMap, and addFramesFromContent reads one of four frame formats from it, storing one retained
 * SpriteFrame per name; format 3 also records aliases. A Sprite takes its texture, rectangle,
 * rotation and offset from a frame or a texture, and derives its content size and draw offset from
 * them. A SpriteBatchNode keeps its sprites in _descendants, each retained once while listed and
 * given an atlas index. Joining and leaving mostly run through appendChild and
 * removeSpriteFromAtlas, so the list, the indices and each sprite's _batchNode link agree.
 */
#include "2d/Sprite.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"
#include "base/Value.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cc {

namespace {

// ---- property lists --------------------------------------------------------

Value plistValue(const tinyxml2::XMLElement* e, int depth);

// Reads a plist dict, whose children alternate key and value elements, into a map; a later
// duplicate key overwrites an earlier one, and a key with no text is stored under the empty
// string.
ValueMap plistDict(const tinyxml2::XMLElement* e, int depth) {
    ValueMap map;
    for (const tinyxml2::XMLElement* key = e->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // The value is simply the next element after the key, whatever its name; a trailing key
        // with no element after it ends the dict.
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) break;
        map[key->GetText() ? key->GetText() : ""] = plistValue(value, depth + 1);
    }
    return map;
}

// Turns one plist element into a Value, recursing through dict and array; a null element or an
// unknown element name gives an empty Value.
Value plistValue(const tinyxml2::XMLElement* e, int depth) {
    // Nesting deeper than any frame list needs is cut off, so a hostile file
    // cannot exhaust the stack.
    if (!e || depth > 32) return Value();
    std::string name = e->Name();
    const char* text = e->GetText();
    if (name == "dict") return Value(plistDict(e, depth));
    if (name == "array") {
        ValueVector list;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            list.push_back(plistValue(c, depth + 1));
        return Value(std::move(list));
    }
    if (name == "string") return Value(text ? text : "");
    // atoi and atof read as much of a number as they can, so malformed text gives 0 or a partial
    // value rather than failing.
    if (name == "integer") return Value(text ? atoi(text) : 0);
    if (name == "real") return Value(text ? atof(text) : 0.0);
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    return Value();
}

// Accepts either a plist root wrapping a dict or a bare dict root; anything else, or XML that does
// not parse, returns false and leaves out unchanged.
bool parsePlist(const std::string& content, ValueMap& out) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root && std::string(root->Name()) == "plist") root = root->FirstChildElement("dict");
    if (!root || std::string(root->Name()) != "dict") return false;
    out = plistDict(root, 0);
    return true;
}

// The numbers of "{a,b}" or "{{a,b},{c,d}}" in order; missing ones are 0.
std::vector<float> numbersOf(const std::string& text, size_t count) {
    // Example: "{{2,3},{40,50}}" with count 4 gives 2, 3, 40, 50; "{5}" with count 2 gives 5 then
    // a padded 0.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p && numbers.size() < count) {
        // A lone sign or dot that strtof cannot read leaves end equal to p, so the pointer steps
        // one character to keep the loop moving.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            numbers.push_back(strtof(p, &end));
            if (end == p)
                ++p;
            else
                p = end;
        } else {
            ++p;
        }
    }
    // Pads with zeros when fewer numbers were found; the loop stops at count, so the size is never
    // larger.
    numbers.resize(count, 0.f);
    return numbers;
}

Rect rectOf(const Value& v) {
    auto n = numbersOf(v.asString(), 4);
    return Rect(n[0], n[1], n[2], n[3]);
}
Vec2 vecOf(const Value& v) {
    auto n = numbersOf(v.asString(), 2);
    return Vec2(n[0], n[1]);
}
Size sizeOf(const Value& v) {
    auto n = numbersOf(v.asString(), 2);
    return Size(n[0], n[1]);
}
// Missing keys yield the shared Value::Null, so callers can chain conversions without checking for
// absence.
const Value& field(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

// Lists the keys of the "frames" dict; used to find which cached names a frame list added.
std::vector<std::string> frameNamesOf(const ValueMap& plist) {
    std::vector<std::string> names;
    for (const auto& entry : field(plist, "frames").asValueMap()) names.push_back(entry.first);
    return names;
}

// The one cache behind SpriteFrameCache::getInstance, made on first use and cleared by
// destroyInstance.
SpriteFrameCache* g_frameCache = nullptr;

}  // namespace

// ---- SpriteFrame -------------------------------------------------------------

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

// Goes through the setters, not the fields, for the rectangle, offset and original size; rotation
// is stored directly.
void SpriteFrame::initFrame(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    setRect(rect);
    _rotated = rotated;
    setOffset(offset);
    setOriginalSize(originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2(0.f, 0.f), rect.size);
}

// A frame made from a file name holds no texture yet; getTexture loads it through the texture
// cache on first use.
SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (filename.empty()) return nullptr;
    auto* frame = new SpriteFrame();
    frame->_textureFilename = filename;
    frame->initFrame(rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(0.f, 0.f), rect.size);
}

// The frame retains the texture through setTexture and is returned autoreleased, so a caller that
// keeps it must retain it.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->initFrame(rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

// Copies every field directly, and shares the texture through setTexture, so the copy holds its
// own retain on it.
SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    copy->_textureFilename = _textureFilename;
    copy->setTexture(_texture);
    copy->_rect = _rect;
    copy->_rectInPixels = _rectInPixels;
    copy->_rotated = _rotated;
    copy->_offset = _offset;
    copy->_offsetInPixels = _offsetInPixels;
    copy->_originalSize = _originalSize;
    copy->_originalSizeInPixels = _originalSizeInPixels;
    copy->autorelease();
    return copy;
}

Texture2D* SpriteFrame::getTexture() {
    // Lazy load: only a frame with a file name and no texture yet asks the texture cache, and a
    // failed load leaves the texture null so a later call tries again.
    if (!_texture && !_textureFilename.empty()) setTexture(TextureCache::getInstance()->addImage(_textureFilename));
    return _texture;
}

// Retaining the new texture before releasing the old keeps it alive even if the old reference was
// the last thing holding it.
void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// ---- SpriteFrameCache --------------------------------------------------------

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Created without init; its maps start empty.
    if (!g_frameCache) g_frameCache = new SpriteFrameCache();
    return g_frameCache;
}

// Releases the cache's own reference and clears the pointer, so the next getInstance builds a
// fresh cache.
void SpriteFrameCache::destroyInstance() {
    if (g_frameCache) g_frameCache->release();
    g_frameCache = nullptr;
}

// Releases every cached frame and clears the aliases.
SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::init() {
    removeSpriteFrames();
    return true;
}

// The file is parsed here only to find the texture name, and addFramesFromContent parses the same
// text again to read the frames.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (plist.empty()) return;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    std::string why;
    // why receives the file utility's reason for a failed read, and it is appended to the log line
    // when not empty.
    std::string content = files->getXmlTextFromFile(fullPath, &why);
    ValueMap map;
    if (content.empty() || !parsePlist(content, map)) {
        log("SpriteFrameCache: cannot read the frame list '%s'%s", plist.c_str(),
            why.empty() ? "" : (": " + why).c_str());
        return;
    }
    const ValueMap& meta = field(map, "metadata").asValueMap();
    std::string textureFile = field(meta, "textureFileName").asString();
    // textureFileName is preferred; realTextureFileName is used only when the first is missing or
    // empty.
    if (textureFile.empty()) textureFile = field(meta, "realTextureFileName").asString();
    if (!textureFile.empty()) {
        // A texture name from the metadata is taken relative to the plist's own full path.
        textureFile = files->fullPathFromRelativeFile(textureFile, fullPath);
    } else {
        // With no name in the metadata, the texture shares the plist's name with its extension
        // replaced: "ui/atlas.plist" gives "ui/atlas.png".
        textureFile = plist;
        size_t dot = textureFile.find_last_of('.');
        size_t slash = textureFile.find_last_of('/');
        // A dot counts as an extension only after the last slash, so "a.b/frames" gives
        // "a.b/frames.png" instead of "a.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) textureFile.erase(dot);
        textureFile += ".png";
    }
    addFramesFromContent(content, nullptr, textureFile, fullPath);
}

// Unlike the one-argument form, an unreadable file is left for addFramesFromContent to reject,
// which logs only the plist path.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    if (plist.empty() || textureFileName.empty()) return;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    addFramesFromContent(files->getXmlTextFromFile(fullPath, nullptr), nullptr, textureFileName, fullPath);
}

// The given texture is used as is; the empty texture file name is never looked up because the
// texture is non-null.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (plist.empty() || !texture) return;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    addFramesFromContent(files->getXmlTextFromFile(fullPath, nullptr), texture, "", fullPath);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    if (!texture) return;
    addFramesFromContent(plistContent, texture, "", "");
}

// Shared by every add call. It parses the text, finds the texture (the given one, else a load by
// textureFile), checks the format, and stores one frame per name under "frames".
void SpriteFrameCache::addFramesFromContent(const std::string& content, Texture2D* texture,
                                            const std::string& textureFile, const std::string& plistPath) {
    ValueMap map;
    if (content.empty() || !parsePlist(content, map)) {
        log("SpriteFrameCache: cannot read the frame list '%s'", plistPath.c_str());
        return;
    }
    // A null texture asks the texture cache to load textureFile; a failed load ends the call
    // without adding frames.
    if (!texture) texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        if (textureFile.empty()) log("SpriteFrameCache: the frame list '%s' names no texture", plistPath.c_str());
        return;  // else the texture cache has logged the file and why it does not load
    }
    const ValueMap& meta = field(map, "metadata").asValueMap();
    // Formats 0 to 3 are read below; any other number rejects the whole list.
    int format = field(meta, "format").asInt();
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: frame list format %d is not supported", format);
        return;
    }
    for (const auto& entry : field(map, "frames").asValueMap()) {
        const std::string& name = entry.first;
        const ValueMap& f = entry.second.asValueMap();
        // A name already cached is kept, so the first list to define a name wins; addSpriteFrame,
        // by contrast, replaces.
        if (_frames.count(name)) continue;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (format == 0) {
            rect = Rect(field(f, "x").asFloat(), field(f, "y").asFloat(), field(f, "width").asFloat(),
                        field(f, "height").asFloat());
            offset = Vec2(field(f, "offsetX").asFloat(), field(f, "offsetY").asFloat());
            // Original sizes are made positive here; only format 0 does this.
            original = Size(std::abs(field(f, "originalWidth").asFloat()),
                            std::abs(field(f, "originalHeight").asFloat()));
        } else if (format == 1 || format == 2) {
            rect = rectOf(field(f, "frame"));
            // Format 1 has no rotation, so its rotated key is ignored even if present.
            rotated = format == 2 && field(f, "rotated").asBool();
            offset = vecOf(field(f, "offset"));
            original = sizeOf(field(f, "sourceSize"));
        } else {
            Size spriteSize = sizeOf(field(f, "spriteSize"));
            Rect textureRect = rectOf(field(f, "textureRect"));
            // The rectangle's size comes from spriteSize when that width is positive, else from
            // the textureRect's size.
            rect = Rect(textureRect.origin, spriteSize.width > 0.f ? spriteSize : textureRect.size);
            rotated = field(f, "textureRotated").asBool();
            offset = vecOf(field(f, "spriteOffset"));
            original = sizeOf(field(f, "spriteSourceSize"));
            // Each alias maps to the frame's real name; an alias used twice points at the last
            // frame that listed it.
            for (const Value& alias : field(f, "aliases").asValueVector()) {
                std::string aliasName = alias.asString();
                if (!aliasName.empty()) _aliases[aliasName] = name;
            }
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        // createWithTexture returns the frame autoreleased, so this retain is the cache's
        // reference, released in removeNames or removeSpriteFrames.
        frame->retain();
        _frames[name] = frame;
    }
}

// Adds or replaces a frame under a name; a null frame or empty name is ignored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame || frameName.empty()) return;
    // Retaining before releasing the old entry keeps the frame alive when the same frame is added
    // again under its own name.
    frame->retain();
    auto found = _frames.find(frameName);
    if (found != _frames.end()) {
        found->second->release();
        found->second = frame;
    } else {
        _frames[frameName] = frame;
    }
}

// A real frame name beats an alias of the same spelling; an alias whose target is no longer cached
// gives null.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    if (found != _frames.end()) return found->second;
    auto alias = _aliases.find(name);
    if (alias == _aliases.end()) return nullptr;
    found = _frames.find(alias->second);
    return found == _frames.end() ? nullptr : found->second;
}

// Releases and erases each named frame that is present, skipping unknown names, then drops every
// alias whose target frame is gone, so no alias is left dangling.
void SpriteFrameCache::removeNames(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        auto found = _frames.find(name);
        if (found == _frames.end()) continue;
        found->second->release();
        _frames.erase(found);
    }
    for (auto it = _aliases.begin(); it != _aliases.end();) {
        if (_frames.count(it->second))
            ++it;
        else
            it = _aliases.erase(it);
    }
}

// An alias is resolved to the real frame name first, so removing by alias removes the frame and
// every alias of it.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto alias = _aliases.find(name);
    removeNames({alias == _aliases.end() ? name : alias->second});
}

// Reads the list again and removes only the frame names it defines, whichever list first added
// them.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    if (plist.empty()) return;
    FileUtils* files = FileUtils::getInstance();
    removeSpriteFramesFromFileContent(files->getXmlTextFromFile(files->fullPathForFilename(plist), nullptr));
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    ValueMap map;
    if (plistContent.empty() || !parsePlist(plistContent, map)) return;
    removeNames(frameNamesOf(map));
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    std::vector<std::string> names;
    // getTexture is non-const and may load the texture of a frame that was added with only a file
    // name.
    for (const auto& entry : _frames)
        if (entry.second->getTexture() == texture) names.push_back(entry.first);
    removeNames(names);
}

// A reference count of 1 means only the cache's own retain is left, so no sprite or other holder
// uses the frame.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> names;
    for (const auto& entry : _frames)
        if (entry.second->getReferenceCount() == 1) names.push_back(entry.first);
    removeNames(names);
}

// Releases the cache's reference on every frame; frames still retained elsewhere stay alive.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
    _aliases.clear();
}

// ---- Sprite ------------------------------------------------------------------

Sprite::~Sprite() {
    // A batch node holds every sprite it lists, so none is listed any more here.
    if (_spriteFrame) _spriteFrame->release();
    if (_texture) _texture->release();
}

// Both setTexture and setTextureRect drop any kept sprite frame, so the sprite afterwards shows
// the texture rectangle without a frame.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// Gives null when the texture cache cannot load the file.
Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect, false) : nullptr;
}

// The rectangle is the whole texture in content size, not rotated.
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(0.f, 0.f), texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    Sprite* sprite = create();
    sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

// Unlike setTexture, the sprite keeps and retains the frame, so getSpriteFrame returns it
// unchanged.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

// Looks the name up in the shared cache, aliases included; an unknown name is logged and gives
// null.
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named '%s'", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite::setTexture: refused, the texture is null");
        return;
    }
    // Setting the texture already in use returns here and keeps the current sprite frame.
    if (texture == _texture) return;
    // A new texture no longer matches the kept frame, so the frame is dropped before the switch.
    dropSpriteFrame();
    texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::dropSpriteFrame() {
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = nullptr;
}

// Loads through the texture cache, then shows the whole texture with no offset, even if the
// texture was already the sprite's own.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        // The texture cache has logged the file and why it does not load.
        if (filename.empty()) log("Sprite::setTexture: refused, no file name");
        return;
    }
    setTexture(texture);
    // Cleared before setTextureRect because updateOffset reads it to place the quad.
    _unflippedOffset = Vec2(0.f, 0.f);
    setTextureRect(Rect(Vec2(0.f, 0.f), texture->getContentSize()));
}

// Order matters: the offset is set first for updateOffset, and both setTexture and setTextureRect
// drop the kept frame, so the new frame is stored only after them.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite::setSpriteFrame: refused, the frame is null");
        return;
    }
    _unflippedOffset = frame->getOffset();
    // A frame whose texture cannot be loaded leaves the sprite's current texture in place, though
    // its rectangle is still applied.
    if (Texture2D* texture = frame->getTexture()) setTexture(texture);
    // The frame's original size becomes the content size; its rectangle is the trimmed part that
    // is drawn.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite::setSpriteFrame: no sprite frame named '%s'", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// With no kept frame, builds a new autoreleased frame from the current texture, rectangle,
// rotation, offset and content size; null when there is no texture.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (_spriteFrame) return _spriteFrame;
    if (!_texture) return nullptr;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, getContentSize());
}

// Compares rectangle, texture and unflipped offset only; rotation and original size are not
// checked.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame->getRect().equals(_rect) && frame->getTexture() == _texture && frame->getOffset() == _unflippedOffset;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    log("Sprite::setDisplayFrameWithAnimationName: no animation '%s' with frame %ld", animationName.c_str(),
        static_cast<long>(frameIndex));
}

// Plain form: not rotated, with the untrimmed size equal to the rectangle's size.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Content size is the untrimmed size and the vertex rectangle is the trimmed part; both must be
// set before updateOffset, which reads them.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    dropSpriteFrame();
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    updateOffset();
    // Marks the quad as needing a rebuild.
    _dirty = true;
}

void Sprite::updateOffset() {
    // The trimmed rectangle sits centred in the untrimmed size, moved by the offset.
    const Size& content = getContentSize();
    // Example: content 100x80, rect 60x40 and offset (5,-3) give (25,17); flipped on X the result
    // is (15,17).
    float x = (_flippedX ? -_unflippedOffset.x : _unflippedOffset.x) + (content.width - _rect.size.width) / 2.f;
    float y = (_flippedY ? -_unflippedOffset.y : _unflippedOffset.y) + (content.height - _rect.size.height) / 2.f;
    _offsetPosition = Vec2(x, y);
}

// No-op when unchanged; otherwise the offset is recomputed because flipping mirrors it.
void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateOffset();
    _dirty = true;
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateOffset();
    _dirty = true;
}

// Moves the sprite from its old batch to the new one, or out of batches when given null.
void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    if (batchNode == _batchNode) return;
    SpriteBatchNode* old = _batchNode;
    // Clearing the link first makes the old batch's removeSpriteFromAtlas skip resetting the
    // sprite, and means appendChild below sees a sprite not yet in the new batch.
    _batchNode = nullptr;
    if (old) old->removeSpriteFromAtlas(this);
    if (!batchNode) {
        _atlasIndex = INDEX_NOT_INITIALIZED;
        _textureAtlas = nullptr;
        return;
    }
    // appendChild sets the same atlas again; setting it here as well keeps the sprite's atlas
    // current before the append.
    _textureAtlas = batchNode->getTextureAtlas();
    batchNode->appendChild(this);
}

// A sprite in a batch takes its sprite children out of the batch's list before the node tree drops
// them.
void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode) {
        for (Node* child : getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

// ---- SpriteBatchNode -----------------------------------------------------------

SpriteBatchNode::~SpriteBatchNode() {
    // The list is swapped out first, so any call back into this batch during teardown sees an
    // empty list.
    std::vector<Sprite*> sprites;
    sprites.swap(_descendants);
    for (Sprite* sprite : sprites) {
        // The link is cleared directly rather than through setBatchNode, which would call back
        // into this dying batch.
        sprite->_batchNode = nullptr;
        sprite->setAtlasIndex(Sprite::INDEX_NOT_INITIALIZED);
        sprite->setTextureAtlas(nullptr);
        // Balances the retain taken when the sprite was listed.
        sprite->release();
    }
    if (_textureAtlas) _textureAtlas->release();
    if (_texture) _texture->release();
}

// A null texture or negative capacity is refused; the atlas starts with the given capacity.
bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (!texture || capacity < 0) return false;
    setTexture(texture);
    setTextureAtlas(TextureAtlas::createWithTexture(texture, capacity));
    return true;
}

ssize_t SpriteBatchNode::getCapacity() const { return _textureAtlas ? _textureAtlas->getCapacity() : 0; }

// Every listed sprite is pointed at the new atlas, so the sprites and the batch keep the same
// atlas.
void SpriteBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas == _textureAtlas) return;
    if (atlas) atlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
    for (Sprite* sprite : _descendants) sprite->setTextureAtlas(atlas);
}

// A file the texture cache cannot load gives null, because createWithTexture refuses a null
// texture.
SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, ssize_t capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    if (!texture || capacity < 0) return nullptr;
    SpriteBatchNode* batch = create();
    batch->initWithTexture(texture, capacity);
    return batch;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// Lists the child only if Node::addChild really made this batch its parent.
void SpriteBatchNode::joined(Node* child) {
    if (child->getParent() != this) return;
    // Every caller has already checked with dynamic_cast that the child is a Sprite.
    if (auto* sprite = static_cast<Sprite*>(child)) sprite->setBatchNode(this);
}

// Non-sprite children are refused and logged in each addChild form; sprites are added to the node
// tree, then listed.
void SpriteBatchNode::addChild(Node* child) {
    if (!dynamic_cast<Sprite*>(child)) {
        log("SpriteBatchNode::addChild: refused, only sprites join a batch node");
        return;
    }
    Node::addChild(child);
    joined(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (!dynamic_cast<Sprite*>(child)) {
        log("SpriteBatchNode::addChild: refused, only sprites join a batch node");
        return;
    }
    Node::addChild(child, localZOrder);
    joined(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!dynamic_cast<Sprite*>(child)) {
        log("SpriteBatchNode::addChild: refused, only sprites join a batch node");
        return;
    }
    Node::addChild(child, localZOrder, tag);
    joined(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!dynamic_cast<Sprite*>(child)) {
        log("SpriteBatchNode::addChild: refused, only sprites join a batch node");
        return;
    }
    Node::addChild(child, localZOrder, name);
    joined(child);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Only a direct child leaves the list here; removeSpriteFromAtlas then autoreleases it to
    // balance the list's retain.
    if (sprite && sprite->getParent() == this) removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

// Each sprite child leaves the list before the node tree removes them all.
void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(sprite);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite) return;
    // A sprite leaves a batch's list whenever it leaves the batch, so only a
    // sprite that names this batch can be in the list already: it is found at
    // its atlas index, else by a search. Filling a batch stays linear.
    if (sprite->getBatchNode() == this) {
        ssize_t index = sprite->getAtlasIndex();
        if (index >= 0 && index < ssize_t(_descendants.size()) && _descendants[size_t(index)] == sprite) return;
        if (std::find(_descendants.begin(), _descendants.end(), sprite) != _descendants.end()) return;
    }
    if (sprite->getBatchNode() != this) {
        // Leaves its old batch node and points at this one without coming back here.
        if (SpriteBatchNode* old = sprite->getBatchNode()) old->removeSpriteFromAtlas(sprite);
        sprite->_batchNode = this;
        sprite->setTextureAtlas(_textureAtlas);
    }
    // Capacity grows before the push, so the atlas always has room for every listed sprite.
    if (ssize_t(_descendants.size()) >= getCapacity()) increaseAtlasCapacity();
    // The list holds one retain per sprite, released or autoreleased when the sprite leaves it.
    sprite->retain();
    _descendants.push_back(sprite);
    sprite->setAtlasIndex(ssize_t(_descendants.size()) - 1);
}

// Lists a sprite by z, using z as its atlas index instead of its list position, so indices may
// skip numbers or repeat.
SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int tag) {
    if (!child) return this;
    child->setAtlasIndex(z);
    // Only a sprite with no parent is added to the node tree here; one already parented elsewhere
    // is not listed.
    if (child->getParent() == nullptr) Node::addChild(child, z, tag);
    if (child->getParent() != this) return this;
    if (child->getBatchNode() != this) {
        if (SpriteBatchNode* old = child->getBatchNode()) old->removeSpriteFromAtlas(child);
        child->_batchNode = this;
        child->setTextureAtlas(_textureAtlas);
    }
    auto it = std::find(_descendants.begin(), _descendants.end(), child);
    // A sprite already listed keeps its one retain and is taken out so it can be put back at its
    // new place.
    if (it == _descendants.end()) {
        child->retain();
    } else {
        _descendants.erase(it);
    }
    // Inserted before the first sprite whose index is at least z, which keeps the list sorted by
    // index when it already was.
    auto at = std::find_if(_descendants.begin(), _descendants.end(),
                           [z](Sprite* s) { return s->getAtlasIndex() >= z; });
    _descendants.insert(at, child);
    child->setAtlasIndex(z);
    return this;
}

// Appends the sprite when it is not in this batch, then gives it the requested index and rebuilds
// its quad.
void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    if (!sprite || index < 0) return;
    if (sprite->getBatchNode() != this) appendChild(sprite);
    // Indices above 1 << 20 stop after the append, so the growth loop below stays bounded.
    if (index > 1 << 20) return;
    while (_textureAtlas && index >= getCapacity()) increaseAtlasCapacity();
    // Example of growth before this: capacity 0 grows to 1, 2, 4, 6, 9 until the index fits.
    sprite->setAtlasIndex(index);
    sprite->updateTransform();
}

// Unknown sprites are ignored. A listed one is erased, every later sprite's index moves down by
// one to keep indices matching list positions, and the sprite's link to this batch is cleared.
void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    if (!sprite) return;
    auto it = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (it == _descendants.end()) return;
    for (auto later = it + 1; later != _descendants.end(); ++later)
        (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
    _descendants.erase(it);
    // A sprite that already points elsewhere, as setBatchNode arranges, keeps its own link, index
    // and atlas.
    if (sprite->_batchNode == this) {
        sprite->_batchNode = nullptr;
        sprite->setAtlasIndex(Sprite::INDEX_NOT_INITIALIZED);
        sprite->setTextureAtlas(nullptr);
    }
    // Deferred: the sprite may be in the middle of one of its own calls.
    sprite->autorelease();
}

// Counts the other listed sprites whose local z order is at most z: z orders -1, 0, 2, 5 with z 2
// give index 3.
ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    ssize_t index = 0;
    for (Sprite* s : _descendants)
        if (s != sprite && s->getLocalZOrder() <= z) ++index;
    return index;
}

// Numbers a subtree in draw order, children with negative z first, then the node, then the rest,
// and returns the next free index; the batch itself takes no number.
ssize_t SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, ssize_t index) {
    if (!parent) return index;
    // Example: A with children B at z -1 and C at z 1, starting at 0, gives B 0, A 1, C 2 and
    // returns 3.
    for (Node* child : parent->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) {
            if (s->getLocalZOrder() < 0) index = rebuildIndexInOrder(s, index);
        }
    if (parent != static_cast<Node*>(this)) {
        parent->setAtlasIndex(index);
        ++index;
    }
    for (Node* child : parent->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) {
            if (s->getLocalZOrder() >= 0) index = rebuildIndexInOrder(s, index);
        }
    return index;
}

// Follows the last sprite child down, which holds the highest index in the order
// rebuildIndexInOrder numbers; a leaf gives its own index.
ssize_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    auto& children = sprite->getChildren();
    // With no children the count minus one is -1, so the loop is skipped.
    for (ssize_t i = children.size() - 1; i >= 0; --i)
        if (auto* s = dynamic_cast<Sprite*>(children.at(i))) return highestAtlasIndexInChild(s);
    return sprite->getAtlasIndex();
}

// Follows the first sprite child down, the mirror of highestAtlasIndexInChild.
ssize_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    for (Node* child : sprite->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) return lowestAtlasIndexInChild(s);
    return sprite->getAtlasIndex();
}

// An index outside the children is ignored.
void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    if (index < 0 || index >= getChildrenCount()) return;
    removeChild(getChildren().at(index), doCleanup);
}

void SpriteBatchNode::reorderBatch(bool reorder) {
    if (!reorder) return;
    // Children are sorted by z first, so the numbering below follows the new order.
    sortAllChildren();
    ssize_t index = 0;
    for (Node* child : getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) index = rebuildIndexInOrder(s, index);
    // The list is re-sorted by the new indices, and visit draws the quads in list order; stable
    // sorting keeps equal indices in their old order.
    std::stable_sort(_descendants.begin(), _descendants.end(),
                     [](Sprite* a, Sprite* b) { return a->getAtlasIndex() < b->getAtlasIndex(); });
}

// Grows by about a third: (c + 1) * 4 / 3 is at least c + 1, so each call adds room, as 0 to 1 and
// 6 to 9.
void SpriteBatchNode::increaseAtlasCapacity() {
    if (_textureAtlas) _textureAtlas->resizeCapacity((getCapacity() + 1) * 4 / 3);
}

}  // namespace cc
