// TMX map documents read with tinyxml2: tile sets (inline or external), layer
// data as XML tiles, CSV, or base64 with optional zlib or gzip compression,
// object groups and properties; the layer and map nodes built from them.
#include "tilemap/TMX.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/Log.h"
#include "math/Whole.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include "TMXLayerInit.h"

namespace cc {

namespace {
// A TMX map, tile set or template file is an XML document: anything else is
// refused at its first bytes, with the reason in *why.
std::string readXmlFile(const std::string& path, std::string* why) {
    // Returns empty text on any refusal, which every caller here treats as failure.
    return FileUtils::getInstance()->getXmlTextFromFile(path, why);
}

// "" or ": " and the reason a file was refused.
std::string becauseOf(const std::string& why) { return why.empty() ? "" : ": " + why; }

// Decodes base64 text; whitespace is skipped, any other foreign character fails.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    // Each character adds 6 bits, and a byte is emitted whenever 8 or more are waiting. "TWFu"
    // (19, 22, 5, 46) yields 77, 97, 110. '=' ends the input, and fewer than 8 leftover bits are
    // dropped.
    out.clear();
    unsigned int buffer = 0;
    int bits = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z')
            v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z')
            v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9')
            v = ch - '0' + 52;
        else if (ch == '+')
            v = 62;
        else if (ch == '/')
            v = 63;
        else if (ch == '=')
            break;
        else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t')
            continue;
        else
            return false;
        // Bits shifted past the top of the unsigned buffer are discarded; only the low bits read
        // below matter.
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xff));
        }
    }
    return true;
}

// Inflates zlib or gzip data (detected from the header) to exactly `expected` bytes.
bool inflateData(const std::vector<unsigned char>& in, size_t expected, std::vector<unsigned char>& out) {
    // Output is sized to the expected count up front. Window bits 15+32 let zlib detect a zlib or
    // gzip header itself. Success rests on the stream producing exactly `expected` bytes,
    // whichever of the accepted return codes inflate gives.
    out.assign(expected, 0);
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    int rc = inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    return (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) && produced == expected;
}

// A missing attribute reads as empty text.
std::string attr(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? v : "";
}

float attrFloat(const tinyxml2::XMLElement* e, const char* name, float fallback = 0.f) {
    return e->FloatAttribute(name, fallback);
}

// The most tiles one layer may hold.
const long kMaxLayerTiles = TMXTileGrid::kMaxTiles;

// A tile count from an attribute: a whole decimal number, 0 when absent.
bool attrCount(const tinyxml2::XMLElement* e, const char* name, long& out) {
    const char* v = e->Attribute(name);
    out = 0;
    if (!v) return true;
    while (*v == ' ') ++v;
    if (*v == '+') ++v;
    if (*v < '0' || *v > '9') return false;
    long n = 0;
    for (; *v >= '0' && *v <= '9'; ++v) {
        n = n * 10 + (*v - '0');
        if (n > kMaxLayerTiles) return false;
    }
    while (*v == ' ') ++v;
    if (*v) return false;
    out = n;
    return true;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An absolute file or an empty folder leaves the name as it is; ("maps", "sets/a.tsx") gives
// "maps/sets/a.tsx".
std::string joinPath(const std::string& folder, const std::string& file) {
    if (isAbsolute(file) || folder.empty()) return file;
    return folder + "/" + file;
}

// A path with its "." and "name/.." parts and doubled slashes removed, to
// tell whether two paths name the same file.
std::string normalPath(const std::string& path) {
    // "maps/./sets/../a.tsx" becomes "maps/a.tsx", while "../a.tsx" keeps its "..". An absolute
    // path keeps its leading slash.
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) {
        if (part.empty() || part == ".") continue;
        // ".." only removes a preceding real name, never another "..".
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    std::string out = isAbsolute(path) ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Reads the <properties> child of an element into a map of texts.
void readProperties(const tinyxml2::XMLElement* element, ValueMap& into) {
    const tinyxml2::XMLElement* properties = element->FirstChildElement("properties");
    if (!properties) return;
    for (auto* p = properties->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        // A property's value is its value attribute or, when that is absent, the element's text. A
        // repeated name keeps the last value.
        std::string value = p->Attribute("value") ? attr(p, "value") : (p->GetText() ? p->GetText() : "");
        into[attr(p, "name")] = Value(value);
    }
}

// Reads whitespace-separated "x,y" pairs into maps with "x" and "y". A pair without a comma is
// skipped, and atof turns an unreadable number into 0. "0,0 10,5" gives two points.
ValueVector readPoints(const std::string& text) {
    ValueVector points;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        size_t comma = pair.find(',');
        if (comma == std::string::npos) continue;
        ValueMap point;
        point["x"] = Value(static_cast<float>(std::atof(pair.substr(0, comma).c_str())));
        point["y"] = Value(static_cast<float>(std::atof(pair.substr(comma + 1).c_str())));
        points.emplace_back(std::move(point));
    }
    return points;
}

// An empty name is orthogonal without a log line; any other unknown name is logged and read as
// orthogonal.
int orientationOf(const std::string& name) {
    if (name == "isometric") return TMXOrientationIso;
    if (name == "hexagonal") return TMXOrientationHex;
    if (name == "staggered") return TMXOrientationStaggered;
    if (name != "orthogonal" && !name.empty())
        log("TMX: unsupported orientation '%s', read as orthogonal", name.c_str());
    return TMXOrientationOrtho;
}

}  // namespace

