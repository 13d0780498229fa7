// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"
#include "2d/Sprite.h"
#include "base/Ref.h"

namespace cc {

// Holds no data of its own; like the other classes here, it is reference-counted through Ref, and
// outside code makes it only through its create.
class TMXTilesetInfo : public Ref {
public:
    // Returns a new object already handed to the autorelease pool; a caller that keeps it past the
    // pool's drain must retain it.
    static TMXTilesetInfo* create() {
        auto* object = new TMXTilesetInfo();
        object->autorelease();
        return object;
    }

protected:
    // A protected constructor and destructor keep outside code from building it on the stack or
    // deleting it; release ends its life.
    TMXTilesetInfo() = default;
    ~TMXTilesetInfo() override = default;
};

class TMXLayerInfo : public Ref {
public:
    static TMXLayerInfo* create() {
        auto* object = new TMXLayerInfo();
        object->autorelease();
        return object;
    }

protected:
    TMXLayerInfo() = default;
    ~TMXLayerInfo() override = default;
};

class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create() {
        auto* object = new TMXObjectGroup();
        object->autorelease();
        return object;
    }

protected:
    TMXObjectGroup() = default;
    ~TMXObjectGroup() override = default;
};

class TMXMapInfo : public Ref {
public:
    static TMXMapInfo* create() {
        auto* object = new TMXMapInfo();
        object->autorelease();
        return object;
    }

protected:
    TMXMapInfo() = default;
    ~TMXMapInfo() override = default;
};

class TMXLayer : public SpriteBatchNode {
public:
    // Runs only the default constructor, so the layer starts with no tiles, tile set or size.
    static TMXLayer* create() {
        auto* object = new TMXLayer();
        object->autorelease();
        return object;
    }

protected:
    TMXLayer() = default;
    ~TMXLayer() override = default;
};

class TMXTiledMap : public Node {
public:
    // Likewise gives a map with nothing loaded into it.
    static TMXTiledMap* create() {
        auto* object = new TMXTiledMap();
        object->autorelease();
        return object;
    }

protected:
    TMXTiledMap() = default;
    ~TMXTiledMap() override = default;
};

}  // namespace cc
