/*
 * Draws fixed-size tiles cut from one texture through a TextureAtlas, and builds a text label that
 * maps each character of a string to one such tile. AtlasNode keeps a retained atlas and works out
 * how many tiles fit across and down the texture each time the texture or atlas changes.
 * LabelAtlas gets its texture, tile size and first character either directly or from a plist
 * dictionary read by readCharMapFile, which finds the texture next to the plist. setString grows
 * the atlas to fit the string, sets the content size and rebuilds one tile rectangle per
 * character.
 */
#include "2d/AtlasNode.h"

#include <tinyxml2.h>

#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cc {

// --- AtlasNode -------------------------------------------------------------

AtlasNode* AtlasNode::create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    // If init fails, the node is deleted and null is returned. Only a node that initialised fully
    // is autoreleased.
    auto* node = new AtlasNode();
    if (!node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

AtlasNode::~AtlasNode() {
    // Releases the retain taken in setTextureAtlas.
    if (_textureAtlas) _textureAtlas->release();
}

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    // An empty name is refused before the texture cache is asked. A null result from addImage is
    // refused by initWithTexture.
    if (tile.empty()) return false;
    return initWithTexture(TextureCache::getInstance()->addImage(tile), tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    // A count of zero is allowed and gives an atlas with no room yet; LabelAtlas::setString grows
    // it later.
    if (!texture || tileWidth <= 0 || tileHeight <= 0 || itemsToRender < 0) return false;
    TextureAtlas* atlas = TextureAtlas::createWithTexture(texture, itemsToRender);
    if (!atlas) return false;
    // The tile size is stored before setTextureAtlas, because that call runs calculateMaxItems,
    // which divides by it.
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    setTextureAtlas(atlas);
    calculateMaxItems();
    _quadsToDraw = itemsToRender;
    return true;
}

void AtlasNode::calculateMaxItems() {
    Texture2D* texture = getTexture();
    if (!texture || _itemWidth <= 0 || _itemHeight <= 0) {
        _itemsPerRow = _itemsPerColumn = 0;
        return;
    }
    // Integer division drops partial tiles. A 256-pixel-wide texture with 24-pixel items gives 10
    // per row.
    _itemsPerRow = texture->getPixelsWide() / _itemWidth;
    _itemsPerColumn = texture->getPixelsHigh() / _itemHeight;
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    // With no atlas, a non-null texture creates one with capacity 0. A null texture with no atlas
    // only resets the counts to 0.
    if (_textureAtlas) {
        _textureAtlas->setTexture(texture);
    } else if (texture) {
        setTextureAtlas(TextureAtlas::createWithTexture(texture, 0));
    }
    calculateMaxItems();
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    // Setting the same atlas does nothing. Otherwise the new atlas is retained before the old one
    // is released, so releasing the old one cannot free the new one.
    if (textureAtlas == _textureAtlas) return;
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
    calculateMaxItems();
}

void AtlasNode::setQuadsToDraw(ssize_t quadsToDraw) {
    // Negative counts are ignored and the old count stays.
    if (quadsToDraw < 0) return;
    _quadsToDraw = quadsToDraw;
}

// --- Character map files ---------------------------------------------------

namespace {

// The value element that follows <key>name</key> in the top dictionary.
const tinyxml2::XMLElement* plistValue(const tinyxml2::XMLElement* dict, const char* name) {
    // Only direct children of the dictionary are scanned. The first matching key wins, and a key
    // with no following element gives null.
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == "key" && e->GetText() && std::string(e->GetText()) == name)
            return e->NextSiblingElement();
    }
    return nullptr;
}

bool plistInt(const tinyxml2::XMLElement* dict, const char* name, int* out) {
    const tinyxml2::XMLElement* v = plistValue(dict, name);
    if (!v || !v->GetText()) return false;
    // std::stoi reads a leading integer, so "12px" gives 12. Text that is not a number, or is out
    // of int range, throws, and the throw is reported as false with out left unchanged.
    try {
        *out = std::stoi(v->GetText());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

bool readCharMapFile(const std::string& plistFile, CharMapFile* out) {
    // out is written only after every field has been read.
    if (!out || plistFile.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    std::string text = files->getXmlTextFromFile(plistFile, nullptr);
    if (text.empty()) return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    // Accepts a dictionary either inside a plist root or as the top element.
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : doc.FirstChildElement("dict");
    if (!dict) return false;
    const tinyxml2::XMLElement* texture = plistValue(dict, "textureFilename");
    CharMapFile result;
    if (!texture || !texture->GetText()) return false;
    // All three integer keys are required. A missing or unparsable one fails the whole read.
    if (!plistInt(dict, "itemWidth", &result.itemWidth) || !plistInt(dict, "itemHeight", &result.itemHeight) ||
        !plistInt(dict, "firstChar", &result.startChar))
        return false;
    std::string full = files->fullPathForFilename(plistFile);
    // The texture is found next to the plist. For example, "res/fonts/digits.plist" with
    // textureFilename "digits.png" gives "res/fonts/digits.png". A path with no slash leaves the
    // bare texture name.
    size_t slash = full.find_last_of('/');
    result.texturePath = (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + texture->GetText();
    *out = result;
    return true;
}

// --- LabelAtlas ------------------------------------------------------------

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    auto* label = new LabelAtlas();
    if (!label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    auto* label = new LabelAtlas();
    if (!label->initWithString(string, fntFile)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    CharMapFile map;
    if (!readCharMapFile(fntFile, &map)) return false;
    // The plist supplies the texture path, tile size and first character for the overload that
    // takes a file.
    return initWithString(string, map.texturePath, map.itemWidth, map.itemHeight, map.startChar);
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (charMapFile.empty()) return false;
    return initWithString(string, TextureCache::getInstance()->addImage(charMapFile), itemWidth, itemHeight,
                          startCharMap);
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    // The atlas starts with room for exactly the initial string's characters.
    if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(string.size()))) return false;
    // Must be set before setString, because updateAtlasValues subtracts it from each character.
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

void LabelAtlas::setString(const std::string& label) {
    _string = label;
    ssize_t length = static_cast<ssize_t>(_string.size());
    // Capacity only grows. A shorter string keeps the larger atlas and just draws fewer quads.
    if (_textureAtlas && length > _textureAtlas->getCapacity()) _textureAtlas->resizeCapacity(length);
    // For example, "12:30" with 16 by 24 tiles gives a content size of 80 by 24.
    setContentSize(Size(static_cast<float>(length * _itemWidth), static_cast<float>(_itemHeight)));
    updateAtlasValues();
    _quadsToDraw = length;
}

void LabelAtlas::updateAtlasValues() {
    _tileRects.clear();
    if (!_textureAtlas) return;
    // With no whole tile across the texture, no rectangles are made and the atlas is told to draw
    // zero quads.
    if (_itemsPerRow > 0) {
        for (unsigned char c : _string) {
            // Characters before the map's first one wrap around, as unsigned bytes do.
            int tile = static_cast<unsigned char>(c - _mapStartChar);
            // Tiles fill rows left to right. With 10 per row, 16 by 24 tiles and first char '0',
            // '7' is tile 7 at (112, 0), and tile 13 is at (48, 24).
            _tileRects.emplace_back(static_cast<float>((tile % _itemsPerRow) * _itemWidth),
                                    static_cast<float>((tile / _itemsPerRow) * _itemHeight),
                                    static_cast<float>(_itemWidth), static_cast<float>(_itemHeight));
        }
    }
    _textureAtlas->setTotalQuads(static_cast<ssize_t>(_tileRects.size()));
}

}  // namespace cc