// ---------------------------------------------------------------------------

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) {
    // Flag bits are cleared first. A gid below the set's first gid keeps the origin at 0,0.
    Rect rect;
    rect.size = _tileSize;
    gid &= kTMXFlippedMask;
    if (gid < _firstGid) return rect;
    gid -= _firstGid;
    float step = _tileSize.width + float(_spacing);
    // Tiles per row count the margins once and allow one spacing less than tiles. An image 100
    // wide with margin 2, spacing 1 and tile width 32 gives step 33 and (100-4+1)/33 = 2 per row,
    // so local tile 3 sits at (35, 35). At least one per row keeps the modulo off zero.
    int perRow = step > 0 ? int((_imageSize.width - float(_margin) * 2 + float(_spacing)) / step) : 0;
    if (perRow <= 0) perRow = 1;
    rect.origin.x = float(gid % uint32_t(perRow)) * step + float(_margin);
    rect.origin.y = float(gid / uint32_t(perRow)) * (_tileSize.height + float(_spacing)) + float(_margin);
    return rect;
}

// The tile array is allocated with calloc in parseLayer.
TMXLayerInfo::~TMXLayerInfo() { std::free(_tiles); }

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

// Returns the first map-typed object whose "name" matches, or an empty map.
ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : _objects) {
        if (object.getType() != Value::Type::MAP) continue;
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == objectName) return map;
    }
    return ValueMap();
}

// ---------------------------------------------------------------------------

TMXMapInfo::TMXMapInfo() = default;

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    auto* info = new TMXMapInfo();
    if (info->initWithTMXFile(tmxFile)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* info = new TMXMapInfo();
    if (info->initWithXML(tmxString, resourcePath)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

// Clears all state from a previous parse so one info object can be initialised again.
void TMXMapInfo::reset() {
    _orientation = TMXOrientationOrtho;
    _mapSize = Size();
    _tileSize = Size();
    _layers.clear();
    _tilesets.clear();
    _objectGroups.clear();
    _parentElement = TMXPropertyNone;
    _parentGID = 0;
    _layerAttribs = TMXLayerAttribNone;
    _storingCharacters = false;
    _properties.clear();
    _currentString.clear();
    _tileProperties.clear();
    _stagger = TMXStagger();
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    reset();
    // The resource folder is the map's folder; tile sets, images and templates resolve against it.
    // A name without a slash leaves it empty.
    _TMXFileName = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    size_t slash = _TMXFileName.find_last_of('/');
    _resources = slash == std::string::npos ? std::string() : _TMXFileName.substr(0, slash);
    return parseXMLFile(_TMXFileName);
}

// No file name is kept, so log lines name the document "(map text)".
bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    reset();
    _TMXFileName.clear();
    _resources = resourcePath;
    return parseXMLString(tmxString);
}

bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    std::string why;
    std::string text = readXmlFile(xmlFilename, &why);
    // Empty text counts as unreadable, whether the file is missing, empty or not XML.
    if (text.empty()) {
        log("TMX: cannot read map file '%s'%s", xmlFilename.c_str(), becauseOf(why).c_str());
        return false;
    }
    return parseDocument(text);
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) { return parseDocument(xmlString); }

// An object template file: its <object> and the tile set its gid counts in.
struct TMXMapInfo::ObjectTemplate {
    std::string relativePath;  // as the objects name it
    std::string folder;        // the template file's folder
    // The object and tileset pointers below point into this document, so they are valid only while
    // this struct lives in _templates.
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* object = nullptr;   // null: the template does not read
    const tinyxml2::XMLElement* tileset = nullptr;  // the template's <tileset>, if any
    mutable bool gidRefused = false;                // its gid's refusal is logged once, for all its objects
};

std::string TMXMapInfo::documentName() const { return _TMXFileName.empty() ? "(map text)" : _TMXFileName; }

