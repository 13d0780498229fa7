// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"

namespace cc {

class AtlasNode : public Node {
public:
    static AtlasNode* create() {
        auto* object = new AtlasNode();
        object->autorelease();
        return object;
    }

protected:
    AtlasNode() = default;
    ~AtlasNode() override = default;
};

class TileMapAtlas : public AtlasNode {
public:
    static TileMapAtlas* create() {
        auto* object = new TileMapAtlas();
        object->autorelease();
        return object;
    }

protected:
    TileMapAtlas() = default;
    ~TileMapAtlas() override = default;
};

class LabelAtlas : public AtlasNode {
public:
    static LabelAtlas* create() {
        auto* object = new LabelAtlas();
        object->autorelease();
        return object;
    }

protected:
    LabelAtlas() = default;
    ~LabelAtlas() override = default;
};

}  // namespace cc