// Reads the map attributes and then its children in order. External tile set and template state is
// reset before the children and cleared after, since it is only needed while they are read.
// Clearing templates frees their documents.
bool TMXMapInfo::parseDocument(const std::string& text) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        log("TMX: the map document is not well-formed XML: %s", doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map) {
        log("TMX: the document has no <map> element");
        return false;
    }
    if (map->IntAttribute("infinite", 0) != 0) {
        log("TMX: '%s' is an infinite map (chunked layers), which is not read", documentName().c_str());
        return false;
    }
    _orientation = orientationOf(attr(map, "orientation"));
    _mapSize = Size(attrFloat(map, "width"), attrFloat(map, "height"));
    _tileSize = Size(attrFloat(map, "tilewidth"), attrFloat(map, "tileheight"));
    // Reset so that a map without stagger attributes never keeps earlier values.
    _stagger = TMXStagger();
    std::string axis = attr(map, "staggeraxis");
    if (axis == "x") _stagger.axis = TMXStagger::AxisX;
    if (axis == "y") _stagger.axis = TMXStagger::AxisY;
    // Only "even" selects even; any other value or none means odd.
    _stagger.evenShifted = attr(map, "staggerindex") == "even";
    if (map->Attribute("hexsidelength")) _stagger.hexSideLength = std::max(0.f, attrFloat(map, "hexsidelength"));
    _parentElement = TMXPropertyMap;
    readProperties(map, _properties);

    _externalTilesets.clear();
    // Gid 0 is the empty cell, so the first free gid is 1.
    _nextFreeGid = 1;
    _templates.clear();
    _animationsNoted = false;
    bool ok = parseChildren(map, Inherited());
    _templates.clear();
    _externalTilesets.clear();
    return ok;
}

// The tile sets, layers and object groups of the map or of a group, in
// document order; a group's layers and object groups load as the map's own.
bool TMXMapInfo::parseChildren(const tinyxml2::XMLElement* parent, const Inherited& inherited) {
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        std::string tag = e->Name();
        if (tag == "tileset") {
            // firstgid defaults to 1 when absent.
            if (!parseTileset(e, _resources, e->UnsignedAttribute("firstgid", 1), nullptr)) return false;
        } else if (tag == "layer") {
            if (!parseLayer(e, inherited)) return false;
        } else if (tag == "objectgroup") {
            parseObjectGroup(e, inherited);
        } else if (tag == "group") {
            Inherited inner;
            // Offsets of nested groups add up, opacities multiply (0.5 inside 0.5 gives 0.25), and
            // one hidden group hides everything inside it.
            inner.offset = inherited.offset + Vec2(attrFloat(e, "offsetx"), attrFloat(e, "offsety"));
            inner.opacity = inherited.opacity * std::min(1.f, std::max(0.f, e->FloatAttribute("opacity", 1.f)));
            inner.visible = inherited.visible && e->IntAttribute("visible", 1) != 0;
            if (!parseChildren(e, inner)) return false;
        } else if (tag == "imagelayer") {
            log("TMX: image layer '%s' of '%s' is skipped (image layers are not read)", attr(e, "name").c_str(),
                documentName().c_str());
        }
    }
    return true;
}

bool TMXMapInfo::parseTileset(const tinyxml2::XMLElement* e, const std::string& folder, uint32_t firstGid,
                              std::string* sourcePath) {
    auto* tileset = new TMXTilesetInfo();
    // Autoreleased so that a refused set needs no cleanup; _tilesets keeps it once pushed.
    tileset->autorelease();
    tileset->_firstGid = firstGid;
    // An external tile set: its own document supplies everything but firstgid.
    tinyxml2::XMLDocument external;
    const tinyxml2::XMLElement* source = e;
    std::string tsxFolder = folder;
    if (e->Attribute("source")) {
        // Normalised so that two spellings of one file match in _externalTilesets, which
        // mapTemplateGid searches.
        std::string path = normalPath(joinPath(folder, attr(e, "source")));
        std::string why;
        std::string tsx = readXmlFile(path, &why);
        if (tsx.empty() || external.Parse(tsx.data(), tsx.size()) != tinyxml2::XML_SUCCESS ||
            !external.FirstChildElement("tileset")) {
            log("TMX: cannot read tile set '%s'%s", path.c_str(), becauseOf(why).c_str());
            return false;
        }
        source = external.FirstChildElement("tileset");
        size_t slash = path.find_last_of('/');
        // The set's image resolves against the .tsx file's own folder, not the map's.
        tsxFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        _externalTilesets.emplace_back(path, firstGid);
        if (sourcePath) *sourcePath = path;
    }
    tileset->_name = attr(source, "name");
    tileset->_tileSize = Size(attrFloat(source, "tilewidth"), attrFloat(source, "tileheight"));
    tileset->_spacing = source->IntAttribute("spacing");
    tileset->_margin = source->IntAttribute("margin");
    if (auto* offset = source->FirstChildElement("tileoffset"))
        tileset->_tileOffset = Vec2(attrFloat(offset, "x"), attrFloat(offset, "y"));
    if (auto* image = source->FirstChildElement("image")) {
        // The image path is relative to the folder of the document holding the <image>.
        tileset->_sourceImage = joinPath(tsxFolder, attr(image, "source"));
        tileset->_imageSize = Size(attrFloat(image, "width"), attrFloat(image, "height"));
    } else {
        // A collection of images (one image per tile) has no image of its
        // own: its gids stay its own, and its tiles draw nothing.
        for (auto* tile = source->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
            if (!tile->FirstChildElement("image")) continue;
            log("TMX: tile set '%s' of '%s' is a collection of images, which is not read (its tiles draw nothing)",
                tileset->_name.c_str(), documentName().c_str());
            break;
        }
    }
    // The number of gids the set takes: its tilecount, else the tiles its
    // image holds, and at least one past its highest tile id.
    uint32_t count = source->UnsignedAttribute("tilecount", 0);
    if (count == 0 && tileset->_tileSize.width > 0.f && tileset->_tileSize.height > 0.f) {
        float across = (tileset->_imageSize.width - 2.f * float(tileset->_margin) + float(tileset->_spacing)) /
                       (tileset->_tileSize.width + float(tileset->_spacing));
        float down = (tileset->_imageSize.height - 2.f * float(tileset->_margin) + float(tileset->_spacing)) /
                     (tileset->_tileSize.height + float(tileset->_spacing));
        // The casts drop partial tiles; too large a product leaves the count at 0.
        if (across >= 1.f && down >= 1.f && across * down < float(kMaxLayerTiles))
            count = uint32_t(across) * uint32_t(down);
    }
    for (auto* tile = source->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        _parentElement = TMXPropertyTile;
        uint32_t id = tile->UnsignedAttribute("id");
        count = std::max(count, id + 1);
        // _animationsNoted limits this line to one per map.
        if (tile->FirstChildElement("animation") && !_animationsNoted) {
            _animationsNoted = true;
            log("TMX: the tile animations of '%s' are not played (its tiles show their first image)",
                documentName().c_str());
        }
        // Tile properties are stored under the map gid, first gid plus tile id, for
        // getPropertiesForGID.
        _parentGID = int(tileset->_firstGid + id);
        ValueMap properties;
        readProperties(tile, properties);
        _tileProperties[_parentGID] = Value(std::move(properties));
    }
    // A set that runs past the 28 bits of a gid leaves 2^28 as the next free
    // gid, where no tile set can start.
    uint64_t next = uint64_t(firstGid) + std::max(count, 1u);
    if (next > _nextFreeGid) _nextFreeGid = uint32_t(std::min<uint64_t>(next, uint64_t(kTMXFlippedMask) + 1));
    _tilesets.pushBack(tileset);
    return true;
}

bool TMXMapInfo::parseLayer(const tinyxml2::XMLElement* e, const Inherited& inherited) {
    _parentElement = TMXPropertyLayer;
    auto* layer = new TMXLayerInfo();
    layer->autorelease();
    layer->_name = attr(e, "name");
    long columns = 0, rows = 0;
    // The product is checked by division, so columns * rows cannot overflow. A zero width passes
    // with any height.
    bool sized = attrCount(e, "width", columns) && attrCount(e, "height", rows) &&
                 (columns == 0 || rows <= kMaxLayerTiles / columns);
    if (!sized) {
        log("TMX: layer '%s' has an unusable size (at most %ld tiles in whole numbers)", attr(e, "name").c_str(),
            kMaxLayerTiles);
        return false;
    }
    layer->_layerSize = Size(float(columns), float(rows));
    layer->_visible = inherited.visible && e->IntAttribute("visible", 1) != 0;
    float opacity = e->FloatAttribute("opacity", 1.f);
    if (opacity < 0.f) opacity = 0.f;
    if (opacity > 1.f) opacity = 1.f;
    // 255 times the layer and group opacities, plus 0.5 before the conversion to a byte. A 0.5
    // layer in a 0.5 group gives 63.75 + 0.5.
    layer->_opacity = toWhole<unsigned char>(255.f * opacity * inherited.opacity + 0.5f);
    // The offset combines the layer's x/y, its offsetx/offsety and the enclosing groups' offset.
    layer->_offset = Vec2(attrFloat(e, "x") + attrFloat(e, "offsetx"), attrFloat(e, "y") + attrFloat(e, "offsety")) +
                     inherited.offset;
    readProperties(e, layer->_properties);

    size_t count = size_t(columns) * size_t(rows);
    // At least one element is allocated so the pointer exists even for a layer of no tiles. All
    // cells start at 0, so a layer without <data> is empty.
    layer->_tiles = static_cast<uint32_t*>(std::calloc(count ? count : 1, sizeof(uint32_t)));
    if (const tinyxml2::XMLElement* data = e->FirstChildElement("data")) {
        if (data->FirstChildElement("chunk")) {
            log("TMX: '%s' is an infinite map (chunked layers), which is not read", documentName().c_str());
            return false;
        }
        if (!readLayerData(data, layer, count)) return false;
    }
    _layers.pushBack(layer);
    return true;
}

// Fills the layer's count tile ids from its <data> element: base64 (plain,
// zlib or gzip), CSV, or one <tile> element per tile.
bool TMXMapInfo::readLayerData(const tinyxml2::XMLElement* data, TMXLayerInfo* layer, size_t count) {
    std::string encoding = attr(data, "encoding");
    std::string compression = attr(data, "compression");
    const char* body = data->GetText();
    if (encoding == "base64") {
        _layerAttribs = TMXLayerAttribBase64;
        std::vector<unsigned char> bytes, plain;
        if (!decodeBase64(body ? body : "", bytes)) {
            log("TMX: layer '%s' has broken base64 data", layer->_name.c_str());
            return false;
        }
        if (compression == "zlib" || compression == "gzip") {
            _layerAttribs |= compression == "zlib" ? TMXLayerAttribZlib : TMXLayerAttribGzip;
            if (!inflateData(bytes, count * 4, plain)) {
                log("TMX: layer '%s' data does not inflate to its size", layer->_name.c_str());
                return false;
            }
        } else if (compression.empty()) {
            plain.swap(bytes);
        } else {
            log("TMX: layer '%s' uses unsupported compression '%s'", layer->_name.c_str(), compression.c_str());
            return false;
        }
        // Catches uncompressed data of the wrong length; compressed data was already held to count
        // * 4.
        if (plain.size() != count * 4) {
            log("TMX: layer '%s' holds %zu bytes, expected %zu", layer->_name.c_str(), plain.size(), count * 4);
            return false;
        }
        // Four bytes per tile, least significant first: bytes 05 00 00 80 give 0x80000005, gid 5
        // with the highest bit set.
        for (size_t i = 0; i < count; ++i)
            layer->_tiles[i] = uint32_t(plain[i * 4]) | uint32_t(plain[i * 4 + 1]) << 8 |
                               uint32_t(plain[i * 4 + 2]) << 16 | uint32_t(plain[i * 4 + 3]) << 24;
    } else if (encoding == "csv") {
        _layerAttribs = TMXLayerAttribCSV;
        std::stringstream in(body ? body : "");
        std::string item;
        size_t i = 0;
        // Values past count are ignored and missing ones stay 0. strtoul skips leading whitespace
        // and newlines and reads unparsable text as 0.
        while (std::getline(in, item, ',') && i < count)
            layer->_tiles[i++] = uint32_t(std::strtoul(item.c_str(), nullptr, 10));
    } else {
        _layerAttribs = TMXLayerAttribNone;
        size_t i = 0;
        // One gid per <tile> in order, with the same rules for too many or too few.
        for (auto* t = data->FirstChildElement("tile"); t && i < count; t = t->NextSiblingElement("tile"))
            layer->_tiles[i++] = t->UnsignedAttribute("gid");
    }
    return true;
}

// Templates are cached by the path the objects give, failed ones included. A failed template is
// therefore read and logged once, and later lookups return null at once.
const TMXMapInfo::ObjectTemplate* TMXMapInfo::objectTemplate(const std::string& relativePath) {
    for (const auto& known : _templates)
        if (known->relativePath == relativePath) return known->object ? known.get() : nullptr;
    auto loaded = std::make_shared<ObjectTemplate>();
    loaded->relativePath = relativePath;
    // Stored before loading so that a failure is cached as well.
    _templates.push_back(loaded);
    std::string path = joinPath(_resources, relativePath);
    size_t slash = path.find_last_of('/');
    loaded->folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string why;
    std::string text = readXmlFile(path, &why);
    const tinyxml2::XMLElement* root = nullptr;
    if (!text.empty() && loaded->document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS)
        root = loaded->document.FirstChildElement("template");
    if (!root || !root->FirstChildElement("object")) {
        log("TMX: cannot read object template '%s'%s; its objects load with their own attributes only", path.c_str(),
            becauseOf(why).c_str());
        return nullptr;
    }
    loaded->object = root->FirstChildElement("object");
    loaded->tileset = root->FirstChildElement("tileset");
    return loaded.get();
}

// A template's gid counts in the template's own tile set. Example: its set starts at 1 and the gid
// is 5, while the map loads the same .tsx at 101, so the result is 105 with the flag bits kept. A
// set without a source, or a gid below its first gid, leaves the gid unchanged. A return of 0
// means no gid.
uint32_t TMXMapInfo::mapTemplateGid(const ObjectTemplate& objectTemplate, uint32_t gid) {
    const tinyxml2::XMLElement* set = objectTemplate.tileset;
    if (!set || !set->Attribute("source")) return gid;  // no tile set of its own: the gid is the map's
    uint32_t flags = gid & kTMXFlipedAll, plain = gid & kTMXFlippedMask;
    uint32_t first = set->UnsignedAttribute("firstgid", 1);
    if (plain < first) return gid;
    std::string path = normalPath(joinPath(objectTemplate.folder, attr(set, "source")));
    auto known = std::find_if(_externalTilesets.begin(), _externalTilesets.end(),
                              [&](const std::pair<std::string, uint32_t>& k) { return k.first == path; });
    uint64_t start;
    if (known != _externalTilesets.end()) {
        start = known->second;
    } else {
        // The map lacks the template's tile set: it joins the map after the
        // others, unless that is past the 28 bits of a gid.
        start = _nextFreeGid;
        if (start > kTMXFlippedMask) {
            if (!objectTemplate.gidRefused)
                log("TMX: tile set '%s' of object template '%s' would start at gid %llu, past the 28 bits of a "
                    "tile gid; it is not added and the template's objects have no gid",
                    path.c_str(), objectTemplate.relativePath.c_str(), (unsigned long long)start);
            objectTemplate.gidRefused = true;
            return 0;
        }
        // The set joins _tilesets and _externalTilesets, so later objects of any template using it
        // find it instead of adding it again.
        if (!parseTileset(set, objectTemplate.folder, uint32_t(start), nullptr)) return 0;
    }
    // The gid in the map must leave the flag bits alone.
    uint64_t mapped = start + (plain - first);
    if (mapped > kTMXFlippedMask) {
        if (!objectTemplate.gidRefused)
            log("TMX: object template '%s' has gid %u, which is %llu in the map, past the 28 bits of a tile gid; "
                "its objects have no gid",
                objectTemplate.relativePath.c_str(), plain, (unsigned long long)mapped);
        objectTemplate.gidRefused = true;
        return 0;
    }
    return uint32_t(mapped) | flags;
}

namespace {

// Whether the object has any shape child of its own; if not, the template's shapes are used.
bool hasShape(const tinyxml2::XMLElement* o) {
    for (const char* shape : {"polygon", "polyline", "ellipse", "point", "text"})
        if (o->FirstChildElement(shape)) return true;
    return false;
}

}  // namespace

void TMXMapInfo::parseObjectGroup(const tinyxml2::XMLElement* e, const Inherited& inherited) {
    _parentElement = TMXPropertyObjectGroup;
    auto* group = new TMXObjectGroup();
    group->autorelease();
    group->setGroupName(attr(e, "name"));
    group->setPositionOffset(Vec2(attrFloat(e, "offsetx"), attrFloat(e, "offsety")) + inherited.offset);
    readProperties(e, group->getProperties());
    // Map height in pixels for flipping y.
    float mapHeight = _mapSize.height * _tileSize.height;
    for (auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        _parentElement = TMXPropertyObject;
        // A template fills what the object leaves out.
        const ObjectTemplate* from = o->Attribute("template") ? objectTemplate(attr(o, "template")) : nullptr;
        const tinyxml2::XMLElement* base = from ? from->object : nullptr;
        // The object's own attribute wins, then the template's; null when neither has it.
        auto holder = [&](const char* name) -> const tinyxml2::XMLElement* {
            if (o->Attribute(name)) return o;
            return base && base->Attribute(name) ? base : nullptr;
        };
        auto text = [&](const char* name) { return holder(name) ? attr(holder(name), name) : std::string(); };
        auto number = [&](const char* name) { return holder(name) ? attrFloat(holder(name), name) : 0.f; };
        ValueMap object;
        object["name"] = Value(text("name"));
        // Editor versions from 1.9 on write the object's kind as "class".
        object["type"] = Value(holder("type") ? text("type") : text("class"));
        // The id comes only from the object itself, never from its template.
        if (o->Attribute("id")) object["id"] = Value(o->IntAttribute("id"));
        // Gids are unsigned 32-bit numbers with the flag bits on top: kept whole as a double.
        if (o->Attribute("gid")) {
            // The object's own gid is kept as written; only a template's gid is remapped, and a 0
            // result leaves the object without one.
            object["gid"] = Value(double(o->UnsignedAttribute("gid")));
        } else if (base && base->Attribute("gid")) {
            if (uint32_t gid = mapTemplateGid(*from, base->UnsignedAttribute("gid")))
                object["gid"] = Value(double(gid));
        }
        float width = number("width"), height = number("height");
        // Tiled counts y down from the top; the engine counts up from the
        // bottom. A tile object's y is its bottom edge, any other's its top.
        float bottom = object.count("gid") ? 0.f : height;
        object["x"] = Value(number("x") + group->getPositionOffset().x);
        object["y"] = Value(mapHeight - number("y") - bottom - group->getPositionOffset().y);
        object["width"] = Value(width);
        object["height"] = Value(height);
        if (holder("rotation")) object["rotation"] = Value(number("rotation"));
        const tinyxml2::XMLElement* shape = base && !hasShape(o) ? base : o;
        if (auto* polygon = shape->FirstChildElement("polygon"))
            object["points"] = Value(readPoints(attr(polygon, "points")));
        if (auto* polyline = shape->FirstChildElement("polyline"))
            object["polylinePoints"] = Value(readPoints(attr(polyline, "points")));
        // Template properties first, so the object's own replace them. Properties share the map
        // with the attributes above, so one named like an attribute replaces that attribute's
        // value.
        if (base) readProperties(base, object);
        readProperties(o, object);
        group->getObjects().emplace_back(std::move(object));
    }
    _objectGroups.pushBack(group);
}

// ---------------------------------------------------------------------------

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    // Same contract as the other create functions: autoreleased on success, deleted and null on
    // failure.
    auto* layer = new TMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Only the tile set's retain, taken in setTileSet, is dropped here.
TMXLayer::~TMXLayer() {
    if (_tileSet) _tileSet->release();
}

// A tile image that does not load is logged and the layer still initialises. Without a texture,
// getTileAt makes plain sprites. Image sizes missing from the file come from the loaded texture.
bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!TMXInitLayer(this, tilesetInfo, layerInfo, mapInfo, "TMXLayer::initWithTilesetInfo")) return false;
    _offset = layerInfo->_offset;
    setOpacity(layerInfo->_opacity);
    // The tile set's image, which the layer draws its tiles from.
    if (_tileSet && !_tileSet->_sourceImage.empty()) {
        Texture2D* texture = TextureCache::getInstance()->addImage(_tileSet->_sourceImage);
        if (texture) {
            setTexture(texture);
            if (!(_tileSet->_imageSize.width > 0.f) || !(_tileSet->_imageSize.height > 0.f))
                _tileSet->_imageSize = texture->getContentSize();
        } else {
            log("TMXLayer: the tile image '%s' of layer '%s' cannot be loaded", _tileSet->_sourceImage.c_str(),
                _layerName.c_str());
        }
    }
    setupTiles();
    return true;
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info == _tileSet) return;
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}

// After this every coordinate lookup fails, which setTileGID and removeTileAt report.
void TMXLayer::releaseMap() { _grid.clear(); }

// The counts check comes before the resize, so a refused size changes neither the grid nor
// _layerSize.
void TMXLayer::setLayerSize(const Size& size) {
    long columns = 0, rows = 0;
    if (!TMXTileGrid::countsOf(size, columns, rows)) {
        log("TMXLayer::setLayerSize: refused, not a whole number of tiles within %ld", TMXTileGrid::kMaxTiles);
        return;
    }
    if (!_grid.resize(size)) {
        log("TMXLayer::setLayerSize: refused, out of memory");
        return;
    }
    _layerSize = Size(float(columns), float(rows));
}

// 0 when the layer size is not a usable count of tiles.
size_t TMXLayer::getTileCount() const {
    long columns = 0, rows = 0;
    if (!TMXTileGrid::countsOf(_layerSize, columns, rows)) return 0;
    return size_t(columns) * size_t(rows);
}

// Takes ownership of a malloc'd array. On refusal it is freed unless it is the grid's own data.
// Afterwards, sprites on now-empty cells are removed and the others take the size of their new
// gid's rect.
void TMXLayer::setTiles(uint32_t* tiles) {
    long columns = 0, rows = 0;
    if (!tiles || !TMXTileGrid::countsOf(_layerSize, columns, rows)) {
        log("TMXLayer::setTiles: refused, no tiles or a layer size out of range");
        if (tiles != _grid.data()) std::free(tiles);
        return;
    }
    _grid.adopt(tiles, columns, rows);
    Vector<Node*> children = getChildren();  // a copy: tiles may leave
    for (Node* child : children) {
        long index = child->getTag();
        // Children whose tag is not a grid index are left alone.
        if (index < 0 || index >= columns * rows) continue;
        uint32_t plain = _grid.rawAt(index) & kTMXFlippedMask;
        if (plain == 0)
            removeChild(child, true);
        else if (_tileSet)
            child->setContentSize(_tileSet->getRectForGID(plain).size);
    }
}

Sprite* TMXLayer::spriteAt(long index) const { return dynamic_cast<Sprite*>(getChildByTag(int(index))); }

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) {
    long index = _grid.indexOf(tileCoordinate);
    uint32_t raw = index >= 0 ? _grid.rawAt(index) : 0;
    if (flags) *flags = static_cast<TMXTileFlags>(raw & kTMXFlipedAll);
    return raw & kTMXFlippedMask;
}

// Sprites are made on demand: an existing one is returned, otherwise one is created with the
// cell's rect and turn. Its z order and tag are both the index.
Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    long index = _grid.indexOf(tileCoordinate);
    if (index < 0 || (_grid.rawAt(index) & kTMXFlippedMask) == 0) return nullptr;
    if (Sprite* existing = spriteAt(index)) return existing;
    uint32_t raw = _grid.rawAt(index);
    Sprite* tile = _texture && _tileSet ? Sprite::createWithTexture(_texture, _tileSet->getRectForGID(raw))
                                        : Sprite::create();
    if (!tile) return nullptr;
    tile->setContentSize(_tileSet ? _tileSet->getRectForGID(raw).size : _mapTileSize);
    placeTileSprite(tile, Vec2(float(index % _grid.columns()), float(index / _grid.columns())), raw);
    addChild(tile, int(index), int(index));
    return tile;
}

// Hex layers use every turn TMXTurnOf reads from the raw gid; other layers use only the horizontal
// and vertical flip flags.
void TMXLayer::placeTileSprite(Sprite* sprite, const Vec2& tileCoordinate, uint32_t raw) {
    Vec2 at = getPositionAt(tileCoordinate) + TMXTileShift(_tileSet);
    TMXTileTurn turn;
    if (_layerOrientation == TMXOrientationHex) {
        turn = TMXTurnOf(_layerOrientation, raw);
    } else {
        turn.flipX = (raw & kTMXTileHorizontalFlag) != 0;
        turn.flipY = (raw & kTMXTileVerticalFlag) != 0;
    }
    TMXPlaceTurnedSprite(sprite, at, turn);
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<TMXTileFlags>(0));
}

// A zero plain gid removes the tile. Otherwise the cell is written with the valid flag bits only.
// A sprite is updated only if one already exists; getTileAt makes one when asked.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags) {
    long index = _grid.indexOf(tileCoordinate);
    if (index < 0) {
        log("TMXLayer::setTileGID: refused, (%g, %g) is outside layer '%s' or its map was released",
            double(tileCoordinate.x), double(tileCoordinate.y), _layerName.c_str());
        return;
    }
    uint32_t plain = gid & kTMXFlippedMask;
    if (plain == 0) {
        removeTileAt(tileCoordinate);
        return;
    }
    _grid.setRaw(index, plain | (uint32_t(flags) & kTMXFlipedAll));
    if (Sprite* tile = spriteAt(index)) {
        // The texture rect is only set when there is a texture to cut it from.
        if (_tileSet && _texture) tile->setTextureRect(_tileSet->getRectForGID(plain));
        if (_tileSet) tile->setContentSize(_tileSet->getRectForGID(plain).size);
        placeTileSprite(tile, Vec2(float(index % _grid.columns()), float(index / _grid.columns())), _grid.rawAt(index));
    }
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    long index = _grid.indexOf(tileCoordinate);
    if (index < 0) {
        log("TMXLayer::removeTileAt: refused, (%g, %g) is outside layer '%s' or its map was released",
            double(tileCoordinate.x), double(tileCoordinate.y), _layerName.c_str());
        return;
    }
    // The cell is cleared even when no sprite was ever made for it.
    _grid.setRaw(index, 0);
    if (Sprite* tile = spriteAt(index)) removeChild(tile, true);
}

Vec2 TMXLayer::getPositionAt(const Vec2& p) {
    return TMXTilePosition(_layerOrientation, _stagger, _layerSize, _mapTileSize, p);
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    return TMXPropertyNamed(_properties, propertyName);
}

// Sets the content size, then repositions existing children from their tag. A width of 0 or less
// returns first, which keeps the modulo off zero.
void TMXLayer::setupTiles() {
    setContentSize(Size(_layerSize.width * _mapTileSize.width, _layerSize.height * _mapTileSize.height));
    long width = toWhole<long>(_layerSize.width);
    if (width <= 0) return;
    for (Node* child : getChildren()) {
        long index = child->getTag();
        if (index < 0) continue;
        Vec2 at = getPositionAt(Vec2(float(index % width), float(index / width))) + TMXTileShift(_tileSet);
        // A turned tile sprite is anchored at its centre.
        if (child->getAnchorPoint() == Vec2(0.5f, 0.5f) && index < _grid.count() &&
            _layerOrientation == TMXOrientationHex && TMXTurnOf(_layerOrientation, _grid.rawAt(index)).turned)
            at += Vec2(child->getContentSize().width / 2, child->getContentSize().height / 2);
        child->setPosition(at);
    }
}

std::string TMXLayer::getDescription() const { return "<TMXLayer | tag = " + std::to_string(getTag()) + ">"; }

// ---------------------------------------------------------------------------

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    // Deleted on failure so that a refused map leaves nothing to release.
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* map = new TMXTiledMap();
    if (map->initWithXML(tmxString, resourcePath)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    // Refused before any file lookup, with a log line.
    if (tmxFile.empty()) {
        log("TMXTiledMap: refused, empty map file name");
        return false;
    }
    TMXMapInfo* info = TMXMapInfo::create(tmxFile);
    if (!info) return false;
    // Building has no failure path once the map info parsed.
    buildWithMapInfo(info);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!info) return false;
    buildWithMapInfo(info);
    return true;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) { TMXInitMap<TMXLayer>(this, mapInfo); }

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const { return TMXLayerNamed<TMXLayer>(this, layerName); }

TMXObjectGroup* TMXMapBase::getObjectGroup(const std::string& groupName) const {
    return TMXObjectGroupNamed(_objectGroups, groupName);
}

Value TMXMapBase::getProperty(const std::string& propertyName) const {
    return TMXPropertyNamed(_properties, propertyName);
}

// Returns the properties stored under this gid by parseTileset.
Value TMXMapBase::getPropertiesForGID(int gid) const { return TMXPropertiesForGID(_tileProperties, gid); }

std::string TMXTiledMap::getDescription() const {
    return "<TMXTiledMap | Tag = " + std::to_string(getTag()) + ", Layers = " + std::to_string(getChildrenCount()) +
           ">";
}

}  // namespace cc
